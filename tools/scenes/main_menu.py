"""The main menu: Sakura's bedroom at dusk. She sits on her bed while the menu camera drifts round
her; waking up hands her the controls for the walk to the wardrobe (get dressed) and the door (to
the opening cutscene). The menu, the name panel, the credits and a mirror that opens the outfit
view are on the canvas."""
import math

from kit import *
from canvases import card_view, key_hint, key_menu, main_menu_extras, modal, outfit_panel, settings_entry

ROOM_X, ROOM_Z = 4.0, 3.0  # half sizes of the bedroom's floor
PLAYER_R = 0.3  # her controller's radius
WALL_PINK = [0.96, 0.86, 0.86, 1]
FLOOR_WOOD = [0.7, 0.52, 0.38, 1]
BED_AT = [2.95, 0, 1.5]
SIT_AT = [2.3, 0, 1.5]       # on the bed's edge, facing the room
WAKE_AT = [1.7, 0, 1.1]
WARDROBE_AT = [-3.3, 0, -2.3]
CHANGE_AT = [-2.4, 0.1, -2.2]
DOOR_X = 1.6
EXIT_AT = [DOOR_X, 0.1, -2.4]
MIRROR_Z = -0.4              # the standing mirror's middle, against the west wall
GLASS_X = -ROOM_X + 0.28      # the glass's face, toward the room
MIRROR_REACH = 1.5            # she is at the mirror while she stands within this of the glass
MIRROR_AT = [GLASS_X + 1.0, 0, MIRROR_Z]  # where she stands to choose her outfit, facing the mirror
MENU = "@Menu:MainMenu"
NAME = "@Menu:Name"
MIRROR = "@MirrorPoint:CustomPoint"
INK = [0.25, 0.1, 0.2, 1]
BUTTON = [1, 0.62, 0.76, 0.95]
SOFT = [1, 0.93, 0.96, 0.95]


