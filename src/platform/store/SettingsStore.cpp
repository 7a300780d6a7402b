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
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/ShownText.h"
#include "platform/core/Time.h"
#include "platform/store/Setting.h"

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

// Text as a JSON string that every reader takes: what is not UTF-8 (a stray byte, a lone
// surrogate, an overlong form) becomes U+FFFD, one for each byte that is wrong.
void AppendJsonString(std::string_view s, std::string& out) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0, n = s.size(); i < n;) {
        unsigned c = b[i];
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += hex[c >> 4];
                        out += hex[c & 15];
                    } else {
                        out += char(c);
                    }
            }
            ++i;
            continue;
        }
        size_t len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        char32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (b[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kLeast[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(s.data() + i, len);
        i += len;
    }
    out += '"';
}

// One entry's line in the file, without its separator.
std::string Line(const std::string& key, const SettingsStore::Value& v) {
    std::string line = "  ";
    AppendJsonString(key, line);
    if (auto* i = std::get_if<int>(&v)) {
        line += ": {\"type\": \"int\", \"value\": " + std::to_string(*i) + "}";
    } else if (auto* f = std::get_if<float>(&v)) {
        line += ": {\"type\": \"float\", \"value\": " + Json(std::isfinite(*f) ? double(*f) : 0.0).dump() + "}";
    } else {
        line += ": {\"type\": \"string\", \"value\": ";
        AppendJsonString(std::get<std::string>(v), line);
        line += "}";
    }
    return line;
}

// The file is the head, each entry's line after a new line (a comma between them), and the tail.
constexpr std::string_view kHead = "{\"keys\": {", kTail = "\n}}\n";
// Bytes of the whole file, given the sum over its entries of (line + 2) and their number.
size_t FileBytes(size_t lineBytes, size_t count) {
    return kHead.size() + kTail.size() + lineBytes - (count > 0 ? 1 : 0);
}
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

std::optional<SettingsStore::Value> SettingsStore::Lookup(const std::string& key) {
    const Value* v = Instance().Find(key);
    return v ? std::optional<Value>(*v) : std::nullopt;
}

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
    // Most writes repeat the stored value every frame: those cost a lookup and nothing more.
    if (it != values_.end())
        if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
    Value next(std::move(value));
    size_t oldBytes = it != values_.end() ? Line(key, it->second).size() + 2 : 0;
    size_t newBytes = Line(key, next).size() + 2;
    size_t count = values_.size() + (it == values_.end() ? 1 : 0);
    if (FileBytes(lineBytes_ - oldBytes + newBytes, count) > kMaxFileBytes) {
        // A file the next start would refuse would cost her every setting: this one goes, the
        // others stay as they were. Told once a key, since some keys are written every frame.
        if (refused_.insert(key).second) {
            Log::Warn("settings store: '" + ShownText(key) + "' is not kept: the file would grow past " +
                      std::to_string(kMaxFileBytes) + " bytes");
            Notice::Show(kTooLargeWords);
        }
        return;
    }
    lineBytes_ = lineBytes_ - oldBytes + newBytes;
    if (it != values_.end()) it->second = std::move(next);
    else values_.emplace(key, std::move(next));
    Changed();
    SettingBase::StoreChanged(key);
}

size_t SettingsStore::fileBytes() const { return FileBytes(lineBytes_, values_.size()); }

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
    Forget();
    SettingBase::StoreChangedWhole();
}

void SettingsStore::Forget() {
    values_.clear();
    lineBytes_ = 0;
    refused_.clear();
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

// The file's own syntax, read loosely enough that one entry no reader takes (a number beyond any
// range, a lone surrogate, a bad escape) costs only itself: the layout is scanned here, and each
// entry's key and value are handed to the JSON reader alone.
class Scanner {
public:
    explicit Scanner(std::string_view t) : t_(t) {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte-order mark an editor added
    }
    size_t at() const { return i_; }
    void Space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }
    bool Eat(char c) {
        Space();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        Space();
        return i_ == t_.size();
    }
    // One string, escapes skipped over but not judged; empty when there is none here.
    std::string_view String() {
        Space();
        if (i_ >= t_.size() || t_[i_] != '"') return {};
        size_t from = i_++;
        while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
        if (i_ >= t_.size()) return {};
        return t_.substr(from, ++i_ - from);
    }
    // One whole value, nested objects and arrays included, without recursion; empty when its
    // brackets or strings never close.
    std::string_view Value() {
        Space();
        size_t from = i_;
        std::vector<char> open;
        do {
            if (i_ >= t_.size()) return {};
            char c = t_[i_];
            if (c == '"') {
                if (String().empty()) return {};
            } else if (c == '{' || c == '[') {
                open.push_back(c == '{' ? '}' : ']');
                ++i_;
            } else if (c == '}' || c == ']') {
                if (open.empty() || open.back() != c) return {};
                open.pop_back();
                ++i_;
            } else if (c == ',' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (open.empty()) return {};
                ++i_;
            } else {  // a number or a word: the reader judges it
                while (i_ < t_.size() && std::strchr(",:{}[]\" \t\n\r", t_[i_]) == nullptr) ++i_;
            }
        } while (!open.empty());
        return t_.substr(from, i_ - from);
    }

private:
    std::string_view t_;
    size_t i_ = 0;
};

struct RawEntry {
    std::string_view key, value;
};

