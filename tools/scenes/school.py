"""The school: a hallway with three classrooms, the courtyard and its garden, the students and
their routes, weapons, burial spots, the cleaning spot and the gate that ends the day."""
import math

from kit import *
from canvases import (outfit_panel, key_menu, BUTTON_INK, BUTTON_PINK, camera_settings, follow_rig, game_canvas, music,
                      sun_shadows, warnings)
from prefabs import student_overrides, student_prefab
from rides import bicycle, seat
from school_upper import DOWN, FLOOR2, UP, behind_desk, desks, second_floor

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
    extra = []
    if idx != 1:
        # A few chairs to sit on in the rooms the math class does not use, one in each column.
        extra += [seat("Seat%d" % n, [cx + col, 0, row - 0.62]) for n, col, row in [(0, -4, 4.6), (4, 0, 6.6),
                                                                                    (8, 4, 8.6)]]
    if idx == 1:
        # The math class: E held before the blackboard opens the class screen.
        m = "@Canvas/MathClass"
        extra.append(obj("MathClass", [cx, 0, 9.6], [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 1.4]},
            {"type": "ClassRoom", "_aulaImage": m, "_player": "@Player", "_firstNumberText": m + "/First:Text",
             "_secondNumberText": m + "/Second:Text", "_operator": m + "/Operator:Text",
             "_recordText": m + "/Record:Text", "_timeSlider": m + "/Time:Slider",
             # A full bar lasts five seconds: time to read a sum and type two digits and Enter; a
             # right answer buys 3.5 s, so a player who keeps up keeps the class going.
             "speedTime": 0.2}], children=[
            look("Mat", "cylinder", [0, 0.01, 0], [2.2, 0.005, 1.2], [0.55, 0.75, 0.95, 1], shadows=False),
            look("Problems", "box", [-1.6, 1.9, 2.2], [1.2, 0.5, 0.02], WHITE, shadows=False),
            prompt("Prompt", "E", [0, 2.0, 0], size=0.3),
        ]))
    room = obj("Classroom%d" % (idx + 1), children=extra + [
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


# Students who share a classroom loop it the same way round, or keep to the wide aisle by the side
# wall: two walking a one-agent aisle from both ends meet face to face and stand there all day.
STUDENTS = [
    # name, start, route, looks (overrides), scale
    ("Rival1", [13, 0, -8.5], [[21.5, 0, -8.5], [21.5, 0, -21], [13, 0, -21], [13, 0, -12], [18, 0, -12],
                               [18, 0, -17], [13, 0, -17], [13, 0, -8.5], [21.5, 0, -8.5], [21.5, 0, -21],
                               [13, 0, -21], [13, 0, -9]],
     {"model": "Harumi", "hair": [0.78, 0.42, 0.2, 1], "top": WHITE, "collar": [0.55, 0.12, 0.2, 1], "skirt": [0.55, 0.12, 0.2, 1],
      "ribbon": [0.98, 0.85, 0.3, 1], "sock": [0.1, 0.1, 0.12, 1]}, 1.02),
    ("Senpai", [-20, 0, 0.6], [[20, 0, 0.6], [-20, 0, 0.6], [20, 0, 0.6], [-20, 0, 0.6], [20, 0, 0.6]],
     {"model": "Akira", "boy": True, "hair": [0.14, 0.1, 0.08, 1], "top": [0.12, 0.13, 0.2, 1], "collar": [0.12, 0.13, 0.2, 1],
      "skirt": [0.2, 0.2, 0.25, 1], "ribbon": [0.85, 0.75, 0.35, 1]}, 1.1),
    ("Yui", [-16, 0, 1], [[-16, 0, 3], [-18, 0, 3], [-18, 0, 9.8], [-14, 0, 9.8], [-14, 0, 3], [-16, 0, 3],
                          [-16, 0, 0.8], [-8, 0, -0.8], [-16, 0, 1], [-16, 0, 3], [-18, 0, 9.8]],
     {"model": "Girl1", "hair": [0.08, 0.06, 0.07, 1], "collar": NAVY, "skirt": NAVY}, 0.96),
    ("Mei", [0, 0, 3], [[-2, 0, 3], [-2, 0, 9.8], [2, 0, 9.8], [2, 0, 3], [0, 0, 3], [0, 0, 0.5], [6, 0, 0.5],
                        [0, 0, 0.5], [0, 0, 3], [-2, 0, 9.8], [2, 0, 9.8]],
     {"model": "Girl2", "hair": [0.3, 0.18, 0.1, 1], "top": [0.92, 0.94, 1.0, 1]}, 0.98),
    ("Aoi", [16, 0, 3], [[14, 0, 3], [14, 0, 9.8], [18, 0, 9.8], [18, 0, 3], [16, 0, 3], [16, 0, -0.5],
                         [8, 0, -0.5], [16, 0, -0.5], [16, 0, 3], [14, 0, 9.8]],
     {"model": "Girl3", "hair": [0.16, 0.2, 0.38, 1], "collar": [0.2, 0.3, 0.55, 1], "skirt": [0.2, 0.3, 0.55, 1]}, 1.0),
    ("Rin", [18, 0, -0.9], [[-18, 0, -0.9], [18, 0, -0.9], [-18, 0, -0.9], [18, 0, -0.9]],
     {"model": "Girl4", "hair": [0.05, 0.05, 0.06, 1], "long": False, "ribbon": [0.4, 0.7, 0.95, 1]}, 0.95),
    ("Hana", [-20, 0, -10], [[-8, 0, -10], [-8, 0, -16], [-20, 0, -16], [-20, 0, -10], [-8, 0, -10],
                             [-8, 0, -16], [-20, 0, -16], [-20, 0, -10]],
     {"model": "Girl5", "hair": [0.85, 0.6, 0.35, 1], "collar": [0.7, 0.3, 0.45, 1], "skirt": [0.7, 0.3, 0.45, 1]}, 0.97),
    ("Saki", [-12, 0, -21], [[-12, 0, -4.5], [-21, 0, -4.5], [-21, 0, -21], [-12, 0, -21], [-12, 0, -4.5],
                             [-21, 0, -4.5], [-21, 0, -21]],
     {"model": "Girl6", "hair": [0.35, 0.12, 0.1, 1], "sock": [0.1, 0.1, 0.12, 1]}, 1.03),
    ("Nana", [0, 0, -16], [[0, 0, -4], [0, 0, 0], [-10, 0, 0], [-12, 0, -4], [-12, 0, -9], [0, 0, -16], [0, 0, -4],
                           [0, 0, 0], [-10, 0, 0]],
     {"model": "Girl8", "hair": [0.12, 0.08, 0.06, 1], "top": [1.0, 0.93, 0.95, 1], "ribbon": [0.95, 0.4, 0.6, 1]}, 0.94),
    ("Kenta", [4, 0, -8], [[8, 0, -20], [-6, 0, -20], [-6, 0, -8], [4, 0, -8], [8, 0, -20], [-6, 0, -20],
                           [-6, 0, -8]],
     {"model": "Boy1", "boy": True, "hair": [0.08, 0.07, 0.06, 1], "top": [0.12, 0.13, 0.2, 1], "collar": [0.12, 0.13, 0.2, 1],
      "skirt": [0.2, 0.2, 0.25, 1]}, 1.08),
    ("Sora", [8, 0, 0.9], [[2, 0, 3], [2, 0, 9.8], [6, 0, 9.8], [6, 0, 3], [0, 0, 3], [0, 0, 0.9], [-20, 0, 0.9],
                           [8, 0, 0.9]],
     {"model": "Girl7", "hair": [0.55, 0.35, 0.2, 1], "long": False, "collar": [0.35, 0.25, 0.5, 1], "skirt": [0.35, 0.25, 0.5, 1]},
     0.99),
    ("Riku", [16, 0, 1], [[22, 0, 3], [22, 0, 9.8], [22, 0, 3], [16, 0, 1], [12, 0, -0.5],
                          [12, 0, -4.5], [6, 0, -4.5], [6, 0, -14], [12, 0, -0.5], [16, 0, 1]],
     {"model": "Boy3", "boy": True, "hair": [0.3, 0.22, 0.15, 1], "top": [0.15, 0.15, 0.22, 1], "collar": [0.15, 0.15, 0.22, 1],
      "skirt": [0.22, 0.22, 0.28, 1]}, 1.06),
    ("Emi", [-16, 0, 3], [[-22, 0, 3], [-22, 0, 9.8], [-22, 0, 3], [-17.6, 0, 0.3], [-12, 0, -4.5],
                          [-16, 0, -12], [-12, 0, -4.5], [-17.6, 0, 0.3]],
     {"model": "Girl5", "hair": [0.1, 0.08, 0.12, 1], "collar": [0.7, 0.55, 0.2, 1], "skirt": [0.7, 0.55, 0.2, 1],
      "ribbon": [0.2, 0.5, 0.9, 1]}, 1.0),
    ("Kaito", [-4, 0, -0.8], [[-4, 0, -4.5], [-8, 0, -12], [-2, 0, -18], [-4, 0, -4.5], [-4, 0, 0.6],
                              [10, 0, 0.6], [-4, 0, 0.6], [-4, 0, -4.5]],
     {"model": "Boy2", "boy": True, "hair": [0.12, 0.1, 0.1, 1], "top": [0.12, 0.13, 0.2, 1], "collar": [0.12, 0.13, 0.2, 1],
      "skirt": [0.2, 0.2, 0.25, 1]}, 1.12),
]

# The students of 2-A: a walk on the ground floor, then up the stairs to their own desk, where
# they sit for the rest of the day.
DESK_STUDENTS = [
    ("Airi", [-20, 0, -0.2], [[-12, 0, -0.3]], {"model": "Girl7", "hair": [0.2, 0.1, 0.25, 1], "ribbon": [0.6, 0.3, 0.9, 1]}, 0.97),
    ("Chika", [-22.5, 0, -1.0], [[-20, 0, -1.0]], {"model": "Girl2", "hair": [0.62, 0.44, 0.26, 1], "long": False,
                                                   "collar": [0.25, 0.45, 0.3, 1], "skirt": [0.25, 0.45, 0.3, 1]},
     0.95),
    ("Fumi", [-18, 0, 1.0], [[-22, 0, 1.0]], {"model": "Girl3", "hair": [0.04, 0.04, 0.05, 1], "sock": [0.3, 0.3, 0.36, 1],
                                             "ribbon": [0.95, 0.95, 0.95, 1]}, 1.01),
    ("Hikari", [-14, 0, 1.0], [[-20, 0, 1.0]], {"model": "Girl4", "hair": [0.9, 0.78, 0.5, 1], "top": [1.0, 0.97, 0.9, 1]}, 0.99),
    ("Kaori", [-10, 0, -1.0], [[-16, 0, -1.0]], {"model": "Girl1", "hair": [0.4, 0.16, 0.3, 1], "collar": [0.45, 0.25, 0.12, 1],
                                                 "skirt": [0.45, 0.25, 0.12, 1]}, 1.02),
    ("Momo", [-6, 0, -1.0], [[-11, 0, -1.0]], {"model": "Girl6", "hair": [0.95, 0.6, 0.7, 1], "long": False,
                                               "ribbon": [0.98, 0.98, 0.5, 1]}, 0.93),
]

# Up one way and down the other: through 2-A's back door, out of its front door, along the upper
# hallway and back down the stairs.
FLOORS_LOOP = UP + [[-22, FLOOR2, 3.4], [-22, FLOOR2, 0], [-10, FLOOR2, 0.2], [-20, FLOOR2, 0.6],
                    [-25.6, FLOOR2, 0], [-25.6, FLOOR2, 8.6], [-28.5, FLOOR2, 9.4]] + DOWN[3:] + [[-14, 0, -0.5]]
LOOP_STUDENTS = [
    ("Nozomi", [-16, 0, -0.6], FLOORS_LOOP, {"model": "Girl8", "hair": [0.26, 0.16, 0.12, 1], "collar": [0.15, 0.2, 0.45, 1],
                                             "skirt": [0.15, 0.2, 0.45, 1], "sock": [0.15, 0.2, 0.45, 1]}, 1.0),
    ("Haru", [-22, FLOOR2, 0], FLOORS_LOOP[7:] + FLOORS_LOOP[:7],
     {"model": "Boy4", "boy": True, "hair": [0.2, 0.14, 0.1, 1], "top": [0.16, 0.16, 0.24, 1], "collar": [0.16, 0.16, 0.24, 1],
      "skirt": [0.26, 0.24, 0.3, 1]}, 1.07),
]

# Two friends who meet by the notice board of the upper hallway and stand there chatting, and the
# girl who gives out missions, at her place in the courtyard.
GATHER_STUDENTS = [
    ("Tomo", [-12, 0, 1.0], UP[:4] + [[-25.6, FLOOR2, 4], [-25.6, FLOOR2, 0], [-19.6, FLOOR2, -0.9]],
     {"model": "Girl5", "hair": [0.5, 0.3, 0.16, 1], "long": False, "top": [0.95, 0.92, 0.98, 1],
      "ribbon": [0.3, 0.8, 0.6, 1]}, 0.98),
    ("Yuki", [-8, 0, -1.0], UP[:4] + [[-25.6, FLOOR2, 4], [-25.6, FLOOR2, 0], [-18.3, FLOOR2, -0.7]],
     {"model": "Girl7", "hair": [0.82, 0.82, 0.86, 1], "collar": [0.3, 0.3, 0.55, 1], "skirt": [0.3, 0.3, 0.55, 1]}, 0.96),
    ("Kana", [-9, 0, -6.3], [], {"model": "Girl2", "hair": [0.1, 0.05, 0.03, 1], "ribbon": [1.0, 0.45, 0.2, 1],
                                 "collar": [0.6, 0.2, 0.5, 1], "skirt": [0.6, 0.2, 0.5, 1]}, 1.0),
]
for _i, _s in enumerate(DESK_STUDENTS):
    _s[2].append(behind_desk(_i))
ONCE = {s[0] for s in DESK_STUDENTS + GATHER_STUDENTS}  # walked once: they sit or stand at the end
ALL_STUDENTS = STUDENTS + DESK_STUDENTS + LOOP_STUDENTS + GATHER_STUDENTS

# How far a looping student walks in a day: about half an hour at walking pace, longer than any
# session at school, so nobody runs out of route while the player is there.
DAY_METRES = 1800


def day_route(name, start, route):
    """The route points' indices in walking order: walked once, or round and round for the day."""
    if name in ONCE or not route:
        return list(range(len(route)))
    lap = sum(math.dist(a, b) for a, b in zip(route, route[1:] + route[:1]))
    laps = max(1, math.ceil(DAY_METRES / max(lap, 1)))
    return list(range(len(route))) * laps


def check_looks():
    """Every student looks like herself, and nobody shares Harumi's hair or uniform."""
    def key(s):
        name, _, _, lk, scale = s
        return tuple(sorted((k, tuple(v) if isinstance(v, list) else v) for k, v in lk.items())) + (scale,)
    seen = {}
    for s in ALL_STUDENTS:
        assert key(s) not in seen, "%s looks like %s" % (s[0], seen.get(key(s)))
        seen[key(s)] = s[0]
    rival = next(s for s in ALL_STUDENTS if s[0] == "Rival1")[3]
    for s in ALL_STUDENTS:
        if s[0] == "Rival1":
            continue
        for part in ("hair", "collar", "skirt"):
            assert s[3].get(part) != rival[part], "%s wears Harumi's %s" % (s[0], part)



# Places that tests and scripts warp to, and where the school's working objects stand. Each is
# one child of the scene's Spots object.
SPOTS = {
    "Gate": [0, 0, -22.5],            # the finish point, inside the gate
    "Burial1": [19.5, 0, -17.5],      # soft earth in the garden
    "Burial2": [21, 0, -10.5],        # and by the garden's hedge
    "Burial3": [-21.5, 0, -21.5],     # the lawn's far corner
    "Burial4": [-21.5, 0, -7.5],      # under the west fence, behind the cherry tree
    "Cleaning": [22, 0, 0],           # the sink at the hall's east end
    "Knife": [-2.5, 0, -10.5],        # where the knife lies on the path
    "Bat": [2.5, 0, -10.5],
    "Garden": [17, 0, -10],           # the walled garden, east of the hedge
    "Hall": [0, 0, 0],                # the middle of the hallway
    "Lawn": [-8.5, 0, -16],           # the open lawn west of the path
    "Bicycle": [-16, 0, -13],         # the bicycle, on the cross path, facing east
    "BenchFront": [-9, 0, -3.9],      # before the bench by the hallway's middle door
    "HanaWalk": [-14, 0, -10.8],      # beside Hana's walk across the lawn
    "WallCourtSide": [-6, 0, -3.4],   # before the courtyard wall of the hallway
    "WallHallSide": [-6, 0, -0.6],    # and behind it, in the hallway
    "Giver": [-9, 0, -7.2],           # before Kana, who gives out missions
    "MathClass": [0, 0, 9.6],         # before the blackboard of the math classroom
    "TownDoor": [-12, 0, -23.3],      # the side door in the south fence, to the town
    "TownArrival": [-12, 0, -21.6],   # where she comes back in from the town, clear of the door
    "StairsFoot": [-28.5, 0, 0],      # the foot of the stairs in the tower
    "StairsWay": [-25.5, 0, -0.6],    # the hallway's west end, where students turn for the stairs
    "StairsTop": [-28.5, FLOOR2, 9.6],  # the landing they reach
    "Letter": [-14, FLOOR2, -0.5],    # before the bench in the upper hallway where the letter lies
    "DeskSide": [-19.3, FLOOR2, 6.5],  # beside the first desk of 2-A
    "NoticeBoard": [-19, FLOOR2, -1.2],  # where friends meet in the upper hallway
    "Lockers": [-21.5, 0, 0.9],       # before the lockers at the hall's west end, to change
    # Tight places where the camera has no room behind her: against each side of the hallway,
    # in the corners of its west end, and in the walled garden's four corners.
    "HallCourtWall": [5, 0, -1.5],     # against the courtyard wall, between two doorways
    "HallClassWall": [-4, 0, 1.5],     # against the classrooms' wall, between two doors
    "HallWestSouth": [-23.5, 0, -1.5],  # the west end's corners, by the way into the tower
    "HallWestNorth": [-23.5, 0, 1.5],
    "GardenNE": [23.5, 0, -6.6],       # behind the hedge, east of its gap
    "GardenSE": [23.5, 0, -23.5],
    "GardenSW": [10.6, 0, -23.5],
    "GardenNW": [10.6, 0, -6.6],
}
BURIALS = sorted(k for k in SPOTS if k.startswith("Burial"))


def lockers():
    """The changing point: lockers at the hallway's west end where Sakura changes her look."""
    x, _, z = SPOTS["Lockers"]
    doors = [look("Door%d" % i, "box", [-0.75 + 0.5 * i, 1.0, 0.56], [0.46, 1.9, 0.02], [0.55, 0.65, 0.75, 1])
             for i in range(4)]
    return obj("Lockers", [x, 0, z], [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.6, 2, 1.4]},
        {"type": "CustomPoint", "_buttons": "@Canvas/Outfit", "_disable": ["@Canvas/HUD", "@Canvas/Touch", "@Canvas/Markers"]}], children=[
        obj("Cabinet", [0, 1.0, 0.75], [{"type": "BoxCollider"}, mesh("box", [0.62, 0.7, 0.8, 1])],
            scale=[2.0, 2.0, 0.36]),
        prompt("Prompt", "E", [0, 2.2, 0.4], size=0.28),
        obj("View", [1.9, 1.4, -0.5], tag="LookForward"),
        obj("Look", [0, 1.05, 0], tag="CamLook"),
        # The rig rides on the main camera: the point switches this stand-in, and the rig follows it.
        obj("FreeLook", tag="FreeLook"),
        obj("RigSwitch", comps=[{"type": "FreeLookSwitch", "_freeLook": "@MainCamera:FreeLookCamera",
                                 "_standIn": "@Lockers/FreeLook"}]),
    ] + doors)


