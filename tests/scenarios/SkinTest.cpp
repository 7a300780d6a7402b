// The people of the school in every clip their state machines play: the player walks, runs,
// crouches, kills, carries and gestures, Harumi dies, is carried and dropped, Hana waves and flees,
// 2-A sits at its desks. At many moments every skin in the school must stay whole: a sane box
// around its hips, never collapsed, no vertex far from every bone, feet on the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

constexpr float kAroundHips = 1.3f;  // arms raised or a body lying flat stay within this of the hips
constexpr float kSkinReach = 0.55f;  // a shoe's toe lies 0.48 from the knee, the farthest of any
constexpr float kToeDip = 0.06f;     // a rigid foot's toe dips this much in a crouch or a blend

bool Finite(const json& v) {
    for (int i = 0; i < 3; ++i)
        if (!v[i].is_number() || !std::isfinite(v[i].get<float>())) return false;
    return true;
}

// Which states each controller has: the clips they play.
std::map<std::string, std::set<std::string>> ControllerStates() {
    std::map<std::string, std::set<std::string>> out;
    for (const char* name : {"Player", "Student"}) {
        std::ifstream in(std::string(KOKORO_ASSETS_DIR) + "/anim/" + name + ".json");
        json c = json::parse(in);
        for (const json& layer : c["layers"])
            for (auto it = layer["states"].begin(); it != layer["states"].end(); ++it)
                if (it.value().contains("clip") || it.value().contains("motions"))
                    out[name].insert(layer["name"].get<std::string>() + "/" + it.key());
    }
    return out;
}

// A student's "Move" (her speed); 0 for the player's bool or when unset.
float MoveOf(const json& anim) {
    for (const json& p : anim["parameters"]) {
        std::string s = p;
        if (s.rfind("Move=", 0) == 0 && s != "Move=true" && s != "Move=false") return std::stof(s.substr(5));
    }
    return 0;
}

struct Seen {
    std::map<std::string, std::set<std::string>> states;  // by controller: "Layer/State"
    float fastest = 0, slowest = 1e9f;                    // the students' "Move" in Locomotion
};

// Every skinned mesh of every person in the dump; records the states their animators are in.
void CheckSkins(const json& dump, Seen& seen) {
    const json& objects = dump["objects"];
    std::string at = "at " + std::to_string(dump["time"].get<float>()) + " s: ";
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const json& comps = it.value()["components"];
        if (comps.contains("Animator") && comps["Animator"]["enabled"] && it.value()["active"]) {
            const json& a = comps["Animator"];
            std::string ctrl = a["controller"];
            // The layer names, in order, from what the controller has.
            static const std::map<std::string, std::vector<std::string>> kLayers = {
                {"Player", {"Base", "Carry", "Gesture", "Head", "Armed"}}, {"Student", {"Base", "Gesture"}}};
            const auto& names = kLayers.at(ctrl);
            for (size_t l = 0; l < a["states"].size() && l < names.size(); ++l)
                seen.states[ctrl].insert(names[l] + "/" + a["states"][l].get<std::string>());
            if (ctrl == "Student" && a["states"][0] == "Locomotion") {
                seen.fastest = std::max(seen.fastest, MoveOf(a));
                seen.slowest = std::min(seen.slowest, MoveOf(a));
            }
        }
        if (!comps.contains("SkinnedMeshRenderer")) continue;
        const json& skin = comps["SkinnedMeshRenderer"];
        std::string root = skin["root"].get<std::string>().substr(1);
        const json& person = objects.at(root);
        if (!person["active"]) continue;  // buried
        std::string where = at + it.key() + " (" + skin["model"].get<std::string>() + ")";
        const json &lo = skin["skinMin"], &hi = skin["skinMax"];
        ASSERT_TRUE(Finite(lo) && Finite(hi)) << where;
        const json& hips = objects.at(root + "/Hips")["position"];
        float largest = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(lo[i].get<float>(), hips[i].get<float>() - kAroundHips) << where << " axis " << i;
            EXPECT_LT(hi[i].get<float>(), hips[i].get<float>() + kAroundHips) << where << " axis " << i;
            largest = std::max(largest, hi[i].get<float>() - lo[i].get<float>());
        }
        EXPECT_GT(largest, skin["mesh"] == "Body" ? 0.9f : 0.05f) << where << ": collapsed";
        EXPECT_LT(skin["skinReach"].get<float>(), kSkinReach) << where << ": a vertex far from every bone";
        for (int i = 0; i < 3; ++i) {  // never culled while some of it is in view
            EXPECT_GE(lo[i].get<float>(), skin["boundsMin"][i].get<float>()) << where << " axis " << i;
            EXPECT_LE(hi[i].get<float>(), skin["boundsMax"][i].get<float>()) << where << " axis " << i;
        }

        // Standing, walking, crouching, gesturing, sitting: the soles on the floor she stands on.
        const json& anim = person["components"].contains("Animator") ? person["components"]["Animator"] : json();
        std::string tag = person["tag"];
        if (skin["mesh"] == "Body" && !anim.is_null() && anim["enabled"] && tag != "Dead") {
            std::string base = anim["states"][0];
            if (base != "Sit") {
                float feet = lo[1].get<float>() - person["position"][1].get<float>();
                EXPECT_GT(feet, -kToeDip) << where << " in " << base << ": sunk into the floor";
                // A runner's stride leaves the ground a moment.
                bool running = base == "Run" || MoveOf(anim) > 1.5f;
                if (!running) {
                    EXPECT_LT(feet, 0.08f) << where << " in " << base << ": floating";
                }
            }
        }
    }
}