// Splits a store file into its entries. False (and why) when the file as a whole cannot be read.
bool ScanStore(std::string_view text, std::vector<RawEntry>& entries, std::string& why) {
    Scanner in(text);
    auto fail = [&](const char* what) {
        why = std::string(what) + " (byte " + std::to_string(in.at()) + ")";
        return false;
    };
    bool sawKeys = false;
    if (!in.Eat('{')) return fail("not a JSON object");
    if (!in.Eat('}')) {
        do {
            std::string_view name = in.String();
            if (name.empty() || !in.Eat(':')) return fail("not valid JSON");
            if (name != "\"keys\"") {
                if (in.Value().empty()) return fail("not valid JSON");
                continue;
            }
            // Given twice, the last one counts, as a JSON reader would have it.
            sawKeys = true;
            entries.clear();
            if (!in.Eat('{')) return fail("\"keys\" is not an object");
            if (in.Eat('}')) continue;
            do {
                RawEntry e;
                e.key = in.String();
                if (e.key.empty() || !in.Eat(':')) return fail("not valid JSON");
                e.value = in.Value();
                if (e.value.empty()) return fail("not valid JSON");
                entries.push_back(e);
            } while (in.Eat(','));
            if (!in.Eat('}')) return fail("not valid JSON");
        } while (in.Eat(','));
        if (!in.Eat('}')) return fail("not valid JSON");
    }
    if (!in.AtEnd()) return fail("not valid JSON");
    if (!sawKeys) {
        why = "no \"keys\" object";
        return false;
    }
    return true;
}

// One piece of the file through the JSON reader; false when no reader takes it.
bool ReadPiece(std::string_view piece, Json& out) {
    try {
        out = Json::parse(piece);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// How many bad entries one warning names; the rest are counted.
constexpr size_t kNamedBadEntries = 8;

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
    OpenFile(path);
    firstRun_ = values_.empty();
}

void SettingsStore::OpenFile(const std::string& path) {
    path_ = path;
    Forget();
    // However the reading ends, the settings hear what it left them with, once.
    struct Tell {
        ~Tell() { SettingBase::StoreChangedWhole(); }
    } tell;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return;  // a first run

    auto aside = [&] {
        return SetAsideNow() ? "kept aside as " + setAside_
                             : std::string("it cannot be moved aside (") + std::strerror(errno) +
                                   ") and is left as it is, unsaved";
    };
    std::string text, why;
    if (!ReadSmallFile(path, kMaxFileBytes, text, why)) {
        Log::Warn("settings store " + ShownText(path) + " is unreadable (" + why + "); " + aside() + ", starting empty");
        return;
    }
    std::vector<RawEntry> raw;
    if (!ScanStore(text, raw, why)) {
        Log::Warn("settings store " + ShownText(path) + " is corrupt (" + why + "); " + aside() + ", starting empty");
        return;
    }
    // Each entry alone: one that no reader takes, or that breaks its key's declaration, costs
    // only itself. A key given twice keeps its last entry, as a JSON reader would.
    std::vector<std::string> bad;
    std::map<std::string, Value> read;
    std::vector<std::string> order;
    for (const RawEntry& e : raw) {
        Json key, entry;
        if (!ReadPiece(e.key, key) || !key.is_string()) {
            bad.push_back("a key no reader takes (" + ShownText(e.key, 40) + ")");
            continue;
        }
        std::string name = key.get<std::string>();
        Value value;
        std::string entryWhy;
        if (!ReadPiece(e.value, entry)) {
            bad.push_back("'" + ShownText(name) + "' is a value no reader takes");
        } else if (!ParseEntry(entry, value, entryWhy)) {
            bad.push_back("'" + ShownText(name) + "' is " + entryWhy);
        } else if (auto broken = Breaks(name, value)) {
            bad.push_back("'" + ShownText(name) + "' is " + *broken);
        } else {
            if (!read.count(name)) order.push_back(name);
            read[name] = std::move(value);
            continue;
        }
        if (read.erase(name)) order.erase(std::find(order.begin(), order.end(), name));
    }
    // What is kept must make a file the next start reads: the game's own keys first, the
    // shortest first so that as many as can be stay, then the others in the file's order.
    std::vector<std::pair<std::string, size_t>> admit;
    for (const std::string& k : order) admit.emplace_back(k, Line(k, read[k]).size() + 2);
    std::stable_sort(admit.begin(), admit.end(), [&](const auto& a, const auto& b) {
        bool ga = rules_.count(a.first) > 0, gb = rules_.count(b.first) > 0;
        if (ga != gb) return ga;
        return ga && a.second < b.second;
    });
    for (const auto& [k, bytes] : admit) {
        if (FileBytes(lineBytes_ + bytes, values_.size() + 1) > kMaxFileBytes) {
            bad.push_back("'" + ShownText(k) + "' does not fit in " + std::to_string(kMaxFileBytes) + " bytes");
            continue;
        }
        lineBytes_ += bytes;
        values_[k] = std::move(read[k]);
    }
    if (bad.empty()) return;
    // One bad value costs only itself: the player keeps every other setting. The original is
    // kept aside as it was, and the good entries go back under the name at once.
    std::string list;
    for (size_t i = 0; i < bad.size() && i < kNamedBadEntries; ++i) list += (i ? ", " : "") + bad[i];
    if (bad.size() > kNamedBadEntries) list += " and " + std::to_string(bad.size() - kNamedBadEntries) + " more";
    std::string where = aside();
    Log::Warn("settings store " + ShownText(path) + ": " + list + "; " + where + ", the other " + std::to_string(values_.size()) +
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
    std::string text(kHead);
    bool first = true;
    for (auto& [k, v] : values_) {
        text += first ? "\n" : ",\n";
        text += Line(k, v);
        first = false;
    }
    text += kTail;
    // Set and Open keep the file within what Open reads; this is only the last guard.
    KOKORO_ASSERT(text.size() == fileBytes(), "the running count of the file's bytes matches what is written");
    if (text.size() > kMaxFileBytes) {
        Failed(EFBIG, "the file would be " + std::to_string(text.size()) + " bytes, more than it may be");
        return false;
    }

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
