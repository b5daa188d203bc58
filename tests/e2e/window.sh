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
geometry="$(xwininfo -id "$wid")"
grep -q 'Width: 640' <<<"$geometry"
height="$(sed -n 's/.*Height: //p' <<<"$geometry")"
(( height > 480 && height < 540 )) || { echo "window height $height: no menu bar above the game?"; exit 1; }
xdotool windowactivate --sync "$wid" || true

# Colour under the sprite, away from it, after moving the pointer there.
pixel() { import -window "$wid" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
sprite_seen() {
  xdotool mousemove --window "$wid" "$1" "$2"
  for _ in $(seq 30); do
    sleep 0.1
    # The sprite is 32 x 32 centred on the pointer; some of it is drawn.
    local snap
    snap="$(import -window "$wid" -crop "24x24+$(($1 - 12))+$(($2 - 12))" -depth 8 txt:- | grep -c -v '#000000' || true)"
    (( snap > 2 )) && return 0
  done
  return 1
}
sprite_seen 100 100
sprite_seen 500 380
[[ "$(pixel 100 100)" == "#000000" ]] || { echo "the sprite stayed behind at 100,100"; exit 1; }

xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 || xdotool windowclose "$wid"
# The quit question, answered OK.
question="$(xdotool search --sync --limit 1 --name '^終了$')"
xdotool windowactivate --sync "$question" || true
xdotool key Return
wait_exit "$pid"