std::string At(float t, const std::string& what) { return "at " + std::to_string(t) + " " + what + "\n"; }

// Two runs of the school: one of the player's moves, the kill road, gestures and a flight; one
// that waits for 2-A to sit at its desks upstairs.
TEST(Skin, EveryClipKeepsEverySkinWholeAndOnItsFeet) {
    std::string dir = TempDir();
    std::string player = "call @Player:Animator SetParameter ", hana = "call @Students/Hana:Animator SetParameter ";
    std::string s =
        At(0.5f, "hold W") + At(1.3f, "hold LeftShift") + At(2.1f, "release LeftShift") + At(2.3f, "release W") +
        At(2.5f, "press C") + At(3.0f, "hold W") + At(3.6f, "release W") + At(3.8f, "press C") +
        // The kill road: the knife, Harumi from behind, her body taken up and let fall.
        At(4.0f, "warp Player @Spots/Knife 0 0 -0.6") + At(4.1f, "press E") +
        At(4.6f, "warp Player @Students/Rival1 0 0 -1.5") + At(4.6f, "face Player @Students/Rival1") +
        At(4.65f, "press F") + At(6.3f, "warp Player @Students/Rival1/Hips 0 0 -0.6") + At(6.4f, "press E") +
        At(7.9f, "press Q") +
        // The gestures the cutscene and the mission giver play, sitting, and the day's end.
        At(9.0f, player + "Hi=true") + At(9.6f, player + "Hi=false") + At(9.6f, player + "Bye=true") +
        At(10.2f, player + "Bye=false") + At(10.2f, player + "Hughip=true") + At(10.8f, player + "Hughip=false") +
        At(10.8f, player + "Lookdown=true") + At(11.4f, player + "Lookdown=false") + At(11.4f, player + "Sit=true") +
        At(12.4f, player + "Sit=false") + At(12.4f, player + "End=true") +
        // Hana waves, pays a compliment, is startled and runs.
        At(9.0f, "warp Students/Hana @Spots/Lawn 2.5 0 2") + At(9.1f, hana + "Hi=true") + At(9.8f, hana + "Hi=false") +
        At(9.8f, hana + "Compliment=true") + At(10.6f, hana + "Compliment=false") +
        At(10.7f, "warp Player @Spots/Lawn -1.5 0 2") + At(10.8f, "call @Students/Hana:NPC RunAway");
    const int kDumps = 45;
    for (int i = 1; i <= kDumps; ++i) s += At(float(i) * 0.4f, "dump " + dir + "/d" + std::to_string(i) + ".json");
    json end = RunScenario("School", s, 18 * 60 + 30);

    Seen seen;
    json lying;
    for (int i = 1; i <= kDumps; ++i) {
        json d = ReadJson(dir + "/d" + std::to_string(i) + ".json");
        CheckSkins(d, seen);
        if (HasFatalFailure()) return;
        if (i == 30) lying = d;
    }

    // Harumi dropped lies on the courtyard's grass: not sunk into it, not floating over it.
    const json& body = Comp(lying, "Students/Rival1/Looks/Body", "SkinnedMeshRenderer");
    EXPECT_FALSE(Comp(lying, "Students/Rival1", "Carry")["isCarry"]);
    EXPECT_GT(body["skinMin"][1].get<float>(), -kToeDip);
    EXPECT_LT(body["skinMin"][1].get<float>(), 0.1f);
    EXPECT_LT(body["skinMax"][1].get<float>(), 0.8f);

    // 2-A sits for the day upstairs.
    std::string seat;
    for (int i = 0; i < 4; ++i) seat += At(46.f + float(i) * 0.5f, "dump " + dir + "/s" + std::to_string(i) + ".json");
    json seated = RunScenario("School", seat, 48 * 60);
    for (int i = 0; i < 4; ++i) CheckSkins(ReadJson(dir + "/s" + std::to_string(i) + ".json"), seen);
    for (const char* name : {"Airi", "Chika", "Fumi", "Hikari", "Kaori", "Momo"}) {
        std::string st = std::string("Students/") + name;
        EXPECT_EQ(Comp(seated, st, "Animator")["states"][0], "Sit") << name;
        // On her chair, upright: the hips at a chair's height over the floor, the feet on it.
        float floor = Obj(seated, st)["position"][1].get<float>();
        float hipsUp = Obj(seated, st + "/Hips")["position"][1].get<float>() - floor;
        EXPECT_GT(hipsUp, 0.35f) << name;
        EXPECT_LT(hipsUp, 0.6f) << name;
        EXPECT_NEAR(Obj(seated, st)["rotation"][0].get<float>(), 0.f, 0.5f) << name << " tipped back";
        float feet = Comp(seated, st + "/Looks/Body", "SkinnedMeshRenderer")["skinMin"][1].get<float>() - floor;
        EXPECT_GT(feet, -kToeDip) << name;
        EXPECT_LT(feet, 0.08f) << name;
    }
    // Each teacher in her own model.
    EXPECT_EQ(Comp(seated, "Teachers/MrsSato/Looks/Body", "SkinnedMeshRenderer")["model"], "TeacherF");
    EXPECT_EQ(Comp(seated, "Teachers/MrTanaka/Looks/Body", "SkinnedMeshRenderer")["model"], "TeacherM");
    EXPECT_EQ(Comp(seated, "Teachers/MrTanaka/Looks/Hair", "SkinnedMeshRenderer")["mesh"], "Hair.Short");

    // Every clip of both controllers was on at one of those moments (the player's bare strike and
    // the empty layers play none).
    for (auto& [ctrl, states] : ControllerStates())
        for (const std::string& st : states) EXPECT_TRUE(seen.states[ctrl].count(st)) << ctrl << " never in " << st;
    EXPECT_LT(seen.slowest, 0.05f);  // standing
    EXPECT_GT(seen.fastest, 1.5f);   // running away
}

