"""Makes the game's people: stylised low-poly schoolgirls, schoolboys and teachers on the game's
eleven-bone rig, each written as one skinned glTF binary of separate meshes (body, face, open and
shut eyes, every uniform, hairstyle and mask it can wear, the player's night clothes as one more
uniform, and for everyone else a deeper blush), coloured by flat vertex colours.

    blender -b -t 1 --python tools/characters/make_characters.py -- OUTDIR [NAME ...]

Every shape is built here from rings of points (no built-in primitives, no remesh, no decimate),
so a run on one thread writes the same bytes each time. Limbs are capsules that rotate about a
ball centred on their joint, so elbows, wrists and knees stay closed at any bend; only the waist,
the skirt and long hair blend between bones. The joints rest where the engine's rig puts them
(src/platform/anim/HumanoidRig.cpp) at a height of 1.6; a character is made taller or shorter by
scaling its object in the scene.

Coordinates here are Blender's: +Z up, -Y the character's front, +X her left. The exporter turns
them into glTF's, and the game's loader into its own.
"""
import math
import os
import sys

import bpy

# ---------------------------------------------------------------- the rig
HEIGHT = 1.6
# name, parent, offset from the parent in the engine's frame (x right, y up, z forward), at 1.6
RIG = [
    ("Hips", None, (0, 0.88, 0)),
    ("Spine", "Hips", (0, 0.12, 0)),
    ("Head", "Spine", (0, 0.42, 0)),
    ("UpperArm.L", "Spine", (-0.19, 0.38, 0)),
    ("LowerArm.L", "UpperArm.L", (0, -0.28, 0)),
    ("UpperArm.R", "Spine", (0.19, 0.38, 0)),
    ("LowerArm.R", "UpperArm.R", (0, -0.28, 0)),
    ("UpperLeg.L", "Hips", (-0.09, -0.04, 0)),
    ("LowerLeg.L", "UpperLeg.L", (0, -0.42, 0)),
    ("UpperLeg.R", "Hips", (0.09, -0.04, 0)),
    ("LowerLeg.R", "UpperLeg.R", (0, -0.42, 0)),
]


def joints():
    """Each bone's rest position in Blender's frame."""
    world = {}
    for name, parent, (x, y, z) in RIG:
        px, py, pz = world[parent] if parent else (0.0, 0.0, 0.0)
        world[name] = (px - x, py - z, pz + y)  # engine (x, y, z) is Blender (-x, -z, y)
    return world


J = joints()
SHOULDER_Z = J["UpperArm.L"][2]  # 1.38
ELBOW_Z = J["LowerArm.L"][2]  # 1.10
HIP_Z = J["UpperLeg.L"][2]  # 0.84
KNEE_Z = J["LowerLeg.L"][2]  # 0.42
ARM_X = J["UpperArm.L"][0]  # 0.19
LEG_X = J["UpperLeg.L"][0]  # 0.09
HEAD_C = (0.0, -0.004, 1.515)  # centre of the head's ellipsoid
HEAD_R = (0.098, 0.1, 0.108)


def side_bone(prefix, s):
    return prefix + (".L" if s > 0 else ".R")


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- weights
# Weight functions of a point; every layer of cloth over a part uses the part's function, so
# cloth and skin move together.
def rigid(bone):
    return lambda p: {bone: 1.0}


def torso_w(p):
    t = smooth(0.95, 1.07, p[2])
    return {"Hips": 1 - t, "Spine": t}


def hair_w(p):
    # Hair that hangs below the nape follows the back; above it, the head.
    t = smooth(1.34, 1.45, p[2])
    return {"Spine": 1 - t, "Head": t}


def skirt_w(top, hem, share=0.8):
    # The skirt hangs from the hips and follows the thighs more toward its hem, so a seated or
    # lying girl's thighs stay under it; the front and back middle follow both legs.
    def w(p):
        t = share * min(1.0, max(0.0, (top - p[2]) / (top - hem)))
        left = smooth(-0.05, 0.05, p[0])
        return {"Hips": 1 - t, "UpperLeg.L": t * left, "UpperLeg.R": t * (1 - left)}
    return w


def clean(w):
    w = {k: v for k, v in w.items() if v > 1e-4}
    s = sum(w.values())
    return {k: v / s for k, v in w.items()}


# ---------------------------------------------------------------- building meshes
def const(c):
    return lambda p: c


class Mesh:
    def __init__(self, name):
        self.name = name
        self.verts, self.faces, self.cols, self.weights = [], [], [], []

    def vertex(self, p, col, wfn):
        self.verts.append((round(p[0], 6), round(p[1], 6), round(p[2], 6)))
        c = col(p)
        self.cols.append((c[0], c[1], c[2], 1.0))
        self.weights.append(clean(wfn(p)))
        return len(self.verts) - 1

    def loft(self, sections, col, wfn, closed=True):
        """Joins rings of points, listed from the bottom up, each counter-clockwise seen from above
        (so faces point outward); a ring of one point is a pole. Open rings make a patch."""
        rows = [[self.vertex(p, col, wfn) for p in sec] for sec in sections]
        for a, b in zip(rows, rows[1:]):
            if len(a) == 1 and len(b) == 1:
                continue
            n = max(len(a), len(b))
            span = n if closed else n - 1
            for j in range(span):
                k = (j + 1) % n
                if len(a) == 1:
                    self.faces.append((a[0], b[k], b[j]))
                elif len(b) == 1:
                    self.faces.append((a[j], a[k], b[0]))
                else:
                    self.faces.append((a[j], a[k], b[k], b[j]))
        return rows

    def cap(self, ring, col, wfn, up):
        """Closes a ring with a fan; up: the cap faces up."""
        pts = [self.verts[i] for i in ring]
        c = tuple(sum(q[i] for q in pts) / len(pts) for i in range(3))
        ci = self.vertex(c, col, wfn)
        n = len(ring)
        for j in range(n):
            k = (j + 1) % n
            self.faces.append((ci, ring[j], ring[k]) if up else (ci, ring[k], ring[j]))

    def tris(self):
        return sum(len(f) - 2 for f in self.faces)


