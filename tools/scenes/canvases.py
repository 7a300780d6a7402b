"""Canvases every game scene shares (the HUD, the on-screen controls, the white flash, the
game-over view), as prefabs that scenes instantiate with their own words as overrides."""
from kit import *
from game_settings import default_index, labels, number, setting

BUTTON_PINK = [1, 0.62, 0.76, 0.95]
BUTTON_INK = [0.25, 0.1, 0.2, 1]


def hud():
    """Objective, clock, money, the player's speech balloon and the keyboard hint."""
    objective = ui("Objective", [0, 1], [0, 1], [24, -24], [380, 78], [panel(PANEL)], pivot=[0, 1], children=[
        text("Label", "OBJECTIVE", 16, PINK, align="UpperLeft", bold=True, pos=(0, -8), dims=(-36, -16)),
        text("Text", "", 30, [1, 1, 1, 1], align="LowerLeft", bold=True, pos=(0, 8), dims=(-36, -16)),
    ])
    # At a large interface size the card stops short of the pause button in the middle of the row.
    objective["components"][0]["fitShare"] = 0.4
    return full("HUD", children=[
        objective,
        ui("Clock", [1, 1], [1, 1], [-24, -24], [190, 78], [panel(PANEL)], pivot=[1, 1], children=[
            text("Label", "TIME", 16, PINK, align="UpperCenter", bold=True, pos=(0, -8), dims=(0, -16)),
            text("Text", "7:00AM", 34, [1, 1, 1, 1], align="LowerCenter", bold=True, pos=(0, 6), dims=(0, -12)),
        ]),
        ui("Money", [1, 1], [1, 1], [-24, -112], [190, 48], [panel(PANEL)], pivot=[1, 1], children=[
            text("Text", "10 \u00a5", 28, [1, 0.88, 0.45, 1], align="MiddleCenter", bold=True),
        ]),
        # What she just achieved (a mission done and its pay), for a few seconds under the top row.
        ui("Announcement", [0.5, 1], [0.5, 1], [0, -112], [520, 56],
           [{"type": "Announce", "_card": "@./Announcement/Card", "_text": "@./Announcement/Card/Text:Text"}],
           pivot=[0.5, 1], children=[
               full("Card", [panel([0.3, 0.12, 0.25, 0.92])], active=False, children=[
                   text("Text", "", 26, [1, 0.88, 0.45, 1], align="MiddleCenter", bold=True, dims=(-24, 0))])]),
        ui("Balloon", [0.5, 0.5], [0.5, 0.5], [0, 190], [460, 76], [panel([1, 1, 1, 0.93])], active=False, children=[
            text("Text", "", 24, [0.3, 0.2, 0.35, 1], align="MiddleCenter", dims=(-24, 0)),
        ]),
        key_hint(desktop_only(text("Hint", "WASD walk  \u00b7  Shift run  \u00b7  E take / carry / dig  \u00b7  F kill"
                                   "  \u00b7  Q drop  \u00b7  C crouch", 18, [1, 1, 1, 0.75], align="LowerCenter",
                                   anchor=([0, 0], [1, 0]), pos=(0, 14), dims=(0, 30), pivot=[0.5, 0]))),
    ])


def key_hint(o, format=None, path=None):
    # The hint names the keys the player bound (or her gamepad's buttons), not the defaults
    # written here; `format` names each control in braces ({Interact}, {Walk}, ...). `path` is
    # the hint's own path in a scene; without it, its place in the shared canvas.
    c = {"type": "KeyHint", "_text": (path or "@./" + o["name"]) + ":Text"}
    if format:
        c["format"] = format
    o["components"].append(c)
    return o


def touch():
    """The on-screen joystick and the E, F, Q and C buttons."""
    btn = lambda key, x, y: ui("Button" + key, [1, 0], [1, 0], [x, y], [104, 104],
                               [{"type": "OnScreenButton", "key": key}])
    stick = ui("Joystick", [0, 0], [0, 0], [190, 215], [240, 240], [{"type": "OnScreenJoystick"}])
    # At a large interface size the stick stops growing at 36 % of the screen's height: above the
    # key hint (two lines by then) and below the cards at the top.
    stick["components"][0]["fitShare"] = 0.36
    return full("Touch", children=[
        stick,
        btn("E", -110, 250), btn("F", -240, 160), btn("Q", -110, 110), btn("C", -240, 300),
    ])