// What is worn is skinned: in every scene, nothing hangs on a person's bones as a primitive
// (boxes and cylinders stay rigid while the skin under them bends, and it shows through) but a
// weapon held in her hand.
TEST(Skin, NothingButAHeldWeaponIsAPrimitiveOnAPersonsBones) {
    for (const char* scene : {"MainMenu", "1Cutscene", "School", "City", "Tutorial"}) {
        json d = RunScenario(scene, "", 2);
        const json& objects = d["objects"];
        std::vector<std::string> people, held;
        for (const auto& [path, o] : objects.items()) {
            const json& comps = o["components"];
            if (comps.contains("HumanoidRig")) people.push_back(path + "/Hips");
            if (comps.contains("WeaponManager"))
                for (const json& ref : comps["WeaponManager"]["_weaponsHand"])
                    if (ref.is_string()) held.push_back(ref.get<std::string>().substr(1) + "/");
        }
        EXPECT_FALSE(people.empty()) << scene;
        int weaponParts = 0;
        for (const auto& [path, o] : objects.items()) {
            if (!o["components"].contains("MeshRenderer")) continue;
            auto under = [&](const std::string& root) { return path.rfind(root, 0) == 0; };
            bool onBones = std::any_of(people.begin(), people.end(), [&](const std::string& hips) {
                return path == hips || under(hips + "/");
            });
            if (!onBones) continue;
            bool weapon = std::any_of(held.begin(), held.end(), under);
            weaponParts += weapon;
            EXPECT_TRUE(weapon) << scene << ": " << path << " is a primitive on a person's bones";
        }
        if (!held.empty()) {
            EXPECT_GT(weaponParts, 0) << scene << ": the held weapons are drawn on her hand";
        }
    }
}

}  // namespace
