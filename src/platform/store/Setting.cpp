// The settings table: every Setting by key, kept in step with the store.
#include "platform/store/Setting.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace kokoro {

// Registers each setting in one table by key as it is constructed, answers reads from what the
// store or this run's session value holds, and signals changes. Reads pass through Held, which
// treats a value of the wrong type or outside the range as absent, so the default stands in.
// Writes of stored settings go to SettingsStore, which calls back StoreChanged, and Refresh then
// compares with the last value told before emitting. Settings the store does not keep call Refresh
// directly.
int Signal::Connect(std::function<void()> listener) {
    listeners_[++next_] = std::move(listener);
    return next_;
}

void Signal::Disconnect(int id) { listeners_.erase(id); }

void Signal::Emit() const {
    // A copy: a listener may leave (its component destroyed) or another join meanwhile.
    auto listeners = listeners_;
    // The walk is over the copy, but membership is checked in the live map: a listener removed by
    // an earlier one is skipped, and one that joins now first hears the next Emit.
    for (auto& [id, f] : listeners)
        if (listeners_.count(id)) f();
}

namespace {
std::map<std::string, SettingBase*>& Table() {
    // Built on first use, so settings that are globals in other files can register during static
    // initialisation in whatever order they are constructed.
    static std::map<std::string, SettingBase*> table;
    return table;
}

double AsNumber(const SettingBase::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    return 0;
}
}  // namespace

SettingBase::SettingBase(std::string key, Type type, Value defaultValue)
    : key_(std::move(key)), type_(type), default_(std::move(defaultValue)) {
    // Two settings under one key would fight over one entry of the file.
    if (!Table().emplace(key_, this).second) {
        std::fprintf(stderr, "kokoro: the setting '%s' is declared twice\n", key_.c_str());
        std::abort();
    }
}

SettingBase::~SettingBase() {
    auto it = Table().find(key_);
    if (it != Table().end() && it->second == this) Table().erase(it);
}

const std::map<std::string, SettingBase*>& SettingBase::All() { return Table(); }

SettingBase* SettingBase::Find(const std::string& key) {
    auto it = Table().find(key);
    return it == Table().end() ? nullptr : it->second;
}

int SettingBase::ChoiceIndex(const Value& v) const {
    for (size_t i = 0; i < choiceValues_.size(); ++i)
        if (choiceValues_[i] == v) return int(i);
    return -1;
}

std::optional<SettingBase::Value> SettingBase::Held() const {
    std::optional<Value> v = keep_ == Keep::NotStored ? session_ : SettingsStore::Lookup(key_);
    // Checked here too, so that a setting means the same whether or not the store was told of it.
    if (!v || Type(v->index()) != type_) return std::nullopt;
    if (range_ && type_ != Type::String) {
        double d = AsNumber(*v);
        // Both ends are allowed: with Range{100, 200}, 200 is held and 201 reads as absent.
        if (d < range_->min || d > range_->max) return std::nullopt;
    }
    return v;
}

bool SettingBase::Has() const { return Held().has_value(); }

SettingBase::Value SettingBase::StoredValue() const {
    std::optional<Value> v = Held();
    return v ? *v : default_;
}

SettingBase::Value SettingBase::ReadValue() {
    // An out-of-range value counts as absent too, so this overwrites it with the default.
    // StoredValue falls back to the default even if the store refuses the write.
    if (keep_ == Keep::WrittenBack && !Has()) SetValue(default_);
    return StoredValue();
}

SettingBase::Value SettingBase::CurrentValue() const {
    std::optional<Value> v = Held();
    // A value can be in range yet match no choice; the default is returned then, and the store
    // keeps what it had.
    if (!v || (!choiceValues_.empty() && ChoiceIndex(*v) < 0)) return default_;
    return *v;
}

void SettingBase::SetValue(const Value& v) {
    // Only the type is checked here. An out-of-range number is still passed on, and Held then
    // hides it from readers.
    if (Type(v.index()) != type_) {
        std::fprintf(stderr, "kokoro: the setting '%s' was set with a value of another type\n", key_.c_str());
        std::abort();
    }
    if (keep_ == Keep::NotStored) {
        session_ = v;
        Refresh();
        return;
    }
    // The store tells every setting of its changes, this one's included.
    if (auto* i = std::get_if<int>(&v)) SettingsStore::SetInt(key_, *i);
    else if (auto* f = std::get_if<float>(&v)) SettingsStore::SetFloat(key_, *f);
    else SettingsStore::SetString(key_, std::get<std::string>(v));
}

void SettingBase::Refresh() {
    std::optional<Value> now = Held();
    if (now == last_) return;
    // Updated before emitting, so a listener that sets the same value again finds no difference
    // and does not start another round.
    last_ = std::move(now);
    changed.Emit();
}

void SettingBase::StoreChanged(const std::string& key) {
    if (SettingBase* s = Find(key); s && s->keep_ != Keep::NotStored) s->Refresh();
}

void SettingBase::StoreChangedWhole() {
    for (auto& [key, s] : Table())
        if (s->keep_ != Keep::NotStored) s->Refresh();
}

void SettingBase::DeclareAll() {
    for (auto& [key, s] : Table()) {
        if (s->keep_ == Keep::NotStored) continue;
        if (s->range_) SettingsStore::DeclareKey(key, s->type_, s->range_->min, s->range_->max);
        else SettingsStore::DeclareKey(key, s->type_);
    }
}

namespace {
using Json = nlohmann::json;

// A number as a reader would write it: whole numbers without a point, a float by its shortest
// digits (0.6, not 0.6000000238418579).
Json Number(double d) {
    // The 1e15 limit keeps the cast within int64_t and within the whole numbers a double holds
    // exactly.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return Json(int64_t(d));
    return Json(d);
}

Json ToJson(const SettingBase::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return Json(*i);
    if (auto* f = std::get_if<float>(&v)) {
        // The fewest digits that read back as the same float.
        char buf[32];
        // For 0.6f one digit already reads back equal; 0.125f needs three. Nine digits are enough
        // for any finite float.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, double(*f));
            if (std::strtof(buf, nullptr) == *f) break;
        }
        // Parsed as a double from the short text, since widening the float itself would bring back
        // the long digits.
        return Number(std::strtod(buf, nullptr));
    }
    return Json(std::get<std::string>(v));
}

const char* TypeWord(SettingsStore::Type t) {
    switch (t) {
        case SettingsStore::Type::Int: return "int";
        case SettingsStore::Type::Float: return "float";
        case SettingsStore::Type::String: return "string";
    }
    return "?";
}
}  // namespace

std::string SettingBase::TableJson() {
    Json list = Json::array();
    for (auto& [key, s] : Table()) {
        Json e = {{"key", key},
                  {"type", TypeWord(s->type_)},
                  {"default", ToJson(s->default_)},
                  {"stored", s->keep_ != Keep::NotStored},
                  {"writtenBack", s->keep_ == Keep::WrittenBack}};
        if (s->range_) e["range"] = Json::array({Number(s->range_->min), Number(s->range_->max)});
        if (!s->choiceValues_.empty()) {
            Json choices = Json::array();
            // AddChoice appends to both lists together, so one index serves value and label.
            for (size_t i = 0; i < s->choiceValues_.size(); ++i)
                choices.push_back({{"value", ToJson(s->choiceValues_[i])}, {"label", s->choiceLabels_[i]}});
            e["choices"] = std::move(choices);
        }
        list.push_back(std::move(e));
    }
    return Json{{"settings", std::move(list)}}.dump(2) + "\n";
}

}  // namespace kokoro
