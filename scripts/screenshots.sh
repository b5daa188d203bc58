#!/usr/bin/env bash
# Makes the README's screenshots with the replay tool: draws two pictures to
# register, plays docs/shots/readme.replay in a scratch folder and copies the
# shots to docs/; then plays docs/shots/scenes.replay in a fresh folder and
# lays its shots out as one contact sheet, docs/scenes.png (or the file given
# as the first argument).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Not in pictures/, which a first start registers by itself.
mkdir -p "$work/drawn"
# Two pictures of our own, drawn here: an evening sky over hills, and a
# field of flowers.
convert -size 640x480 gradient:'#6fb7ff-#ffb3c8' \
  \( -size 640x480 xc:none -fill '#ffe27a' -draw 'circle 430,170 430,240' \) -composite \
  \( -size 640x480 xc:none -fill '#5cbf63' -draw 'path "M 0,480 L 0,330 C 160,250 320,270 640,360 L 640,480 Z"' \) -composite \
  \( -size 640x480 xc:none -fill '#3f9a4a' -draw 'path "M 0,480 L 0,410 C 200,340 420,360 640,430 L 640,480 Z"' \) -composite \
  -quality 92 "$work/drawn/evening.jpg"
convert -size 800x600 radial-gradient:'#fff27a-#ff7fb0' \
  \( -size 800x600 xc:none -fill '#ffffff80' -draw 'circle 200,150 200,210' -draw 'circle 620,420 620,500' \
     -draw 'circle 560,120 560,150' -draw 'circle 130,470 130,510' \) -composite "$work/drawn/flowers.bmp"
sheet="${1:-$here/docs/scenes.png}"
# Each script plays in a folder of its own, so the second starts with no
# registered pictures and no scores, as the first did.
play() {
  local dir="$work/$1"
  mkdir -p "$dir"
  ln -s "$work/drawn" "$dir/drawn"
  ln -s "$here/assets/Sound" "$dir/Sound"
  ln -s "$here/assets/MIDI" "$dir/MIDI"
  (cd "$dir" && SDL_AUDIODRIVER=dummy "$here/build/pomuru-replay" "$here/docs/shots/$1.replay" "$dir/out" >/dev/null 2>&1)
}
play readme
for shot in title setup game; do cp "$work/readme/out/$shot.png" "$here/docs/$shot.png"; done
echo "docs/title.png docs/setup.png docs/game.png"
play scenes
files=()
for shot in title menu options-1 options-2 options-3 files setup-1 play-1 setup-2 play-2 setup-3 play-3 clear score; do
  files+=("$work/scenes/out/$shot.png")
done
montage "${files[@]}" -set label '%t' -resize 50% -tile 4x -geometry +4+4 \
  -background '#202020' -fill white -font DejaVu-Sans -pointsize 13 "$sheet"
echo "$sheet"
