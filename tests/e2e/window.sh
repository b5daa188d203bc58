#!/usr/bin/env bash
# The real program under X with a window manager: the startup dialog is
# answered, the window appears with its title and a 640 x 480 game area
# under its menu bar, frames run (the pointer sprite follows the pointer),
# and closing the window and confirming ends the process with 0.
set -euo pipefail
build="$1"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$build/pomuru-panel" >"$work/log" 2>&1 &
pid=$!
answer_startup_dialog

wid="$(xdotool search --all --sync --limit 1 --pid "$pid" --name '^ぽむるパネル$')"
echo "window $wid"
# The window exists, hidden, while the startup dialog is up; on a loaded
# machine the search can find it before it is shown at its size.
for _ in $(seq 100); do
  geometry="$(xwininfo -id "$wid")"
  grep -q 'IsViewable' <<<"$geometry" && grep -q 'Width: 640' <<<"$geometry" && break
  sleep 0.1
done
grep -q 'Width: 640' <<<"$geometry"
height="$(sed -n 's/.*Height: //p' <<<"$geometry")"
(( height > 480 && height < 540 )) || { echo "window height $height: no menu bar above the game?"; exit 1; }
xdotool windowactivate --sync "$wid" || true

# Frames run: the picture where the pointer goes changes once it is there.
xdotool mousemove --window "$wid" 600 60
sleep 0.3
follows 100 100 || { echo "nothing follows the pointer to 100,100"; exit 1; }
follows 500 380 || { echo "nothing follows the pointer to 500,380"; exit 1; }

xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 || xdotool windowclose "$wid"
answer_quit_question "$pid"
