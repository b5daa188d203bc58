#!/usr/bin/env bash
# The main menu's quit item asks first, in a real modal message box titled
# "終了": Escape (cancel) keeps the game running, OK ends it with status 0.
set -euo pipefail
build="$1"
source_dir="$2"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
game=""
trap '[[ -n "$game" ]] && kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
cp -r "$source_dir/assets/Sound" "$source_dir/assets/MIDI" .

"$build/pomuru-panel" >"$work/log" 2>&1 &
game=$!
answer_startup_dialog
wid="$(find_window --all --onlyvisible --pid "$game" --name '^ぽむるパネル$')"
measure_game_area
xdotool windowactivate --sync "$wid" || true

question() { xdotool search --all --onlyvisible --pid "$game" --name '^終了$' 2>/dev/null | head -1; }
wait_question() {
  for _ in $(seq 30); do
    box="$(question)"
    [[ -n "$box" ]] && return 0
    sleep 0.1
  done
  return 1
}
# Clicks the quit item until the question shows (a click made while the
# menu is still coming in is lost, as for a player).
ask() {
  for _ in 1 2 3 4 5; do
    move 576 448; xdotool click 1
    wait_question && return 0
  done
  echo "no question"
  return 1
}

move 320 240; xdotool mousedown 1
for _ in $(seq 50); do
  (( $(channel 170 120 0) > 40 && $(channel 170 120 2) > 40 )) && break
  sleep 0.1
done
xdotool mouseup 1

echo "== cancel keeps the game"
ask
xdotool windowactivate --sync "$box" key Escape
for _ in $(seq 30); do [[ -z "$(question)" ]] && break; sleep 0.1; done
[[ -z "$(question)" ]] || { echo "the question stayed"; exit 1; }
sleep 0.5
kill -0 "$game" || { echo "cancel ended the game"; exit 1; }

echo "== OK ends it"
ask
xdotool windowactivate --sync "$box" key Return
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$game" || status=$?
game=""
echo "exit status $status"
[[ $status -eq 0 ]]
