#!/bin/sh
# check_close_boxes.sh REFERENCE PICTURE...
# Each dialog picture's title-bar close box must show the close glyph: the box, cropped from
# the picture's top right corner, may differ from REFERENCE (close_box.png) in at most a few
# pixels beyond a 10% colour tolerance. Without Wine's Marlett font the box shows the letter
# "r" instead, some 40 pixels off. Needs ImageMagick.
set -eu
reference=$1
shift
crop=$(mktemp --suffix=.png)
trap 'rm -f "$crop"' EXIT
status=0
for picture in "$@"; do
  convert "$picture" -gravity NorthEast -crop 12x12+6+6 +repage "$crop"
  # compare prints the count of differing pixels on stderr and exits 1 when there are any.
  differing=$(compare -metric AE -fuzz 10% "$crop" "$reference" null: 2>&1 || true)
  case $differing in
    ''|*[!0-9]*) echo "$picture: cannot compare its close box: $differing" >&2; status=1 ;;
    *) if [ "$differing" -gt 4 ]; then
         echo "$picture: the close box is not the close glyph ($differing pixels differ from $reference)" >&2
         status=1
       fi ;;
  esac
done
exit $status