def ellipse(cx, cy, z, rx, ry, n, radial=None, a0=0.0):
    """A ring of n points; radial(a) scales the radius at angle a (0 = the character's front)."""
    pts = []
    for j in range(n):
        a = a0 + 2 * math.pi * j / n
        k = radial(a) if radial else 1.0
        pts.append((cx + rx * k * math.sin(a), cy - ry * k * math.cos(a), z))
    return pts


def ellipsoid(m, c, r, col, wfn, n=12, rings=8, yaw=0.0, cut=None):
    """A closed ellipsoid about c with radii r, turned by yaw about the vertical."""
    cy, sy = math.cos(yaw), math.sin(yaw)
    secs = [[(c[0], c[1], c[2] - r[2])]]
    for i in range(1, rings):
        th = math.pi * (rings - i) / rings  # from the bottom pole up
        z = c[2] + r[2] * math.cos(th)
        ring = []
        for x, y, _ in ellipse(0, 0, 0, r[0] * math.sin(th), r[1] * math.sin(th), n):
            ring.append((c[0] + x * cy - y * sy, c[1] + x * sy + y * cy, z))
        secs.append(ring)
    secs.append([(c[0], c[1], c[2] + r[2])])
    return m.loft(secs, col, wfn)


def capsule(m, cx, cy, profile, col, wfn, n=10, top_cap=True, bottom_cap=True, cap_rings=3, top_flat=1.0):
    """A vertical tube through (z, radius) pairs listed from the top down, closed by half balls
    centred on the first and last point (a ball centred on a joint turns onto itself)."""
    z0, r0 = profile[0]
    z1, r1 = profile[-1]
    secs = []
    if bottom_cap:
        secs.append([(cx, cy, z1 - r1)])
        for i in range(1, cap_rings):
            th = 0.5 * math.pi * i / cap_rings
            secs.append(ellipse(cx, cy, z1 - r1 * math.cos(th), r1 * math.sin(th), r1 * math.sin(th), n))
    for z, r in reversed(profile):
        secs.append(ellipse(cx, cy, z, r, r, n))
    if top_cap:
        for i in range(cap_rings - 1, 0, -1):
            th = 0.5 * math.pi * i / cap_rings
            secs.append(ellipse(cx, cy, z0 + top_flat * r0 * math.cos(th), r0 * math.sin(th), r0 * math.sin(th), n))
        secs.append([(cx, cy, z0 + top_flat * r0)])
    return m.loft(secs, col, wfn)


def box(m, c, half, col, wfn, taper=1.0, yaw=0.0):
    """A box about c (half sizes), its top scaled by taper; flat-sided through its own corners."""
    cy, sy = math.cos(yaw), math.sin(yaw)

    def ring(z, k):
        pts = [(half[0] * k, -half[1]), (half[0] * k, half[1]), (-half[0] * k, half[1]), (-half[0] * k, -half[1])]
        return [(c[0] + x * cy - y * sy, c[1] + x * sy + y * cy, z) for x, y in pts]
    rows = m.loft([ring(c[2] - half[2], 1.0), ring(c[2] + half[2], taper)], col, wfn)
    m.cap(rows[0], col, wfn, False)
    m.cap(rows[1], col, wfn, True)


# ---------------------------------------------------------------- the body
# Torso outline of a girl: (z, half width, half depth, forward shift of the centre)
GIRL_TORSO = [(0.73, 0.08, 0.06, 0.0), (0.78, 0.125, 0.085, 0.0), (0.86, 0.148, 0.097, 0.0),
              (0.94, 0.132, 0.088, 0.0), (1.00, 0.115, 0.078, 0.0), (1.06, 0.112, 0.078, 0.0),
              (1.13, 0.118, 0.083, -0.005), (1.2, 0.128, 0.092, -0.012), (1.27, 0.132, 0.09, -0.01),
              (1.33, 0.152, 0.082, 0.0), (1.37, 0.152, 0.072, 0.005), (1.4, 0.12, 0.06, 0.008),
              (1.43, 0.05, 0.045, 0.008)]
BOY_TORSO = [(0.73, 0.085, 0.065, 0.0), (0.78, 0.125, 0.087, 0.0), (0.86, 0.14, 0.095, 0.0),
             (0.94, 0.132, 0.09, 0.0), (1.00, 0.128, 0.088, 0.0), (1.06, 0.128, 0.088, 0.0),
             (1.13, 0.132, 0.09, -0.003), (1.2, 0.138, 0.095, -0.006), (1.27, 0.142, 0.094, -0.006),
             (1.33, 0.162, 0.088, 0.0), (1.37, 0.162, 0.078, 0.004), (1.4, 0.125, 0.062, 0.008),
             (1.43, 0.055, 0.048, 0.008)]


def torso_rings(outline, offset=0.0, z_from=-1.0, z_to=9.0, n=20, radial=None):
    secs = []
    for z, rx, ry, dy in outline:
        if z_from - 1e-6 <= z <= z_to + 1e-6:
            secs.append(ellipse(0, dy, z, rx + offset, ry + offset, n, radial))
    return secs


def interp_outline(outline, zs):
    """The outline sampled at other heights, for cloth that needs finer rings."""
    out = []
    for z in zs:
        for (za, *a), (zb, *b) in zip(outline, outline[1:]):
            if za <= z <= zb:
                t = (z - za) / (zb - za)
                out.append((z,) + tuple(x + (y - x) * t for x, y in zip(a, b)))
                break
    return out


