// Wiring the layers into the program: component types, backends and the windowed loop.
#include "runner/Runtime.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/Window.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiOverlay.h"
#include "runner/Dump.h"
#include "runner/Recorder.h"
#include "runner/Types.h"
#ifdef __EMSCRIPTEN__
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "platform/web/Browser.h"
#endif

namespace kokoro {

namespace {
std::unique_ptr<SdlInputSource> gSdlInput;
// The store entry of the window's place and mode: "X Y W H full|window".
const char* kWindowKey = "Window";
}  // namespace

void ConfigureServices(const Options& o) {
    bool mobile = o.mobile;
#ifdef __EMSCRIPTEN__
    // A phone or tablet in the browser gets the on-screen controls without being told.
    if (!o.headless && web::InPage() && web::TouchDevice()) mobile = true;
#endif
    Application::Configure(mobile, o.dev, o.headless);
#ifdef __EMSCRIPTEN__
    Application::SetBrowser(!o.headless && web::InPage());
#endif
    if (o.headless) {
        Audio::Open(Audio::Kind::Silent);
        Screen::SetHeadlessSize(o.width > 0 ? o.width : 1280, o.height > 0 ? o.height : 720, o.width > 0);
    }
}

void ShutdownServices() {
    if (Window::isOpen()) {
        ui::DetachFromWindow();
        RenderSystem::Instance().Shutdown();
        Window::Close();
    }
    if (gSdlInput) InputSystem::Instance().RemoveSource(gSdlInput.get());
    gSdlInput.reset();
    Audio::Close();
}

std::string WritePlacement(const WindowPlacement& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
           std::to_string(p.height) + (p.fullscreen ? " full" : " window");
}

bool ReadPlacement(const std::string& text, WindowPlacement& out) {
    std::istringstream in(text);
    WindowPlacement p;
    std::string mode, extra;
    if (!(in >> p.x >> p.y >> p.width >> p.height >> mode) || (in >> extra)) return false;
    if (mode != "full" && mode != "window") return false;
    if (p.width < 160 || p.height < 120 || p.width > 16384 || p.height > 16384) return false;
    if (p.x < -100000 || p.x > 100000 || p.y < -100000 || p.y > 100000) return false;
    p.fullscreen = mode == "full";
    out = p;
    return true;
}

#ifdef __EMSCRIPTEN__
namespace {
// The page's questions: "dump" for the whole dump, "object PATH" for the screen, the scene and
// that one object (null when the scene has none by that path) as the dump writes them, with
// "shown": whether its widget is drawn this frame.
std::string PageAnswer(const std::string& question) {
    if (question == "dump") return BuildDump();
    const std::string kObject = "object ";
    if (question.rfind(kObject, 0) != 0) return "null";
    nlohmann::json dump = nlohmann::json::parse(BuildDump());
    nlohmann::json out = {{"scene", dump["scene"]}, {"screen", dump["screen"]}, {"frame", dump["frame"]}};
    std::string path = question.substr(kObject.size());
    out["object"] = dump["objects"].contains(path) ? dump["objects"][path] : nlohmann::json();
    Scene* scene = Engine::Instance().activeScene();
    GameObject* object = scene ? scene->Find(path) : nullptr;
    Widget* widget = object ? object->GetComponent<Widget>() : nullptr;
    out["shown"] = widget && widget->isShown();
    return out.dump();
}

// The page's frame loop: one frame per animation frame, the thread handed back between them.
// The page may ask about the game between frames (its tests do), and fetches the wide font
// after the menu is up.
[[noreturn]] void RunInPage() {
    web::SetTitle("Kokoro");
    web::SetQueryHandler(PageAnswer);
    web::SetLateFileHandler([](const std::string&) { ui::ReloadFonts(); });
    static double last = Time::realtimeSinceStartup();
    static bool shown = false;
    web::RunFrames([] {
        double now = Time::realtimeSinceStartup();
        Engine::Instance().Frame(now - last);
        last = now;
        if (!shown) {
            shown = true;
            web::FirstFrameDrawn();
        }
    });
}
}  // namespace
#endif

int RunWindowed(const Options& o) {
    WindowOptions w;
    bool screenshot = !o.screenshot.empty();
    if (o.width > 0) {
        w.width = o.width;
        w.height = o.height;
    } else if (screenshot) {
        w.width = 1280;
        w.height = 720;
    } else {
        w.fullscreen = true;
    }
    w.keepWindowed = o.width > 0 || screenshot;
#ifdef __EMSCRIPTEN__
    // In a page the canvas fills the window and follows it; full screen is the player's to ask.
    w.fullscreen = false;
    w.keepWindowed = true;
#endif
    // A plain start opens the window as the player left it; a window she chose keeps its size.
    const bool remember = o.width == 0 && !screenshot;
    if (remember && SettingsStore::HasKey(kWindowKey)) {
        WindowPlacement saved;
        if (ReadPlacement(SettingsStore::GetString(kWindowKey), saved)) {
            w.x = saved.x;
            w.y = saved.y;
            w.width = saved.width;
            w.height = saved.height;
            w.fullscreen = saved.fullscreen;
            w.keepWindowed = !saved.fullscreen;
        } else {
            Log::Warn("window: the stored place '" + ShownText(SettingsStore::GetString(kWindowKey)) +
                      "' is not understood");
        }
    }
    std::string error;
    if (!Window::Open(w, &error)) {
        std::fprintf(stderr, "kokoro: cannot open a window: %s\n", error.c_str());
        return 2;
    }
    Log::Info("window " + std::to_string(Window::width()) + "x" + std::to_string(Window::height()) + " on " +
              RenderSystem::Instance().gpuName());
    ui::AttachToWindow();
    // Alt-tab or minimising takes the player away: the pause menu hears it through the app.
    Window::AddFocusListener([](bool hasFocus) { Application::SetFocused(hasFocus); });
    // A display that goes away takes the window with it: what the player set is kept.
    Window::SetDisplayLostHandler([] { SettingsStore::Instance().Save(); });
    gSdlInput = std::make_unique<SdlInputSource>();
    InputSystem::Instance().AddSource(gSdlInput.get());
    // A screenshot run stays silent: it may run where no sound device exists. The tests that
    // listen to what the mixer writes ask for it.
    const bool listened = screenshot && o.soundForTest;
    Audio::Open(screenshot && !listened ? Audio::Kind::Silent : Audio::Kind::Mixer);
    Engine::Instance().AddSystem(&RenderSystem::Instance());
    // A recorded session hears everything the window feeds, from the first frame on; it starts
    // here, once all the game says on its way in is in the log.
    Recorder recorder;
    int focusId = 0;
    if (!o.record.empty()) {
        std::string error;
        if (!recorder.Open(o.record, o.runSeed, o.scene, error)) {
            std::fprintf(stderr, "kokoro: %s\n", error.c_str());
            return 2;
        }
        recorder.Start();
        InputSystem::Instance().AddSource(&recorder);
        focusId = Window::AddFocusListener([&recorder](bool hasFocus) { recorder.Focus(hasFocus); });
    }
    struct Unhook {
        Recorder& r;
        int& focus;
        ~Unhook() {
            InputSystem::Instance().RemoveSource(&r);
            if (focus) Window::RemoveFocusListener(focus);
            r.Stop();
        }
    } unhook{recorder, focusId};

    try {
        Engine::Instance().LoadSceneNow(o.scene);
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "kokoro: %s\n", e.what());
        return 2;
    }

#ifdef __EMSCRIPTEN__
    if (web::InPage() && !screenshot && o.record.empty()) RunInPage();  // never returns
#endif
    const int frames = o.frames > 0 ? o.frames : (screenshot ? 60 : -1);
    double last = Time::realtimeSinceStartup();
    for (int i = 0; frames < 0 || i < frames; ++i) {
        double now = Time::realtimeSinceStartup();
        // Screenshots step at a steady 1/60 s so the picture does not depend on the machine.
        double dt = screenshot ? 1.0 / 60 : now - last;
        recorder.Step(dt);
        Engine::Instance().Frame(dt);
        last = now;
        if (Engine::Instance().quitRequested) break;
        if (!screenshot) Application::PaceFrame();
        // A listened run keeps its steady steps in real time, so the sound lines up with the game.
        // A frame that ran long is not caught up on: the game may fall behind the sound, never
        // run ahead of it.
        if (listened) {
            double ahead = now + 1.0 / 60 - Time::realtimeSinceStartup();
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
    }
    if (recorder.isOpen()) {
        // The session's own end state, to set beside its replay's.
        std::string error;
        if (!WriteDump(o.record + ".dump.json", error)) std::fprintf(stderr, "kokoro: %s\n", error.c_str());
    }
    // After the session's dump: the place is the machine's, not the game's state.
    if (remember) SettingsStore::SetString(kWindowKey, WritePlacement(Window::placement()));
    if (screenshot && !render::SaveScreenshot(o.screenshot)) {
        std::fprintf(stderr, "kokoro: %s: the screenshot could not be saved\n", ShownText(o.screenshot).c_str());
        return 2;
    }
    return 0;
}

}  // namespace kokoro
