// Reading and writing the cached navigation meshes.
#include "platform/nav/NavCache.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

namespace kokoro::nav {

namespace {

constexpr uint32_t kCacheMagic = 0x564e4b4b;  // "KKNV"
constexpr uint32_t kCacheVersion = 1;
// Bumped whenever the builder changes what it makes of the same geometry.
constexpr uint64_t kBuilderVersion = 1;

struct CacheHeader {
    uint32_t magic;
    uint32_t version;
    uint64_t hash;
    uint64_t size;
    uint64_t checksum;
};

uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string SafeName(const std::string& s) {
    std::string out;
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? "scene" : out;
}

}  // namespace

uint64_t HashOf(const NavGeometry& g, const NavBuildSettings& s) {
    uint64_t h = Fnv(&kBuilderVersion, sizeof kBuilderVersion);
    h = Fnv(&s, sizeof s, h);
    uint64_t counts[2] = {g.vertices.size(), g.indices.size()};
    h = Fnv(counts, sizeof counts, h);
    if (!g.vertices.empty()) h = Fnv(g.vertices.data(), g.vertices.size() * sizeof(Vector3), h);
    if (!g.indices.empty()) h = Fnv(g.indices.data(), g.indices.size() * sizeof(int), h);
    if (!g.walkable.empty()) h = Fnv(g.walkable.data(), g.walkable.size(), h);
    if (!g.partStarts.empty()) h = Fnv(g.partStarts.data(), g.partStarts.size() * sizeof(int), h);
    return h;
}

std::string CachePath(const std::string& cacheDir, const std::string& sceneName, uint64_t hash) {
    std::string dir = cacheDir.empty() ? Paths::DataDir() + "/navcache/" : cacheDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return dir + SafeName(sceneName) + "-" + hex + ".nav";
}

bool ReadCache(const std::string& path, uint64_t hash, std::vector<uint8_t>& data, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kCacheMagic || h.version != kCacheVersion ||
        h.hash != hash || h.size > (1ull << 31)) {
        why = "unreadable header";
        return false;
    }
    data.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(h.size)) ||
        Fnv(data.data(), data.size()) != h.checksum) {
        why = "damaged contents";
        return false;
    }
    return true;
}

bool WriteCache(const std::string& path, const std::string& sceneName, uint64_t hash, const std::vector<uint8_t>& data,
                std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(path).parent_path();
    fs::create_directories(dir, ec);
    CacheHeader h{kCacheMagic, kCacheVersion, hash, data.size(), Fnv(data.data(), data.size())};
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    if (!AtomicFile::Write(path, bytes, error)) return false;
    const std::string prefix = SafeName(sceneName) + "-";
    const std::string own = fs::path(path).filename().string();
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name != own && name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 16 + 4 &&
            name.ends_with(".nav"))
            fs::remove(e.path(), ec);
    }
    return true;
}

}  // namespace kokoro::nav
