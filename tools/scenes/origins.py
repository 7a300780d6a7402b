"""Where the scene modules wrote each component, so that a mistake the schema finds names the
module and the line, not only the generated file.

The scene modules are imported through `install()`: every dict they write with a literal "type"
(a component) becomes a `Component`, a dict that remembers the line of each of its keys and the
calls that led there; a key set later (`c["castShadows"] = False`, `c.update(...)`) remembers
where it was set. Nothing else about the modules changes: they stay plain Python and plain
dicts, and the JSON they produce is the same.
"""
import ast
import importlib.abc
import importlib.machinery
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
KIT = os.path.join(HERE, "kit.py")
# The tools themselves: their dicts are not scene content.
TOOLS = {"build", "origins", "schema"}
# Where scene modules live: this folder, and any a test adds.
FOLDERS = [HERE]


def _stack():
    """The calls inside the scene modules that lead here, innermost first."""
    frames, f = [], sys._getframe(1)
    while f is not None:
        path = f.f_code.co_filename
        if os.path.dirname(path) in FOLDERS and os.path.splitext(os.path.basename(path))[0] not in TOOLS:
            frames.append((path, f.f_lineno))
        f = f.f_back
    return tuple(frames)


class Component(dict):
    """A component as a scene module wrote it, with where each of its keys came from."""

    def __init__(self, items, lines=()):
        super().__init__(items)
        outer = _stack()
        self.where = {}
        for key, line in lines:
            # The literal's own line for its key, then the calls that reached it.
            self.where[key] = ((outer[0][0], line),) + outer[1:] if outer else ()
        for key in self:
            self.where.setdefault(key, outer)

    def __setitem__(self, key, value):
        self.where[key] = _stack()
        super().__setitem__(key, value)

    def update(self, *args, **kwargs):
        items = dict(*args, **kwargs)
        stack = _stack()
        for key in items:
            self.where[key] = stack
        super().update(items)

    def setdefault(self, key, value=None):
        if key not in self:
            self.where[key] = _stack()
        return super().setdefault(key, value)


class Placed(dict):
    """A prefab instance, with where it was placed (its overrides are checked against that line)."""

    def __init__(self, items):
        super().__init__(items)
        self.where = _stack()


def _shown(path):
    inside = os.path.commonpath([path, ROOT]) == ROOT
    return os.path.relpath(path, ROOT) if inside else path


def where(stack):
    """"tools/scenes/school.py:331", or with a kit helper between, "...:331 (through kit.py:170)";
    None when nothing is known."""
    if not stack:
        return None
    inner = [s for s in stack if s[0] != KIT]
    text = lambda s: "%s:%d" % (_shown(s[0]), s[1])
    if not inner:
        return text(stack[0])
    if stack[0][0] == KIT:
        return "%s (through %s)" % (text(inner[0]), text(stack[0]))
    return text(inner[0])


class _MarkComponents(ast.NodeTransformer):
    """Wraps each dict display with a literal string "type" in a call that makes it a Component."""

    def visit_Dict(self, node):
        self.generic_visit(node)
        keys = [k for k in node.keys if isinstance(k, ast.Constant) and isinstance(k.value, str)]
        typed = any(k.value == "type" and isinstance(v, ast.Constant) and isinstance(v.value, str)
                    for k, v in zip(node.keys, node.values) if k in keys)
        if not typed:
            return node
        lines = ast.Constant(tuple((k.value, k.lineno) for k in keys))
        call = ast.Call(func=ast.Name("__component__", ast.Load()), args=[node, lines], keywords=[])
        return ast.copy_location(call, node)


class _Loader(importlib.machinery.SourceFileLoader):
    def source_to_code(self, data, path, *, _optimize=-1):
        tree = ast.fix_missing_locations(_MarkComponents().visit(ast.parse(data, path)))
        return compile(tree, path, "exec", dont_inherit=True)

    def exec_module(self, module):
        module.__dict__["__component__"] = Component
        super().exec_module(module)


class _Finder(importlib.abc.MetaPathFinder):
    def find_spec(self, name, path, target=None):
        if path is not None or name in TOOLS:
            return None
        for folder in FOLDERS:
            file = os.path.join(folder, name + ".py")
            if os.path.isfile(file):
                return importlib.util.spec_from_file_location(name, file, loader=_Loader(name, file))
        return None


def install(*folders):
    """Imports the scene modules from now on through the marking loader (before any is imported);
    `folders` holds more of them (a test's)."""
    FOLDERS.extend(os.path.abspath(f) for f in folders if os.path.abspath(f) not in FOLDERS)
    if not any(isinstance(f, _Finder) for f in sys.meta_path):
        sys.meta_path.insert(0, _Finder())
