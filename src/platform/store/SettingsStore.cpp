// The settings store's file: {"keys": {"Money": {"type": "int", "value": 10}, ...}}.
#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Time.h"

namespace kokoro {

using Json = nlohmann::json;

SettingsStore& SettingsStore::Instance() {
    static SettingsStore s;
    return s;
}

namespace {
const char* TypeName(SettingsStore::Type t) {
    switch (t) {
        case SettingsStore::Type::Int: return "an int";
        case SettingsStore::Type::Float: return "a float";
        case SettingsStore::Type::String: return "a string";
    }
    return "?";
}
SettingsStore::Type TypeOf(const SettingsStore::Value& v) { return SettingsStore::Type(v.index()); }
}  // namespace

void SettingsStore::DeclareKey(const std::string& key, Type type) { Instance().rules_[key] = Rule{type, {}, {}}; }
void SettingsStore::DeclareKey(const std::string& key, Type type, double min, double max) {
    Instance().rules_[key] = Rule{type, min, max};
}
void SettingsStore::ForgetDeclarations() { Instance().rules_.clear(); }

std::optional<std::string> SettingsStore::Breaks(const std::string& key, const Value& v) const {
    auto it = rules_.find(key);
    if (it == rules_.end()) return std::nullopt;
    const Rule& r = it->second;
    if (TypeOf(v) != r.type) return std::string(TypeName(TypeOf(v))) + ", not " + TypeName(r.type);
    double d = 0;
    if (auto* i = std::get_if<int>(&v)) d = *i;
    else if (auto* f = std::get_if<float>(&v)) d = *f;
    else return std::nullopt;
    if ((r.min && d < *r.min) || (r.max && d > *r.max))
        return "out of its range " + Json(*r.min).dump() + ".." + Json(*r.max).dump();
    return std::nullopt;
}

const SettingsStore::Value* SettingsStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || Breaks(key, it->second)) return nullptr;
    return &it->second;
}

bool SettingsStore::HasKey(const std::string& key) { return Instance().Find(key) != nullptr; }

int SettingsStore::GetInt(const std::string& key, int def) {
    const Value* v = Instance().Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) {
    const Value* v = Instance().Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) {
    const Value* v = Instance().Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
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
    asidePending_ = false;
    retryAt_ = retryWait_ = 0;
    toldCauses_.clear();
}

namespace {
constexpr size_t kSettingsCopies = SettingsStore::kKeptCorruptCopies;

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
template <class Check>
bool ParseStore(const std::string& text, std::map<std::string, SettingsStore::Value>& out, std::string& why,
                std::vector<std::string>& bad, const Check& breaks) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        why = "not valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const Json::out_of_range&) {
        // A number no double holds (1e400) is refused by the reader itself, not as bad syntax.
        why = "not valid JSON (a number beyond any range)";
        return false;
    }
    if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_object()) {
        why = "no \"keys\" object";
        return false;
    }
    for (auto it = doc["keys"].begin(); it != doc["keys"].end(); ++it) {
        SettingsStore::Value value;
        std::string entryWhy;
        if (!ParseEntry(it.value(), value, entryWhy)) {
            bad.push_back("'" + it.key() + "' is " + entryWhy);
        } else if (auto broken = breaks(it.key(), value)) {
            bad.push_back("'" + it.key() + "' is " + *broken);
        } else {
            out[it.key()] = std::move(value);
        }
    }
    return true;
}

// Moves the bad file to "<path>.corrupt-N" (N one past the newest copy), first removing the
// oldest copies so that at most kKeptCorruptCopies remain. Empty (errno set) when it cannot.
std::string SetAside(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string prefix = p.filename().string() + ".corrupt-";
    std::vector<long> kept;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        kept.push_back(std::stol(digits));
    }
    std::sort(kept.begin(), kept.end());
    long next = kept.empty() ? 1 : kept.back() + 1;
    std::string dst = path + ".corrupt-" + std::to_string(next);
    if (std::rename(path.c_str(), dst.c_str()) != 0) return "";
    // Only once the new copy is safe do the old ones go.
    for (size_t i = 0; i + kSettingsCopies < kept.size() + 1; ++i)
        ::unlink((path + ".corrupt-" + std::to_string(kept[i])).c_str());
    return dst;
}

