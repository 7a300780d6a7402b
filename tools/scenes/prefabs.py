"""The prefabs: the floor weapons, the player and the student, each a humanoid rig wearing a
skinned model made by tools/characters/; students also carry their ragdoll."""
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

# Ragdoll pieces: capsule centre, radius, height, its long axis, mass.
RAGDOLL = {
    "Hips": ([0, 0, 0], 0.12, 0.34, "X", 8),
    "Spine": ([0, 0.18, 0], 0.12, 0.4, "Y", 10),
    "Head": ([0, 0.1, 0], 0.1, 0.22, "Y", 4),
    "UpperArm.L": ([0, -0.14, 0], 0.045, 0.3, "Y", 2),
    "LowerArm.L": ([0, -0.16, 0], 0.04, 0.32, "Y", 1.5),
    "UpperArm.R": ([0, -0.14, 0], 0.045, 0.3, "Y", 2),
    "LowerArm.R": ([0, -0.16, 0], 0.04, 0.32, "Y", 1.5),
    "UpperLeg.L": ([0, -0.21, 0], 0.065, 0.42, "Y", 6),
    "LowerLeg.L": ([0, -0.21, 0], 0.05, 0.42, "Y", 3),
    "UpperLeg.R": ([0, -0.21, 0], 0.065, 0.42, "Y", 6),
    "LowerLeg.R": ([0, -0.21, 0], 0.05, 0.42, "Y", 3),
}


# The probe: the ray leaves her chest at this height, and what it meets on a student is a ball
# there as wide as both girls' shoulders together, so a student whose shoulders overlap hers
# straight ahead is found, whether or not they stand on one line.
PROBE_HEIGHT = 1.1
PROBE_RADIUS = 0.45


def bone_path(name):
    parts = [name]
    while BONES[parts[0]]:
        parts.insert(0, BONES[parts[0]])
    return "/".join(parts)


