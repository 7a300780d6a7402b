"""The game's schema, and the check of every scene and prefab against it.

schema.json is what `kokoro --schema` writes: every component type with its fields (type, kind,
range or names) and its operations, and the settings. It is committed, so that the scenes build
without a built game; a ctest fails when it is not what the game writes. After changing a
component's fields or operations in C++, write it again:

    python3 tools/scenes/build.py --schema build/default/kokoro
"""
import difflib
import json
import numbers
import os

import origins

PATH = os.path.join(origins.HERE, "schema.json")
REFRESH = "python3 tools/scenes/build.py --schema build/default/kokoro"
_loaded = None


def load():
    global _loaded
    if _loaded is None:
        with open(PATH, encoding="utf-8") as f:
            _loaded = json.load(f)
    return _loaded


def components():
    return load()["components"]


def settings():
    """The game's settings table, by key: type, default, range or choices, and whether it is stored."""
    return load()["settings"]


def names(type_name, field):
    """The names an enumeration field is written by."""
    return components()[type_name]["fields"][field]["names"]


def _guess(word, choices):
    close = difflib.get_close_matches(word, list(choices), n=1)
    return " (did you mean %s?)" % close[0] if close else ""


def _number(v):
    return isinstance(v, numbers.Real) and not isinstance(v, bool)


def _numbers(v, lo, hi):
    return isinstance(v, list) and lo <= len(v) <= hi and all(_number(x) for x in v)


