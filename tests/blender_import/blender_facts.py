# Run inside Blender: imports each glTF file into an empty scene of its own and writes what
# Blender made of them as JSON, by file: every object with its mesh's vertices (Blender's own
# axes, the object's local space), edges, loose edges, faces and materials, and every
# action's frame range.
#
#   blender -b --factory-startup --python blender_facts.py -- OUT.json FILE.glb...
import json
import sys
import warnings

import numpy as np

# Debian 12's Blender 3.4 glTF importer still uses np.bool, which its numpy 1.24 removed
# (asking for it only warns that it is gone).
with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    if not hasattr(np, "bool"):
        np.bool = bool

import bpy  # noqa: E402  (only inside Blender)


def facts_of(source):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    result = bpy.ops.import_scene.gltf(filepath=source)
    facts = {"result": sorted(result), "fps": bpy.context.scene.render.fps, "objects": [],
             "actions": []}
    for ob in bpy.data.objects:
        entry = {"name": ob.name, "type": ob.type}
        if ob.type == "MESH":
            mesh = ob.data
            entry.update(
                mesh=mesh.name,
                vertices=[list(v.co) for v in mesh.vertices],
                edges=len(mesh.edges),
                loose_edges=sum(1 for e in mesh.edges if e.is_loose),
                faces=len(mesh.polygons),
                materials=[m.name for m in mesh.materials if m],
            )
        facts["objects"].append(entry)
    for action in bpy.data.actions:
        facts["actions"].append({"name": action.name, "range": list(action.frame_range)})
    return facts


out, *sources = sys.argv[sys.argv.index("--") + 1:]
with open(out, "w") as f:
    json.dump({source: facts_of(source) for source in sources}, f)