def spots():
    return obj("Spots", children=[obj(name, p) for name, p in SPOTS.items()])


def at(spot, y=0):
    """A spot's position, raised by y (things lying on the floor)."""
    x, _, z = SPOTS[spot]
    return [x, y, z]


def day_end():
    """The end-of-day screen: play the day again or go back to the title. What lies on it is
    fitted to the screen as one panel, in the middle."""
    mid = ([0.5, 0.5], [0.5, 0.5])
    parts = [
        text("Title", "Day complete", 66, PINK, align="MiddleCenter", bold=True, anchor=mid, pos=(0, 170), dims=(900, 90)),
        text("Subtitle", "Harumi won't be coming to school again. Senpai is all yours.", 28, [1, 1, 1, 0.9],
             align="MiddleCenter", anchor=mid, pos=(0, 96), dims=(900, 44)),
        # What becomes of the day's money: it is not kept, and the note says so.
        text("Money", "", 24, [1, 0.88, 0.45, 1], align="MiddleCenter", anchor=mid, pos=(0, 48), dims=(900, 36)),
        button("PlayAgain", "Play again", [-180, -40], [300, 80], "@DayManager:DayManager", "RestartScene",
               color=BUTTON_PINK, label_color=BUTTON_INK),
        button("MainMenu", "Main menu", [180, -40], [300, 80], "@Clock:TimeNow", "EndDay"),
    ]
    parts[2]["components"].append({"type": "DayMoneyNote", "_text": "@Canvas/DayEnd/Money:Text"})
    for o in parts:
        o["components"][0]["fitGroup"] = "DayEnd"
    return full("DayEnd", [panel([0.08, 0.05, 0.12, 0.86], shape="Rect"), key_menu()], active=False, children=parts)