class Checker:
    def __init__(self, types=None, prefabs=None):
        self.types = components() if types is None else types
        self.prefabs = prefabs or {}  # name -> the prefab's root object, to check overrides
        self.errors = []
        self.stale = False

    # ---------------------------------------------------------------- reporting
    def fail(self, at, rel, path, what):
        place = origins.where(at)
        self.errors.append("%s%s: %s: %s" % (place + ": " if place else "", "assets/" + rel, path or "(root)", what))

    # ---------------------------------------------------------------- values
    def value(self, desc, v):
        """Why `v` is not a value of the field described, or None."""
        t = desc["type"]
        if desc.get("kind") == "computed":
            return "is worked out by the engine, not set"
        if desc.get("kind") == "enum":
            if isinstance(v, str) and v in desc["names"]:
                return None
            return "%s is not one of %s%s" % (json.dumps(v), ", ".join(desc["names"]),
                                               _guess(v, desc["names"]) if isinstance(v, str) else "")
        if t == "bool":
            ok = isinstance(v, bool)
        elif t == "int":
            ok = _number(v) and float(v).is_integer()
        elif t == "float":
            ok = _number(v)
        elif t in ("string",):
            ok = isinstance(v, str)
        elif t == "asset":
            ok = v is None or isinstance(v, str)
        elif t == "Vector2":
            ok = _numbers(v, 2, 2)
        elif t in ("Vector3", "rotation"):
            ok = _numbers(v, 3, 3)
        elif t == "Color":
            ok = _numbers(v, 3, 4)
        elif t in ("object", "transform", "component"):
            return self.reference(v)
        elif t == "event":
            return self.event(v)
        elif t in ("list", "array"):
            if not isinstance(v, list):
                return "expected a list, found %s" % json.dumps(v)
            if t == "array" and len(v) != desc["size"]:
                return "expected %d items, found %d" % (desc["size"], len(v))
            for i, item in enumerate(v):
                why = self.value(desc["item"], item)
                if why:
                    return "[%d]: %s" % (i, why)
            return None
        elif t == "struct":
            if not isinstance(v, dict):
                return "expected an object, found %s" % json.dumps(v)
            for k, item in v.items():
                if k not in desc["members"]:
                    return ".%s: unknown field%s" % (k, _guess(k, desc["members"]))
                why = self.value(desc["members"][k], item)
                if why:
                    return ".%s: %s" % (k, why)
            return None
        else:
            ok = True  # a type this check does not know yet: the loader still reads it
        if not ok:
            return "expected %s, found %s" % (t, json.dumps(v))
        if desc.get("kind") == "range" and not desc["min"] <= v <= desc["max"]:
            return "%s is outside the range %s to %s" % (json.dumps(v), desc["min"], desc["max"])
        return None

    def reference(self, v):
        if v is None:
            return None
        if not isinstance(v, str) or not v.startswith("@") or len(v) < 2:
            return "expected a reference \"@Path\" or null, found %s" % json.dumps(v)
        type_name = v[1:].rpartition(":")[2] if ":" in v else ""
        if type_name and type_name not in self.types:
            self.stale = True
            return "unknown component type '%s' in '%s'%s" % (type_name, v, _guess(type_name, self.types))
        return None

    def event(self, v):
        if not isinstance(v, list):
            return "expected a list of bindings, found %s" % json.dumps(v)
        for i, b in enumerate(v):
            if not isinstance(b, dict) or not isinstance(b.get("target"), str) or not isinstance(b.get("op"), str):
                return "binding %d: expected {\"target\": \"@Path:Type\", \"op\": \"Name\"}" % i
            extra = set(b) - {"target", "op", "arg"}
            if extra:
                return "binding %d: unknown key '%s'" % (i, sorted(extra)[0])
            target = b["target"]
            type_name = target.rpartition(":")[2] if target.startswith("@") and ":" in target else ""
            if not type_name:
                return "binding %d: target must be \"@Path:Type\", found '%s'" % (i, target)
            if type_name not in self.types:
                self.stale = True
                return "binding %d: unknown component type '%s'%s" % (i, type_name, _guess(type_name, self.types))
            ops = self.types[type_name]["ops"]
            if b["op"] not in ops:
                self.stale = True
                return "binding %d: %s has no operation '%s'%s" % (i, type_name, b["op"], _guess(b["op"], ops))
        return None

    # ---------------------------------------------------------------- components and objects
    def fields(self, rel, path, type_name, fields, where_of, skip_type):
        desc = self.types[type_name]["fields"]
        for key, v in fields.items():
            if skip_type and key == "type":
                continue
            if key not in desc:
                self.stale = True
                self.fail(where_of(key), rel, path, "%s.%s: unknown field%s" % (type_name, key, _guess(key, desc)))
                continue
            why = self.value(desc[key], v)
            if why:
                self.fail(where_of(key), rel, path, "%s.%s: %s" % (type_name, key, why))

    def component(self, rel, path, c):
        where = getattr(c, "where", {})
        at = lambda key: where.get(key) or where.get("type")
        type_name = c.get("type") if isinstance(c, dict) else None
        if not isinstance(type_name, str):
            self.fail(None, rel, path, "each component needs a \"type\"")
            return
        if type_name not in self.types:
            self.stale = True
            self.fail(at("type"), rel, path, "unknown component type '%s'%s" % (type_name, _guess(type_name, self.types)))
            return
        self.fields(rel, path, type_name, c, at, True)

    def overrides(self, rel, path, placed):
        at = lambda key: getattr(placed, "where", None)
        prefab = self.prefabs.get(placed.get("prefab"))
        for inner, changes in placed.get("overrides", {}).items():
            target = self.find(prefab, inner) if prefab is not None else None
            if prefab is not None and target is None:
                self.fail(at(None), rel, path, "overrides: no object '%s' in the prefab %s" % (inner, placed["prefab"]))
                continue
            where = path + ("/" + inner if inner else "")
            for key, fields in changes.items():
                if key in ("tag", "layer", "active", "position", "rotation", "scale"):
                    continue
                if key not in self.types:
                    self.stale = True
                    self.fail(at(None), rel, where, "overrides: unknown component type or property '%s'%s" %
                              (key, _guess(key, self.types)))
                    continue
                if target is not None and key not in [c.get("type") for c in target.get("components", [])]:
                    self.fail(at(None), rel, where, "overrides: the prefab %s has no %s here" % (placed["prefab"], key))
                    continue
                self.fields(rel, where, key, fields, at, False)

    @staticmethod
    def find(root, inner):
        o = root
        for name in (inner.split("/") if inner else []):
            o = next((c for c in o.get("children", []) if c.get("name") == name), None)
            if o is None:
                return None
        return o

    def objects(self, rel, items, parent):
        for o in items:
            path = (parent + "/" if parent else "") + str(o.get("name", "?"))
            self.object(rel, o, path)

    def object(self, rel, o, path):
        if "prefab" in o:
            self.overrides(rel, path, o)
        for c in o.get("components", []):
            self.component(rel, path, c)
        self.objects(rel, o.get("children", []), path)

    def file(self, rel, data):
        if "objects" in data:
            self.objects(rel, data["objects"], "")
        else:
            self.object(rel, data, "")


def check(files):
    """Every mistake in the files ({path under assets/: data}), one line each, innermost place first."""
    prefabs = {rel[len("prefabs/"):-len(".json")]: data for rel, data in files.items() if rel.startswith("prefabs/")}
    c = Checker(prefabs=prefabs)
    for rel, data in sorted(files.items()):
        c.file(rel, data)
    if c.stale:
        c.errors.append("(if the game has it now, tools/scenes/schema.json is older than the game: " + REFRESH + ")")
    return c.errors
