// Reading field values from scene files and writing them to dumps.
#include "platform/data/FieldCodec.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/core/ShownText.h"
#include "platform/data/Assets.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Registry.h"
#include "platform/data/StructCodec.h"

namespace kokoro {

// Turns JSON from scene files into field values, and field values back into JSON for dumps and
// type descriptions. Each Read checks the JSON's type, and its range where numbers are concerned,
// and a mismatch ends in LoadContext::Fail, which throws with the file, object path and field.
// References take two steps: ReadRef queues the text with a callback, and ResolvePending, run once
// the scene's objects exist, finds the object and hands it to the callback. Struct and array
// helpers work on one member or item at a time and keep the context's field up to date for errors.
void LoadContext::Fail(const std::string& what) const {
    // The path and field come from the file: each long or strange name is cut and shown safely,
    // and the path keeps its end, which names the object at fault.
    std::string where = ShownText(file);
    if (!objectPath.empty()) {
        where += ": ";
        // Each name between slashes goes through ShownText by itself, so one long name is cut
        // without losing those after it. For the last name slash is npos, and npos - at still
        // exceeds what is left, so substr takes the rest.
        for (size_t at = 0;;) {
            size_t slash = objectPath.find('/', at);
            where += ShownText(std::string_view(objectPath).substr(at, slash - at));
            if (slash == std::string::npos) break;
            where += '/';
            at = slash + 1;
        }
    }
    if (!field.empty()) where += ": " + ShownText(field);
    throw SceneLoadError(where + ": " + what);
}

namespace {
// "@Path/To/Object" or "@Path:Type" → object path and type name.
bool SplitRef(const std::string& text, std::string& path, std::string& type) {
    // The shortest reference is "@" and one character. A false return can leave path and type half
    // filled, so callers use them only after a true one.
    if (text.size() < 2 || text[0] != '@') return false;
    std::string body = text.substr(1);
    // The last colon splits, so a path may itself hold colons: "@A:B:Light" gives path "A:B" and
    // type "Light", while "@Door" gives "Door" and an empty type. "@:Light" is refused for its
    // empty path.
    size_t colon = body.rfind(':');
    path = colon == std::string::npos ? body : body.substr(0, colon);
    type = colon == std::string::npos ? "" : body.substr(colon + 1);
    return !path.empty();
}

// A path that starts with "./" is relative to the root of the instance it was written in:
// "./Rig/Head" looks for "Rig/Head" below root, and "." is root itself. Without a root the rest is
// looked up in the scene. Any other path is searched from the scene, even when it was written
// inside an instance.
GameObject* FindRelative(Scene& scene, GameObject* root, const std::string& path) {
    if (path.rfind("./", 0) == 0 || path == ".") {
        if (!root) return scene.Find(path == "." ? "" : path.substr(2));
        if (path == ".") return root;
        Transform* t = root->transform().Find(path.substr(2));
        return t ? &t->gameObject() : nullptr;
    }
    return scene.Find(path);
}
}  // namespace

// Stops at the first reference that fails, by throwing; the queue is cleared only when all of them
// have resolved.
void LoadContext::ResolvePending() {
    for (Pending& p : pending) {
        // A fresh context carries the place where the reference was written, since loading has
        // long moved on from there and Fail would otherwise name the wrong object.
        LoadContext where;
        where.file = p.file;
        where.objectPath = p.objectPath;
        where.field = p.field;
        std::string path, type;
        // The result needs no check: ReadRef queues a text only after SplitRef has accepted it.
        SplitRef(p.text, path, type);
        GameObject* go = FindRelative(*scene, p.instanceRoot, path);
        if (!go) where.Fail("unresolved reference '" + ShownText(p.text) + "'");
        if (!type.empty() && !Registry::Instance().Find(type))
            where.Fail("unknown component type '" + ShownText(type) + "' in '" + ShownText(p.text) + "'");
        // A named type is a promise, whatever the field holds: "@Door:Light" on an object field
        // must not quietly take a Door that carries no Light.
        if (!type.empty() && !codec::FindComponentByTypeName(*go, type))
            where.Fail("'" + ShownText(p.text) + "' has no " + ShownText(type));
        // The callback has the last word: it returns false when the object found does not suit the
        // field, for instance when it lacks the component the field holds.
        if (!p.assign(go, type))
            where.Fail("'" + ShownText(p.text) + "' has no " +
                       (type.empty() ? std::string("component of the field's type") : ShownText(type)));
    }
    pending.clear();
}

namespace codec {

// Signed, unsigned and floating numbers are separate types in the JSON library; all three come out
// of the default case as "a number".
static const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

[[noreturn]] static void Expected(const Json& j, LoadContext& ctx, const char* what) {
    ctx.Fail(std::string("expected ") + what + ", found " + KindName(j));
}

void Read(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) Expected(j, ctx, "a bool");
    v = j.get<bool>();
}

// A number as the file wrote it, for the error line.
static std::string NumberText(const Json& j) { return j.dump(); }

void Read(const Json& j, int& v, LoadContext& ctx) {
    // Whole numbers beyond an int's range would wrap into some other value.
    auto outOfRange = [&] {
        ctx.Fail(NumberText(j) + " is out of range for a whole number (" + std::to_string(INT_MIN) + " to " +
                 std::to_string(INT_MAX) + ")");
    };
    // Must come before the is_number_integer test, which is true for unsigned values too. Read as
    // int64_t, 18446744073709551615 would wrap to -1 and pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(INT_MAX)) outOfRange();
        v = int(j.get<uint64_t>());
        return;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) outOfRange();
        v = int(i);
        return;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A float with no fraction is taken as whole, so 3.0 reads as 3, while 2.5 falls through
        // to the error below. The range is checked before the cast, because converting a double
        // that int cannot hold is undefined.
        if (std::isfinite(d) && d == std::floor(d)) {
            if (d < double(INT_MIN) || d > double(INT_MAX)) outOfRange();
            v = int(d);
            return;
        }
    }
    Expected(j, ctx, "a whole number");
}

