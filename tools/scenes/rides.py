"""Places to sit and the bicycle: a seat is a point on a bench or chair where E sits the player
down facing its look point; the bicycle rides under the stick and puts her down beside it."""
from kit import *

BIKE_RED = [0.85, 0.22, 0.3, 1]
TYRE = [0.12, 0.12, 0.14, 1]
CUSHION = [0.98, 0.72, 0.8, 1]


def seat(name, pos, rot=0, height=0.46, cushion=True):
    """A seat at floor level, facing +Z turned by `rot`; her hips land at about `height`.
    Children by index: 0 the look point, 1 the prompt, 2 what shows only while nobody sits."""
    hidden = (look("Cushion", "box", [0, height + 0.02, 0], [0.45, 0.04, 0.32], CUSHION, shadows=False)
              if cushion else obj("Free"))
    return obj(name, pos, [{"type": "Sit"}], rot=[0, rot, 0], children=[
        obj("LookPoint", [0, 0, 1.5]),
        prompt("Prompt", "E", [0, 1.25, 0.2], enabled=False, size=0.26),
        hidden,
    ])


def bicycle(path, pos, rot=0, speed=4, max_speed=7):
    """A bicycle at `path` (its full scene path), facing +Z turned by `rot`. Its controller sits
    over the front wheel so that the rider's own capsule, held on the saddle, never blocks it."""
    me = "@" + path
    wheel = lambda n, z: look(n, "cylinder", [0, 0.34, z], [0.68, 0.05, 0.68], TYRE, rot=[0, 0, 90])
    return obj(path.split("/")[-1], pos, [
        {"type": "CharacterController", "radius": 0.28, "height": 1.0, "center": [0, 0.5, 0.55],
         "skinWidth": 0.03, "stepOffset": 0.2},
        {"type": "Bike", "_bike": me, "_cam": "@MainCamera", "_position": me + "/Saddle",
         "_positionExit": me + "/Exit", "_look": me + "/Ahead", "_joy": "@Canvas/Touch/Joystick:OnScreenJoystick",
         "speed": speed, "maxSpeed": max_speed},
        {"type": "FallGuard"}], rot=[0, rot, 0], children=[
        wheel("FrontWheel", 0.55), wheel("BackWheel", -0.55),
        look("Frame", "box", [0, 0.55, 0], [0.06, 0.06, 1.0], BIKE_RED, rot=[-12, 0, 0]),
        look("Down", "box", [0, 0.5, 0.2], [0.06, 0.5, 0.06], BIKE_RED, rot=[35, 0, 0]),
        look("Post", "box", [0, 0.62, -0.2], [0.05, 0.45, 0.05], BIKE_RED),
        look("SaddleTop", "box", [0, 0.86, -0.22], [0.16, 0.05, 0.26], TYRE),
        look("Fork", "box", [0, 0.62, 0.5], [0.05, 0.6, 0.05], METAL, rot=[-15, 0, 0]),
        look("Bars", "box", [0, 0.95, 0.45], [0.55, 0.04, 0.04], METAL),
        look("Basket", "box", [0, 0.85, 0.66], [0.32, 0.2, 0.24], WOOD),
        # Where the rider is held: her feet at this point put her seated hips on the saddle.
        obj("Saddle", [0, 0.4, -0.22]),
        obj("Ahead", [0, 0.4, 3]),
        obj("Exit", [0.85, 0, -0.1]),
    ])
