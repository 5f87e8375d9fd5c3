#!/usr/bin/env bash
# Renders examples/storm.scene with --gltf, the whole run and a slice, each in a fresh folder:
# OUT/whole/storm.glb beside its frame files in OUT/whole, OUT/slice/slice.gltf likewise.
# usage: render_example.sh THUNDERQUILL SOURCE_DIR OUT
set -euo pipefail
rm -rf "$3" && mkdir -p "$3/work"
# The scene names its surface files relative to the folder above it.
ln -s "$2/examples" "$3/work/examples"
"$1" render "$2/examples/storm.scene" --quiet --workdir "$3/work" --out "$3/whole" \
  --gltf "$3/whole/storm.glb" >/dev/null
"$1" render "$2/examples/storm.scene" --quiet --workdir "$3/work" --out "$3/slice" \
  --frames 10-20 --gltf "$3/slice/slice.gltf" >/dev/null
