// The asset cache.
#include "platform/data/Assets.h"

#include <fstream>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace kokoro {

// Finds assets by kind and name, and remembers refusals as well as successes. Get answers from
// loaded, then from failed, and only a name in neither goes to the disk. Either outcome is then
// stored, so a change to the file goes unseen until Clear. TryGet goes through Get and turns its
// AssetError into null.
AssetCache& AssetCache::Instance() {
    static AssetCache c;
    return c;
}

void AssetCache::RegisterKind(std::type_index type, KindInfo kind) {
    if (kinds_.count(type)) return;
    kinds_[type].info = std::move(kind);
}

std::string AssetCache::KindName(std::type_index type) const {
    auto it = kinds_.find(type);
    return it == kinds_.end() ? std::string() : it->second.info.name;
}

std::shared_ptr<const void> AssetCache::Get(std::type_index type, const std::string& name) {
    auto it = kinds_.find(type);
    KOKORO_ASSERT(it != kinds_.end(), "an asset kind is registered by its layer before it is used");
    Kind& k = it->second;
    if (auto a = k.loaded.find(name); a != k.loaded.end()) return a->second;
    if (auto f = k.failed.find(name); f != k.failed.end()) throw AssetError(f->second);
    std::string path = k.info.path(name);
    std::string error;
    if (name.empty()) {
        error = "no " + k.info.name + " named";
    } else if (!std::ifstream(path)) {
        error = "no " + k.info.name + " '" + name + "' (" + path + ")";
    } else {
        // Counted before the reader runs, so a file that turns out malformed counts too; an empty
        // name or a file that does not open does not.
        ++k.reads;
        try {
            auto asset = k.info.read(path, name);
            k.loaded[name] = asset;
            return asset;
        } catch (const std::exception& e) {
            // Whatever standard exception the reader throws becomes an AssetError, the one type
            // that TryGet catches.
            error = k.info.name + " '" + name + "' (" + path + "): " + e.what();
        }
    }
    k.failed[name] = error;
    throw AssetError(error);
}

std::shared_ptr<const void> AssetCache::TryGet(std::type_index type, const std::string& name) {
    try {
        return Get(type, name);
    } catch (const AssetError& e) {
        // Get throws the stored error on every later call; this flag holds the log to one line per
        // name until Clear.
        bool& logged = kinds_[type].logged[name];
        if (!logged) Log::Error(e.what());
        logged = true;
        return nullptr;
    }
}

int AssetCache::reads(std::type_index type) const {
    auto it = kinds_.find(type);
    return it == kinds_.end() ? 0 : it->second.reads;
}

void AssetCache::Clear(std::type_index type) {
    auto it = kinds_.find(type);
    if (it == kinds_.end()) return;
    // The reads count is not reset here, so it runs on across a Clear.
    it->second.loaded.clear();
    it->second.failed.clear();
    it->second.logged.clear();
}

void AssetCache::ClearAll() {
    for (auto& [t, k] : kinds_) Clear(t);
}

}  // namespace kokoro