def look_at(frm, to):
    """Euler angles that turn +Z from `frm` toward `to`."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 2), round(math.degrees(math.atan2(dx, dz)), 2), 0]


def room():
    parts = [solid("Floor", [0, -0.1, 0], [2 * ROOM_X + 0.5, 0.2, 2 * ROOM_Z + 0.5], FLOOR_WOOD, True),
             look("Ceiling", "box", [0, WALL_H + 0.1, 0], [2 * ROOM_X + 0.5, 0.2, 2 * ROOM_Z + 0.5], [0.98, 0.95, 0.93, 1],
                  shadows=False)]
    # Every edge she can reach has a wall; the door and window are looks on them.
    parts += wall_x("NorthWall", -ROOM_X, ROOM_X, ROOM_Z, [], color=WALL_PINK)
    parts += wall_x("SouthWall", -ROOM_X, ROOM_X, -ROOM_Z, [], color=WALL_PINK)
    parts += wall_z("WestWall", -ROOM_Z, ROOM_Z, -ROOM_X, [], color=WALL_PINK)
    parts += wall_z("EastWall", -ROOM_Z, ROOM_Z, ROOM_X, [], color=WALL_PINK)
    parts += [
        look("Window", "box", [0.4, 1.7, ROOM_Z - 0.14], [1.8, 1.2, 0.03], [0.98, 0.66, 0.55, 1], shadows=False),
        look("WindowFrame", "box", [0.4, 1.7, ROOM_Z - 0.13], [1.95, 1.35, 0.02], [0.96, 0.96, 0.98, 1], shadows=False),
        look("WindowBar", "box", [0.4, 1.7, ROOM_Z - 0.16], [0.05, 1.2, 0.03], [0.96, 0.96, 0.98, 1], shadows=False),
        look("CurtainL", "box", [-0.75, 1.65, ROOM_Z - 0.2], [0.45, 1.7, 0.05], [0.85, 0.45, 0.55, 1]),
        look("CurtainR", "box", [1.55, 1.65, ROOM_Z - 0.2], [0.45, 1.7, 0.05], [0.85, 0.45, 0.55, 1]),
        look("Door", "box", [DOOR_X, 1.05, -ROOM_Z + 0.14], [0.95, 2.1, 0.04], [0.62, 0.42, 0.3, 1]),
        look("DoorKnob", "sphere", [DOOR_X + 0.35, 1.0, -ROOM_Z + 0.18], [0.07, 0.07, 0.07], [0.85, 0.75, 0.4, 1]),
        look("Rug", "cylinder", [0.2, 0.01, 0.1], [2.6, 0.01, 1.9], [0.62, 0.78, 0.9, 1], shadows=False),
        look("Skirting", "box", [0, 0.05, ROOM_Z - 0.14], [2 * ROOM_X, 0.1, 0.03], [0.96, 0.96, 0.98, 1], shadows=False),
    ]
    # The bed along the east wall, the desk under the window's corner, the wardrobe by the door.
    parts.append(obj("Bed", BED_AT, children=[
        obj("Frame", [0, 0.2, 0], [{"type": "BoxCollider"}, mesh("box", WOOD)], scale=[1.25, 0.4, 2.1]),
        look("Mattress", "box", [0, 0.45, 0], [1.2, 0.14, 2.0], [0.98, 0.98, 0.98, 1]),
        look("Blanket", "box", [0.02, 0.53, -0.35], [1.22, 0.06, 1.3], [0.98, 0.6, 0.72, 1]),
        look("Pillow", "box", [0, 0.58, 0.75], [0.7, 0.12, 0.35], [1, 1, 1, 1]),
        look("Headboard", "box", [0, 0.6, 1.02], [1.25, 1.2, 0.08], WOOD),
        look("Plush", "sphere", [0.3, 0.7, 0.62], [0.22, 0.22, 0.2], [0.95, 0.85, 0.6, 1]),
    ]))
    parts.append(obj("Desk", [-3.35, 0, 1.6], children=[
        obj("Top", [0, 0.74, 0], [{"type": "BoxCollider"}, mesh("box", DESK)], scale=[0.7, 0.05, 1.3]),
        solid("Drawers", [0, 0.36, -0.4], [0.6, 0.72, 0.45], [0.7, 0.55, 0.4, 1]),
        look("LegA", "box", [0, 0.36, 0.58], [0.6, 0.72, 0.05], DESK),
        look("Lamp", "cylinder", [0.1, 0.95, 0.4], [0.14, 0.2, 0.14], [1, 0.9, 0.6, 1]),
        look("Books", "box", [0.15, 0.83, -0.2], [0.3, 0.12, 0.22], [0.4, 0.55, 0.8, 1]),
        look("Laptop", "box", [0.05, 0.78, 0.05], [0.32, 0.02, 0.42], METAL),
    ]))
    parts.append(solid("Chair", [-2.8, 0.25, 1.6], [0.45, 0.5, 0.45], [0.95, 0.75, 0.8, 1]))
    parts.append(obj("Wardrobe", WARDROBE_AT, children=[
        obj("Body", [0, 1.1, 0], [{"type": "BoxCollider"}, mesh("box", [0.9, 0.72, 0.6, 1])], scale=[1.2, 2.2, 0.65]),
        look("Split", "box", [0.325, 1.1, 0], [0.02, 2.0, 0.5], [0.55, 0.4, 0.3, 1], rot=[0, 90, 0]),
        look("HandleL", "box", [0.34, 1.1, -0.08], [0.02, 0.22, 0.03], [0.85, 0.75, 0.4, 1]),
        look("HandleR", "box", [0.34, 1.1, 0.08], [0.02, 0.22, 0.03], [0.85, 0.75, 0.4, 1]),
    ]))
    parts.append(obj("Mirror", [-ROOM_X + 0.2, 0, -0.4], children=[
        obj("Stand", [0, 0.9, 0], [{"type": "BoxCollider"}, mesh("box", WOOD)], scale=[0.12, 1.8, 0.8]),
        look("Glass", "box", [0.07, 1.0, 0], [0.02, 1.45, 0.62], [0.8, 0.9, 0.98, 1], shadows=False),
    ]))
    parts.append(obj("Shelf", [0.2, 1.6, -ROOM_Z + 0.2], children=[
        look("Board", "box", [0, 0, 0], [1.4, 0.05, 0.25], WOOD),
        look("Pot", "cylinder", [-0.45, 0.1, 0], [0.14, 0.1, 0.14], [0.85, 0.5, 0.35, 1]),
        look("Leaves", "sphere", [-0.45, 0.25, 0], [0.25, 0.22, 0.25], [0.4, 0.65, 0.35, 1]),
        look("Photo", "box", [0.35, 0.12, 0], [0.25, 0.2, 0.03], [0.98, 0.9, 0.75, 1]),
    ]))
    return obj("Bedroom", children=parts)


def menu_camera():
    """The camera hangs from a pivot over Sakura's place on the bed; the pivot's slow sway and drift
    is the menu's camera path, and its animation also greets her by name."""
    cam_local = [-3.3, 1.45, -1.0]
    cam_rot = look_at(cam_local, [0, 0.85, 0.1])
    markers = [{"type": "QuestIndicator", "enabled": False, "img": "@Canvas/Walk/Markers/%s:Image" % n,
                "target": "@Marks/%s" % n, "meter": "@Canvas/Walk/Markers/%s/Meter:Text" % n, "offset": [0, 1.4, 0]}
               for n in ("Wardrobe", "Door")]
    # Once she is up, the view is the usual one behind her, drawn in for the small room; the
    # rig starts behind her as she stands up facing west, and wakes with the walk (RigSwitch).
    rig = {"type": "FreeLookCamera", "enabled": False, "m_Follow": "@Player", "m_LookAt": "@Player/RayOrigin",
           "m_XAxis": {"Value": -90}, "m_Orbits": [{"m_Height": 2.4, "m_Radius": 1.3}, {"m_Height": 1.5, "m_Radius": 2.3},
                                                   {"m_Height": 0.5, "m_Radius": 1.7}],
           "m_Lens": {"FieldOfView": 50, "NearClipPlane": 0.05}, "m_CollideAgainst": ["Default"],
           # Turning round by the wardrobe, the view rises over her rather than entering her.
           "m_MinDistance": 1.0}
    return obj("CameraRig", SIT_AT, [{"type": "Animator", "controller": "MenuCamera",
                                      "events": binding(MENU, "NameHUD")}], children=[
        # The animator's root bone (every controller has one): it carries the camera.
        obj("Hips", children=[obj("MainCamera", cam_local, [
            {"type": "Camera", "fieldOfView": 50, "clearFlags": "Skybox", "nearClipPlane": 0.05, "farClipPlane": 60},
            {"type": "AudioListener"}] + markers + [rig], rot=cam_rot, tag="MainCamera")])])


