// Finding the student in front of her, played on the school: a student walking past within reach
// shows her E prompt and E talks to her; F kills Harumi as she walks past, Sakura beside her path
// and not on its line; five conversations by a player who stands where students pass and presses
// E when a prompt shows; and names over the heads of students near and in view, Harumi's marked
// out as the objective names her.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// Dumps every tenth of a second over [from, to): the script's lines and the files' times.
std::string Dumps(const std::string& dir, double from, double to, std::vector<double>& times) {
    std::string s;
    for (int k = 0; from + k * 0.1 < to - 1e-6; ++k) {
        double t = from + k * 0.1;
        times.push_back(t);
        s += At(t, "dump " + dir + "/" + std::to_string(k) + ".json");
    }
    return s;
}

// A prompt (or name) drawn this frame over the student: the label's text at her place.
bool DrawnOver(const json& dump, const std::string& student, const std::string& text) {
    const json& at = Obj(dump, "Students/" + student)["position"];
    for (const json& l : dump.at("labels")) {
        float dx = l["anchor"][0].get<float>() - at[0].get<float>();
        float dz = l["anchor"][2].get<float>() - at[2].get<float>();
        if (l["text"] == text && dx * dx + dz * dz < 0.01f && l["alpha"].get<float>() > 0.5f) return true;
    }
    return false;
}

float Apart(const json& dump, const std::string& student) {
    return Distance(Obj(dump, "Player")["position"], Obj(dump, "Students/" + student)["position"]);
}

// How far the student stands beside the line the player faces along: the probe ray's line.
float OffHerLine(const json& dump, const std::string& student) {
    const json& p = Obj(dump, "Player");
    const json& s = Obj(dump, "Students/" + student)["position"];
    float yaw = p["rotation"][1].get<float>() * 3.14159265f / 180;
    float dx = s[0].get<float>() - p["position"][0].get<float>();
    float dz = s[2].get<float>() - p["position"][2].get<float>();
    return std::fabs(dx * std::cos(yaw) - dz * std::sin(yaw));
}

// The widest body a thin ray could meet: a student's capsule of 0.3 m at the school's largest
// scale, 1.12.
const float kWidestBody = 0.34f;

// Sakura stands a metre south of the hallway line Rin walks westward along, facing north across
// it: Rin walks past in front of her. The first frame the E prompt shows, Rin is still beside
// the ray's line, beyond her own body's width; E then talks to her.
TEST(Aim, AStudentWalkingPastWithinReachShowsTheEPromptAndETalksToHer) {
    const std::string setUp = At(0.2, "warp Player 10 0 -1.9");
    std::string dir = TempDir();
    std::vector<double> times;
    RunScenario("School", setUp + Dumps(dir, 6.0, 9.0, times), int(9.1 * 60));
    double shownAt = -1;
    for (size_t k = 0; k < times.size(); ++k) {
        json d = ReadJson(dir + "/" + std::to_string(k) + ".json");
        bool shown = DrawnOver(d, "Rin", "E");
        bool on = Comp(d, "Students/Rin/TalkPrompt", "PromptLabel")["enabled"].get<bool>();
        if (shown) {
            EXPECT_TRUE(on);
        }
        // A prompt that is on is drawn unless the camera cannot see over her head: a pillar
        // between the hallway's doorways hides her name then too.
        if (on && !shown) {
            EXPECT_FALSE(DrawnOver(d, "Rin", "Rin")) << "the prompt alone missing at " << times[k];
        }
        if (Apart(d, "Rin") >= 2.f) {
            EXPECT_FALSE(shown) << "beyond reach at " << times[k];
        }
        if (shown && shownAt < 0) {
            shownAt = times[k];
            EXPECT_LT(Apart(d, "Rin"), 2.f);
            EXPECT_GT(OffHerLine(d, "Rin"), kWidestBody) << "a thin ray along her line misses Rin";
        }
    }
    ASSERT_GT(shownAt, 0) << "Rin walked past without a prompt";

    // The player sees it and presses E.
    json talked = RunScenario("School", setUp + At(shownAt, "press E"), int((shownAt + 0.5) * 60));
    EXPECT_TRUE(Active(talked, "Canvas/Chat"));
    EXPECT_EQ(Comp(talked, "Canvas/Chat/Name", "Text")["text"], "Rin");
    EXPECT_EQ(talked["statics"]["Statics"]["TalkStudants"], 1);
    EXPECT_TRUE(Comp(talked, "Students/Rin", "Talk")["isTalking"]);
    EXPECT_FALSE(DrawnOver(talked, "Rin", "E")) << "no prompt over the student she talks to";
}

