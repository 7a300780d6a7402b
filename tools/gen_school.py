#!/usr/bin/env python3
"""Writes the school: the Player and Student prefabs, the weapons, and the scenes "School" and
"MainMenu", from the layout below. Run it from anywhere; it writes under assets/.

The layout is code so that the school can be moved about and regenerated in one step:
    python3 tools/gen_school.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")

LAYERS = ["Default", "Player", "Student"]
STUDENT_MASK = 1 << LAYERS.index("Student")
WALL_MASK = 1 << LAYERS.index("Default")

# ---------------------------------------------------------------- palette
SKIN = [1.0, 0.84, 0.72, 1]
SKIN_TAN = [0.93, 0.74, 0.6, 1]
WHITE = [0.96, 0.96, 0.98, 1]
NAVY = [0.13, 0.17, 0.36, 1]
RED = [0.86, 0.16, 0.22, 1]
SHOE = [0.18, 0.12, 0.1, 1]
EYE = [0.12, 0.08, 0.1, 1]


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, pos=None, comps=None, children=None, rot=None, scale=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, color, shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "color": r3(color)}
    if not shadows:
        c["castShadows"] = False
    return c


def look(name, kind, pos, scale, color, rot=None, layer=None, shadows=True):
    """A purely visual part: a primitive with no collider."""
    return obj(name, pos, [mesh(kind, color, shadows)], rot=rot, scale=scale, layer=layer)


def binding(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return [b]


# ---------------------------------------------------------------- the humanoid
# Bone layout of the procedural rig (see src/platform/anim/HumanoidRig.h), at height 1.6.
BONES = {
    "Hips": (None, [0, 0.88, 0]),
    "Spine": ("Hips", [0, 0.12, 0]),
    "Head": ("Spine", [0, 0.42, 0]),
    "UpperArm.L": ("Spine", [-0.19, 0.38, 0]),
    "LowerArm.L": ("UpperArm.L", [0, -0.28, 0]),
    "UpperArm.R": ("Spine", [0.19, 0.38, 0]),
    "LowerArm.R": ("UpperArm.R", [0, -0.28, 0]),
    "UpperLeg.L": ("Hips", [-0.09, -0.04, 0]),
    "LowerLeg.L": ("UpperLeg.L", [0, -0.42, 0]),
    "UpperLeg.R": ("Hips", [0.09, -0.04, 0]),
    "LowerLeg.R": ("UpperLeg.R", [0, -0.42, 0]),
}
BONE_ORDER = ["Hips", "Spine", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
              "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"]

# Ragdoll pieces: capsule centre, radius, height, direction (0 = X, 1 = Y), mass.
RAGDOLL = {
    "Hips": ([0, 0, 0], 0.12, 0.34, 0, 8),
    "Spine": ([0, 0.18, 0], 0.12, 0.4, 1, 10),
    "Head": ([0, 0.1, 0], 0.1, 0.22, 1, 4),
    "UpperArm.L": ([0, -0.14, 0], 0.045, 0.3, 1, 2),
    "LowerArm.L": ([0, -0.16, 0], 0.04, 0.32, 1, 1.5),
    "UpperArm.R": ([0, -0.14, 0], 0.045, 0.3, 1, 2),
    "LowerArm.R": ([0, -0.16, 0], 0.04, 0.32, 1, 1.5),
    "UpperLeg.L": ([0, -0.21, 0], 0.065, 0.42, 1, 6),
    "LowerLeg.L": ([0, -0.21, 0], 0.05, 0.42, 1, 3),
    "UpperLeg.R": ([0, -0.21, 0], 0.065, 0.42, 1, 6),
    "LowerLeg.R": ([0, -0.21, 0], 0.05, 0.42, 1, 3),
}


def bone_path(name):
    parts = [name]
    while BONES[parts[0]][0]:
        parts.insert(0, BONES[parts[0]][0])
    return "/".join(parts)


def body_looks(bone, s, layer):
    """The visible parts hanging on one bone; s holds the look's colours."""
    L = lambda *a, **k: look(*a, layer=layer, **k)
    if bone == "Hips":
        return [L("Skirt", "cylinder", [0, -0.07, 0], [0.36, 0.12, 0.27], s["skirt"])]
    if bone == "Spine":
        return [L("Torso", "box", [0, 0.16, 0], [0.28, 0.34, 0.18], s["top"]),
                L("Collar", "box", [0, 0.3, -0.02], [0.31, 0.07, 0.2], s["collar"]),
                L("Ribbon", "box", [0, 0.24, 0.095], [0.09, 0.06, 0.02], s["ribbon"]),
                L("Neck", "cylinder", [0, 0.37, 0], [0.07, 0.04, 0.07], s["skin"])]
    if bone == "Head":
        parts = [L("Face", "sphere", [0, 0.1, 0], [0.2, 0.22, 0.2], s["skin"]),
                 L("Hair", "sphere", [0, 0.15, -0.02], [0.225, 0.175, 0.225], s["hair"]),
                 L("Fringe", "box", [0, 0.17, 0.075], [0.18, 0.05, 0.04], s["hair"]),
                 L("EyeL", "sphere", [-0.042, 0.105, 0.093], [0.028, 0.034, 0.015], EYE, shadows=False),
                 L("EyeR", "sphere", [0.042, 0.105, 0.093], [0.028, 0.034, 0.015], EYE, shadows=False)]
        if s.get("long", True):
            parts.append(L("HairBack", "box", [0, 0.02, -0.075], [0.21, 0.28, 0.07], s["hair"]))
        return parts
    if bone.startswith("UpperArm"):
        return [L("Sleeve", "capsule", [0, -0.12, 0], [0.085, 0.14, 0.085], s["top"])]
    if bone.startswith("LowerArm"):
        return [L("Arm", "capsule", [0, -0.14, 0], [0.07, 0.15, 0.07], s["arm"]),
                L("Hand", "sphere", [0, -0.31, 0], [0.07, 0.07, 0.07], s["skin"])]
    if bone.startswith("UpperLeg"):
        return [L("Thigh", "capsule", [0, -0.2, 0], [0.11, 0.21, 0.11], s["thigh"])]
    if bone.startswith("LowerLeg"):
        return [L("Sock", "capsule", [0, -0.22, 0], [0.085, 0.19, 0.085], s["sock"]),
                L("Shoe", "box", [0, -0.4, 0.04], [0.09, 0.05, 0.18], SHOE)]
    return []


