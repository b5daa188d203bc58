#!/usr/bin/env bash
# The desktop's file chooser answered as a player answers it: Ctrl+R on the
# title opens 画像の登録, the path typed into its location field registers
# the picture and leads to the picture list with it as the background;
# Escape in the chooser changes nothing; Ctrl+D opens フォルダの登録, where
# a typed folder registers the pictures below it.
set -euo pipefail
build="$1"
source_dir="$2"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
finish() {
  local status=$?
  if (( status != 0 )); then
    echo "game log:"; tail -20 "$work/log" 2>/dev/null || true
  fi
  kill "${game:-0}" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
cd "$work"
cp -r "$source_dir/assets/Sound" "$source_dir/assets/MIDI" .

# Typed paths keep to ASCII: xdotool types other letters by remapping a
# key for each, and now and then one is lost.
pics="$work/chosen pictures"
mkdir -p "$pics/album/sub"
convert -size 640x480 xc:'#0000ff' "$pics/blue.jpg"
convert -size 320x240 xc:'#00ff00' "$pics/album/green.jpg"
convert -size 200x100 xc:'#00ee00' "BMP3:$pics/album/sub/two.bmp"
echo "not a picture" > "$pics/album/notes.txt"

# The chooser keeps its own settings; without a session bus they stay in
# memory rather than filling the log with warnings.
GSETTINGS_BACKEND=memory POMURU_SCENE_LOG=1 "$build/pomuru-panel" >"$work/log" 2>&1 &
game=$!
answer_startup_dialog
wid="$(find_window --all --onlyvisible --limit 1 --pid "$game" --name '^ぽむるパネル$')"
measure_game_area
xdotool windowactivate --sync "$wid" || true
wait_for_log "$work/log" '^scene 1$'
# The pointer rests where the list shows no hint over the points looked at.
move 20 470

records() { tr -s '\0' '\n' < file/PathList.ini | sort; }
# The chooser's window, once it is up and has the focus.
chooser() {
  local w
  w="$(find_window --onlyvisible --limit 1 --name "^$1\$")"
  xdotool windowactivate --sync "$w" || true
  sleep 0.5
  echo "$w"
}
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null; }
# Types a path into the chooser's location field and picks it. The field
# completes a folder's only subfolder inline, selected; Delete takes that
# back, as a player would before pressing Return.
type_path() {
  xdotool key --clearmodifiers ctrl+l
  sleep 0.3
  xdotool type --delay 20 "$1"
  sleep 0.5
  xdotool key Delete Return
}

step "Ctrl+R opens the chooser; Escape cancels it and nothing changes"
xdotool key --clearmodifiers ctrl+r
chooser 画像の登録 >/dev/null
xdotool key Escape
wait_for "gone 画像の登録" 50
sleep 0.5
[[ ! -e file ]] || { echo "a cancelled chooser made file/"; exit 1; }
(( $(grep -c '^scene' "$work/log") == 1 )) || { echo "a cancelled chooser changed the scene"; exit 1; }

step "a typed path registers the picture and the list shows it"
xdotool windowactivate --sync "$wid" || true
xdotool key --clearmodifiers ctrl+r
chooser 画像の登録 >/dev/null
type_path "$pics/blue.jpg"
wait_for "gone 画像の登録" 50
wait_for_log "$work/log" '^scene 5$'
[[ "$(records)" == "$pics/blue.jpg" ]] || { echo "registered:"; records; exit 1; }
# The blue picture is the background, right of the list's wash.
wait_for '(( $(channel 620 300 2) > 200 && $(channel 620 300 0) < 40 ))' 50

step "Ctrl+D opens the folder chooser; a typed folder registers its pictures"
xdotool windowactivate --sync "$wid" || true
xdotool key --clearmodifiers ctrl+d
chooser フォルダの登録 >/dev/null
type_path "$pics/album"
wait_for "gone フォルダの登録" 50
want="$(printf '%s\n' "$pics/album/green.jpg" "$pics/album/sub/two.bmp" "$pics/blue.jpg" | sort)"
wait_for '[[ "$(records)" == "$want" ]]' 50

step "Escape ends the game"
xdotool windowactivate --sync "$wid" || true
xdotool key --clearmodifiers Escape
question="$(find_window --limit 1 --name '^終了$')"
xdotool windowactivate --sync "$question" || true
xdotool key Return
wait_exit "$game"
