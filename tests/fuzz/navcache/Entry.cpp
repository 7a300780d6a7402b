// Fuzzing the navigation cache reader: the input is a cache file for a small walled floor, its
// key and checksum made right as a crafted file would have them. Whatever the reader takes is
// loaded, queried and walked on by an agent; whatever it refuses is built again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavCache.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"

namespace {
using namespace kokoro;

void AddBox(NavGeometry& g, Vector3 c, Vector3 size, bool walkable) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)});
    g.Append(
        v, {0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5},
        walkable);
}

struct Setup {
    std::string dir;
    NavGeometry geometry;
    uint64_t hash = 0;
    Setup() {
        char tmpl[] = "/tmp/kokoro-fuzz-nav-XXXXXX";
        dir = mkdtemp(tmpl);
        Paths::SetDataDir(dir);
        AddBox(geometry, {0, -0.1f, 0}, {12, 0.2f, 12}, true);
        AddBox(geometry, {2, 1, 2}, {2, 2, 2}, false);
        hash = NavWorld::HashOf(geometry, NavBuildSettings{});
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::vector<uint8_t> file(data, data + size);
    constexpr size_t kHeader = 32;  // magic, version, key, size, checksum
    if (file.size() >= kHeader) {
        std::memcpy(&file[8], &setup.hash, 8);
        uint64_t sum = nav::Checksum(file.data() + kHeader, file.size() - kHeader);
        std::memcpy(&file[24], &sum, 8);
    }
    Engine::Instance().Reset();
    auto scene = std::make_unique<Scene>("Fuzz");
    auto& nav = scene->GetSystem<NavWorld>();
    nav.cacheDir = setup.dir;
    std::ofstream(nav.CachePath(setup.hash), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    nav.Build(setup.geometry);
    Vector3 hit;
    for (Vector3 p :
         {Vector3{-5, 0, -5}, Vector3{0, 0, 0}, Vector3{4, 0.5f, -3}, Vector3{2, 3, 2}, Vector3{40, 0, 0}}) {
        if (nav.SamplePosition(p, 4.f, hit)) nav.GroundHeight(hit);
    }
    auto& walker = scene->CreateGameObject("Walker");
    walker.transform().SetPosition({-4, 0, -4});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    Engine::Instance().SetScene(std::move(scene));
    agent.SetDestination({4, 0, 4});
    for (int i = 0; i < 4; ++i) Engine::Instance().Frame(1.0 / 60);
    Engine::Instance().Reset();
    Log::ClearGameLines();
    return 0;
}