def skeleton(style, layer, ragdoll, extra=None):
    """The Hips subtree: every bone with its looks, and for students the ragdoll bodies."""
    extra = extra or {}
    nodes = {}
    for b in BONE_ORDER:
        comps = []
        if ragdoll:
            center, radius, height, direction, mass = RAGDOLL[b]
            comps.append({"type": "Rigidbody", "mass": mass, "isKinematic": True, "angularDrag": 0.5,
                          "drag": 0.1})
            comps.append({"type": "CapsuleCollider", "center": center, "radius": radius, "height": height,
                          "direction": direction})
            parent = BONES[b][0]
            if parent:
                body = "@./" + bone_path(parent) + ":Rigidbody"
                if b.startswith("Lower"):
                    comps.append({"type": "HingeJoint", "connectedBody": body, "axis": [1, 0, 0],
                                  "minAngle": -110 if "Leg" in b else -5, "maxAngle": 5 if "Leg" in b else 120})
                else:
                    comps.append({"type": "CharacterJoint", "connectedBody": body, "axis": [1, 0, 0],
                                  "lowTwistLimit": -30, "highTwistLimit": 60 if "Leg" in b or "Arm" in b else 30,
                                  "swing1Limit": 40 if b != "Head" else 30, "swing2Limit": 30})
        nodes[b] = obj(b, BONES[b][1], comps or None, children=body_looks(b, style, layer) + extra.get(b, []),
                       layer=layer)
    for b in reversed(BONE_ORDER):  # children join their parents, deepest first
        parent = BONES[b][0]
        if parent:
            nodes[parent].setdefault("children", [])
    # Attach in table order so bones appear in the rig's order under each parent.
    for b in BONE_ORDER:
        parent = BONES[b][0]
        if parent:
            nodes[parent]["children"].append(nodes[b])
    return nodes["Hips"]


# ---------------------------------------------------------------- weapons
def knife_parts(layer=None):
    return [look("Blade", "box", [0, 0, 0.09], [0.06, 0.012, 0.2], [0.82, 0.84, 0.88, 1], layer=layer),
            look("Handle", "box", [0, 0, -0.06], [0.035, 0.03, 0.11], [0.3, 0.18, 0.1, 1], layer=layer)]


def bat_parts(layer=None):
    return [look("Barrel", "cylinder", [0, 0, 0.2], [0.07, 0.2, 0.07], [0.78, 0.6, 0.38, 1], rot=[90, 0, 0],
                 layer=layer),
            look("Grip", "cylinder", [0, 0, -0.13], [0.04, 0.13, 0.04], [0.25, 0.2, 0.2, 1], rot=[90, 0, 0],
                 layer=layer)]


def prompt(name, text, pos, active=True, enabled=True, color=None, size=0.32, offset=None):
    c = {"type": "PromptLabel", "text": text, "size": size}
    if color:
        c["color"] = color
    if offset:
        c["offset"] = offset
    if not enabled:
        c["enabled"] = False
    return obj(name, pos, [c], active=None if active else False)


def weapon_prefab(name, parts, label_height):
    """A floor weapon: the model lying on the floor and its E prompt over it."""
    return obj(name, children=parts + [prompt("Prompt", "E", [0, label_height, 0], active=False)])


# ---------------------------------------------------------------- player
PLAYER_STYLE = {"skin": SKIN, "hair": [0.1, 0.06, 0.09, 1], "top": WHITE, "collar": NAVY, "ribbon": RED,
                "skirt": NAVY, "arm": SKIN, "thigh": SKIN, "sock": NAVY, "long": True}


def player_prefab():
    hand = [obj("Knife", [0, -0.33, 0.04], children=knife_parts("Player"), rot=[90, 0, 0], layer="Player",
                active=False),
            obj("Bat", [0, -0.33, 0.04], children=bat_parts("Player"), rot=[90, 0, 0], layer="Player",
                active=False)]
    hips = skeleton(PLAYER_STYLE, "Player", ragdoll=False, extra={"LowerArm.R": hand})
    sparkle = lambda n: obj(n, [0.25, 1.0, 0.35], [{"type": "ParticleSystem", "burstCount": 30, "startSpeed": 1.6,
                                                   "startSize": 0.06, "startColor": [1, 0.95, 0.6, 1],
                                                   "endColor": [1, 0.6, 0.8, 0], "gravityModifier": 0.3,
                                                   "spread": 80}], layer="Player")
    children = [
        hips,                                                             # 0: the rig
        obj("RayOrigin", [0, 1.1, 0.1], layer="Player"),                  # 1: the probe's eye, chest high
        obj("CarryPoint", [0, 0.12, 0.5], tag="carry", layer="Player"),   # 2: where a carried body sits
        obj("CarryLook", [2, 0.12, 0.5], tag="carry look", layer="Player"),  # 3: what she faces, across the arms
        obj("HandDrop", [0.3, 0.03, 0.6], layer="Player"),               # 4: a dropped weapon lands here
        sparkle("SparkleKnife"),                                          # 5
        sparkle("SparkleBat"),                                            # 6
        obj("Voice", [0, 1.4, 0], [{"type": "AudioSource", "clip": "Kill", "volume": 0.9},
                                   {"type": "KillSound", "_anim": "@.:Animator"}], layer="Player"),  # 7
        obj("Feet", [0, 0.05, 0], [{"type": "AudioSource", "clip": "StepTile", "volume": 0.5}],
            layer="Player"),                                              # 8
        obj("LookPoint", [0, 1.45, 0], layer="Player"),                   # 9: the game-over camera looks here
        obj("GameOverView", [0.35, 1.5, 1.7], layer="Player"),            # 10: and stands here
    ]
    comps = [
        {"type": "CharacterController", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0], "skinWidth": 0.05,
         "stepOffset": 0.3},
        {"type": "HumanoidRig"},
        {"type": "Animator", "controller": "Player", "events": binding("@./Feet:AudioSource", "Play")},
        {"type": "PlayerController", "Player": "@.", "controller": "@.:CharacterController",
         "PlayerAnimator": "@.:Animator", "speed": 1, "TurnSmoothTime": 0.1, "Gravity": 20,
         "constantGravity": -2, "MaxGravity": -20},
        {"type": "WeaponManager",
         "_weaponsHand": ["@./" + bone_path("LowerArm.R") + "/Knife", "@./" + bone_path("LowerArm.R") + "/Bat"],
         "_handDrop": "@./HandDrop", "_effect": ["@./SparkleKnife", "@./SparkleBat"], "_distance": 1.2},
        {"type": "PlayerRaycast", "_rayOrigin": "@./RayOrigin", "Distance": 10, "_studentLayer": STUDENT_MASK},
    ]
    return obj("Player", comps=comps, children=children, tag="Player", layer="Player")


