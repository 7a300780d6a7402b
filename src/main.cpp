// Kokoro: the command line, the choice of backends and the first scene.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ads/AdService.h"
#include "platform/app/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CrashReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Paths.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Random.h"
#include "platform/core/ShownText.h"
#include "platform/data/AssetsFolder.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/store/Setting.h"
#include "platform/store/SettingsStore.h"
#include "runner/Dump.h"
#include "runner/GameSchema.h"
#include "runner/Options.h"
#include "runner/Recording.h"
#include "runner/Runtime.h"
#include "runner/ScriptPlayer.h"

using namespace kokoro;

namespace {
int Refuse(const std::string& line) {
    std::fprintf(stderr, "kokoro: %s\n", line.c_str());
    return 2;
}

// Where a player's files live between runs: $XDG_DATA_HOME/Kokoro, else ~/.local/share/Kokoro.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/Kokoro";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/Kokoro";
    return ".";
}

// Headless runs and screenshots repeat exactly without --seed; a played game draws its seed from
// the clock and logs it, so that a run worth repeating can be.
uint64_t RunSeed(const Options& o) {
    constexpr uint64_t kRepeatableSeed = 0;
    if (o.seedGiven) return o.seed;
    if (o.headless || !o.screenshot.empty()) return kRepeatableSeed;
    uint64_t seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                    uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ uint64_t(getpid());
    seed &= (1ull << 62) - 1;  // what --seed accepts
    Log::Info("random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " repeats it)");
    return seed;
}

