#!/usr/bin/env python3
"""Imports the glTF files thunderquill writes into Blender, headless, and checks what Blender
made of them.

"thunderquill bolt" and "load" run on lines, curves, a tube with branches and a recipe, each
twice in fresh folders with fixed seeds, once writing LWOB and once .glb. Blender must import
the .glb as one mesh whose vertices are the points the object file's polygons use, in their
order, turned into Blender's axes (glTF's (x, y, z) is Blender's (x, -z, y), so the host's
(x, y, z) is (x, z, y)); whose loose edges are the object's segments (Blender takes LINES as
loose edges) and whose faces are the triangles its faces make. Each --scene FILE=FIRST-LAST is
an animated render: its actions must span frames FIRST to LAST; with =FOLDER after it, the
render's frame files are there, and every mesh named as one of them must have that file's
used points in Blender's axes as its vertices, and every frame file with polygons a mesh.

    blender_check.py --thunderquill BIN --root SOURCE_DIR [--scene FILE=FIRST-LAST[=FOLDER]]...

Exit status: 0 passed, 1 failed, 2 usage, 77 Blender or numpy is not installed.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TWO = "0 0 0, 10 0 0"
FIXED = ["--set", "Random Shape Seed=0", "--set", "Random Branch Seed=0",
         "--set", "Shape Seed=5", "--set", "Branch Seed=3"]


def cases(root):
    return [
        ("line bolt", False, ["bolt", "--points", "0 0 0, 2 9 -3", *FIXED]),
        ("curve bolt", True, ["bolt", "--points", TWO, "--set", "Branches=4",
                              "--set", "Make Curve=1", *FIXED]),
        ("tube with branches", False, ["bolt", "--points", TWO, "--set", "Branches=3",
                                       "--set", "Sides=6", "--set", "Start Radius=0.5",
                                       "--set", "End Radius=0.1", *FIXED]),
        ("loaded example", False, ["load", os.path.join(root, "examples/fork.tqo")]),
    ]


def read_lwob(data):
    """The points and polygons (point numbers) of an LWOB file."""
    points, polygons = [], []
    at = 12
    while at + 8 <= len(data):
        cid, length = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + length]
        if cid == b"PNTS":
            points = [struct.unpack(">3f", body[p:p + 12]) for p in range(0, length, 12)]
        elif cid == b"POLS":
            p = 0
            while p < length:
                n = struct.unpack(">H", body[p:p + 2])[0]
                polygons.append(struct.unpack(f">{n}H", body[p + 2:p + 2 + 2 * n]))
                p += 4 + 2 * n
        at += 8 + length + length % 2
    return points, polygons


def run(thunderquill, args, ext):
    """Runs the case in a fresh folder; the bytes of the file it wrote."""
    work = tempfile.mkdtemp(prefix="tq-blender-check-")
    try:
        out = os.path.join(work, "out." + ext)
        subprocess.run([thunderquill, *args, "--workdir", work, "--out", out], cwd=work,
                       check=True, stdout=subprocess.DEVNULL)
        with open(out, "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def expected(lwob, curves):
    """Blender's vertices, loose edges and faces for the object file."""
    points, polygons = read_lwob(lwob)
    used = sorted({v for poly in polygons for v in poly})
    segments = sum(len(p) - 1 for p in polygons if len(p) == 2 or (curves and len(p) > 2))
    faces = sum(len(p) - 2 for p in polygons if len(p) > 2 and not curves)
    vertices = [[points[v][0], points[v][2], points[v][1]] for v in used]
    return vertices, segments, faces


def blender_facts(files, work):
    out = os.path.join(work, "facts.json")
    env = dict(os.environ, PATH="/usr/bin:" + os.environ.get("PATH", ""))
    subprocess.run(["blender", "-b", "--factory-startup", "--python",
                    os.path.join(HERE, "blender_facts.py"), "--", out, *files],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    with open(out) as f:
        return json.load(f)


def check_object(facts, vertices, segments, faces):
    meshes = [o for o in facts["objects"] if o["type"] == "MESH"]
    if facts["result"] != ["FINISHED"] or len(meshes) != 1:
        return [f"import {facts['result']}, {len(meshes)} meshes"]
    mesh, problems = meshes[0], []
    if mesh["vertices"] != vertices:
        problems.append(f"{len(mesh['vertices'])} vertices, not the {len(vertices)} used points"
                        " of the object file in Blender's axes")
    if mesh["loose_edges"] != segments:
        problems.append(f"{mesh['loose_edges']} loose edges, expected {segments}")
    if mesh["faces"] != faces:
        problems.append(f"{mesh['faces']} faces, expected {faces}")
    return problems


def check_frames(facts, folder):
    meshes = {o["name"]: o for o in facts["objects"] if o["type"] == "MESH"}
    problems, found = [], 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".lwo"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            vertices, _, _ = expected(f.read(), False)
        if not vertices:
            continue
        found += 1
        if name not in meshes:
            problems.append(f"{name}: no mesh")
        elif meshes[name]["vertices"] != vertices:
            problems.append(f"{name}: the vertices are not its used points in Blender's axes")
    if found != len(meshes):
        problems.append(f"{len(meshes)} meshes for {found} frame files with polygons")
    return problems


def check_scene(facts, first, last, folder=None):
    ranges = [a["range"] for a in facts["actions"]]
    if facts["result"] != ["FINISHED"] or not ranges:
        return [f"import {facts['result']}, {len(ranges)} actions"]
    span = [min(r[0] for r in ranges), max(r[1] for r in ranges)]
    problems = [] if span == [first, last] else [f"the actions span {span}, not [{first}, {last}]"]
    return problems + (check_frames(facts, folder) if folder else [])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--thunderquill", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--scene", action="append", default=[])
    args = parser.parse_args()
    if not shutil.which("blender", path="/usr/bin:" + os.environ.get("PATH", "")):
        print("blender_check: blender is not installed")
        return 77
    if subprocess.run(["/usr/bin/python3", "-c", "import numpy"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        print("blender_check: python3-numpy is not installed (Blender's glTF importer needs it)")
        return 77
    thunderquill, root = os.path.abspath(args.thunderquill), os.path.abspath(args.root)
    work = tempfile.mkdtemp(prefix="tq-blender-facts-")
    try:
        checks = []
        for name, curves, case in cases(root):
            path = os.path.join(work, f"{len(checks)}.glb")
            with open(path, "wb") as f:
                f.write(run(thunderquill, case, "glb"))
            want = expected(run(thunderquill, case, "lwo"), curves)
            checks.append((name, path, lambda facts, want=want: check_object(facts, *want)))
        for scene in args.scene:
            path, frames, *folder = scene.split("=")
            first, last = (float(f) for f in frames.split("-"))
            checks.append((os.path.basename(path), os.path.abspath(path),
                           lambda facts, a=first, b=last, d=folder: check_scene(facts, a, b, *d)))
        facts = blender_facts([path for _, path, _ in checks], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    failed = 0
    for name, path, check in checks:
        problems = check(facts[path])
        failed += bool(problems)
        for p in problems:
            print(f"FAIL {name}: {p}")
        if not problems:
            print(f"ok   {name}")
    print(f"blender_check: {len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