def arm(m, s, col_upper, col_lower, col_hand, boy=False, offset=0.0, upper=True, lower=True, hand=True,
        upper_end=None, lower_end=None, n=8):
    """One arm: the upper arm from its shoulder ball, the forearm from its elbow ball, a mitten hand.
    upper_end/lower_end cut a sleeve short (an open end)."""
    x = s * ARM_X
    k = 1.1 if boy else 1.0
    if upper:
        prof = [(SHOULDER_Z, 0.047 * k + offset), (SHOULDER_Z - 0.12, 0.042 * k + offset),
                (ELBOW_Z, 0.037 * k + offset)]
        if upper_end is not None:
            prof = [p for p in prof if p[0] > upper_end] + [(upper_end, 0.044 * k + offset)]
        capsule(m, x, 0, prof, col_upper, rigid(side_bone("UpperArm", s)), n=n, bottom_cap=upper_end is None,
                top_flat=0.55)
    if lower:
        prof = [(ELBOW_Z, 0.036 * k + offset), (ELBOW_Z - 0.08, 0.034 * k + offset), (0.88, 0.025 * k + offset)]
        if lower_end is not None:
            prof = [p for p in prof if p[0] > lower_end] + [(lower_end, 0.03 * k + offset)]
        capsule(m, x, 0, prof, col_lower, rigid(side_bone("LowerArm", s)), n=n, bottom_cap=lower_end is None)
    if hand:
        ellipsoid(m, (x - s * 0.004, -0.005, 0.835), (0.024 * k, 0.034 * k, 0.05 * k), col_hand,
                  rigid(side_bone("LowerArm", s)), n=8, rings=6)


def leg(m, s, col_upper, col_lower, boy=False, offset=0.0, upper=True, lower=True, lower_top=None,
        lower_end=None, n=10):
    x = s * LEG_X
    k = 1.05 if boy else 1.0
    if upper:
        capsule(m, x, 0, [(HIP_Z, 0.066 * k + offset), (HIP_Z - 0.2, 0.058 * k + offset),
                          (KNEE_Z, 0.046 * k + offset)], col_upper, rigid(side_bone("UpperLeg", s)), n=n)
    if lower:
        prof = [(KNEE_Z, 0.045 * k + offset), (0.3, 0.045 * k + offset), (0.16, 0.033 * k + offset),
                (0.075, 0.028 * k + offset)]
        if lower_top is not None:
            prof = [(lower_top, 0.046 * k + offset)] + [p for p in prof if p[0] < lower_top]
        if lower_end is not None:
            prof = [p for p in prof if p[0] > lower_end] + [(lower_end, 0.034 * k + offset)]
        capsule(m, x, 0, prof, col_lower, rigid(side_bone("LowerLeg", s)), n=n, top_cap=lower_top is None,
                bottom_cap=lower_end is None)


def shoe(m, s, col, boy=False):
    k = 1.08 if boy else 1.0
    ellipsoid(m, (s * LEG_X, -0.035, 0.035), (0.042 * k, 0.105 * k, 0.04), col, rigid(side_bone("LowerLeg", s)),
              n=10, rings=6)


def body_mesh(look):
    m = Mesh("Body")
    skin = const(look["skin"])
    outline = BOY_TORSO if look["boy"] else GIRL_TORSO
    rows = m.loft(torso_rings(outline, n=16), skin, torso_w)
    m.cap(rows[0], skin, torso_w, False)
    # Neck: with the head, about the head's joint.
    capsule(m, 0, 0.006, [(1.47, 0.038), (1.38, 0.04)], skin, rigid("Head"), n=10, top_cap=False, bottom_cap=False)
    ellipsoid(m, HEAD_C, HEAD_R, skin, rigid("Head"), n=16, rings=10)
    for s in (1, -1):
        ellipsoid(m, (s * 0.097, 0.004, 1.5), (0.012, 0.02, 0.026), skin, rigid("Head"), n=6, rings=4)  # ear
        arm(m, s, skin, skin, skin, look["boy"])
        leg(m, s, skin, skin, look["boy"])
        shoe(m, s, const(look.get("shoes", SHOE)), look["boy"])
    return m


def face_point(x, z, out=0.0):
    """A point on the front of the head at (x, z), pushed out by `out`, and its yaw."""
    cx, cy, cz = HEAD_C
    rx, ry, rz = HEAD_R
    u = 1 - (x / rx) ** 2 - ((z - cz) / rz) ** 2
    y = cy - ry * math.sqrt(max(u, 0.0))
    yaw = math.asin(max(-1.0, min(1.0, x / rx))) * 0.9
    return (x - out * math.sin(yaw), y - out * math.cos(yaw), z), yaw


def face_mesh(look):
    m = Mesh("Face")
    head = rigid("Head")
    brow = const(look.get("brow", [c * 0.8 for c in look["hair_col"][:3]]))
    for s in (1, -1):
        p, yaw = face_point(s * 0.04, 1.548, 0.002)
        box(m, p, (0.019, 0.003, 0.0035), brow, head, yaw=yaw)
        p, yaw = face_point(s * 0.058, 1.468, 0.0)
        ellipsoid(m, p, (0.016, 0.003, 0.008), const(look.get("blush", [0.98, 0.62, 0.62])), head, n=8, rings=4,
                  yaw=yaw)
    p, _ = face_point(0.0, 1.447, 0.001)
    ellipsoid(m, p, (0.013, 0.003, 0.0045), const([0.72, 0.26, 0.28]), head, n=8, rings=4)
    p, _ = face_point(0.0, 1.49, 0.004)
    ellipsoid(m, p, (0.006, 0.006, 0.008), const(look["skin"]), head, n=6, rings=4)  # nose
    return m


