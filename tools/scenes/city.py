"""The town: one street with shops and houses, people walking its pavements, and the door back
to the school."""
import math

from kit import *
from canvases import camera_settings, follow_rig, game_canvas, music, sun_shadows, warnings
from prefabs import student_overrides
from rides import bicycle, seat
from school import CHAT_REFS, chat_panel

ASPHALT = [0.32, 0.32, 0.35, 1]
PAVEMENT = [0.72, 0.7, 0.68, 1]
LINE = [0.95, 0.92, 0.75, 1]

# The street runs along X (-30..30); shops on the north side, houses on the south.
SPOTS = {
    "Arrival": [-24, 0, -2.5],      # where she comes out of the school's side door
    "SchoolDoor": [-28, 0, -2.5],   # the door back to the school
    "Crossing": [0, 0, 0],          # the middle of the street
    "Bakery": [-10, 0, 4.2],        # before the shop windows
    "Park": [20, 0, -5],            # the little square at the east end
    "Bicycle": [-18, 0, -4.6],      # the bicycle on the south pavement, facing down the street
    "WestSouth": [-29.5, 0, -5.6],  # the street's west corners, either side of the school door
    "WestNorth": [-29.5, 0, 4.6],
}

SHOPS = [("Station", -20, [0.86, 0.84, 0.8, 1], [0.3, 0.3, 0.5, 1]),
         ("Bakery", -10, [0.98, 0.82, 0.6, 1], [0.85, 0.35, 0.3, 1]),
         ("Books", 0, [0.7, 0.82, 0.95, 1], [0.25, 0.35, 0.6, 1]),
         ("Cafe", 10, [0.95, 0.9, 0.78, 1], [0.3, 0.55, 0.35, 1]),
         ("Flowers", 20, [1.0, 0.86, 0.9, 1], [0.85, 0.4, 0.6, 1])]
HOUSES = [("HouseA", -12, [0.92, 0.88, 0.8, 1], [0.55, 0.25, 0.2, 1]),
          ("HouseB", -2, [0.85, 0.9, 0.85, 1], [0.25, 0.3, 0.4, 1]),
          ("HouseC", 8, [0.95, 0.93, 0.86, 1], [0.6, 0.3, 0.25, 1])]

PEOPLE = [
    ("Mrs Ito", [-18, 0, 4.0], [[22, 0, 4.0], [-18, 0, 4.0]],
     {"hair": [0.5, 0.5, 0.52, 1], "top": [0.55, 0.3, 0.4, 1], "collar": [0.55, 0.3, 0.4, 1],
      "skirt": [0.3, 0.25, 0.35, 1], "sock": [0.3, 0.25, 0.35, 1]}, 1.0),
    ("Mr Ueda", [20, 0, -4.2], [[-20, 0, -4.2], [20, 0, -4.2]],
     {"boy": True, "hair": [0.2, 0.18, 0.16, 1], "top": [0.35, 0.45, 0.6, 1], "collar": [0.35, 0.45, 0.6, 1],
      "skirt": [0.25, 0.25, 0.3, 1]}, 1.1),
    ("Aya", [0, 0, 3.6], [[-20, 0, 3.6], [18, 0, 3.6]],
     {"hair": [0.15, 0.1, 0.08, 1], "top": [0.95, 0.85, 0.5, 1], "collar": [0.95, 0.85, 0.5, 1],
      "skirt": [0.4, 0.5, 0.7, 1]}, 0.96),
    ("Jun", [5, 0, -3.6], [[18, 0, -6], [18, 0, -3.6], [-16, 0, -3.6], [5, 0, -3.6]],
     {"boy": True, "hair": [0.08, 0.07, 0.06, 1], "top": [0.8, 0.3, 0.3, 1], "collar": [0.8, 0.3, 0.3, 1],
      "skirt": [0.2, 0.22, 0.3, 1]}, 1.05),
]
DAY_METRES = 1800


def at(spot):
    return list(SPOTS[spot])


