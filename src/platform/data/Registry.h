// The component registry: every component type's name, fields (with their defaults), public
// operations (0 or 1 argument) and static values. The scene loader sets fields through it, event
// bindings call operations through it, and the headless dump reads everything back through it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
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
};

struct OpInfo {
    std::string name;
    int arity = 0;
    std::function<void(Component&, const Arg&)> invoke;
};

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
                                         }});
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
                                         }});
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
                                         }});
        return *this;
    }

    Schema& Op(const std::string& name, void (T::*fn)()) {
        info_.ops[name] = OpInfo{name, 0, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class A>
    Schema& Op(const std::string& name, void (T::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        info_.ops[name] = OpInfo{name, 1, [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(ArgAs<P>(a)); }};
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

private:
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
}  // namespace kokoro