// With the knife, Sakura stands a metre beside the path Harumi walks eastward along the lawn,
// facing across it. F's prompt shows while Harumi is still beyond her body's width from the ray's
// line, and F kills her there.
TEST(Aim, FKillsHarumiWalkingPastWithoutSakuraOnHerPathLine) {
    const std::string setUp =
        At(0.3, "warp Player @Spots/Knife 0 0 -0.6") + At(0.4, "press E") + At(0.8, "warp Player 17 0 -9.5");
    std::string dir = TempDir();
    std::vector<double> times;
    RunScenario("School", setUp + Dumps(dir, 2.0, 5.0, times), 5 * 60 + 6);
    double shownAt = -1;
    for (size_t k = 0; k < times.size() && shownAt < 0; ++k) {
        json d = ReadJson(dir + "/" + std::to_string(k) + ".json");
        ASSERT_TRUE(Comp(d, "Player", "WeaponManager")["isArmed"]);
        if (!DrawnOver(d, "Rival1", "F")) continue;
        shownAt = times[k];
        EXPECT_LT(Apart(d, "Rival1"), 1.3f);
        EXPECT_GT(OffHerLine(d, "Rival1"), kWidestBody) << "a thin ray along her line misses Harumi";
        // Sakura is not on Harumi's path line (z = -8.5) either: she stands a metre off it.
        EXPECT_GT(std::fabs(Obj(d, "Player")["position"][2].get<float>() + 8.5f), 0.9f);
    }
    ASSERT_GT(shownAt, 0) << "Harumi walked past without F's prompt";

    std::string after = TempDir();
    json end = RunScenario("School", setUp + At(shownAt, "press F") + At(shownAt + 1.5, "dump " + after + "/k.json"),
                           int((shownAt + 1.6) * 60));
    json killed = ReadJson(after + "/k.json");
    EXPECT_TRUE(Comp(killed, "Students/Rival1", "KillNpc")["isDead"]);
    EXPECT_EQ(Obj(killed, "Students/Rival1")["tag"], "Dead");
    EXPECT_TRUE(Logged(killed, "Kill"));
    EXPECT_FALSE(killed["statics"]["GameManager"]["isKill"]) << "the kill has run its course";
    EXPECT_FALSE(DrawnOver(killed, "Rival1", "\u00BB Harumi \u00AB")) << "a body carries no name";
}

std::string Frame(int f) { return "at frame " + std::to_string(f) + " "; }

std::string Seconds(int frame) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", frame / 60.0);
    return buf;
}

// Her own E prompt drawn over the student: the label is on and the frame draws an E where it
// hangs over her (a fixed prompt on the world she walks under is not hers).
bool PromptOver(const json& dump, const std::string& student) {
    const json& prompt = Obj(dump, "Students/" + student + "/TalkPrompt");
    const json& label = prompt["components"]["PromptLabel"];
    if (!label["enabled"].get<bool>()) return false;
    json at = json::array();
    for (int i = 0; i < 3; ++i) at.push_back(prompt["position"][i].get<float>() + label["offset"][i].get<float>());
    for (const json& l : dump.at("labels"))
        if (l["text"] == "E" && Distance(l["anchor"], at) < 0.01f && l["alpha"].get<float>() > 0.5f) return true;
    return false;
}

