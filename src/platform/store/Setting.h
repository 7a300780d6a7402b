// One setting the game keeps: its key in the settings store, its type, its default, the values it
// may take (a range the store holds it to, a list of choices with the words the panel shows for
// them, or both), whether the store keeps it, and a signal when its value changes. Every setting
// of the program is one table: the store's key declarations, the panel's widgets and the scene
// tools' choices and ranges all come from it, so a setting is declared once.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace kokoro {

// Whether and when the store keeps a setting.
enum class Keep {
    WrittenBack,  // stored; its reader stores the default the moment it finds the key absent
    WhenSet,      // stored once the game sets it; absent (and at its default) until then
    NotStored,    // held for this run only
};

// The values a stored number may hold: anything else in the file is a bad entry.
struct Range {
    double min, max;
};

// What a setting may be set to, each with the words the interface shows for it.
template <class T>
struct Choice {
    T value;
    std::string label;
};
template <class T>
using Choices = std::vector<Choice<T>>;

// Listeners by id, so that a component can leave before it goes. A listener may leave, or
// another join, while the signal is being given.
class Signal {
public:
    int Connect(std::function<void()> listener);
    void Disconnect(int id);
    void Emit() const;

private:
    std::map<int, std::function<void()>> listeners_;
    int next_ = 0;
};

// A setting as the store, the table and the interface see it: its values as the store's.
class SettingBase {
public:
    using Value = SettingsStore::Value;
    using Type = SettingsStore::Type;

    SettingBase(const SettingBase&) = delete;
    SettingBase& operator=(const SettingBase&) = delete;

    const std::string& key() const { return key_; }
    Type type() const { return type_; }
    Keep keep() const { return keep_; }
    const Value& defaultValue() const { return default_; }
    const std::optional<Range>& range() const { return range_; }
    size_t choiceCount() const { return choiceValues_.size(); }
    const Value& choiceValue(size_t i) const { return choiceValues_[i]; }
    const std::string& choiceLabel(size_t i) const { return choiceLabels_[i]; }
    // Where `v` stands among the choices; -1 when it is none of them.
    int ChoiceIndex(const Value& v) const;

    // The store holds a value of this setting's type and within its range (or, not stored, the
    // game has set one this run).
    bool Has() const;
    // That value, or the default when there is none.
    Value StoredValue() const;
    // As StoredValue, first storing the default when there is none and the table says the
    // default is written back: the pattern every reader of a stored key follows.
    Value ReadValue();
    // The stored value when it is one of the choices (any value, for a setting without
    // choices), otherwise the default: what a control shows.
    Value CurrentValue() const;
    // Stores `v` (of this setting's type); the signal is given when that changes the value.
    void SetValue(const Value& v);

    // Given whenever what the store holds for the key changes: set by the game, read from the
    // file when the store opens, cleared, or set by a recording played back.
    Signal changed;

    // Every setting of the program, by key.
    static const std::map<std::string, SettingBase*>& All();
    static SettingBase* Find(const std::string& key);
    // Declares every setting's key with the store: its type and, for numbers, its range.
    static void DeclareAll();
    // The table as JSON, for the scene tools and for tools that check scenes against the game:
    // {"settings": [{"key", "type", "default", "range": [min, max], "choices": [{"value",
    // "label"}], "stored", "writtenBack"}, ...]} by key.
    static std::string TableJson();

    // The store's word that what it holds for `key` (or, for every key, the store) may have
    // changed: each setting concerned gives its signal if its value did.
    static void StoreChanged(const std::string& key);
    static void StoreChangedWhole();

protected:
    SettingBase(std::string key, Type type, Value defaultValue);
    ~SettingBase();
    void Apply(Keep k) { keep_ = k; }
    void Apply(Range r) { range_ = r; }
    void AddChoice(const Value& v, const std::string& label) {
        choiceValues_.push_back(v);
        choiceLabels_.push_back(label);
    }

private:
    std::optional<Value> Held() const;
    void Refresh();

    std::string key_;
    Type type_;
    Value default_;
    Keep keep_ = Keep::WrittenBack;
    std::optional<Range> range_;
    std::vector<Value> choiceValues_;
    std::vector<std::string> choiceLabels_;
    std::optional<Value> session_;  // a setting the store does not keep
    std::optional<Value> last_;     // what the signal last told of
};

// A setting of one type: int, float or std::string. Declared with its key and default, then
// any of a Keep, a Range and its Choices:
//     Setting<int> UiScale{"UiScale", 100, Keep::WhenSet, Range{100, 200}, Choices<int>{...}};
template <class T>
class Setting : public SettingBase {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store keeps ints, floats and strings");

public:
    template <class... Rules>
    Setting(std::string key, T defaultValue, Rules... rules)
        : SettingBase(std::move(key), TypeOf(), Value(std::move(defaultValue))) {
        (Take(std::move(rules)), ...);
    }

    T defaultValue() const { return std::get<T>(SettingBase::defaultValue()); }
    T choice(size_t i) const { return std::get<T>(choiceValue(i)); }
    int ChoiceIndex(const T& v) const { return SettingBase::ChoiceIndex(Value(v)); }
    T Stored() const { return std::get<T>(StoredValue()); }
    T Read() { return std::get<T>(ReadValue()); }
    T Current() const { return std::get<T>(CurrentValue()); }
    void Set(const T& v) { SetValue(Value(v)); }

private:
    static Type TypeOf() {
        if constexpr (std::is_same_v<T, int>) return Type::Int;
        else if constexpr (std::is_same_v<T, float>) return Type::Float;
        else return Type::String;
    }
    void Take(Keep k) { Apply(k); }
    void Take(Range r) {
        static_assert(!std::is_same_v<T, std::string>, "a range is for numbers");
        Apply(r);
    }
    void Take(Choices<T> choices) {
        for (const auto& c : choices) AddChoice(Value(c.value), c.label);
    }
};

}  // namespace kokoro