def eyes_mesh(look):
    m = Mesh("Eyes")
    head = rigid("Head")
    for s in (1, -1):
        p, yaw = face_point(s * 0.04, 1.506, 0.0)
        ellipsoid(m, p, (0.019, 0.004, 0.024), const([0.98, 0.98, 1.0]), head, n=8, rings=4, yaw=yaw)
        p, yaw = face_point(s * 0.041, 1.503, 0.003)
        ellipsoid(m, p, (0.013, 0.004, 0.019), const(look.get("eye", [0.25, 0.15, 0.1])), head, n=8, rings=4,
                  yaw=yaw)
        p, yaw = face_point(s * 0.041, 1.503, 0.0055)
        ellipsoid(m, p, (0.007, 0.003, 0.011), const([0.06, 0.04, 0.05]), head, n=6, rings=3, yaw=yaw)
        p, yaw = face_point(s * 0.046, 1.511, 0.0075)
        ellipsoid(m, p, (0.004, 0.002, 0.005), const([1, 1, 1]), head, n=5, rings=3, yaw=yaw)
        p, yaw = face_point(s * 0.042, 1.529, 0.003)
        box(m, p, (0.022, 0.003, 0.003), const([0.08, 0.05, 0.06]), head, yaw=yaw)  # lashes
    return m


def eyes_shut_mesh(look):
    m = Mesh("EyesShut")
    head = rigid("Head")
    for s in (1, -1):
        p, yaw = face_point(s * 0.041, 1.503, 0.002)
        box(m, p, (0.02, 0.003, 0.0028), const([0.08, 0.05, 0.06]), head, yaw=yaw)
    return m


# ---------------------------------------------------------------- hair
def hair_shell(m, col, front, side, back, spikes=0, spike_deg=0.0, lift=0.014, flare=0.0, n=24, rows=9):
    """A cap over the head down to a hairline whose polar angle (degrees from the top) is `front`
    at the face, `side` at the ears and `back` at the nape; spikes cut the fringe into points."""
    cx, cy, cz = HEAD_C
    rx, ry, rz = HEAD_R

    def limit(a):
        f = math.cos(a)  # 1 at the front, -1 at the back
        base = side + (front - side) * f if f > 0 else side + (back - side) * (-f)
        if spikes and f > 0.2:
            saw = abs(((a / (2 * math.pi)) * spikes * 2 * (24 / n) * n / 24) % 2 - 1)
            base -= spike_deg * saw * f
        return math.radians(base)

    secs = []
    for i in range(rows, 0, -1):  # from the hairline up
        ring = []
        for j in range(n):
            a = 2 * math.pi * j / n
            th = limit(a) * i / rows
            grow = lift + flare * max(0.0, math.degrees(th) - 90) / 40
            ring.append((cx + (rx + grow) * math.sin(th) * math.sin(a), cy - (ry + grow) * math.sin(th) * math.cos(a),
                         cz + (rz + lift) * math.cos(th)))
        secs.append(ring)
    secs.append([(cx, cy, cz + rz + lift)])
    m.loft(secs, col, rigid("Head"))


def hair_curtain(m, col, bottom=1.14, n=14):
    """Long hair down the back: a thick crescent that narrows behind the neck."""
    secs = []
    zs = [bottom, bottom + 0.06, 1.26, 1.33, 1.38, 1.42, 1.47, 1.52]
    for z in zs:
        t = smooth(1.36, 1.46, z)
        yc = 0.055 * (1 - t)
        half = math.radians(50 + 38 * t)
        r_out = 0.075 + 0.043 * t
        r_in = r_out - 0.022
        pts = []
        for j in range(n):  # outer arc, left to right round the back
            a = math.pi - half + 2 * half * j / (n - 1)
            pts.append((r_out * math.sin(a) * -1, yc - r_out * math.cos(a), z))
        for j in range(n):  # inner arc, back
            a = math.pi + half - 2 * half * j / (n - 1)
            pts.append((r_in * math.sin(a) * -1, yc - r_in * math.cos(a), z))
        secs.append(pts)
    # The rings run clockwise seen from above; turn them so faces point out.
    secs = [list(reversed(s)) for s in secs]
    rows = m.loft(secs, col, hair_w)
    m.cap(rows[0], col, hair_w, False)


def hair_tail(m, col, x, y, top, bottom, r_top, r_mid, r_bot, n=10):
    """A tail of hair hanging from a point on the head."""
    prof = [(top, r_top), (top - 0.08, r_mid), ((top + bottom) / 2, r_mid * 0.95), (bottom + 0.04, r_bot)]
    capsule(m, x, y, prof, col, hair_w, n=n, cap_rings=2)


def hair_mesh(style, look):
    m = Mesh("Hair." + style)
    col = const(look["hair_col"])
    if style == "Long":
        hair_shell(m, col, 80, 104, 128, spikes=7, spike_deg=9, rows=7)
        hair_curtain(m, col, n=10)
        for s in (1, -1):  # locks in front of the ears
            hair_tail(m, col, s * 0.088, -0.045, 1.5, 1.33, 0.018, 0.02, 0.012, n=8)
    elif style == "Twin":
        hair_shell(m, col, 80, 100, 122, spikes=7, spike_deg=9)
        for s in (1, -1):
            hair_tail(m, col, s * 0.1, 0.1, 1.56, 1.16, 0.034, 0.04, 0.018)
            ellipsoid(m, (s * 0.1, 0.085, 1.575), (0.024, 0.024, 0.02), const(look.get("tie", [0.9, 0.2, 0.3])),
                      rigid("Head"), n=8, rings=5)
    elif style == "Bob":
        hair_shell(m, col, 78, 118, 128, spikes=8, spike_deg=7, flare=0.012)
    elif style == "Short":
        hair_shell(m, col, 74, 96, 116, spikes=6, spike_deg=12, lift=0.02)
    elif style == "Swept":  # Akira: swept to one side, a little longer at the neck
        hair_shell(m, col, 72, 100, 122, spikes=4, spike_deg=16, lift=0.022)
        ellipsoid(m, (0.03, -0.075, 1.565), (0.06, 0.03, 0.026), col, rigid("Head"), n=10, rings=5, yaw=0.3)
    elif style == "Pony":  # Harumi: a high ponytail and a big ribbon
        hair_shell(m, col, 82, 104, 118, spikes=9, spike_deg=8)
        hair_tail(m, col, 0, 0.13, 1.58, 1.13, 0.04, 0.05, 0.02)
        for s in (1, -1):
            ellipsoid(m, (s * 0.045, 0.12, 1.6), (0.045, 0.018, 0.03), const(look["tie"]), rigid("Head"), n=8,
                      rings=5, yaw=s * 0.4)
            hair_tail(m, const(look["tie"]), s * 0.02, 0.128, 1.58, 1.5, 0.01, 0.012, 0.008, n=6)
        ellipsoid(m, (0, 0.13, 1.6), (0.016, 0.018, 0.018), const(look["tie"]), rigid("Head"), n=8, rings=4)
    elif style == "Bun":  # a teacher's bun
        hair_shell(m, col, 70, 102, 122, spikes=0)
        ellipsoid(m, (0, 0.1, 1.59), (0.045, 0.04, 0.042), col, rigid("Head"), n=10, rings=6)
    return m