# ---------------------------------------------------------------- student
STUDENT_STYLE = {"skin": SKIN, "hair": [0.2, 0.12, 0.08, 1], "top": WHITE, "collar": [0.2, 0.35, 0.3, 1],
                 "ribbon": [0.95, 0.75, 0.2, 1], "skirt": [0.2, 0.35, 0.3, 1], "arm": SKIN, "thigh": SKIN,
                 "sock": WHITE, "long": True}


def sensor(tag, parameter, offset):
    s = {"type": "SightSensor", "targetTag": tag, "distance": 10, "viewAngle": 120, "eyeOffset": [0, 1.5, 0],
         "targetOffset": offset, "blockingMask": WALL_MASK, "onSeen": binding("@.:NPC", "RunAway")}
    if parameter:
        s["whileParameter"] = parameter
    return s


def student_prefab():
    hips = skeleton(STUDENT_STYLE, "Student", ragdoll=True)
    children = [
        hips,
        obj("KillPos", [0, 0, 0.75], layer="Student"),  # the player steps here, face to face
        prompt("KillPrompt", "F", [0, 0, 0], active=False, color=[1, 0.45, 0.5, 1], offset=[0, 1.95, 0]),
        prompt("TalkPrompt", "E", [0, 0, 0], enabled=False, offset=[0, 1.95, 0]),
    ]
    for c in children[2:]:
        c["layer"] = "Student"
    comps = [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
        {"type": "NavMeshAgent", "speed": 1, "acceleration": 8, "angularSpeed": 360, "radius": 0.3, "height": 1.6},
        {"type": "HumanoidRig"},
        {"type": "Animator", "controller": "Student"},
        {"type": "NPC"},
        {"type": "KillNpc", "_killPos": "@./KillPos", "_letra": "@./KillPrompt"},
        {"type": "Carry", "_hips": "@./Hips", "_letra": "@./TalkPrompt"},
        {"type": "Talk", "_letraE": "@./TalkPrompt"},
        # What alarms her: the player killing or carrying in her sight, or a body.
        sensor("Player", "Kill", [0, 1, 0]),
        sensor("Player", "Carry", [0, 1, 0]),
        sensor("Dead", None, [0, 0.3, 0]),
    ]
    return obj("Student", comps=comps, children=children, tag="Studant", layer="Student")


# ---------------------------------------------------------------- the school
WALL = [0.93, 0.89, 0.8, 1]
WALL_TRIM = [0.62, 0.42, 0.36, 1]
TILE = [0.78, 0.8, 0.78, 1]
WOOD = [0.72, 0.55, 0.38, 1]
GRASS = [0.45, 0.68, 0.36, 1]
GRAVEL = [0.8, 0.74, 0.62, 1]
HEDGE = [0.26, 0.5, 0.27, 1]
DESK = [0.78, 0.62, 0.42, 1]
METAL = [0.45, 0.47, 0.52, 1]
BOARD = [0.16, 0.32, 0.24, 1]
EARTH = [0.46, 0.33, 0.22, 1]

WALL_H = 3.0
ROOMS = [-16, 0, 16]  # classroom centres along X; each room is 16 wide, z 2..12


def solid(name, pos, size, color, walkable=None, kind="box", rot=None, nav=True, shadows=True):
    """A box with a collider, marked for the navigation mesh (floor, or an obstacle)."""
    comps = [{"type": "BoxCollider"}, mesh(kind, color, shadows)]
    if walkable is not None and nav:
        comps.append({"type": "NavStatic", "walkable": walkable})
    return obj(name, pos, comps, rot=rot, scale=size)


def wall_x(name, x0, x1, z, gaps, h=WALL_H, thick=0.25, color=WALL):
    """A wall along X from x0 to x1 at z, with door gaps [(a, b), ...]."""
    parts, x, i = [], x0, 0
    for a, b in sorted(gaps) + [(x1, x1)]:
        if a > x:
            parts.append(solid("%s%d" % (name, i), [(x + a) / 2, h / 2, z], [a - x, h, thick], color, False))
            i += 1
        x = b
    return parts


def wall_z(name, z0, z1, x, gaps, h=WALL_H, thick=0.25, color=WALL):
    parts, z, i = [], z0, 0
    for a, b in sorted(gaps) + [(z1, z1)]:
        if a > z:
            parts.append(solid("%s%d" % (name, i), [x, h / 2, (z + a) / 2], [thick, h, a - z], color, False))
            i += 1
        z = b
    return parts


def classroom(idx, cx):
    items = []
    n = 0
    for col in (-4, 0, 4):
        for row in (4.6, 6.6, 8.6):
            x = cx + col
            items.append(obj("Desk%d" % n, [x, 0.38, row], [{"type": "BoxCollider"}, mesh("box", DESK)],
                             scale=[1.0, 0.76, 0.6]))
            items.append(obj("Chair%d" % n, [x, 0.23, row - 0.62], [{"type": "BoxCollider"},
                                                                       mesh("box", [0.4, 0.5, 0.7, 1])],
                             scale=[0.45, 0.46, 0.42],
                             children=[look("Back", "box", [0, 0.95, -0.45], [1, 0.9, 0.12], [0.4, 0.5, 0.7, 1])]))
            n += 1
    items.append(obj("TeacherDesk", [cx, 0.42, 10.6], [{"type": "BoxCollider"}, mesh("box", [0.55, 0.4, 0.28, 1])],
                     scale=[1.8, 0.84, 0.7]))
    room = obj("Classroom%d" % (idx + 1), children=[
        solid("Floor", [cx, -0.1, 7], [16, 0.2, 10], WOOD, True),
        obj("Furniture", comps=[{"type": "NavStatic", "walkable": False}], children=items),
        look("Blackboard", "box", [cx, 1.6, 11.84], [6, 1.3, 0.06], BOARD),
        look("BoardFrame", "box", [cx, 1.6, 11.86], [6.2, 1.45, 0.04], [0.5, 0.35, 0.22, 1]),
        look("Window0", "box", [cx - 4.5, 1.8, 2.0], [2.6, 1.0, 0.3], [0.7, 0.85, 0.95, 1]),
        look("Window1", "box", [cx + 4.5, 1.8, 2.0], [2.6, 1.0, 0.3], [0.7, 0.85, 0.95, 1]),
        look("Clock", "cylinder", [cx + 5, 2.4, 11.86], [0.5, 0.03, 0.5], WHITE, rot=[90, 0, 0]),
        look("Sign", "box", [cx + 1.7, 2.55, 1.86], [1.0, 0.3, 0.05], [0.98, 0.75, 0.8, 1]),
    ])
    return room