CHAT_REFS = {"_chatPanel": "@Canvas/Chat", "_nameText": "@Canvas/Chat/Name:Text",
             "_lineText": "@Canvas/Chat/Line:Text", "_followButton": "@Canvas/Chat/Follow",
             "_stopButton": "@Canvas/Chat/Stop"}
GIVER = "@MissionGiver:Quests"
MATH = "@School/Classroom2/MathClass:ClassRoom"


def chat_panel():
    """A conversation with the student she faces: her name, her line, and what to ask of her."""
    chat = "@Player:StudentChat"
    # Its buttons stand clear of the key hint along the bottom, which may take two lines.
    return ui("Chat", [0.5, 0], [0.5, 0], [0, 180], [720, 190], [panel(PANEL), key_menu(chat, "Bye")], active=False, children=[
        text("Name", "", 26, PINK, align="UpperLeft", bold=True, anchor=([0, 1], [1, 1]), pos=(24, -14), dims=(-48, 36),
             pivot=[0, 1]),
        text("Line", "", 28, [1, 1, 1, 1], align="UpperLeft", anchor=([0, 1], [1, 1]), pos=(24, -56), dims=(-48, 40),
             pivot=[0, 1]),
        button("Follow", "Follow me", [-230, -60], [210, 58], chat, "FollowMe"),
        button("Stop", "Stop following", [-230, -60], [210, 58], chat, "StopFollowing"),
        button("Bye", "Bye", [230, -60], [210, 58], chat, "Bye", color=BUTTON_PINK, label_color=BUTTON_INK),
    ])


