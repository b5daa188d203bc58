#!/usr/bin/env bash
# The game pauses while another window is active: nothing it draws changes,
# not even the pointer sprite, until it is activated again; its own popup
# menu does not pause it.
set -euo pipefail
build="$1"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
other=""
trap 'kill "$pid" 2>/dev/null || true; [[ -n "$other" ]] && kill "$other" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
POMURU_SCENE_LOG=1 "$build/pomuru-panel" >"$work/log" 2>&1 &
pid=$!
answer_startup_dialog
wid="$(xdotool search --sync --limit 1 --name '^ぽむるパネル$')"
xdotool windowactivate --sync "$wid" || true
wait_for_log "$work/log" '^scene 1$'

xdotool mousemove --window "$wid" 500 400
sleep 0.3
follows 150 150 || { echo "the active game does not draw"; exit 1; }

# Another window takes the focus; the pointer then crosses the game.
xmessage -geometry +900+700 "another program" &
other=$!
xid="$(xdotool search --sync --limit 1 --name '^xmessage$')"
xdotool windowactivate --sync "$xid" || true
sleep 0.5
if follows 400 300; then echo "the inactive game still draws"; exit 1; fi
echo "paused while another window is active"

xdotool windowactivate --sync "$wid" || true
xdotool mousemove --window "$wid" 500 400
sleep 0.3
follows 250 250 || { echo "the game did not resume"; exit 1; }
echo "resumed on activation"

# The game's own popup menu takes the focus for a while; after it the game
# plays on.
xdotool mousemove --window "$wid" 300 200 click 3
sleep 0.8
xdotool key Escape
sleep 0.5
follows 350 350 || { echo "the game stayed paused after its own popup menu"; exit 1; }
echo "its own popup menu does not pause it"

kill "$other" 2>/dev/null || true
other=""
quit_with_escape "$pid"
