// The component registry: every component type's name, fields (with their defaults), public
// operations (0 or 1 argument) and static values. The scene loader sets fields through it, event
// bindings call operations through it, and the headless dump reads everything back through it.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/FieldCodec.h"

namespace kokoro {

class Scene;

// A value handed to an operation: nothing, a bool, an int, a float or a string.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
std::string ArgToString(const Arg& a);

// A list of bound calls: a button's click, a slider's change, an animation event, a sensor.
// Each binding names a component and one of its registered operations, with an optional fixed
// argument; without one, the value the event fires with is passed on.
class Event {
public:
    void Invoke(const Arg& value = {}) const;
    void AddListener(std::function<void(const Arg&)> f);
    bool empty() const { return bindings_.empty(); }
    size_t size() const { return bindings_.size(); }

    struct Binding {
        Component* target = nullptr;  // null for a listener added in code
        std::string op;
        bool hasArg = false;
        Arg arg;
        std::function<void(const Arg&)> call;
    };
    std::vector<Binding>& bindings() { return bindings_; }
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Component&, nlohmann::json&)> write;
    // What the field holds, for the schema the scene tools check against.
    std::function<void(nlohmann::json&)> describe;
};

struct OpInfo {
    std::string name;
    int arity = 0;
    std::function<void(Component&, const Arg&)> invoke;
    const char* arg = nullptr;  // the argument's type ("bool", "int", "float", "string"), if any
};

// The names an enumeration is written by, in scene files and dumps, with their values.
using EnumNames = std::vector<std::pair<std::string, int>>;
// What Schema::Enum takes: an enum, or an int whose values mean one thing each (an axis).
template <class E>
concept EnumField = std::is_enum_v<E> || std::is_same_v<E, int>;

namespace schema {
using Json = nlohmann::json;
// How a field is set: "value", "range" (with its bounds), "enum" (with its names), or "computed"
// (worked out by the engine, never set by a scene).
void Kind(const char* kind, Json& out);
void Range(double lo, double hi, Json& out);
void Names(const EnumNames& names, Json& out);
// An enumeration's value from its name; any other value (a number, a misspelt name) is refused,
// naming the names.
int ReadEnum(const Json& j, const EnumNames& names, LoadContext& ctx);
void WriteEnum(int value, const EnumNames& names, Json& out);
}  // namespace schema

// A game-wide value: it outlives scenes, and its default is the value it held when its type was
// registered, so that one call can bring every such value back to where the program started.
struct StaticInfo {
    std::string name;
    std::function<void(nlohmann::json&)> write;
    std::function<void(nlohmann::json&)> writeDefault;
    std::function<void()> reset;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, OpInfo> ops;
    std::vector<StaticInfo> statics;
    const FieldInfo* FindField(const std::string& n) const;
    const OpInfo* FindOp(const std::string& n) const;
};

template <class T>
class Schema {
public:
    explicit Schema(TypeInfo& info) : info_(info) {}

    template <class F>
    Schema& Field(const std::string& name, F T::*member) {
        info_.fields.push_back(FieldInfo{name,
                                         [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                             FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
                                         },
                                         [member](const Component& c, nlohmann::json& out) {
                                             FieldCodec<F>::Write(static_cast<const T&>(c).*member, out);
                                         },
                                         Describes<F>("value")});
        return *this;
    }

    // A number with a stated range, refused at load outside it: a count that sizes an allocation
    // must not let a file ask for billions.
    template <class F>
    requires std::is_arithmetic_v<F> Schema& Field(const std::string& name, F T::*member, F lo, F hi) {
        info_.fields.push_back(FieldInfo{name,
                                         [member, lo, hi](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                             F v{};
                                             FieldCodec<F>::Read(j, v, ctx);
                                             codec::CheckRange(double(v), double(lo), double(hi), ctx);
                                             static_cast<T&>(c).*member = v;
                                         },
                                         [member](const Component& c, nlohmann::json& out) {
                                             FieldCodec<F>::Write(static_cast<const T&>(c).*member, out);
                                         },
                                         [lo, hi](nlohmann::json& out) {
                                             FieldCodec<F>::Describe(out);
                                             schema::Kind("range", out);
                                             schema::Range(double(lo), double(hi), out);
                                         }});
        return *this;
    }

    // An enumeration, written by the names given here: a scene file that gives another name, or
    // a number, is refused with the names it may use.
    template <EnumField E>
    Schema& Enum(const std::string& name, E T::*member, std::initializer_list<std::pair<const char*, E>> names) {
        auto table = std::make_shared<EnumNames>();
        for (auto& [n, v] : names) table->emplace_back(n, int(v));
        info_.fields.push_back(FieldInfo{name,
                                         [member, table](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                             static_cast<T&>(c).*member = E(schema::ReadEnum(j, *table, ctx));
                                         },
                                         [member, table](const Component& c, nlohmann::json& out) {
                                             schema::WriteEnum(int(static_cast<const T&>(c).*member), *table, out);
                                         },
                                         [table](nlohmann::json& out) {
                                             codec::DescribeAs("name", out);
                                             schema::Kind("enum", out);
                                             schema::Names(*table, out);
                                         }});
        return *this;
    }