def tree(name, x, z, s=1.0):
    return obj(name, [x, 0, z], children=[
        obj("Trunk", [0, 1.0 * s, 0], [{"type": "BoxCollider", "size": [1, 2, 1]},
                                       mesh("cylinder", [0.45, 0.31, 0.2, 1])], scale=[0.35 * s, 1.0 * s, 0.35 * s]),
        look("Canopy", "sphere", [0, 2.7 * s, 0], [2.6 * s, 2.2 * s, 2.6 * s], [0.36, 0.6, 0.32, 1]),
        look("Blossom", "sphere", [0.5 * s, 3.2 * s, 0.3 * s], [1.6 * s, 1.3 * s, 1.6 * s], [0.98, 0.76, 0.84, 1]),
    ])


def bench(name, x, z, rot=0):
    return obj(name, [x, 0, z], rot=[0, rot, 0], children=[
        obj("Seat", [0, 0.42, 0], [{"type": "BoxCollider"}, mesh("box", WOOD)], scale=[1.8, 0.08, 0.5]),
        look("LegA", "box", [-0.75, 0.2, 0], [0.08, 0.4, 0.45], METAL),
        look("LegB", "box", [0.75, 0.2, 0], [0.08, 0.4, 0.45], METAL),
        look("Back", "box", [0, 0.72, -0.22], [1.8, 0.35, 0.06], WOOD),
    ])


STUDENTS = [
    # name, start, route, looks (overrides), scale
    ("Rival1", [13, 0, -8.5], [[21.5, 0, -8.5], [21.5, 0, -21], [13, 0, -21], [13, 0, -12], [18, 0, -12],
                               [18, 0, -17], [13, 0, -17], [13, 0, -8.5], [21.5, 0, -8.5], [21.5, 0, -21],
                               [13, 0, -21], [13, 0, -9]],
     {"hair": [0.78, 0.42, 0.2, 1], "top": WHITE, "collar": [0.55, 0.12, 0.2, 1], "skirt": [0.55, 0.12, 0.2, 1],
      "ribbon": [0.98, 0.85, 0.3, 1], "sock": [0.1, 0.1, 0.12, 1]}, 1.02),
    ("Senpai", [-20, 0, 0.6], [[20, 0, 0.6], [-20, 0, 0.6], [20, 0, 0.6], [-20, 0, 0.6], [20, 0, 0.6]],
     {"boy": True, "hair": [0.14, 0.1, 0.08, 1], "top": [0.12, 0.13, 0.2, 1], "collar": [0.12, 0.13, 0.2, 1],
      "skirt": [0.2, 0.2, 0.25, 1], "ribbon": [0.85, 0.75, 0.35, 1]}, 1.1),
    ("Yui", [-16, 0, 1], [[-16, 0, 3], [-18, 0, 3], [-18, 0, 9.8], [-14, 0, 9.8], [-14, 0, 3], [-16, 0, 3],
                          [-16, 0, 0.8], [-8, 0, -0.8], [-16, 0, 1], [-16, 0, 3], [-18, 0, 9.8]],
     {"hair": [0.08, 0.06, 0.07, 1], "collar": NAVY, "skirt": NAVY}, 0.96),
    ("Mei", [0, 0, 3], [[-2, 0, 3], [-2, 0, 9.8], [2, 0, 9.8], [2, 0, 3], [0, 0, 3], [0, 0, 0.5], [6, 0, 0.5],
                        [0, 0, 0.5], [0, 0, 3], [-2, 0, 9.8], [2, 0, 9.8]],
     {"hair": [0.3, 0.18, 0.1, 1], "top": [0.92, 0.94, 1.0, 1]}, 0.98),
    ("Aoi", [16, 0, 3], [[14, 0, 3], [14, 0, 9.8], [18, 0, 9.8], [18, 0, 3], [16, 0, 3], [16, 0, -0.5],
                         [8, 0, -0.5], [16, 0, -0.5], [16, 0, 3], [14, 0, 9.8]],
     {"hair": [0.16, 0.2, 0.38, 1], "collar": [0.2, 0.3, 0.55, 1], "skirt": [0.2, 0.3, 0.55, 1]}, 1.0),
    ("Rin", [18, 0, -0.9], [[-18, 0, -0.9], [18, 0, -0.9], [-18, 0, -0.9], [18, 0, -0.9]],
     {"hair": [0.05, 0.05, 0.06, 1], "long": False, "ribbon": [0.4, 0.7, 0.95, 1]}, 0.95),
    ("Hana", [-20, 0, -10], [[-8, 0, -10], [-8, 0, -16], [-20, 0, -16], [-20, 0, -10], [-8, 0, -10],
                             [-8, 0, -16], [-20, 0, -16], [-20, 0, -10]],
     {"hair": [0.85, 0.6, 0.35, 1], "collar": [0.7, 0.3, 0.45, 1], "skirt": [0.7, 0.3, 0.45, 1]}, 0.97),
    ("Saki", [-12, 0, -21], [[-12, 0, -4.5], [-21, 0, -4.5], [-21, 0, -21], [-12, 0, -21], [-12, 0, -4.5],
                             [-21, 0, -4.5], [-21, 0, -21]],
     {"hair": [0.35, 0.12, 0.1, 1], "sock": [0.1, 0.1, 0.12, 1]}, 1.03),
    ("Nana", [0, 0, -16], [[0, 0, -4], [0, 0, 0], [-10, 0, 0], [-12, 0, -4], [0, 0, -16], [0, 0, -4], [0, 0, 0],
                           [-10, 0, 0]],
     {"hair": [0.12, 0.08, 0.06, 1], "top": [1.0, 0.93, 0.95, 1], "ribbon": [0.95, 0.4, 0.6, 1]}, 0.94),
    ("Kenta", [4, 0, -8], [[8, 0, -20], [-6, 0, -20], [-6, 0, -8], [4, 0, -8], [8, 0, -20], [-6, 0, -20],
                           [-6, 0, -8]],
     {"boy": True, "hair": [0.08, 0.07, 0.06, 1], "top": [0.12, 0.13, 0.2, 1], "collar": [0.12, 0.13, 0.2, 1],
      "skirt": [0.2, 0.2, 0.25, 1]}, 1.08),
    ("Sora", [8, 0, 0.9], [[2, 0, 3], [2, 0, 9.8], [6, 0, 9.8], [6, 0, 3], [0, 0, 3], [0, 0, 0.9], [-20, 0, 0.9],
                           [8, 0, 0.9]],
     {"hair": [0.55, 0.35, 0.2, 1], "long": False, "collar": [0.35, 0.25, 0.5, 1], "skirt": [0.35, 0.25, 0.5, 1]},
     0.99),
    ("Riku", [16, 0, 1], [[18, 0, 3], [18, 0, 9.8], [14, 0, 9.8], [14, 0, 3], [16, 0, 1], [12, 0, -0.5],
                          [12, 0, -4.5], [6, 0, -4.5], [6, 0, -14], [12, 0, -0.5], [16, 0, 1]],
     {"boy": True, "hair": [0.3, 0.22, 0.15, 1], "top": [0.15, 0.15, 0.22, 1], "collar": [0.15, 0.15, 0.22, 1],
      "skirt": [0.22, 0.22, 0.28, 1]}, 1.06),
    ("Emi", [-16, 0, 3], [[-14, 0, 3], [-14, 0, 9.8], [-18, 0, 9.8], [-18, 0, 3], [-16, 0, 1], [-12, 0, -4.5],
                          [-16, 0, -12], [-12, 0, -4.5], [-16, 0, 1]],
     {"hair": [0.1, 0.08, 0.12, 1], "collar": [0.7, 0.55, 0.2, 1], "skirt": [0.7, 0.55, 0.2, 1],
      "ribbon": [0.2, 0.5, 0.9, 1]}, 1.0),
    ("Kaito", [-4, 0, -0.8], [[-4, 0, -4.5], [-8, 0, -12], [-2, 0, -18], [-4, 0, -4.5], [-4, 0, 0.6],
                              [10, 0, 0.6], [-4, 0, 0.6], [-4, 0, -4.5]],
     {"boy": True, "hair": [0.12, 0.1, 0.1, 1], "top": [0.12, 0.13, 0.2, 1], "collar": [0.12, 0.13, 0.2, 1],
      "skirt": [0.2, 0.2, 0.25, 1]}, 1.12),
]


