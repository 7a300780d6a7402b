// The settings store's file: {"keys": {"Money": {"type": "int", "value": 10}, ...}}.
#include "platform/store/SettingsStore.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace kokoro {

using Json = nlohmann::json;

SettingsStore& SettingsStore::Instance() {
    static SettingsStore s;
    return s;
}

bool SettingsStore::HasKey(const std::string& key) { return Instance().values_.count(key) != 0; }

int SettingsStore::GetInt(const std::string& key, int def) {
    auto& v = Instance().values_;
    auto it = v.find(key);
    if (it == v.end()) return def;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) {
    auto& v = Instance().values_;
    auto it = v.find(key);
    if (it == v.end()) return def;
    const float* f = std::get_if<float>(&it->second);
    return f ? *f : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) {
    auto& v = Instance().values_;
    auto it = v.find(key);
    if (it == v.end()) return def;
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : def;
}

template <class T>
void SettingsStore::Set(const std::string& key, T value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Most writes repeat the stored value every frame: those cost a lookup and nothing more.
        if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    Changed();
}

void SettingsStore::SetInt(const std::string& key, int value) { Instance().Set<int>(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Instance().Set<float>(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Instance().Set<std::string>(key, value);
}

void SettingsStore::Changed() {
    if (!dirty_) dirtySince_ = Time::realtimeSinceStartup();
    dirty_ = true;
}

void SettingsStore::Clear() {
    values_.clear();
    dirty_ = false;
    setAside_.clear();
}

namespace {
// Reads one entry; false (and why) when it is wrong on its own: malformed, of an unknown type,
// a value that is not of its type, or a number its type cannot hold.
bool ParseEntry(const Json& e, SettingsStore::Value& out, std::string& why) {
    if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string()) {
        why = "malformed";
        return false;
    }
    std::string type = e["type"].get<std::string>();
    const Json& v = e["value"];
    if (type == "int" && v.is_number_integer()) {
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)) {
            why = "out of range";
            return false;
        }
        out = int(v.get<int64_t>());
    } else if (type == "float" && v.is_number()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
            why = "out of range";
            return false;
        }
        out = float(d);
    } else if (type == "string" && v.is_string()) {
        out = v.get<std::string>();
    } else {
        why = "a bad type or value";
        return false;
    }
    return true;
}

// Reads a store file into `out`. False (and why) when the file as a whole cannot be read;
// entries that are wrong on their own are left out and named in `bad`.
bool ParseStore(const std::string& text, std::map<std::string, SettingsStore::Value>& out, std::string& why,
                std::vector<std::string>& bad) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        why = "not valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    }
    if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_object()) {
        why = "no \"keys\" object";
        return false;
    }
    for (auto it = doc["keys"].begin(); it != doc["keys"].end(); ++it) {
        SettingsStore::Value value;
        std::string entryWhy;
        if (ParseEntry(it.value(), value, entryWhy)) out[it.key()] = std::move(value);
        else bad.push_back("'" + it.key() + "' is " + entryWhy);
    }
    return true;
}

std::string SetAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string dst = path + ".corrupt-" + std::to_string(n);
        if (access(dst.c_str(), F_OK) == 0) continue;
        if (std::rename(path.c_str(), dst.c_str()) == 0) return dst;
        return "";
    }
    return "";
}
}  // namespace

void SettingsStore::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    setAside_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (access(path.c_str(), F_OK) == 0) {
            setAside_ = SetAside(path);
            Log::Warn("settings store " + path + " cannot be read; kept aside as " +
                      (setAside_.empty() ? std::string("(could not move it)") : setAside_) + ", starting empty");
        }
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::map<std::string, Value> read;
    std::string why;
    std::vector<std::string> bad;
    bool whole = ParseStore(ss.str(), read, why, bad);
    in.close();
    auto aside = [&] { return setAside_.empty() ? std::string("(could not move it)") : setAside_; };
    if (!whole) {
        setAside_ = SetAside(path);
        Log::Warn("settings store " + path + " is corrupt (" + why + "); kept aside as " + aside() +
                  ", starting empty");
        return;
    }
    values_ = std::move(read);
    if (bad.empty()) return;
    // One bad value costs only itself: the player keeps every other setting. The original is
    // kept aside as it was, and the good entries go back under the name at once.
    std::string list;
    for (const std::string& b : bad) list += (list.empty() ? "" : ", ") + b;
    setAside_ = SetAside(path);
    Log::Warn("settings store " + path + ": " + list + "; kept aside as " + aside() + ", the other " +
              std::to_string(values_.size()) + " entries are kept");
    Changed();
    Save();
}

bool SettingsStore::Save() {
    if (!dirty_ || path_.empty()) return true;
    Json keys = Json::object();
    for (auto& [k, v] : values_) {
        Json e;
        if (auto* i = std::get_if<int>(&v)) e = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v))
            e = {{"type", "float"}, {"value", std::isfinite(*f) ? double(*f) : 0.0}};
        else e = {{"type", "string"}, {"value", std::get<std::string>(v)}};
        keys[k] = std::move(e);
    }
    // A name typed by the player may hold bytes that are not UTF-8: they are replaced, not fatal.
    std::string text = Json{{"keys", keys}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    std::string error;
    if (!AtomicFile::Write(path_, text, error)) {
        Log::Error("settings store: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

void SettingsStore::EndFrame() {
    if (dirty_ && Time::realtimeSinceStartup() - dirtySince_ >= saveDelay) Save();
}

}  // namespace kokoro
