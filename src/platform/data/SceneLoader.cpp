// Reading scene and prefab files into scenes, all or nothing.
#include "platform/data/SceneLoader.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/data/Assets.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Registry.h"

namespace kokoro {

using Json = nlohmann::json;

namespace {
// Turns JSON text into a built scene in two stages: StrictReader checks the text while a tree is
// made from it, then Builder walks the tree, creating objects and filling in their properties,
// components and children, and parsing prefab files as they are named. Builder keeps its position
// (file, object path, field, instance root) in one LoadContext, which has to be set before a value
// is read so that a failure names the right place. What the context holds as pending is resolved
// after the last object is made. Whole scenes and single instances share this path, and names are
// looked up under gAssetsDir.
std::string gAssetsDir = KOKORO_DEFAULT_ASSETS_DIR;

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives a scene loaded by path its name: "levels/menu.json" becomes "menu". A '/' alone counts as
// a separator, and a base without ".json" is returned whole.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return EndsWith(base, ".json") ? base.substr(0, base.size() - 5) : base;
}

// A scene or prefab name is a plain name: no folders, so a name read from a file or a script
// cannot reach outside assets/.
bool PlainName(const std::string& n) {
    if (n.empty() || n == "." || n == "..") return false;
    // A NUL is refused along with the slashes because a stream opens the path as a C string:
    // "a\0b" plus ".json" would end at "a" and open another file than the one named.
    for (char c : n)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// The JSON of a scene or prefab, its shape checked while it is read: a key written twice in one
// object would silently keep only its last value, and nesting beyond what any scene needs is a
// crafted file. Built on the library's own tree builder (its callback parser rescans a parent
// for every child, which is quadratic in a list of objects).
class StrictReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    // The `true` makes the library throw on malformed input instead of returning false, which is
    // what the catch clauses in ParseJson rely on.
    StrictReader(Json& out, const std::string& label) : Base(out, true), label_(label) {}

    // These methods hide the base's rather than override them, so the parser has to be given a
    // StrictReader pointer for the checks to run. Each check comes first, so a refused value is
    // not added to the tree.
    bool start_object(std::size_t n) { return Open(false) && Base::start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && Base::start_array(n); }
    bool end_object() { return Close() && Base::end_object(); }
    bool end_array() { return Close() && Base::end_array(); }
    // The repeat test is per object, as each open level has its own key set: two sibling objects
    // may both have "name". The key is also stored as the current one, so that Where can name the
    // value that follows.
    bool key(std::string& k) {
        if (!open_.back().keys.insert(k).second)
            throw SceneLoadError(ShownText(label_) + ": " + Where(false) + "the key '" + ShownText(k) +
                                 "' appears twice");
        open_.back().key = k;
        return Base::key(k);
    }
    bool null() { return Value() && Base::null(); }
    bool boolean(bool v) { return Value() && Base::boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && Base::number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && Base::number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return Value() && Base::number_float(v, s); }
    bool string(std::string& v) { return Value() && Base::string(v); }
    bool binary(Json::binary_t& v) { return Value() && Base::binary(v); }

private:
    // One object or array that is still open. The stack of these, outermost first, spells out the
    // path to the value being read.
    struct Level {
        bool array = false;
        size_t index = 0;  // of the item being read, in an array
        std::string key;   // being read, in an object
        std::set<std::string> keys;
    };
    // Where the innermost open value stands (with `inner`), or the one holding it.
    std::string Where(bool inner) const {
        // For a root object reading "objects", whose item 2 is open, the stack has three levels.
        // With `inner` false the last is left out, giving "objects[2]: "; with `inner` true the
        // key being read in that item is added, as in "objects[2].children: ". An empty path gives
        // no prefix.
        std::string w;
        // The offset is added to `i` rather than taken from size(), which would wrap on an empty
        // stack.
        for (size_t i = 0; i + (inner ? 0 : 1) < open_.size(); ++i)
            w += open_[i].array ? "[" + std::to_string(open_[i].index) + "]" : (w.empty() ? "" : ".") + open_[i].key;
        return w.empty() ? std::string() : ShownText(w) + ": ";
    }
    bool Open(bool array) {
        // Tested before the new level is pushed, so exactly kMaxJsonDepth levels may be open, and
        // Where(true) still points at the place the refused value would take.
        if (open_.size() >= size_t(SceneLoader::kMaxJsonDepth))
            throw SceneLoadError(ShownText(label_) + ": " + Where(true) + "nested deeper than " +
                                 std::to_string(SceneLoader::kMaxJsonDepth) + " levels");
        open_.emplace_back().array = array;
        return true;
    }
    // The level is popped before Value runs, so the finished object or array counts as one item of
    // whatever holds it. In [[1],2] the outer index is 0 while [1] is read and 1 once it closes.
    bool Close() {
        open_.pop_back();
        return Value();
    }
    // Moves the index on after an item of an array; within an object, or at the root, there is
    // nothing to count. It returns true so that it can be chained before the base's call.
    bool Value() {
        if (!open_.empty() && open_.back().array) ++open_.back().index;
        return true;
    }
    std::string label_;
    std::vector<Level> open_;
};

Json ParseJson(const std::string& text, const std::string& label) {
    Json doc;
    StrictReader reader(doc, label);
    try {
        Json::sax_parse(text, &reader);
    } catch (const Json::parse_error& e) {
        // The library's own wording is replaced by the label and the byte offset at which parsing
        // stopped.
        throw SceneLoadError(ShownText(label) + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const Json::out_of_range&) {
        throw SceneLoadError(ShownText(label) + ": not valid JSON (a number beyond any range, such as 1e400)");
    }
    return doc;
}

Json ParseFile(const std::string& path, const std::string& label) {
    // Binary mode keeps line endings as they are, so the byte offset in a parse error matches the
    // file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(ShownText(label) + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), label);
}

// Makes objects in a scene from parsed JSON. It serves one build: after a failure the counters and
// context are left as they were at that point, so the builder must be dropped, not used again. The
// scene has to outlive it, since both it and its context refer to the scene.
class Builder {
public:
    Builder(Scene& scene, std::string file) : scene_(scene) {
        ctx_.file = std::move(file);
        ctx_.scene = &scene;
    }

    // `parent` is null for the scene's root objects. level_ is the number of ancestors the listed
    // objects will have, so an empty list is accepted even at the limit, where a list with one
    // object is refused.
    void Objects(const Json& list, GameObject* parent) {
        if (!list.is_array()) Fail("", "children", "expected an array of objects");
        if (!list.empty() && level_ >= SceneLoader::kMaxDepth)
            Fail(parent ? parent->Path() : "", "children",
                 "objects nest deeper than " + std::to_string(SceneLoader::kMaxDepth) + " levels");
        ++level_;
        std::set<std::string> names;
        for (const Json& j : list) {
            GameObject& go = Object(j, parent);
            // Names are compared after the object is made, since an instance that gives no name
            // takes it from its prefab's root.
            if (!names.insert(go.name).second)
                Fail(go.Path(), "name", "another object under the same parent is named '" + ShownText(go.name) + "'");
        }
        --level_;
    }

    // New objects go below `parent` (an instance made at play time) in a scene that already holds
    // some: both count toward the limits.
    void StartBelow(const GameObject* parent) {
        // Counts the parent and all its ancestors: 0 for no parent, 1 for a parent at the root, 2
        // for its child. Must run before Objects, which tests level_.
        for (const Transform* t = parent ? &parent->transform() : nullptr; t; t = t->parent()) ++level_;
        made_ = scene_.objects().size();
    }

    LoadContext& ctx() { return ctx_; }

private:
    // For failures whose place is not yet in the context. It overwrites the path and field there;
    // code that has already set both calls ctx_.Fail directly.
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& what) {
        ctx_.objectPath = path;
        ctx_.field = field;
        ctx_.Fail(what);
    }

    // Builds a path for an object that does not exist yet, so that errors found before it is
    // created can still name it; "?" stands in for a name not known.
    std::string PathOf(GameObject* parent, const std::string& name) {
        return parent ? parent->Path() + "/" + name : name;
    }

    // The one way an object is read, wherever it stands: a scene's object, a child, a prefab's
    // root, or an instance of a prefab (whose tree is read the same way, then given the
    // instance's properties, overrides, components and children). `prefabRoot`: the root of a
    // prefab file, which is what its own subtree's "@./" paths start from; `rename`: the name an
    // instance gives that root.
    GameObject& Object(const Json& j, GameObject* parent, bool prefabRoot = false, const std::string& rename = {}) {
        std::string where = PathOf(parent, "?");
        // The name is demanded here when the instance gives none to replace it. The order of the
        // tests matters: indexing a const JSON object by a key it lacks is undefined, so
        // contains() comes before j["name"].
        if (prefabRoot && rename.empty() && (!j.is_object() || !j.contains("name") || !j["name"].is_string()))
            Fail(where, "name", "a prefab's root needs a name");
        if (!j.is_object()) Fail(where, "", "expected an object");
        if (j.contains("name") && !j["name"].is_string()) Fail(where, "name", "expected a string");
        // value() throws the library's own error on a non-object or a name of another type; the
        // two checks above turn those cases into located failures first.
        std::string name = rename.empty() ? j.value("name", std::string()) : rename;
        bool instance = j.contains("prefab");
        if (!instance && name.empty()) Fail(where, "name", "every object needs a name");
        where = PathOf(parent, name.empty() ? "?" : name);

        GameObject* go = nullptr;
        GameObject* root = ctx_.instanceRoot;
        // An instance is not itself counted in made_: its root is an ordinary object made further
        // down the recursion, and is counted there.
        if (instance) {
            go = &PrefabTree(j, parent, name, where);
            root = go;
        } else {
            CheckKeys(j, where, false);
            // Counted as they are made, so that prefabs of prefabs cannot multiply into millions.
            if (++made_ > SceneLoader::kMaxObjects)
                Fail(where, "",
                     "the scene holds more than " + std::to_string(SceneLoader::kMaxObjects) +
                         " objects once its prefabs are expanded");
            go = &scene_.CreateGameObject(name, parent);
            // A plain object that is no prefab root leaves `root` as it was, so it and its
            // children keep the instance root of the tree they stand in.
            if (prefabRoot) root = go;
        }
        GameObject* saved = ctx_.instanceRoot;
        ctx_.instanceRoot = root;
        Properties(*go, j);
        // Overrides run before the instance's own components and children are added, so their
        // paths and types are matched against what the prefab made, not against the instance's
        // additions.
        if (j.contains("overrides")) Overrides(*go, j["overrides"]);
        if (j.contains("components")) Components(*go, j["components"]);
        if (j.contains("children")) Objects(j["children"], go);
        ctx_.instanceRoot = saved;
        // Undoes the increment in PrefabTree, but only after the instance's children are read, so
        // a prefab placed among them counts as one deeper. Instances side by side do not add up.
        if (instance) --depth_;
        return *go;
    }

    // Refuses misspelt keys, which would otherwise be ignored without a word. "prefab" and
    // "overrides" are accepted on an instance alone.
    void CheckKeys(const Json& j, const std::string& where, bool instance) {
        static const std::set<std::string> kObject = {"name",     "tag",   "layer",      "active",  "position",
                                                      "rotation", "scale", "components", "children"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObject.count(it.key()) && !(instance && (it.key() == "prefab" || it.key() == "overrides")))
                Fail(where, it.key(), "unknown key");
    }

    // The tree of the prefab an instance names, read from its own file; the caller applies the
    // instance's own keys to its root, which it returns.
    GameObject& PrefabTree(const Json& j, GameObject* parent, const std::string& name, const std::string& where) {
        if (!j["prefab"].is_string()) Fail(where, "prefab", "expected a prefab name");
        std::string prefab = j["prefab"].get<std::string>();
        if (!PlainName(prefab)) Fail(where, "prefab", "'" + ShownText(prefab) + "' is not a prefab name");
        // Eight prefabs may be nested and the ninth is refused, which is also what stops a prefab
        // that contains itself.
        if (++depth_ > 8) Fail(where, "prefab", "prefabs nest too deep (a prefab that contains itself?)");
        CheckKeys(j, where, true);
        // The reference stays valid while nested prefabs are added to prefabs_, because inserting
        // into a std::map does not move its other entries.
        const Json& tree = Prefab(prefab, where);
        std::string savedFile = ctx_.file;
        GameObject* savedRoot = ctx_.instanceRoot;
        // While the prefab's tree is read, failures name the prefab's file; afterwards the
        // instance's own keys are reported against the file that holds the instance.
        ctx_.file = gAssetsDir + "/prefabs/" + prefab + ".json";
        // Cleared so that the prefab does not inherit the root of the instance around it; Object
        // sets the new root once it has been made.
        ctx_.instanceRoot = nullptr;
        GameObject& root = Object(tree, parent, true, name);
        ctx_.file = savedFile;
        ctx_.instanceRoot = savedRoot;
        return root;
    }

    // Applies just the keys that are present, so on an instance each absent key keeps the prefab's
    // value: one that gives "position" alone keeps the prefab's scale and rotation.
    void Properties(GameObject& go, const Json& j) {
        ctx_.objectPath = go.Path();
        // Records the key in the context before looking it up, so that a failure in the read that
        // follows is reported under that key.
        auto field = [&](const char* key) -> const Json* {
            ctx_.field = key;
            return j.contains(key) ? &j[key] : nullptr;
        };
        if (auto* v = field("tag")) {
            std::string tag;
            codec::Read(*v, tag, ctx_);
            go.tag = tag;
        }
        if (auto* v = field("layer")) {
            std::string layer;
            codec::Read(*v, layer, ctx_);
            int index = scene_.NameToLayer(layer);
            if (index < 0) ctx_.Fail("unknown layer '" + ShownText(layer) + "'");
            go.layer = index;
        }
        if (auto* v = field("position")) codec::Read(*v, go.transform().localPosition, ctx_);
        if (auto* v = field("rotation")) codec::Read(*v, go.transform().localRotation, ctx_);
        if (auto* v = field("scale")) codec::Read(*v, go.transform().localScale, ctx_);
        if (auto* v = field("active")) {
            bool a = true;
            codec::Read(*v, a, ctx_);
            go.SetActive(a);
        }
        ctx_.field.clear();
    }

    void Components(GameObject& go, const Json& list) {
        ctx_.objectPath = go.Path();
        ctx_.field = "components";
        if (!list.is_array()) ctx_.Fail("expected an array of components");
        for (const Json& c : list) {
            // Set again for each component, because Fields leaves the context at the last field of
            // the one before.
            ctx_.objectPath = go.Path();
            ctx_.field = "components";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx_.Fail("each component needs a \"type\"");
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = Registry::Instance().Find(type);
            if (!info) ctx_.Fail("unknown component type '" + ShownText(type) + "'");
            Component* comp = Registry::Instance().Add(go, type);
            Fields(*comp, *info, c, true);
        }
    }

    void Fields(Component& comp, const TypeInfo& info, const Json& j, bool skipType) {
        // The JSON library keeps object keys sorted, so fields are set in alphabetical order, not
        // in the order the file writes them.
        for (auto it = j.begin(); it != j.end(); ++it) {
            // In a component list "type" sits among the fields and has already been used. In
            // overrides the type is the outer key, so there "type" is looked up like any other
            // field.
            if (skipType && it.key() == "type") continue;
            ctx_.objectPath = comp.gameObject().Path();
            ctx_.field = info.name + "." + it.key();
            // Handled ahead of the type's field list, so every component takes "enabled" without
            // registering it.
            if (it.key() == "enabled") {
                FieldCodec<Switch>::Read(it.value(), comp.enabled, ctx_);
                continue;
            }
            const FieldInfo* f = info.FindField(it.key());
            if (!f) ctx_.Fail("unknown field");
            f->read(comp, it.value(), ctx_);
        }
    }

    // Each key is a path from the instance's root, the empty key being the root itself, and each
    // value mixes object properties with fields grouped by component type: {"Arm": {"scale": ...,
    // "SomeType": {...}}}.
    void Overrides(GameObject& root, const Json& o) {
        if (!o.is_object()) Fail(root.Path(), "overrides", "expected an object of paths");
        for (auto it = o.begin(); it != o.end(); ++it) {
            GameObject* target = &root;
            if (!it.key().empty()) {
                Transform* t = root.transform().Find(it.key());
                if (!t) Fail(root.Path(), "overrides", "no object '" + ShownText(it.key()) + "' in the prefab");
                target = &t->gameObject();
            }
            if (!it.value().is_object()) Fail(target->Path(), "overrides", "expected an object");
            // Object properties are gathered here and applied in one call after the component
            // fields, so Properties sees only keys it knows.
            Json props = Json::object();
            for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                static const std::set<std::string> kProps = {"tag", "layer", "active", "position", "rotation", "scale"};
                if (kProps.count(f.key())) {
                    props[f.key()] = f.value();
                    continue;
                }
                const TypeInfo* info = Registry::Instance().Find(f.key());
                if (!info) Fail(target->Path(), f.key(), "unknown component type or property");
                // An override changes a component the prefab already has; it does not add one. New
                // ones go in the instance's "components", which reach the root only.
                Component* comp = codec::FindComponentByTypeName(*target, f.key());
                if (!comp) Fail(target->Path(), f.key(), "the prefab has no " + ShownText(f.key()) + " here");
                if (!f.value().is_object()) Fail(target->Path(), f.key(), "expected an object of fields");
                Fields(*comp, *info, f.value(), false);
            }
            Properties(*target, props);
        }
    }