def chat_menu():
    """Kana's chat: her line, and after a moment the choice to take the next mission or leave. The
    keys are the chat's from the start; once the choice shows, the back key is "Not now"."""
    return ui("ChatMenu", [0.5, 0], [0.5, 0], [0, 180], [720, 190], [panel(PANEL), key_menu()], active=False, children=[
        text("Name", "Kana", 26, PINK, align="UpperLeft", bold=True, anchor=([0, 1], [1, 1]), pos=(24, -14), dims=(-48, 36),
             pivot=[0, 1]),
        text("Text", "", 28, [1, 1, 1, 1], align="UpperLeft", anchor=([0, 1], [1, 1]), pos=(24, -56), dims=(-48, 40),
             pivot=[0, 1]),
        full("Background", [key_menu(GIVER, "ExitChat")], active=False, children=[
            button("Accept", "Accept", [-150, -60], [240, 58], GIVER, "nextMission", color=BUTTON_PINK,
                   label_color=BUTTON_INK),
            button("Leave", "Not now", [150, -60], [240, 58], GIVER, "ExitChat"),
        ]),
    ])


def math_screen():
    """The math class: the problem, the answer field, the time bar and the record, fitted as one
    board at the bottom middle that keeps below the HUD's pause button (which stays over every
    screen): at a large interface size the board takes at most 66 % of the screen's height."""
    mid = ([0.5, 0], [0.5, 0])  # offsets from the screen's bottom middle
    parts = [
        text("Title", "Math class", 44, PINK, align="MiddleCenter", bold=True, anchor=mid, pos=(0, 480), dims=(500, 60)),
        text("First", "", 96, [1, 1, 1, 1], align="MiddleCenter", bold=True, anchor=mid, pos=(-170, 370), dims=(140, 120)),
        text("Operator", "", 96, [1, 0.85, 0.45, 1], align="MiddleCenter", bold=True, anchor=mid, pos=(0, 370), dims=(120, 120)),
        text("Second", "", 96, [1, 1, 1, 1], align="MiddleCenter", bold=True, anchor=mid, pos=(170, 370), dims=(140, 120)),
        ui("Answer", mid[0], mid[1], [0, 256], [300, 72],
           [{"type": "InputField", "placeholder": "Answer", "fontSize": 36, "characterLimit": 4,
             "contentType": 1, "keepFocus": True, "clearOnSubmit": True,
             "onSubmit": binding(MATH, "CheckResult")}]),
        ui("Time", mid[0], mid[1], [0, 185], [600, 30],
           [{"type": "Slider", "interactable": False, "handle": False, "value": 1,
             "fillImage": "@Canvas/MathClass/Time/Bar:Image", "backgroundColor": [0.15, 0.13, 0.2, 0.8]}],
           children=[
            full("Bar", [{"type": "Image", "color": [0, 1, 0, 1], "shape": "Rounded", "fillMethod": "Horizontal", "raycastTarget": False}]),
        ]),
        text("RecordLabel", "Record", 24, PINK, align="MiddleCenter", bold=True, anchor=mid, pos=(0, 137), dims=(300, 34)),
        text("Record", "0", 44, [1, 1, 1, 1], align="MiddleCenter", bold=True, anchor=mid, pos=(0, 82), dims=(300, 56)),
    ]
    for o in parts:
        o["components"][0].update({"fitGroup": "MathBoard", "fitShare": 0.66})
    return full("MathClass", [panel([0.06, 0.12, 0.1, 0.9], shape="Rect")], active=False, children=parts)