def student_overrides(look_):
    o = {}
    def color(path, c):
        o[path] = {"MeshRenderer": {"color": r3(c)}}
    spine = "Hips/Spine"
    head = spine + "/Head"
    for part in ("Hair", "Fringe", "HairBack"):
        if "hair" in look_:
            color(head + "/" + part, look_["hair"])
    if "top" in look_:
        color(spine + "/Torso", look_["top"])
        color(spine + "/UpperArm.L/Sleeve", look_["top"])
        color(spine + "/UpperArm.R/Sleeve", look_["top"])
    if "collar" in look_:
        color(spine + "/Collar", look_["collar"])
    if "ribbon" in look_:
        color(spine + "/Ribbon", look_["ribbon"])
    if "skirt" in look_:
        color("Hips/Skirt", look_["skirt"])
    if "sock" in look_:
        color("Hips/UpperLeg.L/LowerLeg.L/Sock", look_["sock"])
        color("Hips/UpperLeg.R/LowerLeg.R/Sock", look_["sock"])
    if look_.get("boy"):
        # A gakuran: trousers down both legs, a short belt where the skirt was, short hair.
        trousers = look_["skirt"]
        for side in ("L", "R"):
            color("Hips/UpperLeg.%s/Thigh" % side, trousers)
            color("Hips/UpperLeg.%s/LowerLeg.%s/Sock" % (side, side), trousers)
            color("Hips/Spine/UpperArm.%s/LowerArm.%s/Arm" % (side, side), look_["top"])
        o["Hips/Skirt"] = {"MeshRenderer": {"color": r3(trousers)}, "scale": [0.3, 0.05, 0.22]}
        o[head + "/HairBack"] = {"active": False}
        o[spine + "/Ribbon"] = {"MeshRenderer": {"color": r3(look_.get("ribbon", [0.85, 0.75, 0.35, 1]))}, "scale": [0.03, 0.03, 0.02]}
        o[spine + "/Collar"] = {"MeshRenderer": {"color": r3(look_["collar"])}, "scale": [0.2, 0.08, 0.2]}
    elif look_.get("long") is False:
        o[head + "/HairBack"] = {"MeshRenderer": {"color": r3(look_["hair"])}, "scale": [0.2, 0.12, 0.07],
                                 "position": [0, 0.1, -0.075]}
    return o


def ui(name, anchor_min, anchor_max, pos, size, comps=None, children=None, pivot=None, active=None):
    rt = {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos,
          "sizeDelta": size}
    if pivot:
        rt["pivot"] = pivot
    return obj(name, comps=[rt] + (comps or []), children=children, active=active)


def full(name, comps=None, children=None, active=None):
    return ui(name, [0, 0], [1, 1], [0, 0], [0, 0], comps, children, active=active)


def text(name, s, size, color=None, align=4, bold=False, anchor=([0, 0], [1, 1]), pos=(0, 0), dims=(0, 0),
         pivot=None):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "bold": bold}
    if color:
        c["color"] = color
    return ui(name, anchor[0], anchor[1], list(pos), list(dims), [c], pivot=pivot)


def desktop_only(o):
    # The keyboard's keys mean nothing on a phone, where the touch controls show instead.
    o["components"].append({"type": "PlatformOnly", "phone": False})
    return o


def panel(color, shape=1):
    return {"type": "Image", "color": color, "shape": shape, "raycastTarget": False}


def button(name, label, pos, size, target, op, color=None, label_color=None, anchor=(0.5, 0.5)):
    b = {"type": "Button", "label": label, "fontSize": 30, "onClick": binding(target, op)}
    if color:
        b["color"] = color
    if label_color:
        b["labelColor"] = label_color
    return ui(name, list(anchor), list(anchor), pos, size, [b])


PANEL = [0.1, 0.07, 0.16, 0.62]
PINK = [1.0, 0.62, 0.76, 1]