# ---------------------------------------------------------------- clothes
def sailor_mesh(name, look, winter=False):
    m = Mesh(name)
    top_c = look["winter_top"] if winter else look["top"]
    collar, stripe, bow = look["collar"], look.get("stripe", [0.96, 0.96, 0.98]), look["bow"]

    def collar_edge(a):
        f = math.cos(a)  # 1 front, -1 back
        if f < -0.4:
            return 1.2  # the square flap on the back
        if f < 0.5:
            return 1.3
        return 1.25 + 0.1 * (1 - f) * 2  # down to the bow at the front

    def top_col(p):
        a = math.atan2(p[0], -p[1])
        e = collar_edge(a)
        front_v = math.cos(a) > 0.92 and p[2] < 1.4
        if p[2] < e or front_v:
            if winter and e - 0.03 < p[2] < e and not front_v:
                return stripe
            return top_c
        return stripe if p[2] < e + 0.018 else collar

    zs = [0.97, 1.03, 1.1, 1.17, 1.21, 1.24, 1.27, 1.3, 1.33, 1.36, 1.39, 1.41, 1.425]
    outline = interp_outline(GIRL_TORSO, zs)
    secs = []
    for z, rx, ry, dy in outline:
        raised = lambda a, z=z: 1.0 + (0.05 if z >= collar_edge(a) else 0.0)
        secs.append(ellipse(0, dy, z, rx + 0.012, ry + 0.012, 20, raised))
    m.loft(secs, top_col, torso_w)
    sleeve_col = const(top_c)
    for s in (1, -1):
        if winter:
            arm(m, s, sleeve_col, lambda p: stripe if p[2] < 0.915 else top_c, None, offset=0.01, hand=False,
                lower_end=0.885)
        else:
            arm(m, s, lambda p: collar if p[2] < 1.255 else top_c, None, None, offset=0.012, lower=False,
                hand=False, upper_end=1.235)
    # The scarf bow at the point of the collar.
    bc = const(bow)
    ellipsoid(m, (0, -0.112, 1.25), (0.02, 0.015, 0.018), bc, rigid("Spine"), n=8, rings=5)
    for s in (1, -1):
        ellipsoid(m, (s * 0.038, -0.107, 1.252), (0.032, 0.013, 0.02), bc, rigid("Spine"), n=8, rings=5,
                  yaw=s * 0.2)
        box(m, (s * 0.018, -0.105, 1.2), (0.012, 0.006, 0.045), bc, rigid("Spine"), taper=0.6, yaw=s * 0.15)
    skirt(m, look["skirt"])
    socks(m, look)
    return m


def skirt(m, col, top=1.03, hem=0.585, pleats=16):
    zs = [hem, hem + 0.05, hem + 0.11, 0.76, 0.84, 0.9, 0.96, top]
    waist = {z: (rx, ry) for z, rx, ry, _ in interp_outline(GIRL_TORSO, zs)}
    pleat = lambda a: 1.0 + 0.035 * abs((a / (2 * math.pi) * pleats * 2) % 2 - 1)
    outer, inner = [], []
    for z in zs:
        t = (top - z) / (top - hem)
        rx = max(0.128 + 0.06 * t ** 1.2, waist.get(z, (0, 0))[0] + 0.026)
        ry = max(0.093 + 0.09 * t ** 1.1, waist.get(z, (0, 0))[1] + 0.026)
        k = pleat if t > 0.08 else None
        outer.append(ellipse(0, 0, z, rx, ry, pleats * 2, k))
        inner.append(list(reversed(ellipse(0, 0, z, rx - 0.006, ry - 0.006, pleats * 2, k))))
    w = skirt_w(top, hem)
    hem_col = lambda p: [c * 0.82 for c in col[:3]] if p[2] < hem + 0.02 else col
    m.loft(outer, hem_col, w)
    m.loft(inner, const([c * 0.7 for c in col[:3]]), w)


def socks(m, look):
    c = const(look.get("socks", [0.96, 0.96, 0.98]))
    top = look.get("sock_top", 0.36)
    for s in (1, -1):
        leg(m, s, None, c, offset=0.005, upper=False, lower_top=top)


def trousers(m, col, outline, top=1.01, boy=True):
    pelvis = interp_outline(outline, [0.73, 0.78, 0.86, 0.94, top])
    rows = m.loft([ellipse(0, dy, z, rx + 0.014, ry + 0.014, 16) for z, rx, ry, dy in pelvis], const(col), torso_w)
    m.cap(rows[0], const(col), torso_w, False)
    for s in (1, -1):
        leg(m, s, const(col), lambda p: [c * 0.85 for c in col[:3]] if p[2] < 0.075 else col, boy=boy,
            offset=0.016, lower_end=0.06)