// Reads a whole regular file of at most `limit` bytes without ever blocking on it (a pipe or a
// device under the name is refused, not read); false with why.
bool ReadSmallFile(const std::string& path, size_t limit, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    if (size_t(st.st_size) > limit) {
        why = "larger than " + std::to_string(limit) + " bytes";
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
        if (out.size() > limit) {  // it grew while being read
            why = "larger than " + std::to_string(limit) + " bytes";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}
}  // namespace

bool SettingsStore::SetAsideNow() {
    setAside_ = SetAside(path_);
    asidePending_ = setAside_.empty();
    return !asidePending_;
}

void SettingsStore::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    setAside_.clear();
    asidePending_ = false;
    retryAt_ = retryWait_ = 0;
    toldCauses_.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return;  // a first run

    auto aside = [&] {
        return SetAsideNow() ? "kept aside as " + setAside_
                             : std::string("it cannot be moved aside (") + std::strerror(errno) +
                                   ") and is left as it is, unsaved";
    };
    std::string text, why;
    if (!ReadSmallFile(path, kMaxFileBytes, text, why)) {
        Log::Warn("settings store " + path + " is unreadable (" + why + "); " + aside() + ", starting empty");
        return;
    }
    std::map<std::string, Value> read;
    std::vector<std::string> bad;
    bool whole = ParseStore(text, read, why, bad, [&](const std::string& k, const Value& v) { return Breaks(k, v); });
    if (!whole) {
        Log::Warn("settings store " + path + " is corrupt (" + why + "); " + aside() + ", starting empty");
        return;
    }
    values_ = std::move(read);
    if (bad.empty()) return;
    // One bad value costs only itself: the player keeps every other setting. The original is
    // kept aside as it was, and the good entries go back under the name at once.
    std::string list;
    for (const std::string& b : bad) list += (list.empty() ? "" : ", ") + b;
    std::string where = aside();
    Log::Warn("settings store " + path + ": " + list + "; " + where + ", the other " + std::to_string(values_.size()) +
              " entries are kept");
    Changed();
    Save();
}

std::string SettingsStore::SaveFailureWords(int cause) {
    switch (cause) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "Your settings cannot be saved: the disk is full";
        case EROFS: return "Your settings cannot be saved: the data folder is read-only";
        case EACCES:
        case EPERM: return "Your settings cannot be saved: the data folder may not be written";
        default: return "";
    }
}

void SettingsStore::Failed(int cause, const std::string& error) {
    // The next try waits longer each time; the log and the player hear of each cause once.
    retryWait_ = retryWait_ <= 0 ? kRetryFirst : std::min(retryWait_ * 2, kRetryMost);
    retryAt_ = Time::realtimeSinceStartup() + retryWait_;
    if (!toldCauses_.insert(cause).second) return;
    Log::Error("settings store: " + error + "; trying again later");
    if (std::string words = SaveFailureWords(cause); !words.empty()) Notice::Show(words);
}

bool SettingsStore::Save() {
    if (!dirty_ || path_.empty()) return true;
    if (asidePending_ && !SetAsideNow()) {
        int cause = errno;
        Failed(cause, "the unreadable " + path_ + " cannot be moved aside (" + std::strerror(cause) +
                          "), so it is not written over");
        return false;
    }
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
        Failed(errno, error);
        return false;
    }
    if (!toldCauses_.empty()) Log::Info("settings store: saved again to " + path_);
    toldCauses_.clear();
    retryAt_ = retryWait_ = 0;
    dirty_ = false;
    return true;
}

void SettingsStore::EndFrame() {
    double now = Time::realtimeSinceStartup();
    if (dirty_ && now - dirtySince_ >= saveDelay && now >= retryAt_) Save();
}

}  // namespace kokoro
