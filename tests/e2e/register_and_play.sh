#!/usr/bin/env bash
# A player's first session with the real program: the title, a held click
# to the main menu, the registration scene, a folder of pictures dragged
# from another window and dropped on the game, the records in
# file/PathList.ini, then the set-up scene, start, and the puzzle on screen.
set -euo pipefail
build="$1"
source_dir="$2"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
pids=()
finish() {
  local status=$?
  if (( status != 0 )); then
    echo "game log:"; tail -20 "$work/log" 2>/dev/null || true
    kill -0 "${game:-0}" 2>/dev/null || echo "the game is no longer running"
  fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
cd "$work"
cp -r "$source_dir/assets/Sound" "$source_dir/assets/MIDI" .

# Red pictures only, so the board shows red whichever one is chosen; a
# folder name with a blank and Japanese letters, a file that is not a
# picture and one of a kind the game does not take.
album="$work/夏の 写真"
mkdir -p "$album/sub"
convert -size 640x480 xc:'#ff0000' "$album/赤.jpg"
convert -size 320x240 xc:'#ee0000' "$album/sub/red two.jpg"
convert -size 200x100 xc:'#ff1010' "BMP3:$album/sub/three.bmp"
convert -size 64x64 xc:'#ff0000' "$album/four.png"
convert -size 64x64 xc:'#ff0000' "$album/skip.tif"
echo "not a picture" > "$album/notes.txt"

POMURU_SCENE_LOG=1 "$build/pomuru-panel" >"$work/log" 2>&1 &
pids+=($!)
game=$!
answer_startup_dialog
wid="$(find_window --all --onlyvisible --limit 1 --pid "$game" --name '^ぽむるパネル$')"
measure_game_area
xdotool windowactivate --sync "$wid" || true

# A click lost to a scene change still under way is clicked again, as a
# player would; but once the click has started a change (a scene entered
# since), it is only waited for: clicking the same spot again would press
# whatever the next scene has there (the main menu's quit after the list's
# back button), which a loaded machine may not have shown yet.
scenes_entered() { grep -c '^scene ' "$work/log" || true; }
click_until() {
  local x="$1" y="$2" test="$3" before
  for _ in 1 2 3 4 5; do
    before="$(scenes_entered)"
    move "$x" "$y"; xdotool click 1
    wait_for "$test" 30 2>/dev/null >/dev/null && return 0
    if (( $(scenes_entered) > before )); then
      wait_for "$test" 150 && return 0
      break
    fi
  done
  echo "clicking at $x,$y never led to: $test"
  return 1
}
menu_shown='(( $(channel 170 120 0) > 40 && $(channel 170 120 2) > 40 ))'


step "title: the banner over a black background"
# The greeting follows the pointer: keep it clear of the points looked at.
move 620 460
wait_for '[[ "$(pixel 200 410)" != "#000000" && "$(pixel 300 200)" == "#000000" ]]' 50

step "a held button goes to the main menu"
move 320 240; xdotool mousedown 1
wait_for '(( $(entered 2) == 1 ))' 50
xdotool mouseup 1
# The menu panel's green-purple wash.
wait_for "$menu_shown" 50

step "the register item leads to the registration scene"
click_until 250 205 '(( $(entered 5) == 1 ))'
# The blue wash over the list side.
wait_for '(( $(channel 30 300 2) > 100 && $(channel 30 300 0) < 40 ))' 50


step "dragging the folder from another window onto the game"
"$build/pomuru-drag-source" 900 100 "$album" >"$work/drag.log" 2>&1 &
pids+=($!)
source_wid="$(xdotool search --sync --onlyvisible --limit 1 --name '^pomuru-drag-source$')"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$source_wid")"
sx=$((X + WIDTH / 2)); sy=$((Y + HEIGHT / 2))
eval "$(xdotool getwindowgeometry --shell "$wid")"
gx=$X; gy=$Y
xdotool mousemove "$sx" "$sy"
sleep 0.2
xdotool mousedown 1
for _ in 1 2 3 4 5 6; do
  xdotool mousemove_relative -- -5 5
  sleep 0.05
done
tx=$((gx + 440 * scale)); ty=$((gy + oy + 370 * scale))
cx=$((sx - 30)); cy=$((sy + 30))
for i in 1 2 3 4; do
  xdotool mousemove $((cx + (tx - cx) * i / 4)) $((cy + (ty - cy) * i / 4))
  sleep 0.1
done
sleep 0.5
xdotool mouseup 1

step "the pictures are in file/PathList.ini, whole 260-byte records"
wait_for '[[ -s file/PathList.ini ]]' 50
sleep 0.5
size="$(stat -c %s file/PathList.ini)"
(( size == 4 * 260 )) || { echo "list file of $size bytes"; exit 1; }
got="$(tr -s '\0' '\n' < file/PathList.ini | sort)"
want="$(printf '%s\n' "$album/赤.jpg" "$album/four.png" "$album/sub/red two.jpg" "$album/sub/three.bmp" | sort)"
[[ "$got" == "$want" ]] || { echo "registered:"; echo "$got"; exit 1; }
# The list shows them: the preview of the selected red picture.
xdotool windowactivate --sync "$wid" || true
wait_for '(( $(channel 440 150 0) > 200 && $(channel 440 150 1) < 40 ))' 50

step "back to the menu, into the set-up scene, and start"
click_until 576 448 '(( $(entered 2) == 2 ))'
wait_for "$menu_shown" 50
click_until 250 140 '(( $(entered 6) == 1 ))'
# The set-up scene's green wash under the piece-count sliders, over red.
wait_for '(( $(channel 350 370 1) > 90 && $(channel 350 370 0) > 90 ))' 50

step "the puzzle: red panels on the board"
red_on_board() {
  local n=0
  for xy in "60 60" "120 120" "200 200" "300 100" "100 300"; do
    set -- $xy
    (( $(channel "$1" "$2" 0) > 180 && $(channel "$1" "$2" 1) < 60 )) && n=$((n + 1))
  done
  (( n >= 3 ))
}
click_until 540 432 '(( $(entered 7) == 1 ))'
wait_for red_on_board 80
# Still there once any transition has run its course and the shuffle began.
sleep 2
red_on_board || { echo "the board went away"; exit 1; }

step "closing the window ends the game cleanly"
quit_cleanly "$game" "$work/log"
game=""
echo "ok"
