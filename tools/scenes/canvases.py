"""Canvases every game scene shares (the HUD, the on-screen controls, the white flash, the
game-over view), as prefabs that scenes instantiate with their own words as overrides."""
from kit import *

BUTTON_PINK = [1, 0.62, 0.76, 0.95]
BUTTON_INK = [0.25, 0.1, 0.2, 1]


def hud():
    """Objective, clock, money, the player's speech balloon and the keyboard hint."""
    return full("HUD", children=[
        ui("Objective", [0, 1], [0, 1], [24, -24], [380, 78], [panel(PANEL)], pivot=[0, 1], children=[
            text("Label", "OBJECTIVE", 16, PINK, align=0, bold=True, pos=(0, -8), dims=(-36, -16)),
            text("Text", "", 30, [1, 1, 1, 1], align=6, bold=True, pos=(0, 8), dims=(-36, -16)),
        ]),
        ui("Clock", [1, 1], [1, 1], [-24, -24], [190, 78], [panel(PANEL)], pivot=[1, 1], children=[
            text("Label", "TIME", 16, PINK, align=1, bold=True, pos=(0, -8), dims=(0, -16)),
            text("Text", "7:00AM", 34, [1, 1, 1, 1], align=7, bold=True, pos=(0, 6), dims=(0, -12)),
        ]),
        ui("Money", [1, 1], [1, 1], [-24, -112], [190, 48], [panel(PANEL)], pivot=[1, 1], children=[
            text("Text", "10 \u00a5", 28, [1, 0.88, 0.45, 1], align=4, bold=True),
        ]),
        ui("Balloon", [0.5, 0.5], [0.5, 0.5], [0, 190], [460, 76], [panel([1, 1, 1, 0.93])], active=False, children=[
            text("Text", "", 24, [0.3, 0.2, 0.35, 1], align=4, dims=(-24, 0)),
        ]),
        desktop_only(text("Hint", "WASD walk  \u00b7  Shift run  \u00b7  E take / carry / dig  \u00b7  F kill"
                          "  \u00b7  Q drop  \u00b7  C crouch", 18, [1, 1, 1, 0.75], align=7,
                          anchor=([0, 0], [1, 0]), pos=(0, 14), dims=(0, 30), pivot=[0.5, 0])),
    ])


def touch():
    """The on-screen joystick and the E, F, Q and C buttons."""
    btn = lambda key, x, y: ui("Button" + key, [1, 0], [1, 0], [x, y], [104, 104],
                               [{"type": "OnScreenButton", "key": key}])
    return full("Touch", children=[
        ui("Joystick", [0, 0], [0, 0], [190, 190], [240, 240], [{"type": "OnScreenJoystick"}]),
        btn("E", -110, 250), btn("F", -240, 160), btn("Q", -110, 110), btn("C", -240, 300),
    ])


def flash():
    """The white flash over digging and burying."""
    return full("Flash", [{"type": "Image", "color": [1, 1, 1, 0.9], "shape": 0, "raycastTarget": False}],
                active=False)


def game_over():
    """What a witness's escape shows; its button needs the scene's GameManager."""
    return full("GameOver", active=False, children=[
        text("Title", "Someone saw you", 64, [1, 0.35, 0.42, 1], align=4, bold=True, anchor=([0, 1], [1, 1]),
             pos=(0, -80), dims=(0, 90), pivot=[0.5, 1]),
        text("Subtitle", "A witness ran and told everyone. Senpai will never look at you now.", 26,
             [1, 1, 1, 0.85], align=4, anchor=([0, 1], [1, 1]), pos=(0, -170), dims=(0, 40), pivot=[0.5, 1]),
        button("BackMenu", "Back to menu", [0, -250], [320, 76], "@GameManager:GameManager", "BackMenu",
               color=BUTTON_PINK, label_color=BUTTON_INK),
    ])


PREFABS = {"HUD": hud, "Touch": touch, "Flash": flash, "GameOver": game_over}


def game_canvas(objective, balloon, extra=()):
    """A game scene's canvas: the shared pieces with this scene's words, then its own panels."""
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
               children=[instance("HUD", overrides={"Objective/Text": {"Text": {"text": objective}},
                                                     "Balloon/Text": {"Text": {"text": balloon}}}),
                         instance("Touch"), instance("Flash"), instance("GameOver")] + list(extra))