def flash():
    """The white flash over digging and burying."""
    return full("Flash", [{"type": "Image", "color": [1, 1, 1, 0.9], "shape": "Rect", "raycastTarget": False}],
                active=False)


def game_over():
    """What a witness's escape shows; its button needs the scene's GameManager. Its words and
    button are fitted to the screen as one panel, below the top row of the HUD."""
    top = ([0.5, 1], [0.5, 1])
    parts = [
        text("Title", "Someone saw you", 64, [1, 0.35, 0.42, 1], align="MiddleCenter", bold=True, anchor=top, pos=(0, -80),
             dims=(900, 90), pivot=[0.5, 1]),
        text("Subtitle", "A witness ran and told everyone. Senpai will never look at you now.", 26,
             [1, 1, 1, 0.85], align="MiddleCenter", anchor=top, pos=(0, -170), dims=(900, 70), pivot=[0.5, 1]),
        button("BackMenu", "Back to menu", [0, -320], [320, 76], "@GameManager:GameManager", "BackMenu",
               color=BUTTON_PINK, label_color=BUTTON_INK, anchor=(0.5, 1)),
    ]
    for o in parts:
        o["components"][0]["fitGroup"] = "GameOver"
    return full("GameOver", [key_menu()], active=False, children=parts)


WARNING_RED = [0.9, 0.12, 0.16, 0.92]


def warnings(count=5):
    """A marker for each startled witness, nearest first: over her head, or at the screen's edge
    pointing her way when she is out of view; kept below the HUD's top row of cards and above the
    key hint."""
    def marker(i):
        return ui("Witness%d" % i, [0, 0], [0, 0], [0, 0], [56, 56],
                  [{"type": "Image", "color": WARNING_RED, "shape": "Circle", "raycastTarget": False}], active=False,
                  children=[
                      ui("Arrow", [0.5, 0.5], [0.5, 0.5], [0, 0], [26, 26],
                         [{"type": "Image", "color": WARNING_RED, "shape": "Arrow", "raycastTarget": False}]),
                      text("Text", "!", 36, [1, 1, 1, 1], align="MiddleCenter", bold=True),
                  ])
    names = ["Witness%d" % i for i in range(count)]
    return full("Warnings", comps=[{"type": "WitnessPointer", "_player": "@Player", "topInset": 120, "bottomInset": 40,
                                    "_markers": ["@Canvas/Warnings/%s:RectTransform" % n for n in names]}],
                children=[marker(i) for i in range(count)])


def key_menu(target=None, op=None, include=()):
    """What makes a panel of choices (the main menu, a chat, the end of the day) a menu the keys
    and a gamepad work while it shows, with the game's own keys held behind it; the back key
    (Escape, B) runs `op` when there is one."""
    k = {"type": "KeyMenu"}
    if op:
        k["onBack"] = binding(target, op)
    if include:
        k["include"] = list(include)
    return k


def modal(target=None, op=None, arg=None, light=False, window=None):
    """What makes a panel a view over the rest: presses that miss it go nowhere behind it, and
    Escape closes it through `op` (or hides it when there is none). A `light` one, a small window
    on the screen, also closes at a press outside it (outside `window`, the path of its card,
    when the view shades the whole screen)."""
    m = {"type": "Modal"}
    if op:
        m["onClose"] = binding(target, op, arg)
    if light:
        m["closeOnPressOutside"] = True
    if window:
        m["window"] = window + ":RectTransform"
    return m


def card_view(name, size, comps=(), children=(), group=None, active=False):
    """A view that shades the screen behind a card of `size` in its middle: the card and what lies
    on it (each anchored at the middle, as offsets from it) are fitted to the screen as one panel,
    so at any interface size they keep together and on the screen. The objects on the card keep
    their paths under the view."""
    group = group or name
    card = ui("Card", [0.5, 0.5], [0.5, 0.5], [0, 0], list(size), [panel(PANEL)])
    for o in [card] + list(children):
        o["components"][0]["fitGroup"] = group
    return full(name, [panel(SHADE, shape="Rect")] + list(comps), active=active, children=[card] + list(children))


CARD = [0.12, 0.08, 0.18, 0.94]
SHADE = [0.04, 0.02, 0.06, 0.55]
WHITE_TEXT = [1, 1, 1, 1]


