"""Renders a character in the game's key poses, to look at how the skin deforms:

    blender -b -t 1 --python tools/characters/preview.py -- MODEL.glb CLIPS_DIR OUT_PREFIX [CLIP@TIME ...]

Each pose is the clip's pose at that time (default: the last key), applied to the rig the way the
engine applies it: Euler degrees about the bone's rest axes, Z then X then Y, and the hips offset.
Writes OUT_PREFIX-CLIP.png from the front-left and OUT_PREFIX-CLIP-side.png from the side.
"""
import json
import math
import os
import sys

import bpy
import numpy
from mathutils import Euler, Vector

argv = sys.argv[sys.argv.index("--") + 1:]
model, clips_dir, prefix = argv[:3]
wanted = argv[3:] or ["Idle", "Walk@0.25", "Run@0.15", "CrouchIdle", "Sit", "Kill@0.3", "Carry", "Carried",
                      "Dead", "Hi@0.5"]

# Blender 3.4's glTF importer still names numpy's old alias, which this numpy has dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=model)
rig = next(o for o in bpy.context.scene.objects if o.type == "ARMATURE")
# One outfit at a time, as the game draws them: those named in $SHOW, else the first of each kind.
show = [x for x in os.environ.get("SHOW", "").split(",") if x]
meshes = sorted(o.name for o in bpy.context.scene.objects if o.type == "MESH")
# The deeper blush shows only when asked for.
CHOSEN = ("Uniform", "Hair", "Mask", "Blush")
for kind in ("Uniform", "Hair"):
    if not any(x.startswith(kind + ".") for x in show):
        show += [x for x in meshes if x.startswith(kind + ".")][:1]
for o in bpy.context.scene.objects:
    if o.type == "MESH":
        o.hide_render = o.name == "EyesShut" or (o.name.split(".")[0] in CHOSEN and o.name not in show)

scene = bpy.context.scene
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "VERTEX"
scene.display.shading.show_shadows = False
scene.render.resolution_x = 360
scene.render.resolution_y = 480
world = bpy.data.worlds.new("W")
scene.world = world
cam = bpy.data.objects.new("Cam", bpy.data.cameras.new("Cam"))
scene.collection.objects.link(cam)
scene.camera = cam
cam.data.lens = 50


def sample(keys, bone, t):
    """The bone's Euler angles at t, eased between the keys that name it (as the engine does)."""
    named = [(k["t"], k["pose"][bone]) for k in keys if bone in k.get("pose", {})]
    if not named:
        return None
    if t <= named[0][0]:
        return named[0][1]
    for (ta, a), (tb, b) in zip(named, named[1:]):
        if ta <= t <= tb:
            u = (t - ta) / (tb - ta)
            u = u * u * (3 - 2 * u)
            return [x + (y - x) * u for x, y in zip(a, b)]
    return named[-1][1]


def pose(clip, t):
    keys = clip["keys"]
    if t is None:
        t = keys[-1]["t"]
    for pb in rig.pose.bones:
        e = sample(keys, pb.name, t) or [0, 0, 0]
        pb.rotation_mode = "ZXY"
        pb.rotation_euler = Euler((math.radians(e[0]), math.radians(-e[1]), math.radians(-e[2])), "ZXY")
        pb.location = (0, 0, 0)
    hips = [(k["t"], k["hips"]) for k in keys if "hips" in k]
    if hips:
        h = min(hips, key=lambda k: abs(k[0] - t))[1]
        rig.pose.bones["Hips"].location = (-h[0], h[1], h[2])


for item in wanted:
    name, _, at = item.partition("@")
    with open(os.path.join(clips_dir, name + ".json")) as f:
        clip = json.load(f)
    pose(clip, float(at) if at else None)
    bpy.context.view_layer.update()
    for view, loc in (("", (1.3, -2.3, 1.2)), ("-side", (2.6, 0.0, 0.9))):
        cam.location = loc
        d = Vector((0, 0, 0.8)) - Vector(loc)
        cam.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()
        scene.render.filepath = "%s-%s%s.png" % (prefix, name, view)
        bpy.ops.render.render(write_still=True)
