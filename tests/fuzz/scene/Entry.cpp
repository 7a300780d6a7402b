// Fuzzing the scene and prefab loader: the input is read as a scene file and again as a prefab
// that a scene places; whatever loads has its navigation cut, where a number that slipped
// through would overflow. Refusals are the loader's answer; anything else is a finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavWorld.h"
#include "runner/Types.h"

namespace {
namespace fs = std::filesystem;

// An assets folder of its own: the real assets, and the input as one more prefab beside them.
struct Setup {
    std::string dir;
    Setup() {
        kokoro::RegisterAllTypes();
        char tmpl[] = "/tmp/kokoro-fuzz-scene-XXXXXX";
        dir = mkdtemp(tmpl);
        const fs::path real = kokoro::SceneLoader::AssetsDir();
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "prefabs")
                fs::create_directory_symlink(e.path(), dir + "/" + e.path().filename().string());
        fs::create_directories(dir + "/prefabs");
        for (const auto& e : fs::directory_iterator(real / "prefabs"))
            fs::create_symlink(e.path(), dir + "/prefabs/" + e.path().filename().string());
        kokoro::SceneLoader::SetAssetsDir(dir);
        kokoro::Paths::SetDataDir(dir);
    }
};

void LoadAndCut(const std::string& text, const std::string& label, const std::string& cacheDir) {
    try {
        std::unique_ptr<kokoro::Scene> scene = kokoro::SceneLoader::LoadFromString(text, label, "Fuzz");
        auto& nav = scene->GetSystem<kokoro::NavWorld>();
        nav.cacheDir = cacheDir;
        nav.Build(nav.GatherGeometry());
    } catch (const kokoro::SceneLoadError&) {}
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    kokoro::Engine::Instance().Reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoadAndCut(text, "fuzz.json", setup.dir + "/navcache");
    std::ofstream(setup.dir + "/prefabs/Fuzz.json", std::ios::binary | std::ios::trunc) << text;
    LoadAndCut(R"({"objects": [{"prefab": "Fuzz", "name": "Placed"}]})", "fuzz.json", setup.dir + "/navcache");
    kokoro::Log::ClearGameLines();
    return 0;
}
