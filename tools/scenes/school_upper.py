"""The school's second floor: a stair tower at the west end of the hallway, the upper hallway and
classroom 2-A over the west wing, its six desks where students sit, and the love letter."""
import math

from kit import *

FLOOR2 = 3.2  # the top of the second floor's slab
UPPER_H = 2.8  # its walls, from the slab up

# The tower stands west of the hallway (x -30..-24). Its ramp climbs north along the west wall.
RAMP_X = (-29.7, -27.3)
RAMP_Z = (1.0, 8.0)

# Classroom 2-A faces its blackboard on the hallway side (-z), as every desk seats its student.
DESK_XS = (-20, -16, -12)
DESK_ZS = (6.2, 9.2)  # where the chairs stand


def desk_name(i):
    return "Desk%d" % i


def desks():
    """(name, chair position) of the six desks of 2-A, front row first."""
    out = []
    for z in DESK_ZS:
        for x in DESK_XS:
            out.append((desk_name(len(out)), [x, FLOOR2, z]))
    return out


def behind_desk(i):
    """Where the student of desk i stops: just behind her chair, so that the desk seats her."""
    _, (x, y, z) = desks()[i]
    return [x, y, z + 0.4]


# The ways up and down, as route points: from the hallway's west end into the tower, up the ramp,
# onto the landing, and through 2-A's back door.
UP = [[-23, 0, 0], [-26, 0, -0.6], [-28.5, 0, 0.2], [-28.5, FLOOR2, 9.2], [-25.5, FLOOR2, 10],
      [-22.5, FLOOR2, 10.6]]
DOWN = list(reversed(UP))


def _upper(o):
    o["position"][1] += FLOOR2
    return o


def upper_wall_x(name, x0, x1, z, gaps):
    return [_upper(o) for o in wall_x(name, x0, x1, z, gaps, h=UPPER_H)]


def upper_wall_z(name, z0, z1, x, gaps):
    return [_upper(o) for o in wall_z(name, z0, z1, x, gaps, h=UPPER_H)]


def ramp():
    """The stairs: one slab the feet and the navigation walk on, and the steps drawn over it."""
    (x0, x1), (z0, z1) = RAMP_X, RAMP_Z
    run, rise, thick = z1 - z0, FLOOR2, 0.3
    angle = math.degrees(math.atan2(rise, run))
    length = math.hypot(run, rise)
    s, c = math.sin(math.radians(angle)), math.cos(math.radians(angle))
    mid = [(x0 + x1) / 2, rise / 2 - c * thick / 2, (z0 + z1) / 2 + s * thick / 2]
    slab = obj("Slope", mid, [{"type": "BoxCollider"}, {"type": "NavStatic", "walkable": True}],
               rot=[-angle, 0, 0], scale=[x1 - x0, thick, length])
    steps = []
    n = 16
    for i in range(n):
        top = rise * (i + 0.5) / n
        za, zb = z0 + run * i / n, z0 + run * (i + 1) / n
        steps.append(look("Step%d" % i, "box", [(x0 + x1) / 2, top / 2, (za + zb) / 2], [x1 - x0, top, zb - za],
                          WOOD if i % 2 else [0.66, 0.5, 0.34, 1]))
    # Under the high end nobody stands: the space is closed off below the steps.
    under = obj("Under", [(x0 + x1) / 2, 0.65, 6.5], [{"type": "BoxCollider"},
                                                      {"type": "NavStatic", "walkable": False}],
                scale=[x1 - x0, 1.3, 3])
    return obj("Stairs", children=[slab, under] + steps)


def desk(name, chair):
    """A desk of 2-A: the spot on its top (first child, where the letter is left), the table and
    the chair."""
    x, y, z = chair
    return obj(name, [x, y, z], [{"type": "DeskNPC", "_letraE": "@SecondFloor/DeskPrompt"}], children=[
        obj("Spot", [0, 0.78, -0.35]),
        obj("Table", [0, 0.38, -0.55], [{"type": "BoxCollider"}, {"type": "NavStatic", "walkable": False},
                                        mesh("box", DESK)], scale=[1.0, 0.76, 0.6]),
        look("Chair", "box", [0, 0.23, 0.05], [0.45, 0.46, 0.42], [0.55, 0.4, 0.62, 1]),
        look("ChairBack", "box", [0, 0.68, 0.24], [0.45, 0.42, 0.05], [0.55, 0.4, 0.62, 1]),
    ])