// The students she has not talked to yet whose E prompt the frame draws.
std::vector<std::string> NewPrompts(const json& dump, const std::vector<std::string>& talked) {
    std::vector<std::string> out;
    const json& objects = dump.at("objects");
    for (const auto& [path, o] : objects.items()) {
        if (path.rfind("Students/", 0) != 0 || path.find('/', 9) != std::string::npos) continue;
        if (!objects.contains(path + "/TalkPrompt")) continue;
        std::string who = path.substr(9);
        if (std::find(talked.begin(), talked.end(), who) == talked.end() && PromptOver(dump, who)) out.push_back(who);
    }
    return out;
}

// Plays the school as a player's machine does after its first start: the navigation mesh
// baked once and kept, the settings each run's own.
json PlaySchool(const std::string& script, int frames) {
    static std::string baked;  // a data folder holding the baked mesh
    std::string data = TempDir();
    if (!baked.empty())
        std::filesystem::copy(baked + "/navcache", data + "/navcache", std::filesystem::copy_options::recursive);
    json d = RunScenario("School", script, frames, {"--data-dir", data});
    if (baked.empty() && std::filesystem::exists(data + "/navcache")) baked = data;
    return d;
}

// Plays the script looking (a dump) every `step` frames over [from, to], and hands the looks in
// order to `see` until it has seen enough. Looks are a run's main cost: each run looks over a
// stretch only, and no look is read past the one wanted.
void Watch(const std::string& script, int from, int to, int step, const std::function<bool(int, json&)>& see) {
    std::string dir = TempDir(), s = script;
    for (int f = from; f <= to; f += step) s += Frame(f) + "dump " + dir + "/" + std::to_string(f) + ".json\n";
    PlaySchool(s, to + 1);
    for (int f = from; f <= to; f += step) {
        std::string file = dir + "/" + std::to_string(f) + ".json";
        if (!std::filesystem::exists(file)) break;  // the run failed, and said so
        json d = ReadJson(file);
        if (see(f, d)) break;
    }
    std::filesystem::remove_all(dir);
}

// What she sees and answers: the frame she presses E at, the student, and the look she reacts to.
struct Sighting {
    int frame = -1;
    std::string who;
    json seen;
};

// Her next chance from frame `from` on, before `until`: the first look (one every `look` frames)
// that shows an E prompt over a student she has not talked to, which the next look still shows
// (a prompt gone sooner is a flicker no player could answer, and her press would meet nothing).
// Each run looks about a second and a half further than the one before.
Sighting NextChance(const std::string& script, int from, int until, int look, const std::vector<std::string>& talked) {
    const int stretch = 90 / look * look;
    Sighting found, before;
    std::vector<std::string> shownBefore;
    for (int a = from; a < until && found.frame < 0; a += stretch) {
        Watch(script, a, std::min(a + stretch, until + look) - 1, look, [&](int f, json& d) {
            std::vector<std::string> shown = NewPrompts(d, talked);
            for (const std::string& who : shown)
                if (std::find(shownBefore.begin(), shownBefore.end(), who) != shownBefore.end()) {
                    found = {before.frame, who, std::move(before.seen)};
                    return true;
                }
            shownBefore = std::move(shown);
            before = {f, "", std::move(d)};
            return false;
        });
    }
    return found;
}