def row_label(name, s, y):
    return text(name, s, 22, WHITE_TEXT, align="MiddleLeft", anchor=([0, 1], [0, 1]), pos=(40, y), dims=(230, 40), pivot=[0, 0.5])


def control(name, y, comp, width=300, height=36):
    """A widget in a card's right column, `y` down from the card's top."""
    return ui(name, [1, 1], [1, 1], [-40, y], [width, height], [comp], pivot=[1, 0.5])


def toggle(label, target, op, size=22, off=None):
    """A switch with its caption; `off` is the caption while it is off, for a switch whose caption
    names its state."""
    t = {"type": "Toggle", "label": label, "fontSize": size, "isOn": False, "onValueChanged": binding(target, op)}
    if off:
        t["offLabel"] = off
    return t


def slider(target, op, lo=0.0, hi=1.0, value=1.0):
    return {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
            "onValueChanged": binding(target, op), "backgroundColor": [0.25, 0.2, 0.32, 1]}


def pause():
    """The pause button on the HUD and the panel it opens: resume, double speed, the camera's
    axes, the current mission, the settings, back to the menu and the game's version. Escape and
    a gamepad's Start open it too."""
    me = "@.:PauseMenu"
    card = ui("Card", [0.5, 0.5], [0.5, 0.5], [0, -30], [620, 600], [panel(CARD)], children=[
        text("Title", "Paused", 48, PINK, align="MiddleCenter", bold=True, anchor=([0, 1], [1, 1]), pos=(0, -24), dims=(0, 60),
             pivot=[0.5, 1]),
        # The current mission, written by the mission giver; what the chat tells the player to look up.
        ui("Mission", [0.5, 1], [0.5, 1], [0, -108], [540, 48], [panel([0.22, 0.15, 0.3, 1])], children=[
            text("Text", "Current mission: none", 20, [1, 1, 1, 0.95], align="MiddleCenter", dims=(-24, 0)),
        ]),
        button("Resume", "Resume", [0, 110], [360, 64], me, "Pause", color=BUTTON_PINK, label_color=BUTTON_INK),
        control("DoubleSpeed", -290, toggle("Double speed", me, "Time"), width=540),
        control("InvertX", -340, toggle("Invert camera left / right", me, "Xaxis"), width=540),
        control("InvertY", -390, toggle("Invert camera up / down", me, "Yaxis"), width=540),
        button("Settings", "Settings", [-140, -170], [250, 60], "@Canvas/Settings:ConfigMenu", "OpenConfig"),
        button("Menu", "Main menu", [140, -170], [250, 60], me, "Menu"),
        ui("Version", [0.5, 0], [0.5, 0], [0, 24], [400, 30],
           [{"type": "Text", "text": "", "fontSize": 18, "alignment": "MiddleCenter", "color": [1, 1, 1, 0.6]},
            {"type": "AppVersion", "_text": "@./Panel/Card/Version:Text"}]),
    ])
    # Resume passes false, settings true: the bindings carry their argument.
    card["children"][2]["components"][1]["onClick"][0]["arg"] = False
    card["children"][6]["components"][1]["onClick"][0]["arg"] = True
    return full("Pause", [{"type": "PauseMenu", "_pauseMenu": "@./Panel", "_freeLook": "@MainCamera:FreeLookCamera",
                           "_overPanels": ["@Canvas/Settings/Panel", "@Canvas/Controls/Panel"],
                           "_yToggle": "@./Panel/Card/InvertY:Toggle", "_xToggle": "@./Panel/Card/InvertX:Toggle"}],
                children=[
                    ui("Button", [0.5, 1], [0.5, 1], [0, -24], [76, 64],
                       [{"type": "Button", "label": "II", "fontSize": 30, "color": [0.1, 0.07, 0.16, 0.75],
                         "labelColor": [1, 1, 1, 1], "onClick": binding(me, "Pause", True)}], pivot=[0.5, 1]),
                    full("Panel", [panel(SHADE, shape="Rect"), modal(me, "Pause", False)], active=False, children=[card]),
                ])