// Every float of a scene is finite: an infinity (1e39 as a float) would reach the transforms,
// the physics and the navigation build.
static float FiniteFloat(const Json& j, LoadContext& ctx) {
    float f = j.get<float>();
    if (!std::isfinite(f)) ctx.Fail(NumberText(j) + " is out of range for a number (at most 3.4e38 either way)");
    return f;
}

void Read(const Json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) Expected(j, ctx, "a number");
    v = FiniteFloat(j, ctx);
}

void Read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) Expected(j, ctx, "a string");
    v = j.get<std::string>();
}

// Fills only as many floats as the array has, between minN and maxN; out must have room for maxN,
// and whatever lies past the array's end keeps the value the caller put there.
static void ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) Expected(j, ctx, what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) Expected(j, ctx, what);
        out[i] = FiniteFloat(j[i], ctx);
    }
}

void Read(const Json& j, Vector2& v, LoadContext& ctx) {
    float f[2];
    ReadFloats(j, f, 2, 2, ctx, "[x, y]");
    v = {f[0], f[1]};
}

void Read(const Json& j, Vector3& v, LoadContext& ctx) {
    float f[3];
    ReadFloats(j, f, 3, 3, ctx, "[x, y, z]");
    v = {f[0], f[1], f[2]};
}

void Read(const Json& j, Quaternion& v, LoadContext& ctx) {
    float f[3];
    ReadFloats(j, f, 3, 3, ctx, "Euler angles [x, y, z]");
    v = Quaternion::Euler(f[0], f[1], f[2]);
}

void Read(const Json& j, Color& v, LoadContext& ctx) {
    // The preset 1 is the alpha of a colour given with three numbers: [1, 0, 0] becomes 1, 0, 0,
    // 1.
    float f[4] = {0, 0, 0, 1};
    ReadFloats(j, f, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]");
    v = {f[0], f[1], f[2], f[3]};
}

