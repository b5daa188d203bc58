#!/usr/bin/env bash
# The main window's commands on the real desktop: the startup dialog
# answered with Return, every shortcut reaching its scene, Alt+Enter into
# full screen and back with the game still drawing, a scene chosen from the
# right-button menu and from the menu bar, the About box, and Escape
# answered OK ending the process with 0.
set -euo pipefail
build="$1"
source "$(dirname "$0")/common.bash"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
POMURU_SCENE_LOG=1 "$build/pomuru-panel" >"$work/log" 2>&1 &
pid=$!
answer_startup_dialog

wid="$(xdotool search --sync --limit 1 --name '^ぽむるパネル$')"
xdotool windowactivate --sync "$wid" || true
wait_for_log "$work/log" '^scene 1$'

# Each shortcut of the table, with the scene it leads to.
for pair in ctrl+m:2 ctrl+o:3 ctrl+s:4 ctrl+l:5 ctrl+p:6 ctrl+t:1; do
  key="${pair%%:*}" scene="${pair##*:}"
  : >"$work/log"
  xdotool windowactivate --sync "$wid" || true
  xdotool key --clearmodifiers "$key"
  wait_for_log "$work/log" "^scene $scene\$"
  echo "$key reached scene $scene"
done

# The game still draws: the picture changes where the pointer arrives, as
# the pointer sprite follows it.
drawn_near() {
  xdotool mousemove --window "$wid" $(($1 + 200)) $(($2 - 150))
  sleep 0.3
  follows "$1" "$2"
}
xdotool windowactivate --sync "$wid" || true
xdotool key --clearmodifiers alt+Return
root_w="$(xwininfo -root | sed -n 's/.*Width: //p')"
for _ in $(seq 50); do
  w="$(xwininfo -id "$wid" | sed -n 's/.*Width: //p')"
  [[ "$w" == "$root_w" ]] && break
  sleep 0.1
done
[[ "$w" == "$root_w" ]] || { echo "no full screen: width $w"; exit 1; }
drawn_near 700 500 || { echo "nothing drawn in full screen"; exit 1; }
echo "full screen draws"
# The shortcuts work without the menu bar too.
: >"$work/log"
xdotool key --clearmodifiers ctrl+m
wait_for_log "$work/log" '^scene 2$'
xdotool key --clearmodifiers alt+Return
for _ in $(seq 50); do
  w="$(xwininfo -id "$wid" | sed -n 's/.*Width: //p')"
  [[ "$w" == 640 ]] && break
  sleep 0.1
done
[[ "$w" == 640 ]] || { echo "not back in a window: width $w"; exit 1; }
# Back in the window, at the top-left corner.
eval "$(xdotool getwindowgeometry --shell "$wid")"
(( X < 40 && Y < 60 )) || { echo "window at $X,$Y, not the corner"; exit 1; }
drawn_near 300 300 || { echo "nothing drawn back in the window"; exit 1; }
echo "window draws again"

# The right-button menu: from the title, its second item, セレクト画面.
: >"$work/log"
xdotool key --clearmodifiers ctrl+t
wait_for_log "$work/log" '^scene 1$'
: >"$work/log"
xdotool mousemove --window "$wid" 200 200 click 3
sleep 0.8
# Down twice to セレクト画面, Return picks it.
xdotool key Down Down Return
wait_for_log "$work/log" '^scene 2$'
echo "right-click menu chose the select scene"

# The menu bar: ゲーム opened with a click, パネルの過去 by its mnemonic.
: >"$work/log"
xdotool windowactivate --sync "$wid" || true
xdotool mousemove --window "$wid" 25 10 click 1
sleep 0.5
xdotool key s
wait_for_log "$work/log" '^scene 4$'
echo "menu bar chose the score scene"
# ヘルプ by Alt and its letter, the About box by its letter; OK closes it.
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key i
about="$(xdotool search --sync --limit 1 --name '^ぽむるパネルについて$')"
xdotool windowactivate --sync "$about" || true
xdotool key Return
for _ in $(seq 30); do
  xdotool search --name '^ぽむるパネルについて$' >/dev/null || break
  sleep 0.1
done
! xdotool search --name '^ぽむるパネルについて$' >/dev/null || { echo "the About box stayed"; exit 1; }
echo "About box shown and closed"

quit_with_escape "$pid"