def interact_slider():
    """The fill bar of every hold of E: the letter's progress as it fills, full for a moment at the
    holds that act at once; nothing shows while it is empty."""
    return ui("InteractSlider", [0.5, 0.5], [0.5, 0.5], [0, -90], [260, 22],
              [{"type": "Slider", "interactable": False, "handle": False, "backgroundColor": [0, 0, 0, 0],
                "fillColor": [1, 0.56, 0.69, 1]},
               {"type": "InteractBar", "_slider": "@Canvas/InteractSlider:Slider"}], active=None) | {"tag": "InteractSlider"}


# Each marker: its name, what it follows, how high over it, its word and its colour.
MARKERS = [("Giver", "@Students/Kana", [0, 2.9, 0], "Kana", [1, 0.55, 0.72, 0.95]),
           ("Letter", "@SecondFloor/UpperHall/Letter", [0, 0.6, 0], "Letter", [0.55, 0.78, 1, 0.95]),
           ("Math", "@School/Classroom2/MathClass", [0, 2.2, 0], "Math", [1, 0.85, 0.4, 0.95])]
# The HUD's widgets a marker keeps off while they show.
MARKER_AVOID = ["@Canvas/HUD/" + n + ":RectTransform" for n in ("Objective", "Clock", "Money", "Hint",
                                                                 "Announcement/Card")] + [
    "@Canvas/Pause/Button:RectTransform", "@Canvas/Settings/FPS:RectTransform",
    "@Canvas/Touch/Joystick:RectTransform"] + ["@Canvas/Touch/Button%s:RectTransform" % k for k in "EFQC"]


def marker_images():
    """One marker for each place a mission leads to: a disc of its own colour with its word above
    and its distance below."""
    return full("Markers", children=[
        ui(name, [0, 0], [0, 0], [0, 0], [44, 44], [{"type": "Image", "color": color, "shape": "Circle",
                                                    "raycastTarget": False}], children=[
            text("Label", word, 18, color[:3] + [1], align="LowerCenter", bold=True, anchor=([0.5, 1], [0.5, 1]), pos=(0, 14),
                 dims=(90, 24)),
            text("Meter", "", 18, [1, 1, 1, 1], align="UpperCenter", bold=True, anchor=([0.5, 0], [0.5, 0]), pos=(0, -26),
                 dims=(90, 24))])
        for name, _, _, word, color in MARKERS])


def markers():
    return [{"type": "QuestIndicator", "img": "@Canvas/Markers/%s:Image" % name, "target": target,
             "meter": "@Canvas/Markers/%s/Meter:Text" % name, "offset": offset, "_avoid": MARKER_AVOID}
            for name, target, offset, _, _ in MARKERS]


def missions():
    """The mission giver, the math class, the look-at points, the teachers, the letter's progress,
    the door to the town and the name over the student she faces."""
    out = []
    out.append(obj("MissionGiver", at("Giver"), [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [2.6, 2, 2.2]},
        {"type": "Quests", "_maxMission": 2, "_chatMenu": "@Canvas/ChatMenu", "_text": "@Canvas/ChatMenu/Text:Text",
         "_missionText": "@Canvas/Pause/Panel/Card/Mission/Text:Text", "_player": "@Player", "_background": "@Canvas/ChatMenu/Background",
         "_stuPos": "@Students/Kana", "_cam": "@Player/WaveCamera:Camera", "_mainCamera": "@MainCamera:Camera",
         "_announce": "@Canvas/HUD/Announcement:Announce"}],
        children=[look("Mat", "cylinder", [0, 0.01, 0], [2.0, 0.005, 2.0], [0.98, 0.8, 0.5, 1], shadows=False)]))
    out.append(obj("LoveLetter", comps=[{"type": "Carta", "_slider": "@Canvas/InteractSlider:Slider"}]))
    # Where people stand and look: Tomo and Yuki at the notice board, the teachers at their classes.
    # Each aim lies on the floor the lookers stand on, so that turning to it turns them about the
    # vertical and never tips them back (a seated student of 2-A sits right under hers).
    board = SPOTS["NoticeBoard"]
    out.append(obj("LookPoints", children=[
        obj("NoticeBoard", [board[0], board[1] + 1.5, -1.9], [{"type": "PontosLookAt",
                                                              "_target": "@LookPoints/NoticeBoard/Aim"}],
            children=[look("Board", "box", [0, 0, 0.03], [1.4, 0.9, 0.04], [0.85, 0.7, 0.5, 1], shadows=False),
                      look("Poster", "box", [-0.3, 0.1, 0.0], [0.4, 0.5, 0.02], [0.98, 0.85, 0.9, 1], shadows=False),
                      look("Flyer", "box", [0.3, -0.1, 0.0], [0.35, 0.3, 0.02], [0.8, 0.92, 1, 1], shadows=False),
                      obj("Aim", [0, -1.5, 0])]),
        obj("MathDesks", [0, 0, 6.6], [{"type": "PontosLookAt", "_target": "@LookPoints/MathDesks"}]),
        obj("Desks2A", [-16, FLOOR2, 5.6], [{"type": "PontosLookAt", "_target": "@LookPoints/Desks2A"}]),
    ]))
    teachers = []
    posts = []
    # Each teacher wears her own model: Mrs Sato the woman's suit and bun, Mr Tanaka the man's.
    for name, start, post, lk in [("MrsSato", [6, 0, 0.2], [1.6, 0, 11.3], {"model": "TeacherF"}),
                                  ("MrTanaka", [-20, 0, -0.4], [-16, FLOOR2, 4.4], {"model": "TeacherM"})]:
        posts.append(obj(name, children=[obj("Start", start), obj("Post", post)]))
        ov = {"": {"Teacher": {"_movePositions": ["@Posts/%s/Start" % name, "@Posts/%s/Post" % name]}}}
        ov.update(student_overrides(lk, blush=False))
        teachers.append(instance("Teacher", name, start, ov))
    out.append(obj("Posts", children=posts))
    out.append(obj("Teachers", children=teachers))
    out.append(obj("TownDoor", at("TownDoor"), [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [2.2, 2, 1.2]},
        {"type": "Room", "_arrival": "@Spots/TownArrival", "_dayKeeper": "@DayKeeper:DayKeeper"}], children=[
        # Solid, as the fence it stands in: the camera rising over her keeps out of it.
        solid("Door", [0, 1.0, -0.7], [1.8, 2.0, 0.1], WALL_TRIM, nav=False),
        look("Knob", "sphere", [0.6, 1.0, -0.62], [0.08, 0.08, 0.08], [0.9, 0.8, 0.4, 1]),
        solid("Plate", [0, 2.2, -0.62], [1.2, 0.25, 0.04], [0.98, 0.9, 0.72, 1], nav=False),
        prompt("Prompt", "E", [0, 2.0, 0], size=0.3),
    ]))
    return out


