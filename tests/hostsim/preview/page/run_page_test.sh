#!/usr/bin/env bash
# Renders a scene with previews and opens the page in headless Chromium.
# usage: run_page_test.sh THUNDERQUILL SCENE OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "playwright-core is not installed: run 'npm ci' in $here" >&2
  exit 77
fi
scene="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
rm -rf "$3" && mkdir -p "$3/work"
# The scene names its surface files relative to the folder above it.
ln -s "$(dirname "$scene")" "$3/work/$(basename "$(dirname "$scene")")"
"$1" render "$scene" --preview --quiet --out "$3" --workdir "$3/work" >/dev/null
TQ_PREVIEW_DIR="$3" node --test "$here/page.test.mjs"
