#!/usr/bin/env bash
# An open menu of the menu bar holds the game as its popup menu does:
# nothing is drawn under it, and held open for 35 seconds on the title it
# lets no demonstration start; closed, it lets the game draw again.
set -euo pipefail
build="$1"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
POMURU_SCENE_LOG=1 "$build/pomuru-panel" >"$work/log" 2>&1 &
pid=$!
answer_startup_dialog
wid="$(find_window --all --onlyvisible --pid "$pid" --name '^ぽむるパネル$')"
xdotool windowactivate --sync "$wid" || true
wait_for_log "$work/log" '^scene 1$'

# ゲーム, the first menu of the bar, opened with a click.
xdotool mousemove --window "$wid" 25 10 click 1
opened=$SECONDS
sleep 0.5
xdotool mousemove --window "$wid" 500 400
sleep 0.3
if follows 450 300; then echo "the game draws under the open menu"; exit 1; fi
echo "nothing drawn under the open menu"

# The demonstration would start 30 seconds into the title's wait.
sleep $((35 - (SECONDS - opened)))
if grep -q '^scene 4$' "$work/log"; then echo "a demonstration started under the open menu"; exit 1; fi
echo "held open for $((SECONDS - opened)) s: no demonstration"

xdotool key Escape
sleep 0.3
follows 350 350 || { echo "the game did not draw again after the menu closed"; exit 1; }
echo "draws again once the menu is closed"

quit_with_escape "$pid"
