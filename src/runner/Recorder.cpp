// Recording a windowed session.
#include "runner/Recorder.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiScript.h"
#include "platform/ui/UiSystem.h"
#include "runner/ScriptCommand.h"

namespace kokoro {

namespace {
// Numbers as text that reads back to the same float.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
std::string Vec(Vector2 v) { return Num(v.x) + " " + Num(v.y); }
// A scene file as the replay finds it from any folder: its absolute path.
std::string SceneWord(const std::string& scene) {
    if (scene.size() < 5 || scene.compare(scene.size() - 5, 5, ".json") != 0) return scene;
    std::error_code ec;
    auto path = std::filesystem::absolute(scene, ec);
    return ec ? scene : path.lexically_normal().string();
}
}  // namespace

// The observers hold a pointer to this object, so they are removed before it goes away. Stop
// leaves the file open, so closing it falls to the destructor.
Recorder::~Recorder() {
    Stop();
    if (file_) std::fclose(file_);
}

bool Recorder::Open(const std::string& path, unsigned long long seed, const std::string& scene, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "--record: '" + ShownText(path) + "' cannot be written";
        return false;
    }
    nlohmann::json store = nlohmann::json::object();
    for (auto& [k, v] : SettingsStore::Instance().values()) {
        if (auto* i = std::get_if<int>(&v)) store[k] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v)) store[k] = {{"type", "float"}, {"value", double(*f)}};
        else store[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    width_ = Screen::width();
    height_ = Screen::height();
    full_ = Screen::fullScreen();
    Resolution native = Screen::currentResolution();
    std::string header =
        "# A recorded session. Play it back: kokoro --headless --replay FILE --dump DUMP.json\n"
        "recording 1\nseed " +
        std::to_string(seed) + "\nscene " + EscapeWord(SceneWord(scene)) + "\nscreen " + std::to_string(width_) + " " +
        std::to_string(height_) + (full_ ? " full" : " window") + (Screen::keepsWindow() ? " keep" : " free") +
        " native " + std::to_string(native.width) + " " + std::to_string(native.height) + "\nstore " +
        store.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fputs(header.c_str(), file_);
    // What the game logged and told the player on its way in (a crash report kept from last time,
    // a settings entry it dropped): the replay starts from the same log.
    const auto& lines = Log::dumpLines();
    const auto& game = Log::gameLines();
    const auto notices = Notice::All();
    size_t g = 0, n = 0;
    for (const std::string& line : lines) {
        auto after = [&](std::string_view prefix) { return line.substr(prefix.size()); };
        if (g < game.size() && line == game[g]) {
            ++g;
            std::fputs(("log game " + EscapeWord(line) + "\n").c_str(), file_);
        } else if (n < notices.size() && line == "warn: notice: " + notices[n]) {
            std::fputs(("notice " + EscapeWord(notices[n++]) + "\n").c_str(), file_);
        } else if (line.rfind("warn: ", 0) == 0) {
            std::fputs(("log warn " + EscapeWord(after("warn: ")) + "\n").c_str(), file_);
        } else if (line.rfind("error: ", 0) == 0) {
            std::fputs(("log error " + EscapeWord(after("error: ")) + "\n").c_str(), file_);
        }
    }
    std::fflush(file_);
    return true;
}

void Recorder::Start() {
    Input::SetObserver([this](const InputEvent& e) {
        switch (e.kind) {
            case InputEvent::Key: Line(std::string(e.down ? "hold " : "release ") + KeyName(e.key)); break;
            case InputEvent::Pad:
                Line(std::string("pad ") + Bindings::PadName(e.pad) + (e.down ? " down" : " up"));
                break;
            case InputEvent::MoveStick: Line("stick move " + Vec(e.value)); break;
            case InputEvent::LookStick: Line("stick look " + Vec(e.value)); break;
            case InputEvent::MousePosition: Line("mouse " + Vec(e.value)); break;
            case InputEvent::MouseDelta: Line("mousemove " + Vec(e.value)); break;
            case InputEvent::Scroll: Line("scroll " + Num(e.value.x)); break;
        }
    });
    UiSystem::SetQueueObserver([this](const PointerEvent& e) {
        static const char* kinds[] = {"down", "move", "up", "cancel"};
        Line(std::string("pointer ") + kinds[e.kind] + " " + std::to_string(e.pointer) + " " + Vec(e.position));
    });
    ui::SetTypingObserver([this](GameObject& field, const std::string& text) {
        Line("type " + EscapeWord(field.Path()) + " " + EscapeWord(text));
    });
    // Enter in a field never reaches the keys (the field has the keyboard): the replay puts it
    // into the same focused field, as a key that goes down and up (a recording holds no presses).
    ui::SetSubmitObserver([this](GameObject&) {
        Line("hold Return");
        Line("release Return");
    });
}

void Recorder::Stop() {
    Input::SetObserver(nullptr);
    UiSystem::SetQueueObserver(nullptr);
    ui::SetTypingObserver(nullptr);
    ui::SetSubmitObserver(nullptr);
    if (file_) std::fflush(file_);
}

void Recorder::Step(double dt) {
    if (!file_) return;
    // The frame before is whole now: it reaches the disk before the next one starts.
    std::fflush(file_);
    // The count still stands at the frame before, so the coming one is one higher: at a count of
    // 41 this writes "step 42". Seventeen significant digits bring the time step back as exactly
    // the same double.
    frame_ = Time::frameCount() + 1;
    std::fprintf(file_, "step %d %.17g\n", frame_, dt);
}

void Recorder::Poll() {
    int w = Screen::width(), h = Screen::height();
    bool full = Screen::fullScreen();
    // Size and mode are compared together, so a switch that changes both gives a single line.
    if (w == width_ && h == height_ && full == full_) return;
    width_ = w;
    height_ = h;
    full_ = full;
    Line("screen " + std::to_string(w) + " " + std::to_string(h) + (full ? " full" : " window"));
}

void Recorder::Focus(bool hasFocus) { Line(hasFocus ? "focus in" : "focus out"); }

void Recorder::Line(const std::string& command) {
    // Without an open file commands are dropped, so Poll and Focus may be called when nothing is
    // being recorded.
    if (!file_) return;
    // Whatever comes during a frame acts in the replay at the start of the next one that has
    // not begun: the same point, since nothing runs between one frame's end and the next poll.
    int frame = Time::frameCount() + 1;
    std::fprintf(file_, "at frame %d %s\n", frame, command.c_str());
}

}  // namespace kokoro