# The title, the greeting and the menu's buttons down the left side hang from the top-left corner
# and are fitted to the screen as one panel: at any size they stay in line, under the title and
# above a banner.
COLUMN = "MenuColumn"


def in_column(o):
    o["components"][0]["fitGroup"] = COLUMN
    return o


def menu_button(name, label, y, op, target=MENU, arg=None, extra=()):
    """A button of the column, its centre `y` down from the top."""
    b = {"type": "Button", "label": label, "fontSize": 26, "color": BUTTON, "labelColor": INK,
         "onClick": binding(target, op, arg) + list(extra)}
    return in_column(ui(name, [0, 1], [0, 1], [200, y], [300, 56], [b]))


def small_button(name, label, x, op):
    """One of the game's pages, in the row at the top-right corner; the row fits the screen as one."""
    b = {"type": "Button", "label": label, "fontSize": 18, "color": SOFT, "labelColor": INK, "onClick": binding(MENU, op)}
    o = ui(name, [1, 1], [1, 1], [x, -40], [118, 42], [b])
    o["components"][0]["fitGroup"] = "Pages"
    # At a large interface size the row keeps to the right half, clear of the title.
    o["components"][0]["fitShare"] = 0.5
    return o


def menu_panel():
    # The keys work the column, the page buttons and the Settings button beside it.
    return full("Menu", [key_menu(include=["@Canvas/SettingsButton"])], children=[
        in_column(text("Title", "Kokoro", 96, [1, 1, 1, 1], align="MiddleLeft", bold=True, anchor=([0, 1], [0, 1]), pos=(50, -30),
                       dims=(560, 120), pivot=[0, 1])),
        in_column(text("Greeting", "", 30, [1, 0.86, 0.92, 1], align="MiddleLeft", bold=True, anchor=([0, 1], [0, 1]),
                       pos=(56, -140), dims=(620, 44), pivot=[0, 1])),
        menu_button("NewGame", "New game", -210, "ResetGame", extra=binding(MENU, "NewGame")),
        menu_button("WakeUp", "Wake up", -270, "Wake"),
        menu_button("Tutorial", "Tutorial", -330, "TutorialButton"),
        menu_button("Name", "Name", -390, "OpenInput", target=NAME),
        menu_button("Credits", "Credits", -450, "Credits", arg=True),
        browser_quits_not(menu_button("Quit", "Quit", -570, "QuitGame")),  # last, below Settings
        small_button("Profile", "Profile", -340, "Twitter"),
        small_button("Channel", "Channel", -214, "Youtube"),
        small_button("Chat", "Chat group", -88, "Discord"),
    ])