def skeleton(layer, ragdoll, extra=None):
    """The Hips subtree: every bone, and for students the ragdoll bodies."""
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
        nodes[b] = obj(b, None, comps or None, children=extra.get(b, []) or None,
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


# What each model wears (tools/characters/make_characters.py writes the meshes): uniform, hair.
MODEL_LOOKS = {"Sakura": ("Sailor", "Long"), "Harumi": ("Sailor", "Pony"), "Akira": ("Blazer", "Swept"),
               "Girl1": ("Sailor", "Long"), "Girl2": ("Sailor", "Bob"), "Girl3": ("Sailor", "Twin"),
               "Girl4": ("Sailor", "Bob"), "Girl5": ("Sailor", "Long"), "Girl6": ("Sailor", "Twin"),
               "Girl7": ("Sailor", "Bob"), "Girl8": ("Sailor", "Long"), "Boy1": ("Blazer", "Short"),
               "Boy2": ("Blazer", "Short"), "Boy3": ("Gakuran", "Swept"), "Boy4": ("Gakuran", "Short"),
               "Boy5": ("Blazer", "Short"), "Boy6": ("Blazer", "Swept"), "TeacherM": ("Suit", "Short"),
               "TeacherF": ("Suit", "Bun")}


def skin(name, model, mesh, layer, blink=0, active=None):
    c = {"type": "SkinnedMeshRenderer", "model": model, "mesh": mesh, "root": "@."}  # the prefab's root
    if blink:
        c["blink"] = blink
        # The eyes lie inside the head's own shadow: drawing them into the sun's map again
        # only costs the frame.
        c["castShadows"] = False
    return obj(name, comps=[c], layer=layer, active=active)


def looks(model, layer, uniforms, hairs, masks=()):
    """The character's skin: body, face and eyes always; one of each uniform, hair and mask shown
    (the first), the others there to switch to. A mask of None is an empty entry."""
    parts = [skin("Body", model, "Body", layer), skin("Face", model, "Face", layer),
             skin("Eyes", model, "Eyes", layer, blink=1), skin("EyesShut", model, "EyesShut", layer, blink=2)]
    for kind, names in (("Uniform", uniforms), ("Hair", hairs), ("Mask", masks)):
        for i, n in enumerate(names):
            if n is None:
                parts.append(obj(kind + "None", layer=layer))
            else:
                name = kind if len(names) == 1 else kind + n
                parts.append(skin(name, model, kind + "." + n, layer, active=None if i == 0 else False))
    return obj("Looks", children=parts, layer=layer)


def chosen_looks(model, layer, lists):
    """Like looks(), for a character who chooses her outfit: each list of (kind, names) in a group
    of its own (Looks/Uniforms, Looks/Hairs, Looks/Masks), so that a scene can hide a whole list;
    returns the Looks object and each list's entries as paths from the character."""
    parts = [skin("Body", model, "Body", layer), skin("Face", model, "Face", layer),
             skin("Eyes", model, "Eyes", layer, blink=1), skin("EyesShut", model, "EyesShut", layer, blink=2)]
    paths = []
    for kind, names in lists:
        entries = []
        for i, n in enumerate(names):
            if n is None:
                entries.append(obj(kind + "None", layer=layer, active=None if i == 0 else False))
            else:
                entries.append(skin(kind + n, model, kind + "." + n, layer, active=None if i == 0 else False))
        parts.append(obj(kind + "s", children=entries, layer=layer))
        paths.append(["@./Looks/%ss/%s" % (kind, e["name"]) for e in entries])
    return obj("Looks", children=parts, layer=layer), paths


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
def footsteps():
    """Each step of her walk plays one of the step sounds, a different one now and then."""
    clips = ["StepTile", "StepWood", "StepStone", "StepMat", "StepGravel", "StepGrass"]
    c = {"type": "WalkNew", "WalkSound": "@./Feet:AudioSource"}
    c.update({k: v for k, v in zip(["WalkS1", "WalkS3", "WalkS4", "WalkS5", "WalkS6", "WalkS7"], clips)})
    return c


# What she does, heard: each sound a source of its own, at a level beside her footsteps (the
# feet play at 0.5). The end of the day plays on while the game stands still.
ACTION_SOUNDS = [("_take", "Take", 0.5), ("_weaponDrop", "WeaponDrop", 0.5), ("_lift", "Lift", 0.5),
                 ("_bodyDrop", "BodyDrop", 0.5), ("_dig", "Dig", 0.6), ("_bury", "Bury", 0.5),
                 ("_clean", "Clean", 0.5), ("_letterTake", "LetterTake", 0.5), ("_letterLeave", "LetterLeave", 0.5),
                 ("_bikeOn", "BikeOn", 0.5), ("_bikeOff", "BikeOff", 0.5), ("_ride", "BikeRide", 0.5),
                 ("_notYet", "NotYet", 0.5), ("_dayEnd", "DayEnd", 0.5)]


def action_sounds():
    sources = []
    for field, clip, volume in ACTION_SOUNDS:
        src = {"type": "AudioSource", "clip": clip, "volume": volume}
        if clip == "BikeRide":
            src["loop"] = True
        if clip == "DayEnd":
            src["music"] = True
        sources.append(obj(clip, comps=[src], layer="Player"))
    comp = {"type": "ActionSounds"}
    comp.update({field: "@./Sounds/%s:AudioSource" % clip for field, clip, _ in ACTION_SOUNDS})
    return obj("Sounds", [0, 1.0, 0], [comp], children=sources, layer="Player")


def player_prefab():
    hand = [obj("Knife", [0, -0.33, 0.04], children=knife_parts("Player"), rot=[90, 0, 0], layer="Player",
                active=False),
            obj("Bat", [0, -0.33, 0.04], children=bat_parts("Player"), rot=[90, 0, 0], layer="Player",
                active=False)]
    # Only a held weapon hangs on her bones; everything she wears is skinned.
    hips = skeleton("Player", ragdoll=False, extra={"LowerArm.R": hand})
    # Her choices: three uniforms, three hairstyles and three masks, the first mask none.
    skin_, (uniforms, hairs, masks) = chosen_looks("Sakura", "Player", [
        ("Uniform", ["Sailor", "Winter", "Gym"]), ("Hair", ["Long", "Twin", "Bob"]), ("Mask", [None, "Cloth", "Fox"])])
    # What she wakes up in at home, off everywhere else; a scene that wants it hides her uniforms.
    skin_["children"].append(skin("Pyjamas", "Sakura", "Uniform.Pyjamas", "Player", active=False))
    sparkle = lambda n: obj(n, [0.25, 1.0, 0.35], [{"type": "ParticleSystem", "burstCount": 30, "startSpeed": 1.6,
                                                   "startSize": 0.06, "startColor": [1, 0.95, 0.6, 1],
                                                   "endColor": [1, 0.6, 0.8, 0], "gravityModifier": 0.3,
                                                   "spread": 80}], layer="Player")
    children = [
        hips,                                                             # 0: the rig
        obj("RayOrigin", [0, PROBE_HEIGHT, 0.1], layer="Player"),         # 1: the probe's eye, chest high
        # 2: where a carried body's hips sit, in her arms, so a dropped body falls from there
        obj("CarryPoint", [0, 1.0, 0.5], tag="carry", layer="Player"),
        obj("CarryLook", [2, 1.0, 0.5], tag="carry look", layer="Player"),  # 3: what she faces, across the arms
        obj("HandDrop", [0.3, 0.03, 0.6], layer="Player"),               # 4: a dropped weapon lands here
        sparkle("SparkleKnife"),                                          # 5
        sparkle("SparkleBat"),                                            # 6
        obj("Voice", [0, 1.4, 0], [{"type": "AudioSource", "clip": "Kill", "volume": 0.9},
                                   {"type": "KillSound", "_anim": "@.:Animator"}], layer="Player"),  # 7
        obj("Feet", [0, 0.05, 0], [{"type": "AudioSource", "clip": "StepTile", "volume": 0.5}, footsteps()],
            layer="Player"),                                              # 8
        obj("LookPoint", [0, 1.45, 0], layer="Player"),                   # 9: the game-over camera looks here
        obj("GameOverView", [0.35, 1.5, 1.7], layer="Player"),            # 10: and stands here
        # 11: the camera that shows her waving when a mission is done, in front of her face.
        obj("WaveCamera", [0.2, 1.45, 2.0], [{"type": "Camera", "fieldOfView": 40, "clearFlags": "Skybox",
                                               "farClipPlane": 200}], rot=[8, 185, 0], layer="Player",
            active=False),
        skin_,                                                            # 12: her skin and outfits
        action_sounds(),                                                  # 13
    ]
    comps = [
        {"type": "CharacterController", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0], "skinWidth": 0.05,
         "stepOffset": 0.3},
        {"type": "HumanoidRig"},
        {"type": "Animator", "controller": "Player", "events": binding("@./Feet:WalkNew", "Walk")},
        {"type": "PlayerController", "Player": "@.", "controller": "@.:CharacterController",
         "PlayerAnimator": "@.:Animator", "speed": 1, "TurnSmoothTime": 0.1, "Gravity": 20,
         "constantGravity": -2, "MaxGravity": -20},
        {"type": "WeaponManager",
         "_weaponsHand": ["@./" + bone_path("LowerArm.R") + "/Knife", "@./" + bone_path("LowerArm.R") + "/Bat"],
         "_handDrop": "@./HandDrop", "_effect": ["@./SparkleKnife", "@./SparkleBat"], "_distance": 1.2},
        {"type": "PlayerRaycast", "_rayOrigin": "@./RayOrigin", "Distance": 10, "_studentLayer": SIGHT_MASK},
        # Talking to the student she faces; each scene gives it its own chat panel.
        {"type": "StudentChat"},
        # Her chosen uniform, hairstyle and mask, the same in every scene.
        {"type": "CharacterCustom", "_rendersClothes": uniforms, "_rendersHairs": hairs, "_rendersMasks": masks},
        # Brings her back where she last stood should she ever fall out of the world.
        {"type": "FallGuard"},
    ]
    return obj("Player", comps=comps, children=children, tag="Player", layer="Player")


