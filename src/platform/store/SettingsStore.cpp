// The settings store's file: {"keys": {"Money": {"type": "int", "value": 10}, ...}}.
#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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
bool ParseStore(const std::string& text, std::map<std::string, SettingsStore::Value>& out, std::string& why) {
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
        const Json& e = it.value();
        if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string()) {
            why = "key '" + it.key() + "' is malformed";
            return false;
        }
        std::string type = e["type"].get<std::string>();
        const Json& v = e["value"];
        if (type == "int" && v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i < INT32_MIN || i > INT32_MAX) {
                why = "key '" + it.key() + "' is out of range";
                return false;
            }
            out[it.key()] = int(i);
        } else if (type == "float" && v.is_number()) {
            out[it.key()] = v.get<float>();
        } else if (type == "string" && v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else {
            why = "key '" + it.key() + "' has a bad type or value";
            return false;
        }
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
    if (!ParseStore(ss.str(), read, why)) {
        in.close();
        setAside_ = SetAside(path);
        Log::Warn("settings store " + path + " is corrupt (" + why + "); kept aside as " +
                  (setAside_.empty() ? std::string("(could not move it)") : setAside_) + ", starting empty");
        return;
    }
    values_ = std::move(read);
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

    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("settings store: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("settings store: write failed: " + std::string(std::strerror(errno)));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log::Error("settings store: cannot replace " + path_ + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    std::string dir = path_.find('/') == std::string::npos ? "." : path_.substr(0, path_.find_last_of('/'));
    int dfd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty_ = false;
    return true;
}

void SettingsStore::EndFrame() {
    if (dirty_ && Time::realtimeSinceStartup() - dirtySince_ >= saveDelay) Save();
}

}  // namespace kokoro