    // Each prefab file is parsed once per builder, however many instances name it. Instantiate
    // makes a new builder, so each call reads the file again.
    const Json& Prefab(const std::string& name, const std::string& where) {
        auto it = prefabs_.find(name);
        if (it != prefabs_.end()) return it->second;
        std::string path = gAssetsDir + "/prefabs/" + name + ".json";
        // Opened first so that a missing prefab is reported at the instance that names it;
        // ParseFile would report only the prefab's path.
        std::ifstream probe(path);
        if (!probe) Fail(where, "prefab", "no prefab '" + ShownText(name) + "' (" + path + ")");
        // The right side is evaluated before the map entry is made, so a file that fails to parse
        // leaves no empty entry behind.
        return prefabs_[name] = ParseFile(path, path);
    }

    Scene& scene_;
    LoadContext ctx_;
    std::map<std::string, Json> prefabs_;
    int depth_ = 0;    // prefabs within prefabs
    int level_ = 0;    // how deep the objects being read stand in the hierarchy
    size_t made_ = 0;  // objects in the scene
};

std::unique_ptr<Scene> Build(const Json& doc, const std::string& label, const std::string& sceneName) {
    auto scene = std::make_unique<Scene>(sceneName);
    // Has to precede the loop and the lookups below, which take the document to be an object.
    if (!doc.is_object()) throw SceneLoadError(ShownText(label) + ": expected a scene object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "objects")
            throw SceneLoadError(ShownText(label) + ": " + ShownText(it.key()) + ": unknown key");
    if (doc.contains("layers")) {
        const Json& l = doc["layers"];
        if (!l.is_array() || l.size() > 32)
            throw SceneLoadError(ShownText(label) + ": layers: expected up to 32 names");
        std::vector<std::string> names;
        for (const Json& n : l) {
            if (!n.is_string()) throw SceneLoadError(ShownText(label) + ": layers: expected names");
            names.push_back(n.get<std::string>());
        }
        // Layers are set before any object is built, because an object's "layer" is turned into an
        // index by name as it is read.
        scene->SetLayers(std::move(names));
    }
    Builder b(*scene, label);
    if (doc.contains("objects")) b.Objects(doc["objects"], nullptr);
    // Runs once the whole tree exists, so what was left pending can concern objects that come
    // later in the file.
    b.ctx().ResolvePending();
    return scene;
}
}  // namespace