# Students any scene reference names: a school of any size keeps them.
NAMED = ("Rival1", "Senpai", "Kana")

# The courtyard's trees (x, z, size) and benches (x, z, turn), where nobody walks through.
TREES = [(-18, -7), (-17, -20, 1.15), (-4, -21), (6, -7), (22, -4, 0.9), (16, -14.5, 1.1), (7, -20.5, 0.95)]
BENCHES = [(-9, -4.6), (4, -4.6), (-20, -13, 90), (8.6, -16, -90)]

# Where the extra students of a measuring school walk: open floor in every part of the school,
# as areas (y, x0, x1, z0, z1) clear of walls, desks and furniture, and the areas next door.
# Each walks from area to area next door, so that the doorways carry a school's traffic, not all
# of it.
def _room(cx):
    # The front and back strips and the three aisles of a ground floor classroom.
    return [(0, cx - 7, cx + 7, 2.7, 3.2), (0, cx - 7, cx + 7, 9.4, 9.9), (0, cx - 6.5, cx - 5.5, 3, 9.8),
            (0, cx - 2.5, cx - 1.5, 3, 9.8), (0, cx + 1.5, cx + 2.5, 3, 9.8), (0, cx + 5.5, cx + 6.5, 3, 9.8)]


WALK_AREAS = {
    "Hall": [(0, -22, 21, -1.3, 1.3)],
    "Room0": _room(ROOMS[0]),
    "Room1": _room(ROOMS[1]),
    "Room2": _room(ROOMS[2]),
    "CourtWest": [(0, -23, -8, -23, -4)],
    "CourtMiddle": [(0, -8, 9, -23, -4)],
    "CourtEast": [(0, 10.8, 23, -5.3, -3.6)],
    "Garden": [(0, 11, 23, -23, -7)],
    "Gallery": [(FLOOR2, -26.6, -24.7, -1.3, 7.4), (FLOOR2, -29.4, -24.7, 8.6, 11.4)],
    "UpperHall": [(FLOOR2, -23, -9, -1.2, 1.2)],
    "Room2A": [(FLOOR2, -23, -9, 2.7, 4.7), (FLOOR2, -23.2, -21.8, 3, 11.3), (FLOOR2, -10.8, -9.2, 3, 11.3),
               (FLOOR2, -23, -9, 10.2, 11.3)],
}
NEXT_DOOR = {
    "Hall": ["Room0", "Room1", "Room2", "CourtWest", "CourtMiddle", "CourtEast", "Gallery"],
    "Room0": ["Hall"], "Room1": ["Hall"], "Room2": ["Hall"],
    "CourtWest": ["Hall", "CourtMiddle"], "CourtMiddle": ["Hall", "CourtWest", "CourtEast"],
    "CourtEast": ["Hall", "CourtMiddle", "Garden"], "Garden": ["CourtEast"],
    "Gallery": ["Hall", "UpperHall", "Room2A"], "UpperHall": ["Gallery", "Room2A"], "Room2A": ["UpperHall", "Gallery"],
}
# Spots no walk stops on, (y, x, z, reach): trees, benches, the bicycle, Kana's place, the upper
# hallway's bench and notice board, 2-A's lectern and the stairs' foot.
KEEP_OFF = ([(0, x, z, 1.2) for x, z, *_ in TREES] + [(0, x, z, 1.5) for x, z, *_ in BENCHES] +
            [(0, -16, -13, 1.6), (0, -9, -6.3, 1.5), (0, -2.5, -10.5, 0.8), (0, 2.5, -10.5, 0.8),
             (FLOOR2, -14, -1.35, 1.3), (FLOOR2, -19, -0.8, 1.4), (FLOOR2, -16, 3.4, 1.5)])
CLONE_STOPS = 8  # points on a clone's walk


def _clear(p, taken, apart):
    y, x, z = p[1], p[0], p[2]
    if any(y == ky and math.hypot(x - kx, z - kz) < r for ky, kx, kz, r in KEEP_OFF):
        return False
    return all(q[1] != y or math.hypot(x - q[0], z - q[2]) >= apart for q in taken)


def _point_in(rng, area, taken, apart):
    """A point of an area, clear of the places nobody stops on and `apart` from the points taken."""
    rects = WALK_AREAS[area]
    sizes = [(x1 - x0) * (z1 - z0) for _, x0, x1, z0, z1 in rects]
    for _ in range(200):
        y, x0, x1, z0, z1 = rng.choices(rects, weights=sizes)[0]
        p = [round(rng.uniform(x0, x1), 2), y, round(rng.uniform(z0, z1), 2)]
        if _clear(p, taken, apart):
            return p
    raise AssertionError("no room left in %s" % area)


def clone_walks(count, starts):
    """`count` walks of their own, (start, route), the same on every run: each begins in an area
    taken in turn by its floor space, a metre or more from every other student's start, and goes
    from area to area next door, two metres or more a leg."""
    import random
    areas = sorted(WALK_AREAS)
    floor = {a: sum((x1 - x0) * (z1 - z0) for _, x0, x1, z0, z1 in WALK_AREAS[a]) for a in areas}
    room = [floor[a] for a in areas]
    taken = [list(s) for s in starts]
    walks = []
    for k in range(count):
        rng = random.Random(1000 + k)
        # The start areas in proportion to their floor, spread evenly through the clones.
        share = (k + 0.5) / count * sum(room)
        area = next(a for a, end in zip(areas, [sum(room[:i + 1]) for i in range(len(room))]) if share < end)
        start = _point_in(rng, area, taken, 1.0)
        taken.append(start)
        route = []
        for _ in range(CLONE_STOPS):
            if rng.random() < 0.5:
                # A move next door, taken by the floor space on either side so that the walks
                # fill every area alike, the small ones on the way between others included.
                there = rng.choice(NEXT_DOOR[area])
                odds = (floor[there] * len(NEXT_DOOR[area])) / (floor[area] * len(NEXT_DOOR[there]))
                if rng.random() < odds:
                    area = there
            # Each leg is a walk of a couple of metres at least, never a shuffle on the spot.
            route.append(_point_in(rng, area, [route[-1] if route else start], 2.0))
        walks.append((start, route))
    return walks


