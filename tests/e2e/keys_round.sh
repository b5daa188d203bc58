#!/usr/bin/env bash
# A 3 by 3 round with the real program played by real key events alone:
# Return on the title, Down and Return in the main menu, Return to start,
# an arrow that slides the panel beside the empty cell, S for the solver,
# and Return on the clear screen back to the set-up.
set -euo pipefail
build="$1"
source_dir="$2"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
finish() {
  local status=$?
  if (( status != 0 )); then
    echo "game log:"; tail -20 "$work/log" 2>/dev/null || true
    kill -0 "${game:-0}" 2>/dev/null || echo "the game is no longer running"
  fi
  kill "${game:-0}" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
cd "$work"
cp -r "$source_dir/assets/Sound" "$source_dir/assets/MIDI" .

# One red picture registered: every panel shows red, the empty cell black.
mkdir file
convert -size 640x480 xc:'#ff0000' "$work/red.jpg"
printf '%s' "$work/red.jpg" >file/PathList.ini
truncate -s 260 file/PathList.ini

POMURU_SCENE_LOG=1 "$build/pomuru-panel" >"$work/log" 2>&1 &
game=$!
answer_startup_dialog
wid="$(find_window --all --onlyvisible --limit 1 --pid "$game" --name '^ぽむるパネル$')"
measure_game_area
# The mouse rests off the board for the whole test; the keys move the
# game's pointer from here on.
xdotool mousemove --window "$wid" $((620 * scale)) $((oy + 40 * scale))
xdotool windowactivate --sync "$wid" || true


# The 3 by 3 board: cells of 149 pixels from (16, 16). The empty cell is
# the one whose middle is black, as "column row"; nothing when none is.
blank() {
  local r c p
  for r in 0 1 2; do
    for c in 0 1 2; do
      p="$(pixel $((16 + 149 * c + 74)) $((16 + 149 * r + 74)))"
      [[ "$p" == "#000000" ]] && { echo "$c $r"; return 0; }
    done
  done
  echo ""
}

step "title: Return goes to the main menu"
wait_for '(( $(entered 1) == 1 ))' 100
xdotool key Return
wait_for '(( $(entered 2) == 1 ))' 100

step "main menu: Down takes the first item, Return presses it"
xdotool key Down
sleep 0.3
xdotool key Return
wait_for '(( $(entered 6) == 1 ))' 100

step "set-up: Return starts 3 by 3"
sleep 0.5
xdotool key Return
wait_for '(( $(entered 7) == 1 ))' 100

step "the shuffle ends and the ready call passes: the empty cell stays put"
last=""; same=0
for _ in $(seq 200); do
  now="$(blank)"
  if [[ -n "$now" && "$now" == "$last" ]]; then same=$((same + 1)); else same=0; fi
  last="$now"
  (( same >= 8 )) && break
  sleep 0.4
done
(( same >= 8 )) || { echo "the empty cell never settled"; exit 1; }
read -r column row <<<"$last"
echo "empty cell at column $column, row $row"

step "an arrow slides the panel beside the empty cell into it"
# Left brings the panel on the right, Right the one on the left.
if (( column < 2 )); then key=Left; want="$((column + 1)) $row"; else key=Right; want="$((column - 1)) $row"; fi
xdotool key "$key"
wait_for '[[ "$(blank)" == "$want" ]]' 50
echo "$key: the empty cell is now at $want"

step "S: the solver finishes, the clear screen follows"
xdotool key s
wait_for '(( $(entered 8) == 1 ))' 600

step "clear: Return goes back to the set-up"
sleep 0.5
xdotool key Return
wait_for '(( $(entered 6) == 2 ))' 100
grep -q '^scene 7$' "$work/log"
echo "played a whole round by keys"

xdotool key --clearmodifiers Escape
question="$(xdotool search --sync --limit 1 --name '^終了$')"
xdotool windowactivate --sync "$question" || true
xdotool key Return
wait_exit "$game"
