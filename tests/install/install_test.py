#!/usr/bin/env python3
"""The game as players install it, end to end.

  install_test.py layout  BUILD_DIR GAME VERSION
      cmake --install into a DESTDIR under /usr and into a folder of a home directory; each
      installed game runs headless on the School from another folder and must write the build
      tree's dump byte for byte, from its own data; KOKORO_DATA points a lone binary at data
      elsewhere; the desktop entry and the store metadata pass Debian's validators; the version
      is one across --version, the metadata and the manual page, whose options are --help's.
  install_test.py package BUILD_DIR GAME VERSION
      the .deb CPack builds from the same tree: unpacked with dpkg-deb -x, its game runs the same
      way; its dependencies came from the libraries the binary links; lintian reports no error.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

SCRIPT = """# Sakura walks up the lawn and turns; the students go on with their morning
at 0.3 hold W
at 2.0 release W
at 2.2 hold D
at 3.0 release D
"""
FRAMES = "300"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def dump_of(game, work, name, env=None):
    """A headless run of the School from `work` (not the game's folder); its dump and its log."""
    out = os.path.join(work, name + ".json")
    data = os.path.join(work, name + "-data")
    e = dict(os.environ, SDL_AUDIODRIVER="dummy")
    e.pop("KOKORO_DATA", None)
    e.update(env or {})
    r = run([game, "--headless", "--scene", "School", "--script", os.path.join(work, "walk.txt"),
             "--frames", FRAMES, "--dump", out, "--data-dir", data], cwd=work, env=e)
    check(r.returncode == 0, "%s: exit %d: %s" % (name, r.returncode, r.stderr.strip()))
    log = open(os.path.join(data, "kokoro.log")).read() if os.path.exists(os.path.join(data, "kokoro.log")) else ""
    return (open(out, "rb").read() if os.path.exists(out) else b""), log


def same_game(game, work, name, reference, data_dir, env=None):
    dump, log = dump_of(game, work, name, env)
    check(dump == reference and dump, "%s: the dump differs from the build tree's" % name)
    check("game data from " + data_dir + "\n" in log,
          "%s: not played from %s (log: %s)" % (name, data_dir, [l for l in log.splitlines() if "game data" in l]))


def layout(build, game, version, work, reference):
    # A system install, staged in a DESTDIR as a package would be.
    stage = os.path.join(work, "stage")
    r = run(["cmake", "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=stage))
    check(r.returncode == 0, "install into DESTDIR: " + r.stderr)
    usr = os.path.join(stage, "usr")
    for path in ["bin/kokoro", "share/kokoro/scenes/School.json", "share/man/man6/kokoro.6.gz",
                 "share/doc/kokoro/copyright"] + ["share/icons/hicolor/%dx%d/apps/kokoro.png" % (n, n)
                                                  for n in (16, 24, 32, 48, 64, 128, 256)]:
        check(os.path.isfile(os.path.join(usr, path)), "not installed: " + path)
    same_game(os.path.join(usr, "bin/kokoro"), work, "staged", reference, os.path.join(usr, "share/kokoro"))

    # A folder in a home directory, moved after it was installed: nothing points at the prefix.
    home = os.path.join(work, "home")
    r = run(["cmake", "--install", build, "--prefix", os.path.join(home, "first")])
    check(r.returncode == 0, "install into a home folder: " + r.stderr)
    os.rename(os.path.join(home, "first"), os.path.join(home, "moved"))
    moved = os.path.join(home, "moved")
    same_game(os.path.join(moved, "bin/kokoro"), work, "moved", reference, os.path.join(moved, "share/kokoro"))

    # A lone binary, its data named by KOKORO_DATA.
    lone = os.path.join(work, "lone")
    os.makedirs(lone)
    shutil.copy2(os.path.join(moved, "bin/kokoro"), lone)
    same_game(os.path.join(lone, "kokoro"), work, "lone", reference, os.path.join(moved, "share/kokoro"),
              env={"KOKORO_DATA": os.path.join(moved, "share/kokoro")})
    r = run([os.path.join(moved, "bin/kokoro"), "--headless", "--frames", "1"], cwd=work,
            env=dict(os.environ, KOKORO_DATA=os.path.join(moved, "share")))
    check(r.returncode == 2 and r.stderr == "kokoro: KOKORO_DATA: '%s' holds no game data (no scenes folder)\n"
          % os.path.join(moved, "share"), "a KOKORO_DATA without the game's data: %d %r" % (r.returncode, r.stderr))

    # Debian's validators on what the desktop and the software centres read.
    desktop = glob.glob(os.path.join(usr, "share/applications/*.desktop"))
    metainfo = glob.glob(os.path.join(usr, "share/metainfo/*.metainfo.xml"))
    check(len(desktop) == 1 and len(metainfo) == 1, "one desktop entry and one metainfo file: %s %s" % (desktop, metainfo))
    for tool in (["desktop-file-validate"] + desktop, ["appstreamcli", "validate", "--no-net"] + metainfo):
        r = run(tool)
        check(r.returncode == 0 and "W:" not in r.stdout and "E:" not in r.stdout,
              "%s: %s%s" % (tool[0], r.stdout, r.stderr))
    entry = open(desktop[0]).read()
    for line in ("Exec=kokoro\n", "Icon=kokoro\n", "Categories=Game;ActionGame;\n"):
        check(line in entry, "the desktop entry lacks " + line.strip())
    check(re.search(r"^Keywords=.+;$", entry, re.M) is not None, "the desktop entry has no keywords")
    meta = open(metainfo[0]).read()
    check(os.path.basename(desktop[0]) in meta, "the metadata does not launch the desktop entry")

    # One version: the game's, the store's release, the manual page's.
    r = run([os.path.join(usr, "bin/kokoro"), "--version"])
    check(r.returncode == 0 and r.stdout == "kokoro %s\n" % version, "--version: %r" % r.stdout)
    check('<release version="%s"' % version in meta, "the metadata's release is not " + version)
    man = subprocess.run(["gzip", "-dc", os.path.join(usr, "share/man/man6/kokoro.6.gz")],
                         capture_output=True, text=True).stdout
    check('"Kokoro %s"' % version in man.splitlines()[0], "the manual page is not of " + version)
    # Every option --help lists is in the manual page.
    usage = run([game, "--help"]).stdout
    for option in re.findall(r"^  (--[a-z-]+)", usage, re.M):
        check(option.replace("-", "\\-") in man, "the manual page lacks " + option)
    # The screenshots the metadata shows are the committed ones, at the size it says.
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    shots = re.findall(r'width="(\d+)" height="(\d+)">[^<]*/screenshots/([a-z-]+\.png)<', meta)
    check(len(shots) >= 1, "the metadata shows no screenshot")
    for w, h, name in shots:
        png = os.path.join(source, "packaging/screenshots", name)
        check(os.path.isfile(png), "no committed screenshot " + name)
        if os.path.isfile(png):
            head = open(png, "rb").read(24)
            size = (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"))
            check(size == (int(w), int(h)), "%s is %s, the metadata says %sx%s" % (name, size, w, h))


def package(build, game, version, work, reference):
    out = os.path.join(work, "deb")
    r = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
    check(r.returncode == 0, "cpack: " + r.stdout + r.stderr)
    debs = glob.glob(os.path.join(out, "kokoro_*.deb"))
    check(len(debs) == 1, "one .deb: %s" % debs)
    if len(debs) != 1:
        return
    deb = debs[0]
    fields = {k: run(["dpkg-deb", "-f", deb, k]).stdout.strip() for k in ("Package", "Version", "Section", "Depends")}
    check(fields["Package"] == "kokoro" and fields["Version"] == version and fields["Section"] == "games",
          "control fields: %s" % fields)
    # Worked out from what the binary links, not a list typed by hand.
    for lib in ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libbullet", "libepoxy0", "libc6", "libstdc++6"):
        check(lib in fields["Depends"], "Depends lacks %s: %s" % (lib, fields["Depends"]))
    root = os.path.join(work, "unpacked")
    r = run(["dpkg-deb", "-x", deb, root])
    check(r.returncode == 0, "dpkg-deb -x: " + r.stderr)
    same_game(os.path.join(root, "usr/games/kokoro"), work, "unpacked", reference,
              os.path.join(root, "usr/share/kokoro"))
    r = run(["lintian", "--tag-display-limit", "0", deb])
    errors = [l for l in r.stdout.splitlines() if l.startswith("E:")]
    check(not errors and r.returncode in (0, 1), "lintian: %s%s" % (r.stdout, r.stderr))
    warnings = [l for l in r.stdout.splitlines() if l.startswith("W:")]
    if warnings:
        print("lintian warnings:\n  " + "\n  ".join(warnings))


def main():
    mode, build, game, version = sys.argv[1:5]
    tools = {"layout": ["desktop-file-validate", "appstreamcli"], "package": ["cpack", "dpkg-deb", "lintian"]}[mode]
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("install test: %s missing (tools/setup installs them)" % " ".join(missing), file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="kokoro-install-")
    try:
        with open(os.path.join(work, "walk.txt"), "w") as f:
            f.write(SCRIPT)
        reference, _ = dump_of(game, work, "build-tree")
        check(len(reference) > 1000, "the build tree's run wrote no dump")
        (layout if mode == "layout" else package)(build, game, version, work, reference)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
