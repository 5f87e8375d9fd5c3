#!/bin/sh
# dialog_screenshots.sh WINE_RUN PREFIX GALLERY_EXE OUT_FOLDER
# Pictures of every Layout dialog as Wine draws it: runs dialog_gallery under Xvfb and, for
# each dialog it shows, takes the screen with ImageMagick's import and crops it to the
# dialog's window, writing OUT_FOLDER/<dialog>.png, and checks that each shows the close
# glyph in its title bar. Needs xvfb-run, imagemagick and fonts-wine.
set -eu
if [ "${TQ_IN_XVFB:-}" != 1 ]; then
  TQ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
wine_run=$1
prefix=$2
gallery=$3
out=$4
mkdir -p "$out"
handshake=$(mktemp -d)
trap 'rm -rf "$handshake"' EXIT

"$wine_run" "$prefix" "$gallery" "$handshake" &
gallery_pid=$!
taken=0
while kill -0 "$gallery_pid" 2>/dev/null; do
  for rect in "$handshake"/*.rect; do
    [ -e "$rect" ] || continue
    name=$(basename "$rect" .rect)
    [ -e "$handshake/$name.done" ] && continue
    read -r x y w h <"$rect"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
    taken=$((taken + 1))
    echo "$out/$name.png (${w}x${h})"
    touch "$handshake/$name.done"
  done
  sleep 0.1
done
status=0
wait "$gallery_pid" || status=$?
WINEPREFIX=$prefix wineserver -w || true
[ "$status" -eq 0 ] && [ "$taken" -gt 0 ] || { echo "dialog_screenshots: gallery failed" >&2; exit 1; }
# Pictures whose title bar lacks the close glyph (Wine without its Marlett font) are refused.
here=$(dirname "$0")
"$here/../pictures/check_close_boxes.sh" "$here/../pictures/close_box.png" "$out"/*.png
