#!/bin/sh
# The local GNU Parallel recipe of docs/farm.md, taken from the page as it stands and run on a
# copy of the example: the frame files its slices collect must be byte for byte those of the
# whole run, and no more. Skipped (77) where GNU Parallel is not installed.
# usage: farm_recipe_test.sh THUNDERQUILL SOURCE_DIR WORK_DIR
set -eu
tq=$1 source=$2 work=$3
command -v parallel >/dev/null 2>&1 || { echo "GNU Parallel is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
cp -R "$source/examples" "$work/examples"
cd "$work"
# The first sh block after the marker line.
awk '/<!-- farm recipe: local -->/ { marked = 1; next }
     marked && /^```sh/ { inside = 1; next }
     inside && /^```/ { exit }
     inside' "$source/docs/farm.md" >recipe.sh
[ -s recipe.sh ] || { echo "docs/farm.md has no local recipe"; exit 1; }
"$tq" render examples/storm.scene --out whole --quiet >/dev/null
TQ=$tq sh -e recipe.sh </dev/null
diff -r whole collected
echo "the collected slices are the whole run's $(ls collected | wc -l) files"