def canvas():
    hud = full("HUD", children=[
        ui("Objective", [0, 1], [0, 1], [24, -24], [380, 78], [panel(PANEL)], pivot=[0, 1], children=[
            text("Label", "OBJECTIVE", 16, PINK, align=0, bold=True, pos=(0, -8), dims=(-36, -16)),
            text("Text", "Find Harumi", 30, [1, 1, 1, 1], align=6, bold=True, pos=(0, 8), dims=(-36, -16)),
        ]),
        ui("Clock", [1, 1], [1, 1], [-24, -24], [190, 78], [panel(PANEL)], pivot=[1, 1], children=[
            text("Label", "TIME", 16, PINK, align=1, bold=True, pos=(0, -8), dims=(0, -16)),
            text("Text", "7:00AM", 34, [1, 1, 1, 1], align=7, bold=True, pos=(0, 6), dims=(0, -12)),
        ]),
        ui("Money", [1, 1], [1, 1], [-24, -112], [190, 48], [panel(PANEL)], pivot=[1, 1], children=[
            text("Text", "10 \u00a5", 28, [1, 0.88, 0.45, 1], align=4, bold=True),
        ]),
        ui("Balloon", [0.5, 0.5], [0.5, 0.5], [0, 190], [460, 76], [panel([1, 1, 1, 0.93])], active=False, children=[
            text("Text", "I can't go home yet... Harumi is still here.", 24, [0.3, 0.2, 0.35, 1], align=4,
                 dims=(-24, 0)),
        ]),
        desktop_only(text("Hint", "WASD walk  \u00b7  Shift run  \u00b7  E take / carry / dig  \u00b7  F kill"
                          "  \u00b7  Q drop  \u00b7  C crouch", 18, [1, 1, 1, 0.75], align=7,
                          anchor=([0, 0], [1, 0]), pos=(0, 14), dims=(0, 30), pivot=[0.5, 0])),
    ])
    btn = lambda key, x, y: ui("Button" + key, [1, 0], [1, 0], [x, y], [104, 104],
                               [{"type": "OnScreenButton", "key": key}])
    touch = full("Touch", children=[
        ui("Joystick", [0, 0], [0, 0], [190, 190], [240, 240], [{"type": "OnScreenJoystick"}]),
        btn("E", -110, 250), btn("F", -240, 160), btn("Q", -110, 110), btn("C", -240, 300),
    ])
    flash = full("Flash", [{"type": "Image", "color": [1, 1, 1, 0.9], "shape": 0, "raycastTarget": False}],
                 active=False)
    game_over = full("GameOver", active=False, children=[
        text("Title", "Someone saw you", 64, [1, 0.35, 0.42, 1], align=4, bold=True, anchor=([0, 1], [1, 1]),
             pos=(0, -80), dims=(0, 90), pivot=[0.5, 1]),
        text("Subtitle", "A witness ran and told everyone. Senpai will never look at you now.", 26,
             [1, 1, 1, 0.85], align=4, anchor=([0, 1], [1, 1]), pos=(0, -170), dims=(0, 40), pivot=[0.5, 1]),
        button("BackMenu", "Back to menu", [0, -250], [320, 76], "@GameManager:GameManager", "BackMenu",
               color=[1, 0.62, 0.76, 0.95], label_color=[0.25, 0.1, 0.2, 1]),
    ])
    day_end = full("DayEnd", [panel([0.08, 0.05, 0.12, 0.86], shape=0)], active=False, children=[
        text("Title", "Day complete", 66, PINK, align=4, bold=True, anchor=([0, 0.5], [1, 0.5]), pos=(0, 170),
             dims=(0, 90)),
        text("Subtitle", "Harumi won't be coming to school again. Senpai is all yours.", 28, [1, 1, 1, 0.9],
             align=4, anchor=([0, 0.5], [1, 0.5]), pos=(0, 90), dims=(0, 44)),
        button("PlayAgain", "Play again", [-180, -40], [300, 80], "@DayManager:DayManager", "RestartScene",
               color=[1, 0.62, 0.76, 0.95], label_color=[0.25, 0.1, 0.2, 1]),
        button("MainMenu", "Main menu", [180, -40], [300, 80], "@Clock:TimeNow", "EndDay"),
    ])
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
               children=[hud, touch, flash, game_over, day_end])


