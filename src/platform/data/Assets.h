// Assets that scenes and prefabs name (animation controllers and clips, sounds): one cache for
// every kind. The layer that owns a kind registers how to find and read one by name; the cache
// reads each asset once and shares it. A field that names an asset is an Asset<T>, resolved when
// the scene loads, so a misspelt name refuses the file instead of failing quietly at play time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "platform/data/FieldCodec.h"

namespace kokoro {

// An asset that is missing or malformed; the message names the kind, the name and the file.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetCache {
public:
    static AssetCache& Instance();

    struct KindInfo {
        std::string name;                                     // "sound"
        std::function<std::string(const std::string&)> path;  // name -> file
        std::function<std::shared_ptr<const void>(const std::string&, const std::string&)>
            read;  // (path, name); throws
    };
    // Registers a kind once; registering it again does nothing.
    void RegisterKind(std::type_index type, KindInfo kind);
    template <class T>
    void RegisterKind(std::string name, std::function<std::string(const std::string&)> path,
                      std::function<std::shared_ptr<const T>(const std::string&, const std::string&)> read) {
        RegisterKind(typeid(T),
                     KindInfo{std::move(name), std::move(path), [read](const std::string& p, const std::string& n) {
                                  return std::shared_ptr<const void>(read(p, n));
                              }});
    }
    bool HasKind(std::type_index type) const { return kinds_.count(type) != 0; }
    // The kind's name ("sound"), or "" before its layer registers it.
    std::string KindName(std::type_index type) const;

    // The shared asset, read on first use; throws AssetError (the same one again for a name
    // that failed before, without reading the file twice).
    std::shared_ptr<const void> Get(std::type_index type, const std::string& name);
    template <class T>
    std::shared_ptr<const T> Get(const std::string& name) {
        return std::static_pointer_cast<const T>(Get(typeid(T), name));
    }
    // The same at play time: null, and the fault logged once per name.
    template <class T>
    std::shared_ptr<const T> TryGet(const std::string& name) {
        return std::static_pointer_cast<const T>(TryGet(typeid(T), name));
    }
    std::shared_ptr<const void> TryGet(std::type_index type, const std::string& name);

    // How many files of a kind have been read (each asset once, however many objects name it).
    int reads(std::type_index type) const;
    // Forgets what a kind has read and refused (a test that writes its own assets, another
    // assets folder).
    void Clear(std::type_index type);
    void ClearAll();

private:
    struct Kind {
        KindInfo info;
        std::map<std::string, std::shared_ptr<const void>> loaded;
        std::map<std::string, std::string> failed;  // name -> the error, reported once at play time
        std::map<std::string, bool> logged;
        int reads = 0;
    };
    std::map<std::type_index, Kind> kinds_;
};

// A field naming an asset: the name as the scene gives it, and the asset the loader found for it.
// An Asset set in code (a test, a component that picks a clip) is read on first use.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::string name) : name_(std::move(name)) {}
    Asset(const char* name) : name_(name) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    // The asset; null (the fault logged once) when the name is empty or cannot be loaded.
    std::shared_ptr<const T> get() const {
        if (!asset_ && !name_.empty()) asset_ = T::Load(name_);
        return asset_;
    }
    void Resolve(std::shared_ptr<const T> asset) const { asset_ = std::move(asset); }

    friend bool operator==(const Asset& a, const std::string& n) { return a.name_ == n; }
    friend bool operator==(const Asset& a, const Asset& b) { return a.name_ == b.name_; }

private:
    std::string name_;
    mutable std::shared_ptr<const T> asset_;
};

namespace codec {
// An asset's name from a scene file ("" or null for none), resolved through the cache at once;
// a name the cache cannot load refuses the file, naming the field and the name.
std::shared_ptr<const void> ReadAsset(const Json& j, LoadContext& ctx, std::type_index type, std::string& name);
// An asset field: its kind's name ("sound") beside the type, once the kind is registered.
void DescribeAsset(std::type_index type, Json& out);
}  // namespace codec

template <class T>
struct FieldCodec<Asset<T>> {
    static void Read(const codec::Json& j, Asset<T>& v, LoadContext& ctx) {
        std::string name;
        auto asset = codec::ReadAsset(j, ctx, typeid(T), name);
        v = Asset<T>(std::move(name));
        v.Resolve(std::static_pointer_cast<const T>(asset));
    }
    static void Write(const Asset<T>& v, codec::Json& out) { codec::Write(v.name(), out); }
    static void Describe(codec::Json& out) { codec::DescribeAsset(typeid(T), out); }
};

}  // namespace kokoro
