"""The tutorial: a small walled practice yard behind the school, with Sakura's double as the
guide, a knife that appears when it is needed and one student to practise on."""
from kit import *
from canvases import BUTTON_INK, BUTTON_PINK, follow_rig, key_hint
from prefabs import looks, skeleton

YARD = 9.0  # half the yard's side
GUIDE_AT = [-2.5, 0, 3.5]
KNIFE_AT = [2.0, 0.03, 2.5]
TRAINEE_AT = [3.5, 0, 6.0]
TUTORIAL = "@Tutorial:Tutorial"


def yard():
    parts = [solid("Ground", [0, -0.1, 0], [2 * YARD + 1, 0.2, 2 * YARD + 1], GRASS, True),
             look("Track", "cylinder", [0, 0.005, 0], [9, 0.01, 9], GRAVEL, shadows=False)]
    parts += wall_x("NorthWall", -YARD, YARD, YARD, [], h=2.2, color=WALL)
    parts += wall_x("SouthWall", -YARD, YARD, -YARD, [], h=2.2, color=WALL)
    parts += wall_z("WestWall", -YARD, YARD, -YARD, [], h=2.2, color=WALL)
    parts += wall_z("EastWall", -YARD, YARD, YARD, [], h=2.2, color=WALL)
    trees = [tree("Tree%d" % i, x, z, s) for i, (x, z, s) in enumerate([(-6.5, 6.5, 1.0), (6.5, -6, 0.9), (-6, -6.5, 1.1)])]
    for t in trees:
        t.setdefault("components", []).append({"type": "NavStatic", "walkable": False})
    return obj("Yard", children=parts + trees + [bench("Bench", 6.5, 7.5, 180)])


def guide():
    """Sakura's double, who keeps facing the player while she explains."""
    skin_ = looks("Sakura", "Default", ["Sailor"], ["Long"])
    for part in skin_["children"]:
        for c in part.get("components", []):
            c["root"] = "@Guide"  # she is no prefab: her skin hangs from her own rig by name
    return obj("Guide", GUIDE_AT, [{"type": "HumanoidRig"}, {"type": "Animator", "controller": "Student"},
                                   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]}],
               children=[skeleton("Default", ragdoll=False), skin_,
                         prompt("Name", "Guide", [0, 2.0, 0], size=0.26, color=[1, 0.8, 0.88, 1])])


def canvas():
    lesson = ui("Lesson", [0.5, 1], [0.5, 1], [0, -24], [820, 130], [panel(PANEL)], pivot=[0.5, 1], children=[
        text("Text", "Drag the joystick to walk around", 36, [1, 1, 1, 1], align="MiddleCenter", bold=True, pos=(0, 14),
             dims=(-40, -50)),
        ui("Progress", [0.5, 0], [0.5, 0], [0, 22], [520, 20],
           [{"type": "Slider", "interactable": False, "handle": False, "minValue": 0, "maxValue": 1}]),
    ])
    # Under the lesson's card, fitted with it as one panel: at any interface size it keeps clear.
    skip = ui("Skip", [0.5, 1], [0.5, 1], [0, -170], [220, 60],
              [{"type": "Button", "label": "", "color": BUTTON_PINK, "onClick": binding(TUTORIAL, "Skip")}],
              pivot=[0.5, 1], children=[text("Label", "Skip Tutorial", 24, BUTTON_INK, align="MiddleCenter", bold=True)])
    for o in (lesson, skip):
        o["components"][0]["fitGroup"] = "Lesson"
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                "clickSound": "Click"}],
               children=[
        lesson,
        skip,
        # The first lesson is the on-screen stick, so it shows on a desktop too (dragged with the mouse),
        # beside the walking keys that fill the same lesson.
        instance("Touch", overrides={"Joystick": {"OnScreenJoystick": {"showOnDesktop": True}}}), instance("GameOver"),
        key_hint(desktop_only(text("Hint", "WASD or the on-screen stick to walk  \u00b7  C crouch  \u00b7  E take / carry"
                          "  \u00b7  F kill  \u00b7  Q drop", 18, [1, 1, 1, 0.75], align="LowerCenter",
                          anchor=([0, 0], [1, 0]), pos=(0, 14), dims=(0, 30), pivot=[0.5, 0])),
                 "{Walk} or the on-screen stick to walk  \u00b7  {Crouch} crouch  \u00b7  {Interact} take / carry"
                 "  \u00b7  {Kill} kill  \u00b7  {Drop} drop", path="@Canvas/Hint"),
    ])


def tutorial():
    objects = [
        obj("Sun", [0, 20, 0], [{"type": "Light", "color": [1.0, 0.92, 0.8, 1], "intensity": 1.15,
                                 "shadowStrength": 0.6, "shadows": True}], rot=[50, -30, 0]),
        obj("Sky", comps=[{"type": "RenderSettings", "ambientSky": [0.62, 0.66, 0.8, 1],
                           "ambientGround": [0.42, 0.36, 0.3, 1], "ambientIntensity": 0.6,
                           "skyTop": [0.4, 0.62, 0.92, 1], "skyHorizon": [0.98, 0.86, 0.8, 1], "fog": False}]),
        yard(),
        guide(),
        obj("Weapons", children=[{"prefab": "Knife", "name": "Knife", "position": KNIFE_AT, "rotation": [0, 35, 0],
                                  "active": False}]),
        {"prefab": "Student", "name": "Trainee", "position": TRAINEE_AT, "rotation": [0, 200, 0],
         "overrides": {"": {"NPC": {"_movePosition": ["@Player"]}}}},
        {"prefab": "Player", "name": "Player", "position": [0, 0, -2], "overrides": {
            "": {"PlayerController": {"cam": "@MainCamera", "LeftJoystick": "@Canvas/Touch/Joystick:OnScreenJoystick"},
                 "WeaponManager": {"_weaponsFloor": ["@Weapons/Knife"], "_letra": ["@Weapons/Knife/Prompt"],
                                   "isTutorial": True},
                 "StudentChat": {"enabled": False}}}},
        obj("MainCamera", [0, 3, -7], [
            {"type": "Camera", "fieldOfView": 50, "clearFlags": "Skybox", "farClipPlane": 100}, {"type": "AudioListener"},
            follow_rig()], tag="MainCamera"),
        obj("GameManager", comps=[
            {"type": "GameManager", "_weaponManager": "@Player:WeaponManager", "_player": "@Player",
             "_freelook": "@MainCamera:FreeLookCamera", "camPosition": "@Player/GameOverView",
             "_disableObjects": ["@Canvas/Lesson", "@Canvas/Touch", "@Canvas/Skip", "@Canvas/Hint"],
             "_enableObjects": ["@Canvas/GameOver"]}]),
        obj("Tutorial", comps=[
            {"type": "Tutorial", "_player": "@Player", "_sakuraCons": "@Guide", "_weapon": "@Weapons/Knife",
             "_joy": "@Canvas/Touch/Joystick:OnScreenJoystick", "_slider": "@Canvas/Lesson/Progress:Slider",
             "_text": "@Canvas/Lesson/Text:Text", "_textButton": "@Canvas/Skip/Label:Text"}]),
        obj("Spots", children=[obj("Knife", KNIFE_AT), obj("Trainee", TRAINEE_AT), obj("Guide", GUIDE_AT)]),
        canvas(),
    ]
    return {"layers": LAYERS, "objects": objects}