def jacket(m, look, outline, bottom, gakuran=False, long_sleeves=True):
    """A jacket over a shirt: lapels open on the shirt and tie (a blazer) or closed to a high
    collar with buttons (a gakuran)."""
    jc, shirt = look["jacket"], look.get("shirt", [0.96, 0.96, 0.98])

    def col(p):
        a = math.atan2(p[0], -p[1])
        if gakuran:
            return jc
        opening = 0.012 + max(0.0, (p[2] - 1.08)) * 0.28
        if math.cos(a) > 0 and abs(p[0]) < opening and p[2] > 1.08:
            return shirt
        if math.cos(a) > 0 and abs(p[0]) < opening + 0.018 and p[2] > 1.08:
            return [c * 0.8 for c in jc[:3]]  # the lapel's edge
        return jc

    zs = [bottom, bottom + 0.04, 0.94, 1.0, 1.06, 1.12, 1.18, 1.24, 1.3, 1.34, 1.37, 1.405, 1.43]
    secs = [ellipse(0, dy, z, rx + 0.016, ry + 0.016, 22) for z, rx, ry, dy in interp_outline(outline, zs)]
    m.loft(secs, col, torso_w)
    if gakuran:  # the standing collar and gold buttons
        capsule(m, 0, 0.006, [(1.47, 0.05), (1.41, 0.055)], const(jc), rigid("Spine"), n=12, top_cap=False,
                bottom_cap=False)
        for i in range(5):
            z = 1.34 - i * 0.08
            ellipsoid(m, (0, -0.1 - (0.01 if z > 1.15 else 0.0) - 0.004, z), (0.008, 0.004, 0.008),
                      const([0.92, 0.78, 0.3]), rigid("Spine" if z > 1.0 else "Hips"), n=6, rings=4)
    else:
        tie = look["tie"]
        box(m, (0, -0.108, 1.37), (0.012, 0.006, 0.01), const(tie), rigid("Spine"))
        box(m, (0, -0.111, 1.24), (0.012, 0.006, 0.12), const(tie), rigid("Spine"), taper=0.55)
    for s in (1, -1):
        arm(m, s, const(jc), lambda p: [c * 0.8 for c in jc[:3]] if p[2] < 0.9 else jc, None, boy=True,
            offset=0.013, hand=False, lower_end=0.88 if long_sleeves else None, lower=long_sleeves)


def blazer_mesh(name, look):
    m = Mesh(name)
    jacket(m, look, BOY_TORSO, 0.86)
    trousers(m, look["trousers"], BOY_TORSO)
    return m


def gakuran_mesh(name, look):
    m = Mesh(name)
    jacket(m, look, BOY_TORSO, 0.86, gakuran=True)
    trousers(m, look["jacket"], BOY_TORSO)
    return m


def gym_mesh(name, look):
    m = Mesh(name)
    white, trim = [0.97, 0.97, 0.98], look.get("gym_trim", [0.8, 0.15, 0.2])
    col = lambda p: trim if p[2] > 1.395 else white
    zs = [0.9, 0.96, 1.03, 1.1, 1.17, 1.24, 1.3, 1.35, 1.38, 1.405, 1.425]
    m.loft([ellipse(0, dy, z, rx + 0.02, ry + 0.02, 20) for z, rx, ry, dy in interp_outline(GIRL_TORSO, zs)],
           col, torso_w)
    for s in (1, -1):
        arm(m, s, lambda p: trim if p[2] < 1.255 else white, None, None, offset=0.012, lower=False, hand=False,
            upper_end=1.24)
    trousers(m, look.get("gym_pants", [0.16, 0.2, 0.45]), GIRL_TORSO, top=0.95, boy=False)
    return m


def pyjamas_mesh(look):
    """Night clothes: a loose long-sleeved top with a white collar, cuffs and pocket over long
    trousers, every piece on the same weights as the skin under it, so she is covered in any pose."""
    m = Mesh("Uniform.Pyjamas")
    pj, trim = look["pyjamas"], [0.99, 0.97, 0.98]

    def top_col(p):
        if p[2] > 1.395 or p[2] < 0.915:
            return trim  # the collar and the hem
        if p[1] < 0 and 0.03 < p[0] < 0.085 and 1.19 < p[2] < 1.25:
            return trim  # the breast pocket, on her left
        return pj

    zs = [0.88, 0.915, 0.96, 1.03, 1.1, 1.17, 1.24, 1.3, 1.35, 1.38, 1.405, 1.425]
    m.loft([ellipse(0, dy, z, rx + 0.024, ry + 0.024, 20) for z, rx, ry, dy in interp_outline(GIRL_TORSO, zs)],
           top_col, torso_w)
    for s in (1, -1):
        arm(m, s, const(pj), lambda p: trim if p[2] < 0.91 else pj, None, offset=0.013, hand=False,
            lower_end=0.885)
    trousers(m, pj, GIRL_TORSO, top=0.97, boy=False)
    return m


def blush_mesh(look):
    """The deeper blush of a girl or boy whose head turns to the player; shown only then."""
    m = Mesh("Blush")
    for s in (1, -1):
        p, yaw = face_point(s * 0.058, 1.47, 0.0025)
        ellipsoid(m, p, (0.021, 0.003, 0.011), const(look.get("deep_blush", [1.0, 0.5, 0.58])), rigid("Head"), n=8,
                  rings=4, yaw=yaw)
    return m


def suit_mesh(name, look):
    """A teacher's suit: a jacket and, for a woman, a long straight skirt."""
    m = Mesh(name)
    if look["boy"]:
        jacket(m, look, BOY_TORSO, 0.84)
        trousers(m, look["trousers"], BOY_TORSO)
    else:
        jacket(m, dict(look, tie=look["jacket"]), GIRL_TORSO, 0.9)
        sk = look["skirt"]
        zs = [0.4, 0.46, 0.56, 0.66, 0.76, 0.86, 0.94, 1.0]
        w = skirt_w(1.0, 0.4, share=0.9)
        secs = [ellipse(0, 0, z, 0.13 + 0.03 * (1.0 - z) / 0.6, 0.095 + 0.04 * (1.0 - z) / 0.6, 20) for z in zs]
        m.loft(secs, const(sk), w)
        m.loft([list(reversed(ellipse(0, 0, z, r[0] - 0.006, r[1] - 0.006, 20))) for z, r in
                [(z, (0.13 + 0.03 * (1.0 - z) / 0.6, 0.095 + 0.04 * (1.0 - z) / 0.6)) for z in zs]],
               const([c * 0.7 for c in sk[:3]]), w)
        for s in (1, -1):
            leg(m, s, None, const(look.get("socks", [0.3, 0.25, 0.24])), offset=0.003, upper=False, lower_top=0.4)
    return m