def setting_widget(key, label=None, fontSize=20, onValueChanged=None):
    """The widget a setting of the game's table is shown on: a toggle for two choices (with
    `label` beside it), a dropdown for more, a slider over its range; its choices, range and
    default are the game's."""
    s = setting(key)
    choices = s.get("choices", [])
    if len(choices) == 2:
        w = {"type": "Toggle", "label": label, "fontSize": 22, "isOn": False}
    elif choices:
        w = {"type": "Dropdown", "options": labels(key), "value": default_index(key), "fontSize": fontSize}
    else:
        lo, hi = s["range"]
        w = {"type": "Slider", "minValue": number(key, lo), "maxValue": number(key, hi),
             "value": number(key, s["default"])}
    if onValueChanged:
        w["onValueChanged"] = onValueChanged
    if w["type"] == "Slider":
        w["backgroundColor"] = [0.25, 0.2, 0.32, 1]
    return w


def settings(fov=True):
    """The settings panel, opened from the pause menu and the main menu: the screen's size,
    shadows, the master and music volumes, the camera's field of view (in the game scenes, which
    have a camera rig), the frame-rate readout and the interface size. Every choice is stored; the readout itself
    sits on the HUD, hidden until asked for."""
    card_path = "@./Panel/Card/"
    cfg = "@.:ConfigMenu"
    snd = "@.:MainSound"
    # One row a control: (the row's name, its words, the setting, and the widget's own binding
    # where a component of the panel takes the change; without one the setting takes it itself).
    rows = [
        ("Resolution", "Resolution", "Resolution", {"onValueChanged": binding(cfg, "ChangeRes")}),
        ("Shadows", "Shadows", None, toggle("On", cfg, "ChangeShadows", off="Off")),
        ("Sound", "Sound", "Sound", {"onValueChanged": binding(snd, "SoundChange")}),
        ("Music", "Music", "Music", {"onValueChanged": binding(snd, "MusicSoundChange")}),
    ] + ([
        ("Fov", "Field of view", "FOV", {"onValueChanged": binding("@MainCamera:FOVswitch", "SwitchFOV")}),
    ] if fov else []) + [
        ("FPS", "Frame rate", "ShowFPS", {"label": "Show"}),
        ("UiScale", "Interface size", "UiScale", {}),
    ]
    children = [text("Title", "Settings", 48, PINK, align="MiddleCenter", bold=True, anchor=([0, 1], [1, 1]), pos=(0, -24),
                     dims=(0, 60), pivot=[0.5, 1])]
    controls = []
    y = -120
    for i, (name, words, key, widget) in enumerate(rows):
        if key is not None:
            bound = "onValueChanged" in widget
            widget = setting_widget(key, **widget)
            if not bound:
                controls.append({"type": "SettingControl", "setting": key,
                                 "_widget": card_path + name + ":" + widget["type"]})
        children += [row_label(name + "Label", words, y), control(name, y, widget)]
        last = y
        if i == 0:
            # Under the first row, the note that a window started windowed keeps its size.
            children.append(text("WindowNote", "This window keeps its size: it was started windowed", 16,
                                 [1, 0.85, 0.5, 1], align="MiddleRight", anchor=([1, 1], [1, 1]), pos=(-40, y - 36),
                                 dims=(400, 24), pivot=[1, 0.5]) | {"active": False})
        y -= 80 if i == 0 else 60
    # As tall as its rows: the last row, then the Controls and Back buttons on the card's bottom edge.
    height = -last + 160
    card = ui("Card", [0.5, 0.5], [0.5, 0.5], [0, -20], [640, height], [panel(CARD[:3] + [1])], children=children + [
        button("Controls", "Controls", [-160, 60], [280, 64], "@Canvas/Controls:ControlsMenu", "OpenControls",
               anchor=(0.5, 0)),
        button("Back", "Back", [160, 60], [280, 64], cfg, "OpenConfig", color=BUTTON_PINK, label_color=BUTTON_INK,
               anchor=(0.5, 0)),
    ])
    card["children"][-2]["components"][1]["onClick"][0]["arg"] = True
    card["children"][-1]["components"][1]["onClick"][0]["arg"] = False
    return full("Settings", [
        {"type": "ConfigMenu", "_configMenu": "@./Panel", "Resolution_drop": card_path + "Resolution:Dropdown",
         "_shadowsToggle": card_path + "Shadows:Toggle"},
        {"type": "MainSound", "_soundSlider": card_path + "Sound:Slider", "_musicSlider": card_path + "Music:Slider",
         "_musicSource": "@Music:AudioSource"},
        {"type": "ShowFPS", "_readout": "@./FPS"},
        {"type": "WindowNote", "_note": card_path + "WindowNote"},
    ] + controls, children=[
        full("Panel", [panel(SHADE, shape="Rect"), modal(cfg, "OpenConfig", False)], active=False, children=[card]),
        # The readout is drawn under everything else (a canvas of its own, first in order): over
        # the play, below the pause button, and behind any panel that opens over it.
        full("FPS", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                      "sortingOrder": -1},
                     {"type": "FPS", "refresh": 0.5, "m_Text": "@./FPS/Text:Text"}], active=False, children=[
            ui("Text", [0.5, 1], [0.5, 1], [0, -96], [160, 30],
               [{"type": "Text", "text": "", "fontSize": 20, "alignment": "MiddleCenter", "bold": True,
                 "color": [1, 1, 0.7, 0.9]}], pivot=[0.5, 1])]),
    ])


