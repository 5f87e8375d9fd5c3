#!/usr/bin/env bash
# Starts the bolt designer on a fresh working folder and drives its page in headless Chromium.
# usage: run_design_test.sh THUNDERQUILL OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "playwright-core is not installed: run 'npm ci' in $here" >&2
  exit 77
fi
rm -rf "$2" && mkdir -p "$2/work"
out="$(cd "$2" && pwd)"
"$1" design --no-browser --workdir "$out/work" >"$out/server.txt" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q 'serving http' "$out/server.txt" && break
  kill -0 "$server" 2>/dev/null || { cat "$out/server.txt" >&2; exit 1; }
  sleep 0.1
done
url="$(grep -o 'http://127.0.0.1:[0-9]*/?token=[0-9a-f]*' "$out/server.txt")"
TQ_DESIGN_URL="$url" TQ_THUNDERQUILL="$1" TQ_DESIGN_DIR="$out" node --test "$here/design.test.mjs"
