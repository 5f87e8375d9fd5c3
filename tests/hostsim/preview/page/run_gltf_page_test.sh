#!/usr/bin/env bash
# Loads a render's glTF file with three.js's GLTFLoader in headless Chromium.
# usage: run_gltf_page_test.sh FILE.glb FRAME FPS THREE_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "playwright-core is not installed: run 'npm ci' in $here" >&2
  exit 77
fi
if [ ! -f "$4/examples/jsm/loaders/GLTFLoader.js" ]; then
  echo "three is not installed: run 'npm ci' in $(dirname "$4")/.." >&2
  exit 77
fi
TQ_GLTF_FILE="$1" TQ_GLTF_FRAME="$2" TQ_GLTF_FPS="$3" TQ_THREE_DIR="$4" \
  node --test "$here/gltf_page.test.mjs"