def outfit_panel(point):
    """The choosing view's buttons at a changing point (`point`, its CustomPoint): back and next
    for the uniform, the hairstyle and the mask, and done."""
    rows = [("Uniform", "Clothes"), ("Hair", "Hairs"), ("Mask", "Mask")]
    button_ = lambda name, label, x, y, op, w=80, color=BUTTON_PINK: ui(name, [0.5, 0.5], [0.5, 0.5], [x, y], [w, 56], [
        {"type": "Button", "label": label, "fontSize": 30 if w == 80 else 26, "color": color, "labelColor": BUTTON_INK,
         "onClick": binding(point, op)}])
    children = [text("Title", "Choose your look", 34, [1, 1, 1, 1], align="MiddleCenter", bold=True, anchor=([0, 1], [1, 1]),
                     pos=(0, -16), dims=(0, 44), pivot=[0.5, 1])]
    for i, (label, op) in enumerate(rows):
        y = 90 - i * 80
        children += [text(label + "Label", label, 26, [1, 1, 1, 1], align="MiddleCenter", bold=True, anchor=([0.5, 0.5], [0.5, 0.5]),
                          pos=(0, y), dims=(150, 40)),
                     button_(label + "Back", "<", -130, y, op + "Back"), button_(label + "Next", ">", 130, y, op + "Next")]
    children.append(button_("Exit", "Done", 0, -170, "Exit", w=200, color=[1, 0.93, 0.96, 0.95]))
    return ui("Outfit", [1, 0.5], [1, 0.5], [-40, 0], [380, 420], [panel(PANEL), modal(point, "Exit")], pivot=[1, 0.5],
              active=False, children=children)


# The actions in the order of the bindings, each with the name its row's objects carry.
ACTIONS = [("WalkForward", "Walk forward"), ("WalkBack", "Walk back"), ("WalkLeft", "Walk left"),
           ("WalkRight", "Walk right"), ("Run", "Run"), ("Interact", "Interact"), ("Drop", "Drop"), ("Kill", "Kill"),
           ("Crouch", "Crouch"), ("Pause", "Pause")]