    // A field that the component brings up to date only when it is read (for a dump or a copy),
    // by calling `refresh` first: one that mirrors state changing every frame would otherwise
    // cost every frame what only a dump reads.
    template <class F>
    Schema& Field(const std::string& name, F T::*member, void (T::*refresh)()) {
        info_.fields.push_back(FieldInfo{name,
                                         [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                             FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
                                         },
                                         [member, refresh](const Component& c, nlohmann::json& out) {
                                             T& t = const_cast<T&>(static_cast<const T&>(c));
                                             (t.*refresh)();
                                             FieldCodec<F>::Write(t.*member, out);
                                         },
                                         Describes<F>("value")});
        return *this;
    }

    // A value worked out when it is read, shown in dumps for tests and scripts to look at; a scene
    // that tries to set it is refused.
    template <class F>
    Schema& Computed(const std::string& name, F (T::*getter)() const) {
        info_.fields.push_back(FieldInfo{name,
                                         [](Component&, const nlohmann::json&, LoadContext& ctx) {
                                             ctx.Fail("is worked out by the engine, not set");
                                         },
                                         [getter](const Component& c, nlohmann::json& out) {
                                             FieldCodec<F>::Write((static_cast<const T&>(c).*getter)(), out);
                                         },
                                         Describes<F>("computed")});
        return *this;
    }

    Schema& Op(const std::string& name, void (T::*fn)()) {
        info_.ops[name] = OpInfo{name, 0, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class A>
    Schema& Op(const std::string& name, void (T::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        info_.ops[name] =
            OpInfo{name, 1, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(ArgAs<P>(a)); }, ArgName<P>()};
        return *this;
    }

    template <class F>
    Schema& Static(const std::string& name, F* var) {
        F initial = *var;
        info_.statics.push_back(StaticInfo{name, [var](nlohmann::json& out) { FieldCodec<F>::Write(*var, out); },
                                           [initial](nlohmann::json& out) { FieldCodec<F>::Write(initial, out); },
                                           [var, initial] { *var = initial; }});
        return *this;
    }

    template <class P>
    static P ArgAs(const Arg& a);
    template <class P>
    static const char* ArgName();

private:
    template <class F>
    static std::function<void(nlohmann::json&)> Describes(const char* kind) {
        return [kind](nlohmann::json& out) {
            FieldCodec<F>::Describe(out);
            schema::Kind(kind, out);
        };
    }

    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Instance();

    // Registers T under its game name; T::Describe(Schema<T>&) lists its fields and operations.
    // Registering the same type again does nothing.
    template <class T>
    void Register(const std::string& name) {
        if (byName_.count(name)) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->hooks = HookMaskOf<T>();
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        Schema<T> s(*info);
        if constexpr (requires(Schema<T> & sc) { T::Describe(sc); }) T::Describe(s);
        byType_[info->type] = info.get();
        byName_[name] = std::move(info);
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index t) const;
    const TypeInfo* Of(const Component& c) const { return Find(typeid(c)); }
    const std::map<std::string, std::unique_ptr<TypeInfo>>& types() const { return byName_; }

    // Adds a registered component by name to an object (its hooks known from the registry).
    Component* Add(GameObject& go, const std::string& typeName) const;

    // The fields of one component as JSON ("enabled" first among sorted keys).
    nlohmann::json Dump(const Component& c) const;
    // Every registered type's statics, by type name.
    nlohmann::json DumpStatics() const;
    // The same, with the values they had when registered.
    nlohmann::json DumpStaticDefaults() const;
    // Puts every registered static back to its value at registration, as at program start.
    void ResetStatics() const;
    // Every registered type with its fields (type, kind, range or names) and its operations
    // (with their argument's type), by type name: what `kokoro --schema` writes.
    nlohmann::json Describe() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// Calls a registered operation by name; false when the component has no such operation.
bool InvokeOp(Component& c, const std::string& op, const Arg& arg);

}  // namespace kokoro

namespace kokoro {
bool ArgToBool(const Arg& a);
int ArgToInt(const Arg& a);
float ArgToFloat(const Arg& a);

template <class T>
template <class P>
P Schema<T>::ArgAs(const Arg& a) {
    if constexpr (std::is_same_v<P, bool>) return ArgToBool(a);
    else if constexpr (std::is_same_v<P, int>) return ArgToInt(a);
    else if constexpr (std::is_same_v<P, float>) return ArgToFloat(a);
    else if constexpr (std::is_same_v<P, std::string>) return ArgToString(a);
    else static_assert(sizeof(P) == 0, "operations take bool, int, float or string");
}

template <class T>
template <class P>
const char* Schema<T>::ArgName() {
    if constexpr (std::is_same_v<P, bool>) return "bool";
    else if constexpr (std::is_same_v<P, int>) return "int";
    else if constexpr (std::is_same_v<P, float>) return "float";
    else return "string";
}
}  // namespace kokoro
