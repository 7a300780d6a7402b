#!/usr/bin/env python3
"""Writes every scene and prefab of the game under assets/, or checks the committed ones.

    python3 tools/scenes/build.py          write assets/scenes and assets/prefabs
    python3 tools/scenes/build.py --check  write nothing; fail naming every file that differs
                                           from what would be written, is missing, or is stale
    python3 tools/scenes/build.py --students N DIR
                                           write DIR/SchoolN.json, a School of N students, and
                                           DIR/FloorN.json, its geometry with N bodies that only
                                           walk and animate; for the benchmarks, never assets/
    python3 tools/scenes/build.py --schema KOKORO
                                           write tools/scenes/schema.json from `KOKORO --schema`
    python3 tools/scenes/build.py --check-schema KOKORO
                                           write nothing; fail when schema.json is not what the
                                           game KOKORO writes

Every component written is checked against schema.json (the game's component types, fields,
enumeration names and operations) before anything is written: a mistake fails here, one line
each, naming the scene module's file and line.

The scenes are code so that a place can be moved about and rebuilt in one step; the JSON under
assets/ is their output and is never edited by hand.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # nothing of ours lands in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import origins  # noqa: E402

origins.install()  # before any scene module, so that their components know their lines

import canvases  # noqa: E402
import city  # noqa: E402
import cutscene  # noqa: E402
import main_menu  # noqa: E402
import prefabs  # noqa: E402
import sample  # noqa: E402
import schema  # noqa: E402
import school  # noqa: E402
import tutorial  # noqa: E402
import subprocess  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
FOLDERS = ("prefabs", "scenes")  # everything in these is ours to write


def outputs():
    """Every file the tools write, as {path under assets/: data}."""
    return {
        "prefabs/Player.json": prefabs.player_prefab(),
        "prefabs/Student.json": prefabs.student_prefab(),
        "prefabs/Teacher.json": prefabs.teacher_prefab(),
        "prefabs/Knife.json": prefabs.weapon_prefab("Knife", prefabs.knife_parts(), 0.45),
        "prefabs/Bat.json": prefabs.weapon_prefab("Bat", prefabs.bat_parts(), 0.45),
        **{"prefabs/%s.json" % name: make() for name, make in canvases.PREFABS.items()},
        "scenes/School.json": school.school(),
        "scenes/City.json": city.city(),
        "scenes/MainMenu.json": main_menu.main_menu(),
        "scenes/1Cutscene.json": cutscene.cutscene(),
        "scenes/Sample.json": sample.sample(),
        "scenes/Tutorial.json": tutorial.tutorial(),
    }


def encode(data):
    return (json.dumps(data, ensure_ascii=False, indent=1) + "\n").encode("utf-8")


def existing():
    found = set()
    for folder in FOLDERS:
        d = os.path.join(ASSETS, folder)
        if os.path.isdir(d):
            found |= {folder + "/" + f for f in os.listdir(d) if f.endswith(".json")}
    return found


def check(files):
    bad = []
    for rel, data in sorted(files.items()):
        path = os.path.join(ASSETS, rel)
        if not os.path.exists(path):
            bad.append("missing: assets/" + rel)
            continue
        with open(path, "rb") as f:
            if f.read() != data:
                bad.append("differs: assets/" + rel)
    bad += ["stale: assets/" + rel for rel in sorted(existing() - set(files))]
    for line in bad:
        print(line, file=sys.stderr)
    if bad:
        print("run python3 tools/scenes/build.py to rebuild the scenes", file=sys.stderr)
    return 1 if bad else 0


def write(files):
    for rel, data in sorted(files.items()):
        path = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for rel in sorted(existing() - set(files)):
        os.remove(os.path.join(ASSETS, rel))
        print("removed stale assets/" + rel)
    return 0


def refused(data):
    """The schema's verdict on generated files, printed; True when anything is wrong."""
    errors = schema.check(data)
    for line in errors:
        print(line, file=sys.stderr)
    return bool(errors)


def game_schema(kokoro):
    try:
        out = subprocess.run([kokoro, "--schema"], check=True, stdout=subprocess.PIPE).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        print("build.py: cannot run %s --schema: %s" % (kokoro, e), file=sys.stderr)
        return None
    return out


def main(argv):
    if len(argv) == 2 and argv[0] in ("--schema", "--check-schema"):
        out = game_schema(argv[1])
        if out is None:
            return 2
        with open(schema.PATH, "rb") as f:
            same = f.read() == out
        if argv[0] == "--check-schema":
            if not same:
                print("differs: tools/scenes/schema.json is not what the game writes; run " + schema.REFRESH,
                      file=sys.stderr)
            return 0 if same else 1
        with open(schema.PATH, "wb") as f:
            f.write(out)
        return 0
    if len(argv) == 3 and argv[0] == "--students":
        try:
            n = int(argv[1])
        except ValueError:
            n = 0
        if n < 3:
            print("build.py: --students needs a number of at least 3, not '%s'" % argv[1], file=sys.stderr)
            return 2
        os.makedirs(argv[2], exist_ok=True)
        made = (("School", school.school(n)), ("Floor", school.floor(n)))
        if refused({"scenes/%s%d.json" % (name, n): data for name, data in made}):
            return 1
        for name, data in made:
            with open(os.path.join(argv[2], "%s%d.json" % (name, n)), "wb") as f:
                f.write(encode(data))
        return 0
    if argv not in ([], ["--check"]):
        print("usage: build.py [--check | --students N DIR | --schema KOKORO | --check-schema KOKORO]",
              file=sys.stderr)
        return 2
    made = outputs()
    if refused(made):
        return 1
    files = {rel: encode(data) for rel, data in made.items()}
    return check(files) if argv else write(files)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