def shop(name, x, wall, awning):
    return obj(name, children=[
        solid("Body", [x, 2.0, 8], [8, 4, 6], wall, False),
        look("Window", "box", [x - 1.5, 1.5, 4.98], [3.2, 1.6, 0.04], [0.7, 0.85, 0.95, 1], shadows=False),
        look("Door", "box", [x + 2.2, 1.1, 4.98], [1.2, 2.2, 0.04], [0.45, 0.3, 0.2, 1], shadows=False),
        look("Awning", "box", [x, 2.7, 4.6], [8, 0.12, 1.0], awning, rot=[-12, 0, 0]),
        look("Sign", "box", [x, 3.4, 4.97], [4, 0.5, 0.05], [1, 1, 1, 1], shadows=False),
    ])


def house(name, x, wall, roof):
    return obj(name, children=[
        solid("Body", [x, 1.6, -9], [7, 3.2, 6], wall, False),
        look("Roof", "box", [x, 3.5, -9], [7.6, 0.6, 6.6], roof),
        look("Door", "box", [x, 1.0, -5.98], [1.1, 2.0, 0.04], [0.5, 0.35, 0.25, 1], shadows=False),
        look("WindowL", "box", [x - 2, 1.8, -5.98], [1.2, 1.0, 0.04], [0.7, 0.85, 0.95, 1], shadows=False),
        look("WindowR", "box", [x + 2, 1.8, -5.98], [1.2, 1.0, 0.04], [0.7, 0.85, 0.95, 1], shadows=False),
    ])