# ---------------------------------------------------------------- student
def sensor(tag, parameter, offset):
    s = {"type": "SightSensor", "targetTag": tag, "distance": 10, "viewAngle": 120, "eyeOffset": [0, 1.5, 0],
         "targetOffset": offset, "blockingMask": WALL_MASK, "onSeen": binding("@.:NPC", "RunAway")}
    if parameter:
        s["whileParameter"] = parameter
    return s


def student_prefab():
    hips = skeleton("Student", ragdoll=True)
    # She notices the player close by: a deeper blush on her cheeks while the head aim is on.
    skin_ = looks("Girl1", "Student", ["Sailor"], ["Long"])
    blush = skin("Blush", "Girl1", "Blush", "Student", active=False)
    blush["components"][0]["castShadows"] = False
    skin_["children"].append(blush)
    children = [
        hips,
        obj("KillPos", [0, 0, 0.75], layer="Student"),  # the player steps here, face to face
        prompt("KillPrompt", "F", [0, 0, 0], active=False, color=[1, 0.45, 0.5, 1], offset=[0, 1.95, 0]),
        prompt("TalkPrompt", "E", [0, 0, 0], enabled=False, offset=[0, 1.95, 0]),
        skin_,
        # Her name, over the prompts; a scene that names its students switches it on.
        obj("NameLabel", [0, 0, 0], [
            {"type": "PromptLabel", "text": "", "size": 0.26, "enabled": False, "color": [1, 0.8, 0.88, 1],
             "offset": [0, 2.3, 0]},
            {"type": "StudentNameLabel", "_student": "@.", "_wallLayer": WALL_MASK, "enabled": False},
            {"type": "LookAt"}]),
    ]
    for c in children[2:]:
        c["layer"] = "Student"
    comps = [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
        # What the player's probe meets: only rays see it, so nobody walks, falls or looks into it.
        {"type": "SphereCollider", "rayOnly": True, "radius": PROBE_RADIUS, "center": [0, PROBE_HEIGHT, 0]},
        {"type": "NavMeshAgent", "speed": 1, "acceleration": 8, "angularSpeed": 360, "radius": 0.3, "height": 1.6},
        {"type": "HumanoidRig"},
        {"type": "Animator", "controller": "Student"},
        {"type": "NPC"},
        {"type": "KillNpc", "_killPos": "@./KillPos", "_letra": "@./KillPrompt"},
        {"type": "Carry", "_hips": "@./Hips", "_letra": "@./TalkPrompt"},
        {"type": "Talk", "_letraE": "@./TalkPrompt"},
        {"type": "Interest", "_headAim": "@./Looks/Blush", "Distance": 2},
        # Startled, the interface warns of her (the school canvas's Warnings).
        {"type": "StartledMark"},
        # What alarms her: the player killing or carrying in her sight, or a body.
        sensor("Player", "Kill", [0, 1, 0]),
        sensor("Player", "Carry", [0, 1, 0]),
        sensor("Dead", None, [0, 0.3, 0]),
    ]
    return obj("Student", comps=comps, children=children, tag="Studant", layer="Student")