# ---------------------------------------------------------------- masks
def face_patch(m, col, th0, th1, half_deg, out, rows=6, n=12):
    """A patch over the front of the head between two polar angles, `half_deg` to each side."""
    cx, cy, cz = HEAD_C
    rx, ry, rz = HEAD_R
    secs = []
    for i in range(rows + 1):
        th = math.radians(th1 + (th0 - th1) * i / rows)
        ring = []
        for j in range(n + 1):
            a = math.radians(-half_deg + 2 * half_deg * j / n)
            ring.append((cx + (rx + out) * math.sin(th) * math.sin(a), cy - (ry + out) * math.sin(th) * math.cos(a),
                         cz + (rz + out) * math.cos(th)))
        secs.append(ring)
    m.loft(secs, col, rigid("Head"), closed=False)


def mask_mesh(style):
    m = Mesh("Mask." + style)
    if style == "Cloth":
        face_patch(m, const([0.93, 0.95, 0.97]), 100, 150, 78, 0.01, rows=6, n=14)
        face_patch(m, const([0.8, 0.84, 0.88]), 100, 150, 78, 0.004, rows=1, n=14)  # its inside, seen at the edge
    elif style == "Fox":
        def col(p):
            x = abs(p[0])
            if 0.02 < x < 0.065 and 1.49 < p[2] < 1.53 and p[2] > 1.49 + (0.065 - x) * 0.35:
                return [0.85, 0.1, 0.12]  # the painted eyes
            if x < 0.012 and p[2] > 1.54:
                return [0.85, 0.1, 0.12]
            return [0.98, 0.97, 0.94]
        face_patch(m, col, 55, 135, 72, 0.012, rows=8, n=14)
        for s in (1, -1):
            box(m, (s * 0.06, -0.03, 1.63), (0.025, 0.012, 0.03), const([0.98, 0.97, 0.94]), rigid("Head"),
                taper=0.15, yaw=s * 0.25)
        ellipsoid(m, (0, -0.118, 1.468), (0.018, 0.03, 0.015), const([0.98, 0.97, 0.94]), rigid("Head"), n=8, rings=5)
    return m


# ---------------------------------------------------------------- the cast
SKINS = {"fair": [1.0, 0.86, 0.76], "light": [0.98, 0.82, 0.7], "warm": [0.93, 0.74, 0.6],
         "tan": [0.82, 0.62, 0.46], "deep": [0.66, 0.47, 0.34]}
HAIR = {"black": [0.09, 0.07, 0.08], "navy": [0.12, 0.13, 0.25], "brown": [0.33, 0.2, 0.12],
        "chestnut": [0.5, 0.27, 0.15], "honey": [0.86, 0.62, 0.32], "auburn": [0.55, 0.18, 0.12],
        "ash": [0.55, 0.52, 0.5], "plum": [0.35, 0.16, 0.3], "dark": [0.16, 0.11, 0.09]}
NAVY = [0.13, 0.17, 0.36]
SHOE = [0.2, 0.13, 0.1]
WHITE = [0.96, 0.96, 0.98]


def girl(skin, hair, style, collar=NAVY, bow=(0.86, 0.16, 0.22), socks=WHITE, sock_top=0.36, eye=(0.25, 0.15, 0.1),
         top=WHITE, **extra):
    look = {"boy": False, "skin": SKINS[skin], "hair_col": HAIR[hair], "hairs": [style], "collar": collar,
            "skirt": collar, "bow": list(bow), "socks": socks, "sock_top": sock_top, "eye": list(eye), "top": top,
            "uniforms": ["Sailor"], "masks": []}
    look.update(extra)
    return look


def boy(skin, hair, style, jacket=(0.14, 0.16, 0.27), tie=(0.7, 0.12, 0.18), trousers=(0.3, 0.31, 0.36),
        gakuran=False, eye=(0.2, 0.13, 0.09), **extra):
    look = {"boy": True, "skin": SKINS[skin], "hair_col": HAIR[hair], "hairs": [style], "jacket": list(jacket),
            "tie": list(tie), "trousers": list(trousers), "eye": list(eye), "shoes": [0.1, 0.08, 0.08],
            "uniforms": ["Gakuran" if gakuran else "Blazer"], "masks": []}
    look.update(extra)
    return look