const std::string& SceneLoader::AssetsDir() { return gAssetsDir; }
void SceneLoader::SetAssetsDir(std::string dir) {
    // Another folder holds other assets under the same names.
    if (dir != gAssetsDir) AssetCache::Instance().ClearAll();
    gAssetsDir = std::move(dir);
}

// A name ending in ".json" is opened as the path it is; anything else has to be a plain name and
// is looked up in the assets folder. "menu" opens scenes/menu.json there, and both "menu" and
// "levels/menu.json" give a scene named "menu".
std::unique_ptr<Scene> SceneLoader::Load(const std::string& nameOrFile) {
    std::string path, name;
    if (EndsWith(nameOrFile, ".json")) {
        path = nameOrFile;
        name = BaseName(nameOrFile);
    } else {
        if (!PlainName(nameOrFile)) throw SceneLoadError("'" + ShownText(nameOrFile) + "' is not a scene name");
        path = gAssetsDir + "/scenes/" + nameOrFile + ".json";
        name = nameOrFile;
        std::ifstream probe(path);
        if (!probe) throw SceneLoadError(ShownText(path) + ": no scene named '" + ShownText(nameOrFile) + "'");
    }
    return Build(ParseFile(path, path), path, name);
}

// `fileLabel` is not opened: it stands where a file's path would in error messages. Prefabs named
// in the text are still read from the assets folder.
std::unique_ptr<Scene> SceneLoader::LoadFromString(const std::string& text, const std::string& fileLabel,
                                                   const std::string& sceneName) {
    Json doc = ParseJson(text, fileLabel);
    return Build(doc, fileLabel, sceneName);
}