// The run's script, if it has one; false with the line to refuse it by.
bool ReadScript(const Options& o, std::vector<ScriptCommand>& commands, std::string& error) {
    if (o.script.empty()) return true;
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
        error = ShownText(o.script) + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        commands = ParseScript(ss.str(), o.script);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// A recorded session played back: its seed, screen, store and first scene, then every frame at
// its recorded step with the input it had.
bool ReadReplay(const Options& o, Recording& r, std::string& error) {
    std::ifstream in(o.replay, std::ios::binary);
    if (!in || std::filesystem::is_directory(o.replay)) {
        error = ShownText(o.replay) + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        r = ReadRecording(ss.str(), o.replay);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    Random::InitState(r.seed);
    Screen::SetHeadlessSize(r.width, r.height, r.keep);
    Screen::SetHeadlessScreen(r.width, r.height, r.fullscreen);
    Screen::SetHeadlessNative(r.nativeWidth, r.nativeHeight);
    // The recorded settings reach the game as they are set (the controls, the interface size).
    ApplyRecordedStore(r);
    // Last: what the session's start logged and told the player, in place of this run's own.
    ApplyRecordedStartup(r);
    return true;
}

int RunHeadless(const Options& o) {
    std::vector<ScriptCommand> commands;
    std::string scriptError;
    Recording replay;
    if (!o.replay.empty()) {
        if (!ReadReplay(o, replay, scriptError)) return Refuse(scriptError);
        commands = std::move(replay.commands);
    } else if (!ReadScript(o, commands, scriptError)) {
        return Refuse(scriptError);
    }
    const std::string& scene = o.replay.empty() ? o.scene : replay.scene;
    const std::string& source = !o.replay.empty() ? o.replay : (o.script.empty() ? "(script)" : o.script);
    ScriptPlayer player(std::move(commands), source, replay.steps.empty() ? o.dt : replay.steps[0]);
    std::string dumpError;
    player.onDump = [&](const std::string& path) {
        if (!WriteDump(path, dumpError) && dumpError.empty()) dumpError = ShownText(path) + ": cannot be written";
    };
    InputSystem::Instance().AddSource(&player);

    try {
        Engine::Instance().LoadSceneNow(scene);
    } catch (const SceneLoadError& e) {
        return Refuse(e.what());
    }
    int frames = o.frames > 0 ? o.frames : 600;
    if (!o.replay.empty())
        frames = o.frames > 0 ? std::min(o.frames, int(replay.steps.size())) : int(replay.steps.size());
    for (int i = 0; i < frames && !Engine::Instance().quitRequested; ++i) {
        Engine::Instance().Frame(o.replay.empty() ? o.dt : replay.steps[size_t(i)]);
        // The crash report's tests crash once a scene runs, so the report has one to name.
        if (o.crashForTest == "hang") {
            // A frame that never ends, for the tests of quitting: only signals get out.
            for (;;) pause();
        }
        if (!o.crashForTest.empty()) CrashReport::CrashNow(o.crashForTest);
        if (!player.error().empty()) return Refuse(player.error());
        if (!dumpError.empty()) return Refuse(dumpError);
    }
    if (!o.dump.empty() && !WriteDump(o.dump, dumpError)) return Refuse(dumpError);
    return 0;
}

// A screenshot may play a script first (to place the player), at the screenshot's fixed step.
int RunScreenshot(const Options& o) {
    std::vector<ScriptCommand> commands;
    std::string scriptError;
    if (!ReadScript(o, commands, scriptError)) return Refuse(scriptError);
    ScriptPlayer player(std::move(commands), o.script, 1.0 / 60);
    // Its dumps are written as a headless run's are: a windowed test reads from them when the
    // screen is ready for its clicks.
    std::string dumpError;
    player.onDump = [&](const std::string& path) {
        if (!WriteDump(path, dumpError) && dumpError.empty()) dumpError = path + ": cannot be written";
    };
    InputSystem::Instance().AddSource(&player);
    int code = RunWindowed(o);
    InputSystem::Instance().RemoveSource(&player);
    if (code == 0 && !player.error().empty()) return Refuse(player.error());
    if (code == 0 && !dumpError.empty()) return Refuse(dumpError);
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) return Refuse(error);
    Options o = *parsed;
    if (o.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("kokoro %s\n", Application::version());
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (o.settingsTable) {
        std::fputs(SettingBase::TableJson().c_str(), stdout);
        return 0;
    }
    if (o.schema) {
        RegisterAllTypes();
        std::fputs((GameSchema().dump(1) + "\n").c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }

#ifndef __EMSCRIPTEN__  // the page carries its data where the build put it
    AssetsFolder assets = FindAssetsFolder();
    if (assets.dir.empty()) return Refuse(assets.error);
    SceneLoader::SetAssetsDir(assets.dir);
#endif

    // A headless run keeps its store in a fresh temporary folder, so runs repeat exactly.
    std::string dataDir = o.dataDir;
    std::string tempDir;
    if (dataDir.empty() && o.headless) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kokoro-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return Refuse("cannot make a temporary data folder");
        dataDir = tempDir = pattern;
    }
    if (dataDir.empty()) dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir))
        return Refuse("--data-dir: cannot make the folder '" + ShownText(dataDir) + "'");

    // Before any SDL start, which would otherwise take SIGTERM and SIGINT for itself.
    QuitSignal::Install();
    Paths::SetDataDir(dataDir);
    Log::SetVerbose(o.verbose);
    Log::Open(dataDir + "/kokoro.log");
    Log::Info("game data from " + ShownText(SceneLoader::AssetsDir()));
    if (o.fullDiskForTest) AtomicFile::FailWritesForTest(ENOSPC);
    CrashReport::Install(dataDir, Application::version());
    if (std::string report = CrashReport::TakeUntold(dataDir); !report.empty())
        Notice::Show("The game closed unexpectedly last time; a report was kept in " + report);
    o.runSeed = RunSeed(o);
    Random::InitState(o.runSeed);
    // Registering the game declares its settings: what the file holds reaches them as it is read.
    RegisterAllTypes();
    SettingsStore::Instance().Open(dataDir + "/settings.json");

    Engine& engine = Engine::Instance();
    engine.SetSceneFactory(SceneLoader::Factory());
    engine.AddSystem(&InputSystem::Instance());
    engine.AddSystem(&SettingsStore::Instance());
    engine.AddSystem(&AdService::Instance());
    ConfigureServices(o);

    int code = o.headless ? RunHeadless(o) : (o.script.empty() ? RunWindowed(o) : RunScreenshot(o));

    SettingsStore::Instance().Save();
    engine.Reset();
    ShutdownServices();
    Log::Close();
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ec);
    QuitSignal::Disarm();
    return code;
}