def roster(students=None):
    """The school's students, or a school of `students` for measuring: fewer keeps the named ones,
    more adds clones of the walkers' looks, each on a walk of her own through the whole school."""
    if students is None or students == len(ALL_STUDENTS):
        return ALL_STUDENTS
    if students < len(ALL_STUDENTS):
        keep = [s for s in ALL_STUDENTS if s[0] in NAMED]
        rest = [s for s in ALL_STUDENTS if s[0] not in NAMED]
        chosen = {s[0] for s in keep + rest[:max(0, students - len(keep))]}
        return [s for s in ALL_STUDENTS if s[0] in chosen]
    walkers = [s for s in STUDENTS + LOOP_STUDENTS if s[2]]
    walks = clone_walks(students - len(ALL_STUDENTS), [s[1] for s in ALL_STUDENTS])
    clones = []
    for k, (start, route) in enumerate(walks):
        name, _, _, look_, scale = walkers[k % len(walkers)]
        clones.append(("%s%d" % (name, k // len(walkers) + 2), start, route, look_, scale))
    return ALL_STUDENTS + clones


def school(students=None):
    everyone = roster(students)
    objects = []
    objects.append(obj("Sun", [0, 20, 0], [{"type": "Light", "color": [1.0, 0.9, 0.74, 1], "intensity": 1.2,
                                            "shadowStrength": 0.7, "shadows": True}, sun_shadows()],
                       rot=[48, -35, 0]))
    objects.append(obj("Sky", comps=[{"type": "RenderSettings", "ambientSky": [0.62, 0.66, 0.8, 1],
                                      "ambientGround": [0.42, 0.36, 0.3, 1], "ambientIntensity": 0.6,
                                      "skyTop": [0.34, 0.56, 0.88, 1], "skyHorizon": [0.98, 0.86, 0.78, 1],
                                      "fog": True, "fogDensity": 0.01, "shadowDistance": 35}]))
    objects.append(music())

    # The building: a hallway (z -2..2) with three classrooms north of it (z 2..12).
    building = [
        solid("HallFloor", [0, -0.1, 0], [48, 0.2, 4], TILE, True),
        look("HallStripe", "box", [0, 0.004, 0], [47.5, 0.01, 0.5], [0.86, 0.66, 0.7, 1], shadows=False),
    ]
    building += wall_x("NorthWall", -24, 24, 12, [])
    building += wall_x("FrontWall", -24, 24, 2, [(c - 1, c + 1) for c in ROOMS])
    building += wall_x("CourtWall", -24, 24, -2, [(-14, -10), (-2, 2), (10, 14)])
    building += wall_z("WestWall", -2, 12, -24, [(-1.6, 1.6)])  # to the stair tower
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
        building.append(solid("Roof%d" % i, [x, WALL_H + 0.1, -2], [10 if i in (0, 3) else 6, 0.2, 0.6],
                              WALL_TRIM, nav=False))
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
    court += [tree("Tree%d" % i, x, z, *size) for i, (x, z, *size) in enumerate(TREES)]
    court += [bench("Bench%d" % i, x, z, *rot) for i, (x, z, *rot) in enumerate(BENCHES)]
    for b in court[-4:]:
        b["children"].append(seat("Place", [0, 0, 0.02]))
    court.append(obj("Beds", comps=[{"type": "NavStatic", "walkable": False}], children=[
        obj("Bed%d" % i, [x, 0.15, -2.7], [{"type": "BoxCollider"}, mesh("box", [0.55, 0.38, 0.26, 1])],
            scale=[w, 0.3, 0.9], children=[look("Flowers", "box", [0, 0.7, 0], [0.95, 0.5, 0.8],
                                                  [0.98, 0.55, 0.7, 1])])
        for i, (x, w) in enumerate([(-19, 8), (-6, 6), (6, 6), (19, 8)])]))
    court.append(obj("Gate", [0, 0, -24], children=[
        # Posts and arch are solid too, so the camera never stands inside them.
        solid("PostL", [-2.1, 1.3, 0], [0.4, 2.6, 0.4], WALL_TRIM, nav=False),
        solid("PostR", [2.1, 1.3, 0], [0.4, 2.6, 0.4], WALL_TRIM, nav=False),
        solid("Arch", [0, 2.7, 0], [4.8, 0.35, 0.45], WALL_TRIM, nav=False),
        look("Plate", "box", [0, 2.7, 0.25], [2.4, 0.25, 0.05], [0.98, 0.9, 0.72, 1]),
        # Shut all day: beyond it there is only the street, which is not part of the school.
        solid("Doors", [0, 0.8, 0], [3.8, 1.6, 0.12], METAL, False),
    ]))
    court.append(bicycle("Courtyard/Bicycle", at("Bicycle"), rot=90))
    # Furniture and trees are obstacles, never floor.
    for o in court:
        if o["name"].startswith(("Tree", "Bench")):
            o.setdefault("components", []).append({"type": "NavStatic", "walkable": False})
    objects.append(obj("Courtyard", children=court))

    # Routes: one parent per student, points P1.. in order.
    check_looks()
    routes = []
    for name, start, route, _, _ in everyone:
        routes.append(obj(name, children=[obj("P%d" % (i + 1), p) for i, p in enumerate(route)]))
    objects.append(obj("Routes", children=routes))

    students = []
    for name, start, route, look_, scale in everyone:
        ov = student_overrides(look_)
        ov[""] = {"NPC": {"_movePosition": ["@Player"] + ["@Routes/%s/P%d" % (name, i + 1)
                                                          for i in day_route(name, start, route)]}}
        ov["NameLabel"] = {"StudentNameLabel": {"enabled": True}}  # the school knows its students by name
        inst = {"prefab": "Student", "name": name, "position": r3(start), "scale": [scale, scale, scale],
                "overrides": ov}
        if len(route):
            dx, dz = route[0][0] - start[0], route[0][2] - start[2]
            inst["rotation"] = [0, round(math.degrees(math.atan2(dx, dz)), 2), 0]
        if not route:
            inst["rotation"] = [0, 180, 0]  # she stands facing the courtyard
        students.append(inst)
    objects.append(obj("Students", children=students))
    objects.append(second_floor())
    objects += missions()

    # The player and the camera that follows her.
    objects.append({"prefab": "Player", "name": "Player", "position": [0, 0, -9], "overrides": {
        "": {"PlayerController": {"cam": "@MainCamera", "LeftJoystick": "@Canvas/Touch/Joystick:OnScreenJoystick"},
             "WeaponManager": {"_weaponsFloor": ["@Weapons/Knife", "@Weapons/Bat"],
                               "_letra": ["@Weapons/Knife/Prompt", "@Weapons/Bat/Prompt"]},
             # Kana speaks through her own mission menu, not a passing conversation.
             "StudentChat": dict(CHAT_REFS, _ownMenus=["@Students/Kana"])}}})
    objects.append(obj("MainCamera", [0, 3, -13], [
        {"type": "Camera", "fieldOfView": 50, "clearFlags": "Skybox", "farClipPlane": 200},
        {"type": "AudioListener"}] + markers() + [
        follow_rig()] + camera_settings(), tag="MainCamera"))

    # Weapons on the floor.
    objects.append(obj("Weapons", children=[
        {"prefab": "Knife", "name": "Knife", "position": at("Knife", 0.03), "rotation": [0, 35, 0]},
        {"prefab": "Bat", "name": "Bat", "position": at("Bat", 0.04), "rotation": [0, -60, 0]},
    ]))

    # Blood left by kills, where the garden path turns; the cleaning spot at the hall's east end.
    objects.append(obj("Blood", children=[
        look("Mark%d" % (i + 1), "cylinder", p, s, [0.5, 0.03, 0.05, 1], shadows=False)
        for i, (p, s) in enumerate([([14.5, 0.012, -15.5], [1.2, 0.006, 0.9]),
                                    ([16.2, 0.014, -16.8], [0.8, 0.006, 1.1]),
                                    ([13.6, 0.016, -17.6], [0.7, 0.006, 0.6])])]))
    objects.append(obj("CleaningSpot", at("Cleaning"), [{"type": "ClearBlood", "_player": "@Player"}], children=[
        obj("Bucket", [0.6, 0.25, 1.2], [{"type": "BoxCollider"}, {"type": "NavStatic", "walkable": False},
                                         mesh("cylinder", [0.25, 0.5, 0.85, 1])], scale=[0.45, 0.25, 0.45]),
        look("Mop", "cylinder", [1.05, 0.75, 1.4], [0.05, 0.75, 0.05], [0.85, 0.8, 0.7, 1], rot=[0, 0, 12]),
        # Solid for her and the camera; nobody's walk passes it, so the walks stay as they were.
        solid("Sink", [0, 0.45, 1.65], [1.6, 0.9, 0.5], [0.85, 0.88, 0.9, 1], nav=False),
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
    burials = [burial(name, at(name)) for name in BURIALS]
    for s in burials:
        for c in s["children"]:
            if c["name"] in ("Hole", "Dirt"):
                c["active"] = False
    objects.append(obj("BurialSpots", children=burials))

    # The school gate: the end of the day.
    objects.append(obj("FinishPoint", at("Gate"), [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3.5, 2, 2.5]},
        {"type": "FinishDay", "_dayManager": "@DayManager:DayManager", "_imageFinish": "@Canvas/DayEnd",
         "_spriteBal\u00e3oPlayer": "@Canvas/HUD/Balloon"}], children=[
        look("Mat", "cylinder", [0, 0.01, 0], [2.4, 0.005, 2.4], [1, 0.75, 0.85, 1], shadows=False),
        prompt("Prompt", "E", [0, 2.0, 0], size=0.3),
    ]))

    objects.append(obj("GameManager", comps=[
        {"type": "GameManager", "_weaponManager": "@Player:WeaponManager", "_player": "@Player",
         "_freelook": "@MainCamera:FreeLookCamera", "camPosition": "@Player/GameOverView",
         # Everything but the game-over view itself goes: no pause button, markers or open panel
         # stays over it, nor takes a press behind it.
         "_disableObjects": ["@Canvas/" + n for n in ("HUD", "Touch", "Markers", "Warnings", "Chat", "ChatMenu",
                                                      "MathClass", "InteractSlider", "Outfit", "Pause", "Settings",
                                                      "Controls")],
         "_enableObjects": ["@Canvas/GameOver"],
         # Over the won day's screen the game stands still: no pause button, panel or stick.
         "_disableOnDayEnd": ["@Canvas/" + n for n in ("Touch", "Pause", "Settings", "Controls")]},
        {"type": "Statics"},
        {"type": "BloodManager", "_projects": ["@Blood/Mark1", "@Blood/Mark2", "@Blood/Mark3"]}]))
    objects.append(obj("DayManager", comps=[
        {"type": "DayManager", "_text": "@Canvas/HUD/Objective/Text:Text", "RivalsNames": ["Harumi"],
         "Rivals": ["@Students/Rival1"], "Test": True, "DayTest": 1}]))
    objects.append(obj("Clock", comps=[
        {"type": "TimeNow", "HourInt": 7, "FirstMinSlot": 0, "SecondMinSlot": 0, "AmPm": "AM", "SecondsInMin": 2,
         "LastChange": 0, "textTime": "@Canvas/HUD/Clock/Text:Text"}]))
    objects.append(obj("Money", comps=[{"type": "Money", "_text": "@Canvas/HUD/Money/Text:Text"}]))
    objects.append(lockers())
    objects.append(spots())
    objects.append(game_canvas("Find Harumi", "I can't go home yet... Harumi is still here.",
                               [marker_images(), warnings(), chat_panel(), chat_menu(), math_screen(),
                                interact_slider(), day_end(), outfit_panel("@Lockers:CustomPoint")]))
    # Last of all, so that it starts after everything has set itself up afresh and can put the
    # day back over it when she comes in from the town.
    objects.append(obj("DayKeeper", comps=[
        {"type": "DayKeeper", "_player": "@Player", "_freeLook": "@MainCamera:FreeLookCamera",
         "_weaponManager": "@Player:WeaponManager", "_dayManager": "@DayManager:DayManager",
         "_spots": ["@BurialSpots/%s:Bury" % n for n in BURIALS],
         "_kept": ["@Weapons/Knife", "@Weapons/Bat", "@Blood/Mark1", "@Blood/Mark2", "@Blood/Mark3",
                   "@SecondFloor/UpperHall/Letter", "@SecondFloor/LetterLeave"]}]))
    assert objects[-1]["name"] == "DayKeeper", "the day's keeper must start after everything else"
    return {"layers": LAYERS, "objects": objects}


# What the libraries alone cost for a school: the same static geometry (so the same walking mesh)
# and, for each student, a body that only walks her route and animates, with nothing of the game.
FLOOR_TYPES = {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "NavStatic"}


def floor(students):
    def strip(o):
        if "prefab" in o:
            return None
        out = {k: v for k, v in o.items() if k not in ("components", "children", "tag")}
        comps = [c for c in o.get("components", []) if c["type"] in FLOOR_TYPES and not c.get("isTrigger")]
        if comps:
            out["components"] = comps
        kids = [k for k in (strip(c) for c in o.get("children", [])) if k]
        if kids:
            out["children"] = kids
        return out

    base = school(students)
    objects = [k for k in (strip(o) for o in base["objects"] if o["name"] not in ("Students", "Canvas")) if k]
    walker = {c["type"]: c for c in student_prefab()["components"]}
    walkers = []
    for name, start, route, _, scale in roster(students):
        inst = next(o for o in next(o for o in base["objects"] if o["name"] == "Students")["children"]
                    if o["name"] == name)
        walkers.append(obj(name, r3(start), [walker["CapsuleCollider"], walker["NavMeshAgent"], {"type": "HumanoidRig"},
                                             walker["Animator"]], rot=inst.get("rotation"), scale=[scale] * 3,
                           layer="Student"))
    objects.append(obj("Students", children=walkers))
    return {"layers": base["layers"], "objects": objects}