// Adds one instance to a scene that is already in use. Wakes are held from before the first object
// is made until the instance is complete, and are released on both the normal and the failing way
// out.
GameObject& SceneLoader::Instantiate(Scene& scene, const std::string& prefab, GameObject* parent) {
    size_t first = scene.objects().size();
    scene.HoldWakes();
    try {
        Builder b(scene, "(instantiate)");
        b.StartBelow(parent);
        // The doubled braces make an object with one key, not an array. With no "name" given, the
        // instance takes the name of the prefab's root, and the prefab name is checked in
        // PrefabTree as it is for one read from a file.
        Json j = {{"prefab", prefab}};
        b.Objects(Json::array({j}), parent);
        b.ctx().ResolvePending();
    } catch (...) {
        // Whatever was made of the broken instance leaves the scene before anything wakes.
        for (size_t i = first; i < scene.objects().size(); ++i) scene.objects()[i]->Destroy();
        scene.ReleaseWakes();
        throw;
    }
    scene.ReleaseWakes();
    // An object is created before its children, so the instance's root is the first one added.
    // This needs objects() to list them in order of creation.
    return *scene.objects()[first];
}

// The function captures nothing and reads the assets folder at each call, so a later SetAssetsDir
// applies to it too. Load's exceptions pass through to its caller.
Engine::SceneFactory SceneLoader::Factory() {
    return [](const std::string& name) { return Load(name); };
}

}  // namespace kokoro
