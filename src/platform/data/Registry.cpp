// The component registry and event bindings.
#include "platform/data/Registry.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace kokoro {

using Json = nlohmann::json;

// Converts event arguments between kinds, runs event bindings, and keeps the table of component
// types that the rest works from. A lookup by name or C++ type yields a TypeInfo, whose stored
// functions create components, write their fields and statics, and invoke their ops. The schema
// helpers put kinds, ranges and enum names into JSON passed to them, and convert enum values both
// ways. Lookups that find nothing return null, and callers here test for it.
std::string ArgToString(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", double(*f));
        return buf;
    }
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return "";
}
// Text counts as true only when it is exactly "true" or "1"; "True" and "yes" give false.
bool ArgToBool(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* f = std::get_if<float>(&a)) return *f != 0;
    if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "1";
    return false;
}
// Floats are cut towards zero, so -2.7 gives -2. Text is read up to the first character that does
// not fit: "12px" gives 12 and "px" gives 0.
int ArgToInt(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return int(*f);
    if (auto* s = std::get_if<std::string>(&a)) return std::atoi(s->c_str());
    return 0;
}
float ArgToFloat(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.f : 0.f;
    if (auto* i = std::get_if<int>(&a)) return float(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return std::strtof(s->c_str(), nullptr);
    return 0;
}

void Event::Invoke(const Arg& value) const {
    // Copied first: a binding may change the set of bindings (a button that rebinds itself).
    auto calls = bindings_;
    for (const Binding& b : calls) {
        if (!b.call) continue;
        try {
            // An argument fixed in the binding wins over the value passed to Invoke. The try sits
            // inside the loop, so a missing reference costs one binding its call and the others
            // still run; any other exception leaves Invoke at once.
            b.call(b.hasArg ? b.arg : value);
        } catch (const MissingReference&) {
            Log::Warn("missing reference in an event bound to " +
                      (b.target ? b.target->gameObject().Path() : std::string("code")) + " (" + b.op + ")");
        }
    }
}

// Appended last, so it runs after the bindings already there. One added while Invoke is running
// waits for the next Invoke, which works on its own copy.
void Event::AddListener(std::function<void(const Arg&)> f) {
    Binding b;
    b.op = "listener";
    b.call = std::move(f);
    bindings_.push_back(std::move(b));
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
}

// Built on first use, so code that runs during static initialisation can already reach it, in
// whatever order the source files start up.
Registry& Registry::Instance() {
    static Registry r;
    return r;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// byType_ holds plain pointers and owns nothing, unlike byName_.
const TypeInfo* Registry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// An unknown name returns null and leaves the object untouched.
Component* Registry::Add(GameObject& go, const std::string& typeName) const {
    const TypeInfo* info = Find(typeName);
    if (!info) return nullptr;
    return &go.AddComponent(info->create(), info->hooks);
}

nlohmann::json Registry::Dump(const Component& c) const {
    nlohmann::json out = nlohmann::json::object();
    out["enabled"] = bool(c.enabled);
    // A component whose type is not registered still dumps its "enabled" flag.
    if (const TypeInfo* info = Of(c))
        for (const FieldInfo& f : info->fields) f.write(c, out[f.name]);
    return out;
}

nlohmann::json Registry::DumpStatics() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, info] : byName_) {
        if (info->statics.empty()) continue;
        nlohmann::json& t = out[name];
        t = nlohmann::json::object();
        for (const StaticInfo& s : info->statics) s.write(t[s.name]);
    }
    return out;
}

// Has the same layout as DumpStatics, type name then static name, so the two can be compared key
// by key.
nlohmann::json Registry::DumpStaticDefaults() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, info] : byName_) {
        if (info->statics.empty()) continue;
        nlohmann::json& t = out[name];
        t = nlohmann::json::object();
        for (const StaticInfo& s : info->statics) s.writeDefault(t[s.name]);
    }
    return out;
}

namespace schema {
void Kind(const char* kind, Json& out) { out["kind"] = kind; }

// A bound as the game wrote it: whole numbers as such, others at a float's precision.
static Json Bound(double d) {
    // The size limit keeps the cast within int64_t, so 3.0 is written as 3. Other values go
    // through seven digits to shed the noise of widening a float: 0.1f held as a double is
    // 0.10000000149, and comes out as 0.1.
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) return int64_t(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", d);
    return std::strtod(buf, nullptr);
}

void Range(double lo, double hi, Json& out) {
    out["min"] = Bound(lo);
    out["max"] = Bound(hi);
}

void Names(const EnumNames& names, Json& out) {
    Json& list = out["names"] = Json::array();
    for (auto& [n, v] : names) list.push_back(n);
}

int ReadEnum(const Json& j, const EnumNames& names, LoadContext& ctx) {
    // Names must match exactly, case included. Anything that is not a string, a number too, falls
    // through to the error that lists the valid names.
    if (j.is_string())
        for (auto& [n, v] : names)
            if (n == j.get<std::string>()) return v;
    std::string all;
    for (auto& [n, v] : names) all += (all.empty() ? "" : ", ") + n;
    // Fail never returns, so no value is needed after it.
    ctx.Fail(j.dump() + " is not one of " + all);
}

void WriteEnum(int value, const EnumNames& names, Json& out) {
    // When two names share a value, the first one listed is written.
    for (auto& [n, v] : names)
        if (v == value) {
            out = n;
            return;
        }
    out = value;  // set in code to a value without a name: shown as it is
}
}  // namespace schema

Json Registry::Describe() const {
    Json out = Json::object();
    for (auto& [name, info] : byName_) {
        Json& t = out[name] = Json::object();
        Json& fields = t["fields"] = Json::object();
        fields["enabled"] = {{"type", "bool"}, {"kind", "value"}};  // every component has it
        for (const FieldInfo& f : info->fields) f.describe(fields[f.name] = Json::object());
        Json& ops = t["ops"] = Json::object();
        for (auto& [opName, op] : info->ops) {
            Json& o = ops[opName] = Json::object();
            // An op that has no `arg` set gets an empty object, without the key.
            if (op.arg) o["arg"] = op.arg;
        }
    }
    return out;
}

void Registry::ResetStatics() const {
    for (auto& [name, info] : byName_)
        for (const StaticInfo& s : info->statics) s.reset();
}

// False means the component's type is not registered or has no such op. True says only that the op
// was found and run; what it throws passes to the caller.
bool InvokeOp(Component& c, const std::string& op, const Arg& arg) {
    const TypeInfo* info = Registry::Instance().Of(c);
    const OpInfo* o = info ? info->FindOp(op) : nullptr;
    if (!o) return false;
    o->invoke(c, arg);
    return true;
}

}  // namespace kokoro