def city():
    objects = [
        obj("Sun", [0, 20, 0], [{"type": "Light", "color": [1.0, 0.92, 0.8, 1], "intensity": 1.15,
                                 "shadowStrength": 0.65, "shadows": True}, sun_shadows()], rot=[50, -30, 0]),
        music(),
        obj("Sky", comps=[{"type": "RenderSettings", "ambientSky": [0.62, 0.66, 0.8, 1],
                           "ambientGround": [0.42, 0.38, 0.34, 1], "ambientIntensity": 0.6,
                           "skyTop": [0.34, 0.56, 0.88, 1], "skyHorizon": [0.98, 0.88, 0.8, 1], "fog": True,
                           "fogDensity": 0.012, "shadowDistance": 35}]),
    ]
    ground = [
        solid("Road", [0, -0.1, 0], [60, 0.2, 6], ASPHALT, True),
        solid("PavementN", [0, -0.1, 4], [60, 0.2, 2], PAVEMENT, True),
        solid("PavementS", [0, -0.1, -4.5], [60, 0.2, 3], PAVEMENT, True),
        solid("Square", [22, -0.1, -8], [16, 0.2, 4], PAVEMENT, True),
    ]
    ground += [look("Line%d" % i, "box", [x, 0.005, 0], [2.0, 0.01, 0.15], LINE, shadows=False)
               for i, x in enumerate(range(-26, 30, 5))]
    # Walls at every edge she can reach: the shop fronts, the houses and the fences between them.
    edges = []
    # The fence runs behind the shop fronts too, so the ways between the shops are closed.
    edges += wall_x("NorthFence", -30, 30, 5.1, [(x - 4, x + 4) for _, x, *_ in SHOPS], h=2.0, thick=0.2,
                    color=METAL)
    edges += wall_x("SouthFence", -30, 14, -6.1, [(-15.5, 11.5)], h=1.4, thick=0.2, color=WALL_TRIM)
    edges += wall_x("SquareFence", 14, 30, -10.1, [], h=1.4, thick=0.2, color=WALL_TRIM)
    edges += wall_z("SquareWest", -10.1, -6.1, 14, [], h=1.4, thick=0.2, color=WALL_TRIM)
    edges += wall_z("WestEnd", -10.1, 5.1, -30, [], h=3.0, thick=0.3, color=WALL)
    edges += wall_z("EastEnd", -10.1, 5.1, 30, [], h=3.0, thick=0.3, color=WALL)
    # The gaps between houses are closed by hedges.
    edges += [solid("HedgeAB", [-7, 0.8, -6.1], [3, 1.6, 0.6], HEDGE, False),
              solid("HedgeBC", [3, 0.8, -6.1], [3, 1.6, 0.6], HEDGE, False)]
    town = [shop(*s) for s in SHOPS] + [house(*h) for h in HOUSES]
    town += [tree("Tree%d" % i, x, z, 0.8) for i, (x, z) in enumerate([(18, -8.5), (25, -8.5)])]
    town += [bench("Bench0", 22, -9.2)]
    town[-1]["children"].append(seat("Place", [0, 0, 0.02]))
    town.append(bicycle("Street/Bicycle", at("Bicycle"), rot=90))
    for o in town:
        if o["name"].startswith(("Tree", "Bench")):
            o.setdefault("components", []).append({"type": "NavStatic", "walkable": False})
    objects.append(obj("Street", children=ground + edges + town))
    objects.append(obj("SchoolDoor", at("SchoolDoor"), [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.6, 2, 2.4]},
        {"type": "SceneDoor", "sceneName": "School"}], children=[
        look("Door", "box", [-1.8, 1.0, 0], [0.1, 2.0, 1.8], WALL_TRIM),
        look("Plate", "box", [-1.74, 2.2, 0], [0.04, 0.25, 1.2], [0.98, 0.9, 0.72, 1]),
        prompt("Prompt", "E", [0, 2.0, 0], size=0.3),
    ]))

    routes, people = [], []
    for name, start, route, lk, scale in PEOPLE:
        key = name.replace(" ", "")
        routes.append(obj(key, children=[obj("P%d" % (i + 1), p) for i, p in enumerate(route)]))
        lap = sum(math.dist(a, b) for a, b in zip(route, route[1:] + route[:1]))
        order = list(range(len(route))) * max(1, math.ceil(DAY_METRES / lap))
        ov = student_overrides(lk)
        ov[""] = {"NPC": {"_movePosition": ["@Player"] + ["@Routes/%s/P%d" % (key, i + 1) for i in order]}}
        dx, dz = route[0][0] - start[0], route[0][2] - start[2]
        people.append({"prefab": "Student", "name": key, "position": r3(start), "scale": [scale] * 3,
                       "rotation": [0, round(math.degrees(math.atan2(dx, dz)), 2), 0], "overrides": ov})
    objects.append(obj("Routes", children=routes))
    objects.append(obj("Townspeople", children=people))

    objects.append({"prefab": "Player", "name": "Player", "position": at("Arrival"), "rotation": [0, 90, 0],
                    "overrides": {"": {"PlayerController": {"cam": "@MainCamera",
                                                            "LeftJoystick": "@Canvas/Touch/Joystick:OnScreenJoystick"},
                                       "WeaponManager": {"_weaponsFloor": [], "_letra": []},
                                       "StudentChat": CHAT_REFS}}})
    objects.append(obj("MainCamera", [-28.5, 3, -2.5], [
        {"type": "Camera", "fieldOfView": 50, "clearFlags": "Skybox", "farClipPlane": 200},
        {"type": "AudioListener"},
        # The rig starts behind her as she faces down the street, not looking at the north fence.
        follow_rig(m_XAxis={"Value": 90})] + camera_settings(), tag="MainCamera",
        rot=[12, 90, 0]))
    objects.append(obj("GameManager", comps=[
        {"type": "GameManager", "_weaponManager": "@Player:WeaponManager", "_player": "@Player",
         "_freelook": "@MainCamera:FreeLookCamera", "camPosition": "@Player/GameOverView",
         "_disableObjects": ["@Canvas/" + n for n in ("HUD", "Touch", "Chat", "Pause", "Settings", "Controls")],
         "_enableObjects": ["@Canvas/GameOver"]},
        {"type": "Statics"}]))
    # While a day is under way this is the day's clock, running on from the school's hour; its own
    # start (the school's) shows only in a town opened on its own.
    objects.append(obj("Clock", comps=[
        {"type": "TimeNow", "HourInt": 7, "FirstMinSlot": 0, "SecondMinSlot": 0, "AmPm": "AM", "SecondsInMin": 2,
         "LastChange": 0, "textTime": "@Canvas/HUD/Clock/Text:Text"}]))
    objects.append(obj("Money", comps=[{"type": "Money", "_text": "@Canvas/HUD/Money/Text:Text"}]))
    # The mission giver lives in the school; here the pause panel reads what she left stored.
    objects.append(obj("CurrentMission", comps=[
        {"type": "CurrentMission", "_text": "@Canvas/Pause/Panel/Card/Mission/Text:Text"}]))
    objects.append(obj("Spots", children=[obj(name, p) for name, p in SPOTS.items()]))
    objects.append(game_canvas("Back to school", "", [warnings(), chat_panel()]))
    return {"layers": LAYERS, "objects": objects}
