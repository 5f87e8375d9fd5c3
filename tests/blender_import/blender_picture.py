# Run inside Blender: imports a render's glTF file (thunderquill render --gltf), goes to a
# frame and renders the picture with Cycles on the CPU, headless. Blender keeps glTF lines as
# loose edges, which no render engine draws, so each shown bolt is made a thin curve that
# glows in its material's colour: how a user would make them visible, and nothing else
# changes what the file holds. Fails (with --python-exit-code) when the picture holds fewer
# than 2000 glowing pixels.
#
#   blender -b --factory-startup --python-exit-code 1 --python blender_picture.py -- \
#       FILE.glb FRAME OUT.png
import sys
import warnings

import numpy as np

# Debian 12's Blender 3.4 glTF importer still uses np.bool, which its numpy 1.24 removed.
with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    if not hasattr(np, "bool"):
        np.bool = bool

import bpy  # noqa: E402  (only inside Blender)
from mathutils import Vector  # noqa: E402

source, frame, out = sys.argv[sys.argv.index("--") + 1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=source)
scene = bpy.context.scene
scene.frame_set(int(frame))


def glow(colour):
    material = bpy.data.materials.new("glow")
    material.use_nodes = True
    nodes = material.node_tree.nodes
    nodes.clear()
    emission = nodes.new("ShaderNodeEmission")
    emission.inputs["Color"].default_value = (*colour[:3], 1.0)
    emission.inputs["Strength"].default_value = 4.0
    output = nodes.new("ShaderNodeOutputMaterial")
    material.node_tree.links.new(emission.outputs[0], output.inputs[0])
    return material


shown = [o for o in scene.objects if o.type == "MESH" and min(o.matrix_world.to_scale()) > 0]
corners = []
for ob in shown:
    colour = ob.data.materials[0].diffuse_color if ob.data.materials else (1, 1, 1, 1)
    bpy.context.view_layer.objects.active = ob
    for o in scene.objects:
        o.select_set(o == ob)
    bpy.ops.object.convert(target="CURVE")
    ob.data.bevel_depth = 0.03
    ob.data.materials.clear()
    ob.data.materials.append(glow(colour))
    corners += [ob.matrix_world @ Vector(c) for c in ob.bound_box]

lo = Vector([min(c[i] for c in corners) for i in range(3)])
hi = Vector([max(c[i] for c in corners) for i in range(3)])
centre, size = (lo + hi) / 2, max(hi - lo)
camera = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
scene.collection.objects.link(camera)
# Blender's -Y is the front: the host's front view (glTF's +Z is Blender's -Y).
camera.location = centre + Vector((0.0, -2.3 * size, 0.1 * size))
camera.rotation_euler = (centre - camera.location).to_track_quat("-Z", "Y").to_euler()
scene.camera = camera
world = bpy.data.worlds.new("night")
world.color = (0.0, 0.0, 0.0)
scene.world = world
scene.render.engine = "CYCLES"
scene.cycles.device = "CPU"
scene.cycles.samples = 32
scene.cycles.use_denoising = False
scene.render.resolution_x, scene.render.resolution_y = 960, 540
scene.render.film_transparent = False
scene.render.filepath = out
bpy.ops.render.render(write_still=True)

pixels = np.array(bpy.data.images.load(out).pixels[:]).reshape(-1, 4)
glowing = int(np.count_nonzero(pixels[:, :3].max(axis=1) > 0.3))
print(f"blender_picture: {out}: {len(shown)} bolts, {glowing} glowing pixels")
if glowing < 2000:
    sys.exit(f"blender_picture: {out} shows no bolts")