def school():
    objects = []
    objects.append(obj("Sun", [0, 20, 0], [{"type": "Light", "color": [1.0, 0.9, 0.74, 1], "intensity": 1.2,
                                            "shadowStrength": 0.7, "shadows": True}], rot=[48, -35, 0]))
    objects.append(obj("Sky", comps=[{"type": "RenderSettings", "ambientSky": [0.62, 0.66, 0.8, 1],
                                      "ambientGround": [0.42, 0.36, 0.3, 1], "ambientIntensity": 0.6,
                                      "skyTop": [0.34, 0.56, 0.88, 1], "skyHorizon": [0.98, 0.86, 0.78, 1],
                                      "fog": True, "fogDensity": 0.01, "shadowDistance": 35}]))
    objects.append(obj("Music", comps=[{"type": "AudioSource", "clip": "SchoolDay", "loop": True, "volume": 0.35,
                                        "playOnAwake": True, "music": True}]))

    # The building: a hallway (z -2..2) with three classrooms north of it (z 2..12).
    building = [
        solid("HallFloor", [0, -0.1, 0], [48, 0.2, 4], TILE, True),
        look("HallStripe", "box", [0, 0.004, 0], [47.5, 0.01, 0.5], [0.86, 0.66, 0.7, 1], shadows=False),
    ]
    building += wall_x("NorthWall", -24, 24, 12, [])
    building += wall_x("FrontWall", -24, 24, 2, [(c - 1, c + 1) for c in ROOMS])
    building += wall_x("CourtWall", -24, 24, -2, [(-14, -10), (-2, 2), (10, 14)])
    building += wall_z("WestWall", -2, 12, -24, [])
    building += wall_z("EastWall", -2, 12, 24, [])
    building += wall_z("Partition", 2, 12, -8, [])
    building += wall_z("PartitionB", 2, 12, 8, [])
    # Windows on the courtyard side, between the doorways.
    for i, x in enumerate([-21, -17, -7, -4.5, 4.5, 7, 17, 21]):
        building.append(look("CourtWindow%d" % i, "box", [x, 1.9, -2.14], [1.8, 1.1, 0.04], [0.66, 0.82, 0.94, 1],
                             shadows=False))
        building.append(look("CourtSill%d" % i, "box", [x, 1.3, -2.16], [2.0, 0.08, 0.08], WALL_TRIM, shadows=False))
    building.append(look("SchoolSign", "box", [0, 2.65, -2.16], [3.2, 0.45, 0.05], [0.98, 0.9, 0.72, 1],
                         shadows=False))
    for i, x in enumerate([-19, -5, 5, 19]):
        building.append(look("Roof%d" % i, "box", [x, WALL_H + 0.1, -2], [10 if i in (0, 3) else 6, 0.2, 0.6],
                             WALL_TRIM))
    building += [classroom(i, cx) for i, cx in enumerate(ROOMS)]
    objects.append(obj("School", children=building))

    # The courtyard (z -24..-2), with the walled garden in its east corner.
    court = [
        solid("Ground", [0, -0.1, -13], [48, 0.2, 22], GRASS, True),
        look("Path", "box", [0, 0.005, -13], [3, 0.01, 21.5], GRAVEL, shadows=False),
        look("CrossPath", "box", [-7, 0.005, -13], [30, 0.01, 2.4], GRAVEL, shadows=False),
        look("Steps", "box", [0, 0.005, -2.6], [4.5, 0.01, 1.2], TILE, shadows=False),
    ]
    court += wall_z("FenceW", -24, -2, -24, [], h=1.6, thick=0.2, color=METAL)
    court += wall_z("FenceE", -24, -2, 24, [], h=1.6, thick=0.2, color=METAL)
    court += wall_x("FenceS", -24, 24, -24, [(-2, 2)], h=1.6, thick=0.2, color=METAL)
    court += wall_z("HedgeW", -24, -6, 10, [], h=2.2, thick=0.8, color=HEDGE)
    court += wall_x("HedgeN", 10, 24, -6, [(19.5, 22.5)], h=2.2, thick=0.8, color=HEDGE)
    court += [tree("Tree0", -18, -7), tree("Tree1", -17, -20, 1.15), tree("Tree2", -4, -21), tree("Tree3", 6, -7),
              tree("Tree4", 22, -4, 0.9), tree("Tree5", 16, -14.5, 1.1), tree("Tree6", 7, -20.5, 0.95)]
    court += [bench("Bench0", -9, -4.6), bench("Bench1", 4, -4.6), bench("Bench2", -20, -13, 90),
              bench("Bench3", 8.6, -16, -90)]
    court.append(obj("Beds", comps=[{"type": "NavStatic", "walkable": False}], children=[
        obj("Bed%d" % i, [x, 0.15, -2.7], [{"type": "BoxCollider"}, mesh("box", [0.55, 0.38, 0.26, 1])],
            scale=[w, 0.3, 0.9], children=[look("Flowers", "box", [0, 0.7, 0], [0.95, 0.5, 0.8],
                                                  [0.98, 0.55, 0.7, 1])])
        for i, (x, w) in enumerate([(-19, 8), (-6, 6), (6, 6), (19, 8)])]))
    court.append(obj("Gate", [0, 0, -24], children=[
        look("PostL", "box", [-2.1, 1.3, 0], [0.4, 2.6, 0.4], WALL_TRIM),
        look("PostR", "box", [2.1, 1.3, 0], [0.4, 2.6, 0.4], WALL_TRIM),
        look("Arch", "box", [0, 2.7, 0], [4.8, 0.35, 0.45], WALL_TRIM),
        look("Plate", "box", [0, 2.7, 0.25], [2.4, 0.25, 0.05], [0.98, 0.9, 0.72, 1]),
    ]))
    # Furniture and trees are obstacles, never floor.
    for o in court:
        if o["name"].startswith(("Tree", "Bench")):
            o.setdefault("components", []).append({"type": "NavStatic", "walkable": False})
    objects.append(obj("Courtyard", children=court))

    # Routes: one parent per student, points P1.. in order.
    routes = []
    for name, start, route, _, _ in STUDENTS:
        routes.append(obj(name, children=[obj("P%d" % (i + 1), p) for i, p in enumerate(route)]))
    objects.append(obj("Routes", children=routes))

    students = []
    for name, start, route, look_, scale in STUDENTS:
        ov = student_overrides(look_)
        ov[""] = {"NPC": {"_movePosition": ["@Player"] + ["@Routes/%s/P%d" % (name, i + 1)
                                                          for i in range(len(route))]}}
        inst = {"prefab": "Student", "name": name, "position": r3(start), "scale": [scale, scale, scale],
                "overrides": ov}
        if len(route):
            dx, dz = route[0][0] - start[0], route[0][2] - start[2]
            inst["rotation"] = [0, round(math.degrees(math.atan2(dx, dz)), 2), 0]
        students.append(inst)
    objects.append(obj("Students", children=students))

    # The player and the camera that follows her.
    objects.append({"prefab": "Player", "name": "Player", "position": [0, 0, -9], "overrides": {
        "": {"PlayerController": {"cam": "@MainCamera", "LeftJoystick": "@Canvas/Touch/Joystick:OnScreenJoystick"},
             "WeaponManager": {"_weaponsFloor": ["@Weapons/Knife", "@Weapons/Bat"],
                               "_letra": ["@Weapons/Knife/Prompt", "@Weapons/Bat/Prompt"]}}}})
    objects.append(obj("MainCamera", [0, 3, -13], [
        {"type": "Camera", "fieldOfView": 50, "clearFlags": 1, "farClipPlane": 200},
        {"type": "AudioListener"},
        {"type": "FreeLookCamera", "m_Follow": "@Player", "m_LookAt": "@Player/RayOrigin",
         "m_Orbits": [{"m_Height": 4.8, "m_Radius": 2.4}, {"m_Height": 2.1, "m_Radius": 4.4},
                      {"m_Height": 0.4, "m_Radius": 2.2}],
         "m_Lens": {"FieldOfView": 50}, "m_CollideAgainst": ["Default"]}], tag="MainCamera"))

    # Weapons on the floor.
    objects.append(obj("Weapons", children=[
        {"prefab": "Knife", "name": "Knife", "position": [-2.5, 0.03, -10.5], "rotation": [0, 35, 0]},
        {"prefab": "Bat", "name": "Bat", "position": [2.5, 0.04, -10.5], "rotation": [0, -60, 0]},
    ]))

    # Blood left by kills, where the garden path turns; the cleaning spot at the hall's east end.
    objects.append(obj("Blood", children=[
        look("Mark%d" % (i + 1), "cylinder", p, s, [0.5, 0.03, 0.05, 1], shadows=False)
        for i, (p, s) in enumerate([([14.5, 0.012, -15.5], [1.2, 0.006, 0.9]),
                                    ([16.2, 0.014, -16.8], [0.8, 0.006, 1.1]),
                                    ([13.6, 0.016, -17.6], [0.7, 0.006, 0.6])])]))
    objects.append(obj("CleaningSpot", [22, 0, 0], [{"type": "ClearBlood", "_player": "@Player"}], children=[
        obj("Bucket", [0.6, 0.25, 1.2], [{"type": "BoxCollider"}, {"type": "NavStatic", "walkable": False},
                                         mesh("cylinder", [0.25, 0.5, 0.85, 1])], scale=[0.45, 0.25, 0.45]),
        look("Mop", "cylinder", [1.05, 0.75, 1.4], [0.05, 0.75, 0.05], [0.85, 0.8, 0.7, 1], rot=[0, 0, 12]),
        look("Sink", "box", [0, 0.45, 1.65], [1.6, 0.9, 0.5], [0.85, 0.88, 0.9, 1]),
        prompt("Prompt", "E", [0, 1.6, 1.2], size=0.28),
    ]))

    # Burial spots: soft earth where a hole can be dug and filled.
    def burial(name, p):
        return obj(name, p, [{"type": "Bury", "_hole": "@BurialSpots/%s/Hole" % name,
                              "_dirt": "@BurialSpots/%s/Dirt" % name, "_player": "@Player",
                              "_distanceTransform": "@BurialSpots/" + name, "_distance": 2.5,
                              "_dayManager": "@DayManager:DayManager", "_whiteFlash": "@Canvas/Flash"}], children=[
            look("Earth", "cylinder", [0, 0.01, 0], [2.0, 0.005, 1.5], EARTH, shadows=False),
            look("Hole", "cylinder", [0, 0.02, 0], [1.3, 0.005, 0.9], [0.12, 0.08, 0.06, 1], shadows=False),
            look("Dirt", "sphere", [0, 0, 0], [1.5, 0.4, 1.1], [0.4, 0.28, 0.18, 1]),
            look("Shovel", "box", [1.1, 0.55, 0.3], [0.06, 1.1, 0.04], [0.5, 0.38, 0.25, 1], rot=[0, 0, -15]),
        ])
    spots = [burial("Garden", [19.5, 0, -17.5]), burial("Corner", [21, 0, -10.5])]
    for s in spots:
        for c in s["children"]:
            if c["name"] in ("Hole", "Dirt"):
                c["active"] = False
    objects.append(obj("BurialSpots", children=spots))

    # The school gate: the end of the day.
    objects.append(obj("FinishPoint", [0, 0, -22.5], [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3.5, 2, 2.5]},
        {"type": "FinishDay", "_dayManager": "@DayManager:DayManager", "_imageFinish": "@Canvas/DayEnd",
         "_spriteBal\u00e3oPlayer": "@Canvas/HUD/Balloon"}], children=[
        look("Mat", "cylinder", [0, 0.01, 0], [2.4, 0.005, 2.4], [1, 0.75, 0.85, 1], shadows=False),
        prompt("Prompt", "E", [0, 2.0, 0], size=0.3),
    ]))

    objects.append(obj("GameManager", comps=[
        {"type": "GameManager", "_weaponManager": "@Player:WeaponManager", "_player": "@Player",
         "_freelook": "@MainCamera:FreeLookCamera", "camPosition": "@Player/GameOverView",
         "_disableObjects": ["@Canvas/HUD", "@Canvas/Touch"], "_enableObjects": ["@Canvas/GameOver"]},
        {"type": "Statics"},
        {"type": "BloodManager", "_projects": ["@Blood/Mark1", "@Blood/Mark2", "@Blood/Mark3"]}]))
    objects.append(obj("DayManager", comps=[
        {"type": "DayManager", "_text": "@Canvas/HUD/Objective/Text:Text", "RivalsNames": ["Harumi"],
         "Rivals": ["@Students/Rival1"], "Test": True, "DayTest": 1}]))
    objects.append(obj("Clock", comps=[
        {"type": "TimeNow", "HourInt": 7, "FirstMinSlot": 0, "SecondMinSlot": 0, "AmPm": "AM", "SecondsInMin": 2,
         "LastChange": 0, "textTime": "@Canvas/HUD/Clock/Text:Text"}]))
    objects.append(obj("Money", comps=[{"type": "Money", "_text": "@Canvas/HUD/Money/Text:Text"}]))
    objects.append(canvas())
    return {"layers": LAYERS, "objects": objects}


