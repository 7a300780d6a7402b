"""The prefabs: the floor weapons, the player and the student, each a humanoid rig dressed in
primitives; students also carry their ragdoll."""
from kit import *

# ---------------------------------------------------------------- the humanoid
# The rig's bones by name, each with its parent bone (None: under the character's root). Their
# places are the engine's: HumanoidRig puts every bone listed here without a position at its rest
# layout (src/platform/anim/HumanoidRig.h), so only the names and the tree live here.
BONES = {
    "Hips": None,
    "Spine": "Hips",
    "Head": "Spine",
    "UpperArm.L": "Spine",
    "LowerArm.L": "UpperArm.L",
    "UpperArm.R": "Spine",
    "LowerArm.R": "UpperArm.R",
    "UpperLeg.L": "Hips",
    "LowerLeg.L": "UpperLeg.L",
    "UpperLeg.R": "Hips",
    "LowerLeg.R": "UpperLeg.R",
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
    while BONES[parts[0]]:
        parts.insert(0, BONES[parts[0]])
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
            parent = BONES[b]
            if parent:
                body = "@./" + bone_path(parent) + ":Rigidbody"
                if b.startswith("Lower"):
                    comps.append({"type": "HingeJoint", "connectedBody": body, "axis": [1, 0, 0],
                                  "minAngle": -110 if "Leg" in b else -5, "maxAngle": 5 if "Leg" in b else 120})
                else:
                    comps.append({"type": "CharacterJoint", "connectedBody": body, "axis": [1, 0, 0],
                                  "lowTwistLimit": -30, "highTwistLimit": 60 if "Leg" in b or "Arm" in b else 30,
                                  "swing1Limit": 40 if b != "Head" else 30, "swing2Limit": 30})
        nodes[b] = obj(b, None, comps or None, children=body_looks(b, style, layer) + extra.get(b, []),
                       layer=layer)
    for b in reversed(BONE_ORDER):  # children join their parents, deepest first
        parent = BONES[b]
        if parent:
            nodes[parent].setdefault("children", [])
    # Attach in table order so bones appear in the rig's order under each parent.
    for b in BONE_ORDER:
        parent = BONES[b]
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
        # 11: the camera that shows her waving when a mission is done, in front of her face.
        obj("WaveCamera", [0.2, 1.45, 2.0], [{"type": "Camera", "fieldOfView": 40, "clearFlags": 1,
                                               "farClipPlane": 200}], rot=[8, 185, 0], layer="Player",
            active=False),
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
        {"type": "PlayerRaycast", "_rayOrigin": "@./RayOrigin", "Distance": 10, "_studentLayer": SIGHT_MASK},
        # Talking to the student she faces; each scene gives it its own chat panel.
        {"type": "StudentChat"},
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
    # She notices the player close by: a blush on her cheeks while the head aim is on.
    blush = obj("HeadAim", [0, 0.08, 0.09], layer="Student", active=False, children=[
        look("CheekL", "sphere", [-0.06, 0, 0], [0.035, 0.02, 0.01], BLUSH, layer="Student", shadows=False),
        look("CheekR", "sphere", [0.06, 0, 0], [0.035, 0.02, 0.01], BLUSH, layer="Student", shadows=False)])
    hips = skeleton(STUDENT_STYLE, "Student", ragdoll=True, extra={"Head": [blush]})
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
        {"type": "Interest", "_headAim": "@./" + bone_path("Head") + "/HeadAim", "Distance": 2},
        # What alarms her: the player killing or carrying in her sight, or a body.
        sensor("Player", "Kill", [0, 1, 0]),
        sensor("Player", "Carry", [0, 1, 0]),
        sensor("Dead", None, [0, 0.3, 0]),
    ]
    return obj("Student", comps=comps, children=children, tag="Studant", layer="Student")


# ---------------------------------------------------------------- teacher
TEACHER_STYLE = {"skin": SKIN_TAN, "hair": [0.22, 0.2, 0.2, 1], "top": [0.3, 0.3, 0.34, 1],
                 "collar": [0.85, 0.85, 0.88, 1], "ribbon": [0.3, 0.3, 0.34, 1], "skirt": [0.24, 0.24, 0.28, 1],
                 "arm": [0.3, 0.3, 0.34, 1], "thigh": [0.24, 0.24, 0.28, 1], "sock": [0.24, 0.24, 0.28, 1],
                 "long": True}


def teacher_prefab():
    """A teacher: the humanoid in a grey suit who walks to her post; no ragdoll, never a target."""
    hips = skeleton(TEACHER_STYLE, "Student", ragdoll=False)
    comps = [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "NavMeshAgent", "speed": 1, "acceleration": 8, "angularSpeed": 360, "radius": 0.3, "height": 1.7},
        {"type": "HumanoidRig"},
        {"type": "Animator", "controller": "Student"},
        {"type": "Teacher"},
    ]
    return obj("Teacher", comps=comps, children=[hips], tag="Teacher", layer="Student")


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


