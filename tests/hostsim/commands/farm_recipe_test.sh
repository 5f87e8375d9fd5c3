#!/bin/sh
# The local GNU Parallel recipe of docs/farm.md, taken from the page as it stands and run on a
# copy of the example, once as printed and once on a 2000-frame shot in 4 slices: the frames
# its slices write into one folder at once must be byte for byte those of the whole run, and
# no more. Skipped (77) where GNU Parallel is not installed.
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
sed 's/^LastFrame 48$/LastFrame 2000/' examples/storm.scene >examples/long.scene

# shot frames slice: the whole run in a working folder of its own, then the recipe.
farm() {
  rm -rf whole collected work slices.log
  "$tq" render "$1" --out whole --workdir whole.work --quiet >/dev/null
  SHOT=$1 FRAMES=$2 SLICE=$3 TQ=$tq sh -e recipe.sh </dev/null
  diff -r whole collected
  echo "$1: the $(ls collected | wc -l) files of $(($2 / $3)) slices are the whole run's"
}
farm examples/storm.scene 48 12
farm examples/long.scene 2000 500
