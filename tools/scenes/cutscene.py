"""The opening cutscene: the street before the school gate in the morning. Akira walks up to
Sakura, Harumi comes out through the gate and takes him in; the camera frames whoever speaks."""
import math

from kit import *
from canvases import key_menu
from prefabs import student_overrides
import school

SAKURA = [0, 0, 0]
SENPAI_START, SENPAI_STOP, SENPAI_LEAVE = [-9, 0, -1.5], [-1.1, 0, 0.7], [0.6, 0, 15]
RIVAL_START, RIVAL_STOP, RIVAL_LEAVE = [5, 0, 11], [1.2, 0, 1.5], [1.4, 0, 15]
GATE_Z = 6.0
CUTSCENE = "@Cutscene:FirstCutscene"


def look_at(frm, to):
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 2), round(math.degrees(math.atan2(dx, dz)), 2), 0]


def shot(name, at, target):
    return obj(name, at, rot=look_at(at, target))


def figure(name, school_name, start, heading, active=True):
    """A schoolmate from the school's own looks, standing still for the script: no route, no
    senses, nobody to kill; only the walk of her navigation agent and her gestures."""
    look_ = next(s for s in school.ALL_STUDENTS if s[0] == school_name)
    ov = student_overrides(look_[3])
    ov[""] = {t: {"enabled": False} for t in ("NPC", "KillNpc", "Carry", "Talk", "Interest")}
    ov[""]["NavMeshAgent"] = {"speed": 1.3}
    inst = {"prefab": "Student", "name": name, "position": r3(start), "rotation": [0, heading, 0],
            "scale": [look_[4]] * 3, "overrides": ov}
    if not active:
        inst["active"] = False
    return inst


def street():
    parts = [
        solid("Street", [0, -0.1, -4], [30, 0.2, 20], [0.55, 0.55, 0.58, 1], True),
        solid("Yard", [0, -0.1, 14], [30, 0.2, 16], GRAVEL, True),
        look("Crossing", "box", [0, 0.004, -3], [4, 0.01, 2.5], [0.92, 0.92, 0.9, 1], shadows=False),
        look("Pavement", "box", [0, 0.006, 4.8], [30, 0.012, 2.2], TILE, shadows=False),
    ]
    # The school wall along the yard, with the open gate; the far side of the street is a fence.
    parts += wall_x("SchoolWall", -15, 15, GATE_Z, [(-2.2, 2.2)], h=1.8, thick=0.3, color=WALL)
    parts += wall_x("FarFence", -15, 15, -14, [], h=1.4, thick=0.2, color=METAL)
    parts += wall_z("WestEnd", -14, 22, -15, [], h=1.8, thick=0.3, color=WALL)
    parts += wall_z("EastEnd", -14, 22, 15, [], h=1.8, thick=0.3, color=WALL)
    parts += [
        look("PostL", "box", [-2.4, 1.4, GATE_Z], [0.45, 2.8, 0.45], WALL_TRIM),
        look("PostR", "box", [2.4, 1.4, GATE_Z], [0.45, 2.8, 0.45], WALL_TRIM),
        look("Arch", "box", [0, 2.9, GATE_Z], [5.3, 0.35, 0.5], WALL_TRIM),
        look("Plate", "box", [0, 2.9, GATE_Z - 0.27], [2.6, 0.26, 0.04], [0.98, 0.9, 0.72, 1]),
        solid("Facade", [0, 3.5, 22], [30, 7, 1], WALL, False),
        look("Roof", "box", [0, 7.1, 21.5], [31, 0.3, 2.2], WALL_TRIM),
        look("Clock", "cylinder", [0, 5.3, 21.45], [1.2, 0.05, 1.2], [0.96, 0.96, 0.98, 1], rot=[90, 0, 0]),
        look("Door", "box", [0, 1.3, 21.45], [3.2, 2.6, 0.05], [0.62, 0.42, 0.3, 1]),
    ]
    for i, x in enumerate([-11, -7, -3.5, 3.5, 7, 11]):
        for j, y in enumerate([2.2, 4.9]):
            parts.append(look("Window%d_%d" % (i, j), "box", [x, y, 21.45], [2.0, 1.3, 0.05],
                              [0.66, 0.82, 0.94, 1], shadows=False))
    trees = [tree("Tree%d" % i, x, z, s) for i, (x, z, s) in
             enumerate([(-6, 8.5, 1.0), (6.5, 9, 1.1), (-11, 10, 0.9), (11, 12, 1.0), (-12, -11, 1.0), (9, -11, 0.9)])]
    for t in trees:
        t.setdefault("components", []).append({"type": "NavStatic", "walkable": False})
    return obj("Gate", children=parts + trees)