void Read(const Json& j, Event& ev, LoadContext& ctx) {
    if (!j.is_array()) Expected(j, ctx, "an array of bindings");
    ev.bindings().clear();
    // Sized in full before the loop, because each binding's callback keeps a pointer to its
    // element until ResolvePending; growing the vector one by one would move the elements and
    // leave those pointers dangling.
    ev.bindings().resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["target"].is_string() ||
            !b["op"].is_string())
            ctx.Fail("binding " + std::to_string(i) + ": expected {\"target\": \"@Path:Type\", \"op\": \"Name\"}");
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg")
                ctx.Fail("binding " + std::to_string(i) + ": unknown key '" + ShownText(it.key()) + "'");
        Event::Binding& bind = ev.bindings()[i];
        bind.op = b["op"].get<std::string>();
        if (b.contains("arg")) {
            const Json& a = b["arg"];
            bind.hasArg = true;
            // The JSON type picks the argument's type: 3 is stored as an int, 3.0 as a float. The
            // integer test has to precede is_number, which is true for both.
            if (a.is_boolean()) bind.arg = a.get<bool>();
            else if (a.is_number_integer()) {
                int n = 0;
                Read(a, n, ctx);
                bind.arg = n;
            } else if (a.is_number()) bind.arg = FiniteFloat(a, ctx);
            else if (a.is_string()) bind.arg = a.get<std::string>();
            else ctx.Fail("binding " + std::to_string(i) + ": arg must be a bool, number or string");
        }
        // Type and operation are checked here, while the file is read, so a misspelt name is
        // refused with the binding's index. Whether the object exists and carries the component
        // can only be told later, in ResolvePending.
        std::string text = b["target"].get<std::string>();
        std::string path, type;
        if (!SplitRef(text, path, type) || type.empty())
            ctx.Fail("binding " + std::to_string(i) + ": target must be \"@Path:Type\", found '" + ShownText(text) +
                     "'");
        const TypeInfo* info = Registry::Instance().Find(type);
        if (!info) ctx.Fail("binding " + std::to_string(i) + ": unknown component type '" + ShownText(type) + "'");
        const OpInfo* op = info->FindOp(bind.op);
        if (!op)
            ctx.Fail("binding " + std::to_string(i) + ": " + ShownText(type) + " has no operation '" +
                     ShownText(bind.op) + "'");
        Event::Binding* slot = &bind;
        // Until ResolvePending runs this, the binding has its op and argument but neither target
        // nor call. The call then holds the component by plain pointer and does not keep it alive.
        ReadRef(b["target"], ctx, "component", [slot, op](GameObject* go, const std::string& t) {
            Component* c = go ? FindComponentByTypeName(*go, t) : nullptr;
            if (!c) return false;
            slot->target = c;
            const OpInfo* o = op;
            slot->call = [c, o](const Arg& a) { o->invoke(*c, a); };
            return true;
        });
    }
}

// Floats are written at their own precision so that dumps read 0.6, not 0.6000000238; a
// value gone non-finite at play time is written as "inf", "-inf" or "nan", so that it shows.
static Json Tidy(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(f));
    return std::strtod(buf, nullptr);
}

void Write(bool v, Json& out) { out = v; }
void Write(int v, Json& out) { out = v; }
void Write(float v, Json& out) { out = Tidy(v); }
void Write(const std::string& v, Json& out) { out = v; }
void Write(Vector2 v, Json& out) { out = Json::array({Tidy(v.x), Tidy(v.y)}); }
void Write(Vector3 v, Json& out) { out = Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }
// Goes out as Euler angles, the form the Quaternion Read takes in.
void Write(Quaternion v, Json& out) { Write(v.eulerAngles(), out); }
void Write(Color v, Json& out) { out = Json::array({Tidy(v.r), Tidy(v.g), Tidy(v.b), Tidy(v.a)}); }

void Write(const Event& ev, Json& out) {
    out = Json::array();
    for (const Event::Binding& b : ev.bindings()) {
        Json j = Json::object();
        // A binding with no target is still written, without the "target" key, so its op shows in
        // the dump.
        if (b.target) WriteComponentRef(b.target, j["target"]);
        j["op"] = b.op;
        if (b.hasArg) {
            Json& a = j["arg"];
            std::visit(
                [&](auto&& x) {
                    using X = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<X, std::monostate>) a = nullptr;
                    else if constexpr (std::is_same_v<X, float>) a = Tidy(x);
                    else a = x;
                },
                b.arg);
        }
        out.push_back(std::move(j));
    }
}

void DescribeAs(const char* type, Json& out) { out["type"] = type; }
void Describe(const bool*, Json& out) { DescribeAs("bool", out); }
void Describe(const int*, Json& out) { DescribeAs("int", out); }
void Describe(const float*, Json& out) { DescribeAs("float", out); }
void Describe(const std::string*, Json& out) { DescribeAs("string", out); }
void Describe(const Vector2*, Json& out) { DescribeAs("Vector2", out); }
void Describe(const Vector3*, Json& out) { DescribeAs("Vector3", out); }
void Describe(const Quaternion*, Json& out) { DescribeAs("rotation", out); }  // Euler degrees
void Describe(const Color*, Json& out) { DescribeAs("Color", out); }
void Describe(const Event*, Json& out) { DescribeAs("event", out); }

// A negative size stands for a list of any length; otherwise the fixed size is written too, so 4
// gives type "array" with size 4. The returned object sits inside out, and the caller describes
// the item type into it.
Json& DescribeItems(int size, Json& out) {
    DescribeAs(size < 0 ? "list" : "array", out);
    if (size >= 0) out["size"] = size;
    return out["item"] = Json::object();
}

void DescribeStruct(const std::vector<StructMember>& members, Json& out) {
    DescribeAs("struct", out);
    Json& m = out["members"] = Json::object();
    for (const StructMember& x : members) x.describe(m[x.name] = Json::object());
}

