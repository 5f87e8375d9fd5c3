#!/usr/bin/env bash
# Starts the bolt designer on a fresh working folder, and once more on a render of the scene,
# and drives both pages in headless Chromium.
# usage: run_design_test.sh THUNDERQUILL SCENE OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "playwright-core is not installed: run 'npm ci' in $here" >&2
  exit 77
fi
scene="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
rm -rf "$3" && mkdir -p "$3/work" "$3/scene-work"
out="$(cd "$3" && pwd)"
# The scene names its surface files relative to the folder above it.
ln -s "$(dirname "$scene")" "$out/scene-work/$(basename "$(dirname "$scene")")"
"$1" render "$scene" --frames 1-6 --out "$out/render" --workdir "$out/scene-work" >/dev/null

servers=()
trap 'for p in "${servers[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null || true; done' EXIT
# start_server LOG ARGS...: starts the designer; prints its address once it serves.
start_server() {
  local log=$1
  shift
  "$THUNDERQUILL" design --no-browser "$@" >"$log" 2>&1 &
  servers+=($!)
  for _ in $(seq 50); do
    grep -q 'serving http' "$log" && break
    kill -0 "${servers[-1]}" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  grep -o 'http://127.0.0.1:[0-9]*/?token=[0-9a-f]*' "$log"
}
THUNDERQUILL="$1"
start_server "$out/server.txt" --workdir "$out/work" >"$out/url.txt"
start_server "$out/scene-server.txt" --scene "$scene" --out "$out/render" >"$out/scene-url.txt"
TQ_DESIGN_URL="$(cat "$out/url.txt")" TQ_DESIGN_SCENE_URL="$(cat "$out/scene-url.txt")" \
  TQ_THUNDERQUILL="$1" TQ_DESIGN_DIR="$out" node --test "$here/design.test.mjs"