def main_menu():
    objects = [
        obj("Sun", [0, 10, 0], [{"type": "Light", "intensity": 1.1, "shadowStrength": 0.6}], rot=[40, -30, 0]),
        obj("Sky", comps=[{"type": "RenderSettings", "skyTop": [0.95, 0.62, 0.72, 1],
                           "skyHorizon": [1.0, 0.88, 0.8, 1], "fog": False}]),
        obj("MainCamera", [0, 1.4, -4], [{"type": "Camera", "fieldOfView": 45, "clearFlags": 1},
                                          {"type": "AudioListener"}], rot=[5, 0, 0], tag="MainCamera"),
        solid("Ground", [0, -0.1, 4], [40, 0.2, 30], GRASS),
        tree("Tree", 3.2, 3, 1.2), tree("TreeB", -4.5, 6, 1.0),
        obj("DayManager", comps=[{"type": "DayManager", "_text": "@Canvas/Status:Text", "RivalsNames": ["Harumi"],
                                  "Test": True, "DayTest": 0}]),
        obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}], children=[
            text("Title", "Kokoro", 120, [1, 1, 1, 1], align=4, bold=True, anchor=([0, 0.5], [1, 0.5]),
                 pos=(0, 150), dims=(0, 150)),
            text("Tagline", "A school day, a rival, and a secret", 30, [0.4, 0.15, 0.3, 1], align=4,
                 anchor=([0, 0.5], [1, 0.5]), pos=(0, 60), dims=(0, 44)),
            button("Play", "Play", [0, -80], [320, 90], "@DayManager:DayManager", "RestartScene",
                   color=[1, 0.62, 0.76, 0.95], label_color=[0.25, 0.1, 0.2, 1]),
            ui("Status", [0.5, 0], [0.5, 0], [0, 30], [600, 40], [{"type": "Text", "text": "", "fontSize": 20,
                                                                    "alignment": 4}], active=False),
        ]),
    ]
    return {"layers": LAYERS, "objects": objects}


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("prefabs/Player.json", player_prefab())
    write("prefabs/Student.json", student_prefab())
    write("prefabs/Knife.json", weapon_prefab("Knife", knife_parts(), 0.45))
    write("prefabs/Bat.json", weapon_prefab("Bat", bat_parts(), 0.45))
    write("scenes/School.json", school())
    write("scenes/MainMenu.json", main_menu())


if __name__ == "__main__":
    main()
