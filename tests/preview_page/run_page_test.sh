#!/usr/bin/env bash
# Renders a scene with previews and opens the page in headless Chromium.
# usage: run_page_test.sh THUNDERQUILL SCENE OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "playwright-core is not installed: run 'npm ci' in $here" >&2
  exit 77
fi
rm -rf "$3" && mkdir -p "$3/work"
"$1" render "$2" --frames 1-6 --preview --out "$3" --workdir "$3/work" >/dev/null
TQ_PREVIEW_DIR="$3" node --test "$here/page.test.mjs"