def name_panel():
    mid = ([0.5, 0.5], [0.5, 0.5])
    return card_view("NamePanel", [560, 250], [modal(light=True, window="@Canvas/NamePanel/Card")], children=[
        text("Label", "What is your name?", 28, [1, 1, 1, 1], align="MiddleCenter", bold=True, anchor=mid, pos=(0, 85),
             dims=(520, 40)),
        # 24 characters (code points) at most: a long name still fits the greeting. Enter in the
        # field confirms the name as the Enter button does.
        ui("Input", [0.5, 0.5], [0.5, 0.5], [0, 0], [460, 60],
           [{"type": "InputField", "placeholder": "Sakura", "characterLimit": 24, "fontSize": 28,
             "onSubmit": binding(NAME, "EnterName") + binding(MENU, "NameHUD")}]),
        ui("Enter", [0.5, 0.5], [0.5, 0.5], [0, -81], [200, 52],
           [{"type": "Button", "label": "Enter", "fontSize": 26, "color": BUTTON, "labelColor": INK,
             "onClick": binding(NAME, "EnterName") + binding(MENU, "NameHUD")}]),
    ])


def credits_panel():
    lines = ("Kokoro\n\nA game made from code: every room, person and sound is built by the game's own tools.\n\n"
             "Design, code and art: the Kokoro team\nFonts: DejaVu, Droid Sans Fallback, Symbola")
    return card_view("Credits", [640, 380], [modal(MENU, "Credits", False, light=True, window="@Canvas/Credits/Card")],
                     children=[
        text("Text", lines, 24, [1, 1, 1, 1], align="UpperCenter", anchor=([0.5, 0.5], [0.5, 0.5]), pos=(0, -10), dims=(580, 280)),
        ui("Close", [0.5, 0.5], [0.5, 0.5], [0, -146], [200, 52],
           [{"type": "Button", "label": "Close", "fontSize": 26, "color": BUTTON, "labelColor": INK,
             "onClick": binding(MENU, "Credits", False)}]),
    ])