# ---------------------------------------------------------------- teacher
def teacher_prefab():
    """A teacher: the humanoid in a grey suit who walks to her post; no ragdoll, never a target."""
    hips = skeleton("Student", ragdoll=False)
    comps = [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0]},
        {"type": "NavMeshAgent", "speed": 1, "acceleration": 8, "angularSpeed": 360, "radius": 0.3, "height": 1.7},
        {"type": "HumanoidRig"},
        {"type": "Animator", "controller": "Student"},
        {"type": "Teacher"},
    ]
    return obj("Teacher", comps=comps, children=[hips, looks("TeacherF", "Student", ["Suit"], ["Bun"])], tag="Teacher",
               layer="Student")


def student_overrides(look_, blush=True):
    """A student's model: every part of her looks draws from it, her uniform and hair by its kind
    (a teacher's looks have no blush)."""
    model = look_.get("model", "Girl1")
    uniform, hair = MODEL_LOOKS[model]
    o = {}
    for part in ("Body", "Face", "Eyes", "EyesShut", "Uniform", "Hair") + (("Blush",) if blush else ()):
        o["Looks/" + part] = {"SkinnedMeshRenderer": {"model": model}}
    o["Looks/Uniform"]["SkinnedMeshRenderer"]["mesh"] = "Uniform." + uniform
    o["Looks/Hair"]["SkinnedMeshRenderer"]["mesh"] = "Hair." + hair
    return o