def controls():
    """The Controls page, opened from the settings: each action's key and gamepad button. Either
    of a row's buttons waits for the next key or button; Defaults puts every binding back."""
    me = "@.:ControlsMenu"
    card_path = "@./Panel/Card/"

    def choice(name, x, i):
        return ui(name, [1, 1], [1, 1], [x, y], [180, 38],
                  [{"type": "Button", "label": "", "fontSize": 22, "color": [0.25, 0.2, 0.32, 1],
                    "labelColor": [1, 1, 1, 1], "onClick": binding(me, "Choose", i)}], pivot=[1, 0.5])
    rows = []
    for i, (name, label) in enumerate(ACTIONS):
        y = -110 - 44 * i
        rows += [row_label(name + "Label", label, y), choice(name + "Key", -240, i), choice(name + "Pad", -40, i)]
    card = ui("Card", [0.5, 0.5], [0.5, 0.5], [0, -10], [720, 680], [panel(CARD[:3] + [1])], children=[
        text("Title", "Controls", 48, PINK, align="MiddleCenter", bold=True, anchor=([0, 1], [1, 1]), pos=(0, -20), dims=(0, 56),
             pivot=[0.5, 1]),
        text("KeyHeading", "Keyboard", 18, [1, 1, 1, 0.7], align="MiddleCenter", anchor=([1, 1], [1, 1]), pos=(-240, -76),
             dims=(180, 24), pivot=[1, 0.5]),
        text("PadHeading", "Gamepad", 18, [1, 1, 1, 0.7], align="MiddleCenter", anchor=([1, 1], [1, 1]), pos=(-40, -76),
             dims=(180, 24), pivot=[1, 0.5]),
    ] + rows + [
        text("Status", "", 18, [1, 0.85, 0.5, 1], align="MiddleCenter", anchor=([0, 1], [1, 1]), pos=(0, -560), dims=(-60, 48),
             pivot=[0.5, 0.5]),
        button("Defaults", "Defaults", [-160, -290], [280, 60], me, "Defaults"),
        button("Back", "Back", [160, -290], [280, 60], me, "OpenControls", color=BUTTON_PINK,
               label_color=BUTTON_INK),
    ])
    card["children"][-1]["components"][1]["onClick"][0]["arg"] = False
    return full("Controls", [
        {"type": "ControlsMenu", "_controlsMenu": "@./Panel",
         "_keys": [card_path + name + "Key:Button" for name, _ in ACTIONS],
         "_pads": [card_path + name + "Pad:Button" for name, _ in ACTIONS],
         "_status": card_path + "Status:Text"},
    ], children=[full("Panel", [panel(SHADE, shape="Rect"), modal(me, "OpenControls", False)], active=False,
                      children=[card])])


PREFABS = {"HUD": hud, "Touch": touch, "Flash": flash, "GameOver": game_over, "Pause": pause, "Settings": settings,
           "MenuSettings": lambda: settings(fov=False), "Controls": controls}


def game_canvas(objective, balloon, extra=()):
    """A game scene's canvas: the shared pieces with this scene's words, then its own panels."""
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                "clickSound": "Click"}],
               children=[instance("HUD", overrides={"Objective/Text": {"Text": {"text": objective}},
                                                     "Balloon/Text": {"Text": {"text": balloon}}}),
                         instance("Touch"), instance("Flash"), instance("GameOver")] + list(extra) +
               [instance("Pause"), instance("Settings"), instance("Controls")])


FOLLOW_MIN_DISTANCE = 1.2  # metres from her chest, the closest the camera comes in a tight place


def follow_rig(**extra):
    """The orbit rig that follows Sakura in a game scene: pulled in by walls, and where a wall
    would bring it closer than 1.2 m to her chest it rises over her instead of entering her."""
    rig = {"type": "FreeLookCamera", "m_Follow": "@Player", "m_LookAt": "@Player/RayOrigin",
           "m_Orbits": [{"m_Height": 4.8, "m_Radius": 2.4}, {"m_Height": 2.1, "m_Radius": 4.4},
                        {"m_Height": 0.4, "m_Radius": 2.2}],
           "m_Lens": {"FieldOfView": 50}, "m_CollideAgainst": ["Default"], "m_MinDistance": FOLLOW_MIN_DISTANCE}
    rig.update(extra)
    return rig


def camera_settings():
    """What a game scene's camera rig carries for the settings: the field of view from the
    settings slider, and on a phone the orbit held still while the touch controls are hidden."""
    return [{"type": "FOVswitch", "_cine": "@MainCamera:FreeLookCamera",
             "_FOVSlider": "@Canvas/Settings/Panel/Card/Fov:Slider"},
            {"type": "Cine", "cam": "@MainCamera:FreeLookCamera", "Background": "@Canvas/Touch"}]


def sun_shadows():
    """The sun's shadows follow the settings' shadows switch."""
    return {"type": "ConfigPortable", "_light": "@Sun:Light"}


def music():
    """The school-day loop, whose volume the settings' music slider sets."""
    return obj("Music", comps=[{"type": "AudioSource", "clip": "SchoolDay", "loop": True, "volume": 0.6,
                                "playOnAwake": True, "music": True}])


def settings_entry(pos):
    """The main menu's Settings button, which opens the same panel as the pause menu's."""
    b = button("SettingsButton", "Settings", pos, [320, 72], "@Canvas/Settings:ConfigMenu", "OpenConfig")
    b["components"][1]["onClick"][0]["arg"] = True
    return b


def main_menu_extras():
    """The settings panel where there is no camera rig: the field of view waits for the game."""
    return [instance("MenuSettings", "Settings"), instance("Controls")]