def walk_panel():
    """What the wake-up walk shows: the to-do hint, the two markers and the touch controls."""
    marker = lambda n: ui(n, [0, 0], [0, 0], [0, 0], [44, 44], [
        {"type": "Image", "color": [1, 0.55, 0.72, 0.95], "shape": "Circle", "raycastTarget": False}], children=[
        text("Meter", "", 18, [1, 1, 1, 1], align="UpperCenter", bold=True, anchor=([0.5, 0], [0.5, 0]), pos=(0, -26),
             dims=(90, 24))])
    return full("Walk", active=False, children=[
        full("Markers", children=[marker("Wardrobe"), marker("Door")]),
        instance("Touch"),
        # Above the banner's strip (90 high at the bottom's middle, on a canvas scaled as this one).
        key_hint(desktop_only(text("Hint", "WASD walk  \u00b7  drag to look  \u00b7  hold E at the wardrobe, then at the door  "
                          "\u00b7  hold E at the mirror to choose your look", 18, [1, 1, 1, 0.8], align="LowerCenter",
                          anchor=([0, 0], [1, 0]), pos=(0, 104), dims=(0, 30), pivot=[0.5, 0])),
                 "{Walk} walk  \u00b7  drag to look  \u00b7  hold {Interact} at the wardrobe, then at the door  \u00b7  "
                 "hold {Interact} at the mirror to choose your look", path="@Canvas/Walk/Hint"),
    ])


def to_do():
    """The walk's list: each step on its own line under the heading, ticked off once done."""
    line = lambda name, words, y, h, size, color: text(name, words, size, color, align="MiddleLeft", bold=True,
                                                       anchor=([0, 1], [1, 1]), pos=(0, y), dims=(-36, h), pivot=[0.5, 1])
    return ui("ToDo", [0, 1], [0, 1], [24, -24], [420, 112], [panel(PANEL)], pivot=[0, 1], active=False, children=[
        line("Label", "TO DO", -8, 22, 16, PINK),
        line("Dress", "Get dressed at the wardrobe", -34, 32, 22, [1, 1, 1, 1]),
        line("Leave", "Leave by the door", -70, 32, 22, [1, 1, 1, 1]),
    ])


def house_ads():
    """The house ads: a card once the service is up, and a banner at the bottom centre."""
    return [obj("Ads", comps=[{"type": "sdk", "_androidGameId": "kokoro-house", "_iOsGameId": "kokoro-house"},
                              {"type": "Interstitial"}, {"type": "Banner"}]),
            obj("Music", comps=[{"type": "AudioSource", "clip": "SchoolDay", "loop": True, "volume": 0.6,
                                 "playOnAwake": True, "music": True}])]


