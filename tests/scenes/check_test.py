"""The scene build refuses what the game would refuse, naming the scene module's file and line:
a misspelt component, field, enumeration name or operation, in a literal, set afterwards, through
a kit helper or in a prefab's overrides."""
import atexit
import contextlib
import io
import os
import shutil
import sys
import tempfile
import textwrap
import unittest

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "scenes")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.abspath(SCENES))

import origins  # noqa: E402

FOLDER = tempfile.mkdtemp(prefix="kokoro-scenes-")
atexit.register(shutil.rmtree, FOLDER, True)
origins.install(FOLDER)

import build  # noqa: E402
import schema  # noqa: E402

# A scene module with one mistake on each marked line; the marks name what each line gets wrong.
MODULE = '''
from kit import *


def broken():
    return {"objects": [
        obj("A", comps=[{"type": "MeshRendrer", "mesh": "box"}]),  # type
        obj("B", comps=[{"type": "MeshRenderer",
                         "mesh": "box",
                         "colour": [1, 0, 0, 1]}]),  # field
        text("C", "hi", 20, align="MiddleCentre"),  # enum
        obj("D", comps=[{"type": "Image", "shape": 1}]),  # number
        late(),
        button("F", "Go", [0, 0], [10, 10], "@F:Button", "Pres"),  # op
        instance("Student", "G", overrides={"": {"NPC": {"_sped": 1}}}),  # override
        obj("H", comps=[{"type": "Camera", "clearFlags": "SolidColor", "fieldOfView": 50}]),
    ]}


def late():
    c = mesh("box", WHITE)
    c["castShadow"] = False  # set
    return obj("E", comps=[c])
'''


def marks(text):
    """{mark: line} for the marked lines of the module."""
    out = {}
    for n, line in enumerate(text.splitlines(), 1):
        if "  # " in line:
            out[line.rsplit("  # ", 1)[1]] = n
    return out


class MistakesInSceneModules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.path.join(FOLDER, "broken_scene.py")
        with open(path, "w") as f:
            f.write(textwrap.dedent(MODULE))
        cls.path = path
        cls.lines = marks(MODULE)
        import broken_scene
        cls.data = broken_scene.broken()
        cls.errors = schema.check({"scenes/Broken.json": cls.data})

    def error_at(self, mark):
        at = "%s:%d" % (self.path, self.lines[mark])
        found = [e for e in self.errors if e.startswith(at + ":") or e.startswith(at + " ")]
        self.assertEqual(len(found), 1, "%s: expected one error at %s among\n%s" % (mark, at, "\n".join(self.errors)))
        return found[0]

    def test_each_mistake_names_its_line_and_what_is_wrong(self):
        cases = [
            ("type", "assets/scenes/Broken.json: A: unknown component type 'MeshRendrer' (did you mean MeshRenderer?)"),
            ("field", "assets/scenes/Broken.json: B: MeshRenderer.colour: unknown field (did you mean color?)"),
            ("enum", "Broken.json: C: Text.alignment: \"MiddleCentre\" is not one of UpperLeft, UpperCenter"),
            ("number", "Broken.json: D: Image.shape: 1 is not one of Rect, Rounded, Circle, Arrow"),
            ("set", "Broken.json: E: MeshRenderer.castShadow: unknown field (did you mean castShadows?)"),
            ("op", "Broken.json: F: Button.onClick: binding 0: Button has no operation 'Pres'"),
            ("override", "Broken.json: G: NPC._sped: unknown field"),
        ]
        for mark, what in cases:
            with self.subTest(mark):
                self.assertIn(what, self.error_at(mark))

    def test_a_mistake_made_through_a_kit_helper_names_the_helper_too(self):
        self.assertRegex(self.error_at("enum"), r"\(through tools/scenes/kit\.py:\d+\)")

    def test_nothing_else_is_refused(self):
        # The seven mistakes and the note that the schema may be older than the game.
        self.assertEqual(len(self.errors), 8, "\n".join(self.errors))
        self.assertIn("build.py --schema", self.errors[-1])

    def test_the_build_fails_and_writes_nothing(self):
        made = build.outputs
        build.outputs = lambda: {"scenes/Broken.json": self.data}
        err = io.StringIO()
        try:
            with contextlib.redirect_stderr(err):
                self.assertEqual(build.main(["--check"]), 1)
        finally:
            build.outputs = made
        self.assertFalse(os.path.exists(os.path.join(build.ASSETS, "scenes", "Broken.json")))
        self.assertIn("%s:%d:" % (self.path, self.lines["type"]), err.getvalue())

    def test_the_committed_scenes_pass(self):
        self.assertEqual(schema.check(build.outputs()), [])


if __name__ == "__main__":
    unittest.main()