void DescribeAsset(std::type_index type, Json& out) {
    DescribeAs("asset", out);
    out["asset"] = AssetCache::Instance().KindName(type);
}

// Null is settled at once: the callback gets a null object and its result is ignored. Anything
// else waits in pending, so a reference can name an object that is read later. The callback and
// whatever it points to must stay valid until ResolvePending.
void ReadRef(const Json& j, LoadContext& ctx, const char* expected,
             std::function<bool(GameObject*, const std::string&)> assign) {
    if (j.is_null()) {
        assign(nullptr, "");
        return;
    }
    if (!j.is_string()) Expected(j, ctx, "a reference \"@Path\" or null");
    std::string text = j.get<std::string>();
    std::string path, type;
    if (!SplitRef(text, path, type)) ctx.Fail("expected a reference \"@Path\", found '" + ShownText(text) + "'");
    // File, path and field are stored with the entry because ctx changes as reading goes on;
    // ReadStruct, for one, rewrites field for each member.
    ctx.pending.push_back(
        LoadContext::Pending{ctx.file, ctx.objectPath, ctx.field, text, ctx.instanceRoot, expected, std::move(assign)});
}

// Null and "" both mean no asset and give a null pointer with an empty name; neither reaches the
// cache, which would refuse an empty name as an error.
std::shared_ptr<const void> ReadAsset(const Json& j, LoadContext& ctx, std::type_index type, std::string& name) {
    name.clear();
    if (j.is_null()) return nullptr;
    if (!j.is_string()) Expected(j, ctx, "an asset name");
    name = j.get<std::string>();
    if (name.empty()) return nullptr;
    try {
        return AssetCache::Instance().Get(type, name);
    } catch (const AssetError& e) {
        // Turns the cache's error into a scene load error that also names the object and field.
        // Fail throws, so no path runs off the end of the function.
        ctx.Fail(e.what());
    }
}

void WriteObjectRef(const GameObject* go, Json& out) {
    if (!go) out = nullptr;
    else out = "@" + go->Path();
}

void WriteComponentRef(const Component* c, Json& out) {
    if (!c) {
        out = nullptr;
        return;
    }
    const TypeInfo* info = Registry::Instance().Of(*c);
    // Writes the form SplitRef reads, such as "@Door:Light"; a component whose type is not
    // registered gets the path alone.
    out = "@" + c->gameObject().Path() + (info ? ":" + info->name : std::string());
}

// Returns the first match in the object's component order; components of unregistered types are
// passed over.
Component* FindComponentByTypeName(GameObject& go, const std::string& typeName) {
    for (auto& c : go.components()) {
        const TypeInfo* info = Registry::Instance().Of(*c);
        if (info && info->name == typeName) return c.get();
    }
    return nullptr;
}

// Walks the keys in the file, not the member list: a member the file leaves out keeps the value it
// had, and a key that matches no member is refused.
void ReadStruct(const Json& j, void* self, const std::vector<StructMember>& members, LoadContext& ctx) {
    if (!j.is_object()) Expected(j, ctx, "an object");
    std::string field = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Nested structs build up a dotted name, so an error inside member "b" of field "a" is
        // reported at "a.b". The outer name is put back after the loop for whatever the caller
        // reads next.
        ctx.field = field + "." + it.key();
        const StructMember* m = nullptr;
        for (const StructMember& x : members)
            if (x.name == it.key()) m = &x;
        if (!m) ctx.Fail("unknown field");
        m->read(it.value(), self, ctx);
    }
    ctx.field = field;
}

void WriteStruct(const void* self, const std::vector<StructMember>& members, Json& out) {
    out = Json::object();
    for (const StructMember& m : members) m.write(self, out[m.name]);
}

void CheckRange(double v, double lo, double hi, LoadContext& ctx) {
    // Both ends are allowed. The test asks for being inside, not outside, so that a NaN, for which
    // every comparison is false, goes on to Fail.
    if (v >= lo && v <= hi) return;
    auto text = [](double d) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", d);
        return std::string(buf);
    };
    ctx.Fail(text(v) + " is outside the range " + text(lo) + " to " + text(hi));
}

size_t ArraySize(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) Expected(j, ctx, "an array");
    return j.size();
}
// Checks nothing: j must be an array and i below the size ArraySize returned.
const Json& ArrayItem(const Json& j, size_t i) { return j[i]; }
void WriteArray(Json& out) { out = Json::array(); }
// The null is a placeholder for the caller to overwrite. Write through the reference before the
// next append, which may move the array's items and leave it dangling.
Json& AppendItem(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

}  // namespace codec
}  // namespace kokoro
