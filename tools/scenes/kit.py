"""The kit every scene is made from: objects, primitives with and without colliders, walls with
door gaps, props, interface widgets, buttons and event bindings, and the shared palette."""
from origins import Placed

LAYERS = ["Default", "Player", "Student"]
STUDENT_MASK = 1 << LAYERS.index("Student")
WALL_MASK = 1 << LAYERS.index("Default")
SIGHT_MASK = STUDENT_MASK | WALL_MASK  # students, and the scenery that hides them

# ---------------------------------------------------------------- palette
SKIN = [1.0, 0.84, 0.72, 1]
SKIN_TAN = [0.93, 0.74, 0.6, 1]
WHITE = [0.96, 0.96, 0.98, 1]
NAVY = [0.13, 0.17, 0.36, 1]
RED = [0.86, 0.16, 0.22, 1]
SHOE = [0.18, 0.12, 0.1, 1]
EYE = [0.12, 0.08, 0.1, 1]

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


def prompt(name, text, pos, active=True, enabled=True, color=None, size=0.32, offset=None):
    c = {"type": "PromptLabel", "text": text, "size": size}
    if color:
        c["color"] = color
    if offset:
        c["offset"] = offset
    if not enabled:
        c["enabled"] = False
    # The label's own object turns to the camera too, as the drawn disc does.
    return obj(name, pos, [c, {"type": "LookAt"}], active=None if active else False)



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


def ui(name, anchor_min, anchor_max, pos, size, comps=None, children=None, pivot=None, active=None):
    rt = {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos,
          "sizeDelta": size}
    if pivot:
        rt["pivot"] = pivot
    return obj(name, comps=[rt] + (comps or []), children=children, active=active)


def full(name, comps=None, children=None, active=None):
    return ui(name, [0, 0], [1, 1], [0, 0], [0, 0], comps, children, active=active)


def text(name, s, size, color=None, align="MiddleCenter", bold=False, anchor=([0, 0], [1, 1]), pos=(0, 0),
         dims=(0, 0), pivot=None):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "bold": bold}
    if color:
        c["color"] = color
    return ui(name, anchor[0], anchor[1], list(pos), list(dims), [c], pivot=pivot)


def desktop_only(o):
    # The keyboard's keys mean nothing on a phone, where the touch controls show instead.
    o["components"].append({"type": "PlatformOnly", "phone": False})
    return o


def browser_quits_not(o):
    # A web page cannot end the game: the tab is the player's to close.
    o["components"].append({"type": "PlatformOnly", "browser": False})
    return o


def panel(color, shape="Rounded"):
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



def instance(prefab, name=None, pos=None, overrides=None, **props):
    """A prefab placed in a scene; overrides map paths inside it ("" for its root) to fields."""
    i = {"prefab": prefab, "name": name or prefab}
    if pos is not None:
        i["position"] = r3(pos)
    i.update(props)
    if overrides:
        i["overrides"] = overrides
    return Placed(i)