def canvas():
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                "clickSound": "Click"}],
               children=[
        ui("Dialogue", [0, 0], [1, 0], [0, 30], [-160, 110],
           [panel([0.08, 0.05, 0.12, 0.55]),
            {"type": "LineBacking", "_text": "@Canvas/Dialogue/Line:Text", "_panel": "@Canvas/Dialogue:Image"}],
           pivot=[0.5, 0],
           children=[text("Line", "", 30, [1, 1, 1, 1], align="MiddleCenter", bold=True, dims=(-50, -20))]),
        # Enter on it or Escape skips too: nobody needs the mouse to leave the cutscene.
        ui("Skip", [1, 1], [1, 1], [-30, -30], [170, 56],
           [{"type": "Button", "label": "Skip", "fontSize": 26, "color": [1, 0.93, 0.96, 0.9],
             "labelColor": [0.25, 0.1, 0.2, 1], "onClick": binding(CUTSCENE, "SkipButton")},
            key_menu(CUTSCENE, "SkipButton")], pivot=[1, 1]),
    ])


def cutscene():
    eye = lambda p: [p[0], 1.4, p[2]]
    # Each shot keeps the other two out of the line to the speaker's face: Akira over Sakura's
    # shoulder, Sakura from the front between him and Harumi, Harumi from Sakura's side.
    shots = [
        ("Akira", shot("Akira", [0.55, 1.55, -1.1], eye(SENPAI_STOP))),
        ("Sakura", shot("Sakura", [0.2, 1.5, 2.1], [0, 1.35, 0])),
        ("Harumi", shot("Harumi", [0.9, 1.55, -0.3], eye(RIVAL_STOP))),
    ]
    speakers = [("Senpai:", "Akira"), ("Akira:", "Akira"), ("Sakura:", "Sakura"), ("Harumi:", "Harumi"),
                ("?:", "Harumi")]
    wide = shot("Wide", [0.5, 2.3, -5.5], [0, 1.0, 1.5])
    objects = [
        obj("Sun", [0, 20, 0], [{"type": "Light", "color": [1.0, 0.92, 0.8, 1], "intensity": 1.15,
                                 "shadowStrength": 0.6, "shadows": True}], rot=[42, 25, 0]),
        obj("Sky", comps=[{"type": "RenderSettings", "ambientSky": [0.62, 0.66, 0.8, 1],
                           "ambientGround": [0.42, 0.36, 0.3, 1], "ambientIntensity": 0.6,
                           "skyTop": [0.4, 0.62, 0.92, 1], "skyHorizon": [0.98, 0.86, 0.8, 1], "fog": True,
                           "fogDensity": 0.012}]),
        street(),
        obj("Shots", children=[s for _, s in shots] + [wide]),
        obj("MainCamera", wide["position"], [
            {"type": "Camera", "fieldOfView": 45, "clearFlags": "Skybox", "farClipPlane": 120}, {"type": "AudioListener"},
            {"type": "CutsceneCamera", "_text": "@Canvas/Dialogue/Line:Text", "Speakers": [s for s, _ in speakers],
             "Shots": ["@Shots/" + n for _, n in speakers], "_wide": "@Shots/Wide"}], rot=wide["rotation"],
            tag="MainCamera"),
        # Sakura waits by the crossing; she never walks, her agent only reports her speed.
        {"prefab": "Player", "name": "Sakura", "position": SAKURA, "rotation": [0, -60, 0], "overrides": {
            "": {t: {"enabled": False} for t in
                 ("PlayerController", "CharacterController", "WeaponManager", "PlayerRaycast", "StudentChat")}},
         "components": [{"type": "NavMeshAgent", "speed": 1, "radius": 0.3, "height": 1.6}]},
        figure("Senpai", "Senpai", SENPAI_START, 80),
        figure("Rival", "Rival1", RIVAL_START, 200, active=False),
        obj("Targets", children=[obj("SenpaiStop", SENPAI_STOP), obj("SenpaiLeave", SENPAI_LEAVE),
                                 obj("RivalStop", RIVAL_STOP), obj("RivalLeave", RIVAL_LEAVE)]),
        obj("Cutscene", comps=[{"type": "FirstCutscene", "_player": "@Sakura", "_senpai": "@Senpai", "_rival": "@Rival",
                                "_senpaiMoveTo": ["@Targets/SenpaiStop", "@Targets/SenpaiLeave"],
                                "_rivalMoveTo": ["@Targets/RivalStop", "@Targets/RivalLeave"],
                                "_text": "@Canvas/Dialogue/Line:Text"}]),
        # The street before school: a breeze and birds in the trees; a soft note with each line.
        obj("Ambience", comps=[{"type": "AudioSource", "clip": "Yard", "loop": True, "playOnAwake": True,
                                "volume": 0.5}]),
        obj("LineSound", comps=[{"type": "AudioSource", "clip": "Line", "volume": 0.5},
                                {"type": "LineSound", "_text": "@Canvas/Dialogue/Line:Text"}]),
        obj("Spots", children=[obj("Sakura", SAKURA), obj("Gate", [0, 0, GATE_Z])]),
        canvas(),
    ]
    return {"layers": LAYERS, "objects": objects}