def settings_button():
    """The shared Settings button, in the menu's column between Credits and Quit."""
    b = in_column(settings_entry([200, -510]))
    b["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [300, 56]})
    b["components"][1].update({"fontSize": 26, "color": BUTTON, "labelColor": INK})
    return b


def main_menu():
    # The choosing view stands by the wardrobe, a little off the glass, and sees her from the
    # front and side as she faces the mirror, wherever she stands at it.
    mirror_view = [GLASS_X + 0.3, 1.45, MIRROR_Z - 1.55]
    objects = [
        obj("Sun", [0, 10, 0], [{"type": "Light", "color": [1.0, 0.82, 0.7, 1], "intensity": 1.0,
                                 "shadowStrength": 0.5, "shadows": True}], rot=[55, -40, 0]),
        obj("Sky", comps=[{"type": "RenderSettings", "ambientSky": [0.95, 0.8, 0.85, 1],
                           "ambientGround": [0.55, 0.42, 0.38, 1], "ambientIntensity": 0.75,
                           "skyTop": [0.55, 0.45, 0.75, 1], "skyHorizon": [1.0, 0.72, 0.62, 1], "fog": False}]),
        room(),
        menu_camera(),
        # WakeView: behind her as she stands up, where the walk's view starts.
        obj("Spots", children=[obj("Bed", SIT_AT), obj("Wake", WAKE_AT), obj("Wardrobe", CHANGE_AT),
                               obj("Door", EXIT_AT), obj("Mirror", MIRROR_AT), obj("MirrorGlass", [GLASS_X, 0, MIRROR_Z]),
                               obj("WakeView", [WAKE_AT[0] + 2.0, 1.6, WAKE_AT[2]])]),
        # What the walk's markers point at, each with the E that answers there: the wardrobe
        # until she has dressed, then the door. All of it wakes with her.
        obj("Marks", active=False, children=[
            obj("Wardrobe", CHANGE_AT, children=[prompt("Prompt", "E", [0, 1.9, 0], size=0.26)]),
            obj("Door", EXIT_AT, active=False, children=[prompt("Prompt", "E", [0, 2.25, 0.1], size=0.26)])]),
        # The changing point: the floor in front of the glass, as wide as the mirror and out to
        # MIRROR_REACH from it for her middle (the volume stops her radius short of that).
        obj("MirrorPoint", [GLASS_X, 0, MIRROR_Z], [
            {"type": "BoxCollider", "isTrigger": True, "center": [(MIRROR_REACH - PLAYER_R) / 2, 1, 0],
             "size": [MIRROR_REACH - PLAYER_R, 2, 0.6]},
            {"type": "CustomPoint", "_buttons": "@Canvas/Outfit",
             "_disable": ["@Canvas/Walk", "@Canvas/ToDo", "@MirrorPoint/Prompt", "@Marks"], "isRoom": True}], children=[
            prompt("Prompt", "E", [0.25, 2.0, 0], size=0.26, active=False)]),
        obj("MirrorView", mirror_view, tag="LookForward"),
        obj("MirrorLook", [MIRROR_AT[0], 1.0, MIRROR_AT[2]], tag="CamLook"),
        # The point switches this stand-in off and on, and the rig on the menu camera follows it.
        obj("FreeLook", tag="FreeLook"),
        obj("RigSwitch", comps=[{"type": "FreeLookSwitch", "_freeLook": "@CameraRig/Hips/MainCamera:FreeLookCamera",
                                 "_standIn": "@FreeLook"}], active=False),
        {"prefab": "Player", "name": "Player", "position": SIT_AT, "rotation": [0, -90, 0], "overrides": {
            "": {"PlayerController": {"cam": "@CameraRig/Hips/MainCamera",
                                      "LeftJoystick": "@Canvas/Walk/Touch/Joystick:OnScreenJoystick"},
                 # Nobody to talk to and nothing to take at home.
                 "StudentChat": {"enabled": False}, "WeaponManager": {"enabled": False}},
            # She wakes up in her pyjamas; the wardrobe puts her chosen uniform on.
            "Looks/Uniforms": {"active": False},
            "Looks/Pyjamas": {"active": True}}},
        obj("Menu", comps=[
            {"type": "MainMenu", "_textName": "@Canvas/Menu/Greeting:Text", "_creditsCut": "@Canvas/Credits",
             "_player": "@Player", "WakePosition": "@Spots/Wake", "_camera": "@CameraRig/Hips/MainCamera:Camera",
             "_camPosition": "@Spots/WakeView", "_disableObjects": ["@Canvas/Menu", "@Canvas/NamePanel", "@Canvas/Credits",
                                                        "@Canvas/SettingsButton", "@Canvas/Settings"],
             "_enableObjects": ["@Canvas/Walk", "@RigSwitch", "@MirrorPoint/Prompt", "@Marks"],
             "_distanceObjects": ["@Spots/Wardrobe", "@Spots/Door"],
             "_clothes": ["@Player/Looks/Pyjamas", "@Player/Looks/Uniforms"], "_textToDo": "@Canvas/ToDo"},
            {"type": "WakeToDo", "_menu": MENU, "_dress": "@Canvas/ToDo/Dress:Text", "_leave": "@Canvas/ToDo/Leave:Text",
             "_wardrobeMark": "@Marks/Wardrobe", "_doorMark": "@Marks/Door"},
            {"type": "Name", "_inputOBJ": "@Canvas/NamePanel", "_input": "@Canvas/NamePanel/Input:InputField",
             "_inputEnter": "@Canvas/NamePanel/Enter:Button"}]),
        obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                "clickSound": "Click"}],
            children=[menu_panel(), settings_button(), walk_panel(), to_do(), name_panel(), credits_panel(), outfit_panel(MIRROR)]
            + main_menu_extras()),
    ] + house_ads()
    return {"layers": LAYERS, "objects": objects}