CAST = {
    # The player: every outfit, hairstyle and mask she can choose.
    "Sakura": girl("light", "plum", "Long", eye=(0.55, 0.2, 0.35), uniforms=["Sailor", "Winter", "Gym"],
                   hairs=["Long", "Twin", "Bob"], masks=["Cloth", "Fox"], winter_top=NAVY, socks=NAVY,
                   tie=(0.95, 0.45, 0.6), pyjamas=[0.97, 0.64, 0.78]),
    # The rival: honey hair in a high ponytail with a big ribbon, a wine collar, black tights.
    "Harumi": girl("fair", "honey", "Pony", collar=(0.5, 0.1, 0.18), bow=(0.98, 0.84, 0.3), socks=(0.1, 0.1, 0.12),
                   sock_top=0.405, eye=(0.35, 0.5, 0.75), tie=(0.9, 0.12, 0.2)),
    "Akira": boy("light", "navy", "Swept", jacket=(0.1, 0.12, 0.2), tie=(0.85, 0.72, 0.3), eye=(0.15, 0.2, 0.35)),
    "Girl1": girl("fair", "black", "Long", collar=NAVY),
    "Girl2": girl("warm", "brown", "Bob", collar=(0.2, 0.35, 0.3), bow=(0.95, 0.75, 0.2)),
    "Girl3": girl("light", "navy", "Twin", collar=(0.2, 0.3, 0.55), bow=(0.95, 0.95, 0.98), tie=(0.95, 0.95, 0.98),
                  eye=(0.2, 0.25, 0.5)),
    "Girl4": girl("tan", "black", "Bob", bow=(0.4, 0.7, 0.95), socks=(0.1, 0.1, 0.12), sock_top=0.2),
    "Girl5": girl("fair", "chestnut", "Long", collar=(0.7, 0.3, 0.45), bow=(0.98, 0.9, 0.9), eye=(0.4, 0.25, 0.1)),
    "Girl6": girl("deep", "auburn", "Twin", bow=(0.2, 0.5, 0.3), tie=(0.2, 0.5, 0.3), socks=(0.1, 0.1, 0.12)),
    "Girl7": girl("warm", "ash", "Bob", collar=(0.35, 0.25, 0.5), bow=(0.95, 0.5, 0.65), sock_top=0.2),
    "Girl8": girl("light", "dark", "Long", top=(1.0, 0.93, 0.95), bow=(0.95, 0.4, 0.6)),
    "Boy1": boy("light", "black", "Short"),
    "Boy2": boy("warm", "brown", "Short", jacket=(0.2, 0.2, 0.22), tie=(0.15, 0.25, 0.55), trousers=(0.2, 0.2, 0.24)),
    "Boy3": boy("tan", "dark", "Swept", gakuran=True, jacket=(0.08, 0.08, 0.1)),
    "Boy4": boy("fair", "chestnut", "Short", gakuran=True, jacket=(0.1, 0.1, 0.16)),
    "Boy5": boy("deep", "black", "Short", jacket=(0.18, 0.24, 0.2), tie=(0.7, 0.6, 0.2), trousers=(0.25, 0.27, 0.25)),
    "Boy6": boy("light", "ash", "Swept", tie=(0.2, 0.4, 0.3)),
    "TeacherM": boy("warm", "ash", "Short", jacket=(0.25, 0.24, 0.22), tie=(0.3, 0.1, 0.12),
                    trousers=(0.25, 0.24, 0.22), uniforms=["Suit"], eye=(0.15, 0.1, 0.08)),
    "TeacherF": girl("light", "dark", "Bun", uniforms=["Suit"], jacket=[0.3, 0.3, 0.36], skirt=[0.3, 0.3, 0.36],
                     socks=[0.3, 0.25, 0.24], shirt=[0.95, 0.93, 0.9]),
}


def uniform_mesh(kind, look):
    name = "Uniform." + kind
    if kind == "Sailor":
        return sailor_mesh(name, look)
    if kind == "Winter":
        return sailor_mesh(name, look, winter=True)
    if kind == "Gym":
        return gym_mesh(name, look)
    if kind == "Blazer":
        return blazer_mesh(name, look)
    if kind == "Gakuran":
        return gakuran_mesh(name, look)
    return suit_mesh(name, look)


def cast_meshes(look):
    out = [body_mesh(look), face_mesh(look), eyes_mesh(look), eyes_shut_mesh(look)]
    out += [uniform_mesh(u, look) for u in look["uniforms"]]
    out += [hair_mesh(h, look) for h in look["hairs"]]
    out += [mask_mesh(k) for k in look["masks"]]
    if "pyjamas" in look:  # the player: her night clothes, and no blush (nobody turns her head)
        out.append(pyjamas_mesh(look))
    else:
        out.append(blush_mesh(look))
    return out


# ---------------------------------------------------------------- into Blender and out as glTF
def build_armature():
    data = bpy.data.armatures.new("Rig")
    rig = bpy.data.objects.new("Rig", data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    rig.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    for name, parent, _ in RIG:
        b = data.edit_bones.new(name)
        hx, hy, hz = J[name]
        b.head = (hx, hy, hz)
        b.tail = (hx, hy, hz + 0.1)  # every bone points up, so each rests unturned
        b.roll = 0.0
        if parent:
            b.parent = data.edit_bones[parent]
            b.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    rig["height"] = HEIGHT
    return rig


def to_blender(mesh, rig):
    me = bpy.data.meshes.new(mesh.name)
    me.from_pydata(mesh.verts, [], mesh.faces)
    me.update()
    for p in me.polygons:
        p.use_smooth = True
    attr = me.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    attr.data.foreach_set("color", [c for rgba in mesh.cols for c in rgba])
    me.color_attributes.render_color_index = 0
    me.color_attributes.active_color_index = 0
    ob = bpy.data.objects.new(mesh.name, me)
    bpy.context.scene.collection.objects.link(ob)
    groups = {}
    for name, _, _ in RIG:
        groups[name] = ob.vertex_groups.new(name=name)
    for i, w in enumerate(mesh.weights):
        for bone, v in sorted(w.items()):
            groups[bone].add([i], v, "REPLACE")
    ob.parent = rig
    mod = ob.modifiers.new("Skin", "ARMATURE")
    mod.object = rig
    ob.select_set(True)
    return ob


def export(name, look, outdir):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    rig = build_armature()
    meshes = cast_meshes(look)
    for m in meshes:
        to_blender(m, rig)
    path = os.path.join(outdir, name + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_yup=True,
                              export_apply=False, export_texcoords=False, export_normals=True,
                              export_colors=True, export_materials="NONE", export_skins=True,
                              export_all_influences=False, export_animations=False, export_morph=False,
                              export_cameras=False, export_lights=False, export_extras=True)
    print("made %s: %s" % (name, ", ".join("%s %d" % (m.name, m.tris()) for m in meshes)))


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        print("usage: blender -b -t 1 --python make_characters.py -- OUTDIR [NAME ...]", file=sys.stderr)
        sys.exit(2)
    outdir, names = argv[0], argv[1:] or list(CAST)
    unknown = [n for n in names if n not in CAST]
    if unknown:
        print("make_characters: unknown character %s (known: %s)" % (", ".join(unknown), ", ".join(CAST)),
              file=sys.stderr)
        sys.exit(2)
    os.makedirs(outdir, exist_ok=True)
    for n in names:
        export(n, CAST[n], outdir)


main()