def second_floor():
    tower = [
        solid("TowerFloor", [-27, -0.1, 5], [6, 0.2, 14], TILE, True),
        ramp(),
    ]
    tower += wall_z("TowerWestWall", -2, 12, -30, [], h=FLOOR2 + UPPER_H)
    tower += wall_x("TowerSouthWall", -30, -24, -2, [], h=FLOOR2 + UPPER_H)
    tower += wall_x("TowerNorthWall", -30, -24, 12, [], h=FLOOR2 + UPPER_H)
    tower.append(look("TowerWindow", "box", [-27, 4.6, -2.14], [2.2, 1.2, 0.04], [0.66, 0.82, 0.94, 1],
                      shadows=False))
    tower.append(look("TowerSign", "box", [-24.2, 2.4, 2.4], [0.05, 0.3, 0.9], [0.98, 0.75, 0.8, 1]))

    slab = lambda name, x0, x1, z0, z1: solid(name, [(x0 + x1) / 2, FLOOR2 - 0.1, (z0 + z1) / 2],
                                              [x1 - x0, 0.2, z1 - z0], TILE, True)
    floors = [
        slab("Landing", -30, -24, RAMP_Z[1], 12),
        slab("Gallery", RAMP_X[1], -24, -2, RAMP_Z[1]),
        slab("UpperHall", -24, -8, -2, 2),
        solid("RoomFloor", [-16, FLOOR2 - 0.1, 7], [16, 0.2, 10], WOOD, True),
    ]
    # The gallery's railing over the stairwell.
    floors.append(_upper(solid("Railing", [RAMP_X[1] - 0.05, 0.5, (RAMP_Z[1] - 2) / 2], [0.1, 1.0, RAMP_Z[1] + 2],
                               METAL, False)))

    walls = []
    walls += upper_wall_x("UpperNorthWall", -24, -8, 12, [])
    walls += upper_wall_x("UpperCourtWall", -24, -8, -2, [])
    walls += upper_wall_z("UpperWestWall", -2, 12, -24, [(-1.6, 1.6), (9.2, 11.4)])
    walls += upper_wall_z("UpperEastWall", -2, 12, -8, [])
    walls += upper_wall_x("UpperFrontWall", -24, -8, 2, [(-23, -21.2), (-10.8, -9)])
    for i, x in enumerate([-21, -17, -13, -10]):
        walls.append(look("UpperWindow%d" % i, "box", [x, FLOOR2 + 1.5, -2.14], [1.8, 1.1, 0.04],
                          [0.66, 0.82, 0.94, 1], shadows=False))
        walls.append(look("UpperSill%d" % i, "box", [x, FLOOR2 + 0.9, -2.16], [2.0, 0.08, 0.08], WALL_TRIM,
                          shadows=False))
    walls.append(solid("UpperEaves", [-19, FLOOR2 + UPPER_H + 0.1, -2], [22, 0.2, 0.6], WALL_TRIM, nav=False))

    room = [
        look("Blackboard", "box", [-16, FLOOR2 + 1.5, 2.16], [6, 1.3, 0.06], BOARD),
        look("BoardFrame", "box", [-16, FLOOR2 + 1.5, 2.14], [6.2, 1.45, 0.04], [0.5, 0.35, 0.22, 1]),
        look("RoomSign", "box", [-19.5, FLOOR2 + 2.4, 1.86], [1.0, 0.3, 0.05], [0.75, 0.85, 0.98, 1]),
        obj("Lectern", [-16, FLOOR2 + 0.42, 3.4], [{"type": "BoxCollider"}, {"type": "NavStatic", "walkable": False},
                                                   mesh("box", [0.55, 0.4, 0.28, 1])], scale=[1.8, 0.84, 0.7]),
    ]
    room += [desk(name, chair) for name, chair in desks()]

    # The love letter, left on the bench in the upper hallway; its first child is its reach prompt.
    letter = obj("Letter", [-14, FLOOR2 + 0.47, -1.2], tag="Carta", children=[
        prompt("Prompt", "E", [0, 0.45, 0], size=0.26, color=[1, 0.5, 0.7, 1]),
        look("Envelope", "box", [0, 0.01, 0], [0.24, 0.02, 0.16], [1.0, 0.86, 0.9, 1], shadows=False),
        look("Heart", "box", [0, 0.025, 0], [0.05, 0.01, 0.05], RED, shadows=False),
    ])
    hall = [obj("HallBench", [-14, FLOOR2, -1.35], children=[
        obj("Seat", [0, 0.42, 0], [{"type": "BoxCollider"}, {"type": "NavStatic", "walkable": False},
                                   mesh("box", WOOD)], scale=[1.8, 0.08, 0.5]),
        look("LegA", "box", [-0.75, 0.2, 0], [0.08, 0.4, 0.45], METAL),
        look("LegB", "box", [0.75, 0.2, 0], [0.08, 0.4, 0.45], METAL),
    ]), letter]
    # Where the left letter waits until a desk takes it, and the desks' shared prompt: both out
    # of sight under the ground.
    hidden = [obj("LetterLeave", [-16, -3, 7], tag="LetterLeave", children=[
        look("Envelope", "box", [0, 0.01, 0], [0.24, 0.02, 0.16], [1.0, 0.86, 0.9, 1], shadows=False)]),
        prompt("DeskPrompt", "E", [-16, -4, 7], size=0.26)]
    return obj("SecondFloor", children=[obj("Tower", children=tower), obj("Floors", children=floors),
                                        obj("Walls", children=walls), obj("Classroom2A", children=room),
                                        obj("UpperHall", children=hall)] + hidden)