// A player stands at the west end of the hallway, where students turn from it for the stairs,
// facing east along it with the camera behind her (turned with the mouse: she plays on the
// keyboard, and the prompts name its keys). Whenever an E prompt shows over someone she has not
// talked to, she presses E at once, reads the line and says Bye a second later. Her presses are
// found as she plays, each from a run up to her next chance, so they follow the students'
// routes as they are. Five conversations in about twenty seconds; a wait of eight seconds for
// the next prompt is too long.
TEST(Aim, FiveChatsByAPlayerWhoPressesEWhenAPromptShows) {
    const int kWait = 8 * 60;
    const int kLook = 12;  // she looks a fifth of a second apart
    std::string dir = TempDir();
    std::string s = At(0.2, "warp Player @Spots/StairsWay") + At(0.4, "hold D") + At(0.6, "release D") +
                    At(0.5, "mouse 640 400") + At(0.6, "hold Mouse0") + At(0.7, "mousemove 384 0") +
                    At(0.8, "release Mouse0");
    std::vector<std::string> talked;
    int from = 60;  // she has turned
    for (int i = 0; i < 5; ++i) {
        Sighting next = NextChance(s, from, from + kWait, kLook, talked);
        ASSERT_GE(next.frame, 0) << "no E prompt over a student she has not talked to within 8 s of " << Seconds(from)
                                 << " s, after " << i << " chats";
        SCOPED_TRACE(next.who + " at " + Seconds(next.frame) + " s");
        EXPECT_TRUE(PromptOver(next.seen, next.who)) << "the prompt she reacts to";
        EXPECT_LT(Apart(next.seen, next.who), 2.f);
        s += Frame(next.frame) + "press E\n" + Frame(next.frame + 30) + "dump " + dir + "/talk" + std::to_string(i) +
             ".json\n" + Frame(next.frame + 60) + "click Canvas/Chat/Bye\n";
        talked.push_back(next.who);
        from = next.frame + 61;  // the first picture after Bye
    }
    json end = PlaySchool(s, from + 30);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(talked[i]);
        json talk = ReadJson(dir + "/talk" + std::to_string(i) + ".json");
        EXPECT_TRUE(Active(talk, "Canvas/Chat"));
        EXPECT_EQ(Comp(talk, "Canvas/Chat/Name", "Text")["text"], talked[i]);
        EXPECT_EQ(talk["statics"]["Statics"]["TalkStudants"], i + 1);
    }
    EXPECT_EQ(end["statics"]["Statics"]["TalkStudants"], 5);
    EXPECT_FALSE(Active(end, "Canvas/Chat"));
    EXPECT_TRUE(Comp(end, "Player", "PlayerController")["enabled"]);
}

// Sakura stands on the lawn 4.3 m south of the line Harumi walks along, facing north, the camera
// behind her: Harumi's name shows, marked out, while she is within 5 m, and not beyond.
TEST(Aim, NamesShowOverStudentsNearAndInViewAndHarumisIsMarkedOut) {
    std::string dir = TempDir();
    std::vector<double> times;
    RunScenario("School", At(0.2, "warp Player 17 0 -12.8") + Dumps(dir, 0.5, 8.0, times), 8 * 60 + 6);
    int near = 0, far = 0;
    for (size_t k = 0; k < times.size(); ++k) {
        json d = ReadJson(dir + "/" + std::to_string(k) + ".json");
        float apart = Apart(d, "Rival1");
        if (std::fabs(apart - 5.f) < 0.05f) continue;  // a frame's walk either side of the number
        bool shown = DrawnOver(d, "Rival1", "\u00BB Harumi \u00AB");
        EXPECT_EQ(shown, apart < 5.f) << "at " << times[k] << ", " << apart << " m apart";
        (apart < 5.f ? near : far) += 1;
    }
    EXPECT_GT(near, 5);
    EXPECT_GT(far, 5);
    json d = ReadJson(dir + "/20.json");
    EXPECT_EQ(Comp(d, "Canvas/HUD/Objective/Text", "Text")["text"], "Kill Harumi");
    const json& rival = Comp(d, "Students/Rival1/NameLabel", "PromptLabel");
    const json& other = Comp(d, "Students/Rin/NameLabel", "PromptLabel");
    EXPECT_EQ(other["text"], "Rin");
    EXPECT_NE(rival["background"], other["background"]) << "her label is told apart from the others";
    EXPECT_NE(rival["color"], other["color"]);
}

}  // namespace
