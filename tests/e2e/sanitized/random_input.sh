#!/usr/bin/env bash
# A minute of a careless player, seeded so that a failure can be replayed:
# clicks, drags, the wheel and the right button anywhere on the game, every
# shortcut, Alt+Return, the window losing and regaining focus, minimised and
# restored, and every dialog the game opens answered (the quit question
# always kept). The picture list holds good pictures beside a FIFO, a link
# to a device, a dangling link and cut files. The game must neither crash
# nor stop answering: a screenshot taken every 2 seconds comes back within
# half a second, and closing it at the end leaves no sanitizer report.
#
#   random_input.sh BUILD SOURCE [SEED] [SECONDS]
set -euo pipefail
build="$1"
source_dir="$2"
seed="${3:-${POMURU_RANDOM_SEED:-2002}}"
seconds="${4:-60}"
source "$(dirname "$0")/../common.bash"
work="$(mktemp -d)"
pids=()
game=""
finish() {
  local status=$?
  if (( status != 0 )); then
    echo "seed $seed; game log:"; tail -40 "$work/log" 2>/dev/null || true
    [[ -n "$game" ]] && { kill -0 "$game" 2>/dev/null || echo "the game is no longer running"; }
  fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n "$game" ]] && kill "$game" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
cd "$work"
cp -r "$source_dir/assets/Sound" "$source_dir/assets/MIDI" .
echo "seed $seed, $seconds seconds"
RANDOM="$seed"

# The list: real pictures and hostile entries, one 260-byte record each.
mkdir -p file pics
convert -size 640x480 gradient:red-blue "pics/one.jpg"
convert -size 300x500 xc:'#30c030' "BMP3:pics/two.bmp"
head -c 300 pics/one.jpg >pics/cut.jpg
head -c 40 pics/two.bmp >pics/cut.bmp
mkfifo pics/pipe.bmp
ln -s /dev/zero pics/zero.jpg
ln -s "$work/pics/gone.jpg" pics/dangling.jpg
for name in one.jpg pipe.bmp two.bmp zero.jpg cut.jpg dangling.jpg cut.bmp; do
  printf '%s' "$work/pics/$name" | head -c 259 >record
  truncate -s 260 record
  cat record >>file/PathList.ini
done
rm record

"$build/pomuru-panel" >"$work/log" 2>&1 &
game=$!
answer_startup_dialog
wid="$(find_window --all --onlyvisible --pid "$game" --name '^ぽむるパネル$')"
xdotool windowactivate --sync "$wid" || true
# Another window to give the focus to.
"$build/pomuru-drag-source" 1000 800 "$work/pics" >/dev/null 2>&1 &
pids+=($!)
other="$(find_window --all --onlyvisible --name '^pomuru-drag-source$')"

alive() { kill -0 "$game" 2>/dev/null || { echo "the game ended during the input"; return 1; }; }
pick() { echo $((RANDOM % $1)); }
# A point of the game area in screen coordinates, wherever the window is.
point() {
  eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)" || return 1
  local w=$((WIDTH < 640 ? WIDTH : 640)) h=$((HEIGHT < 480 ? HEIGHT : 480))
  local top=$((HEIGHT > 480 && HEIGHT < 960 ? HEIGHT - 480 : 0))
  px=$((X + (WIDTH - w) / 2 + $(pick "$w"))); py=$((Y + top + $(pick "$h")))
}

# Every window of the game but its main one is a dialog or a menu to
# answer: the quit question is always cancelled so that the game runs on,
# a menu is closed, the others get Return or Escape at random (the file
# chooser, the About box, a message).
other_window() {
  xdotool search --all --onlyvisible --pid "$game" --name '.' 2>/dev/null | grep -vx "$wid" | head -1 || true
}
answer_dialogs() {
  local box name
  for _ in 1 2 3 4 5; do
    box="$(other_window)"
    [[ -z "$box" ]] && return 0
    name="$(xdotool getwindowname "$box" 2>/dev/null || true)"
    if [[ "$name" == "pomuru-panel" ]]; then
      # A menu holds the keyboard: Escape reaches it wherever the focus is.
      xdotool key --clearmodifiers Escape
    else
      xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
      if [[ "$name" == "終了" || $(pick 2) == 0 ]]; then
        xdotool key --clearmodifiers Escape
      else
        xdotool key --clearmodifiers Return
      fi
    fi
    sleep 0.2
  done
}

shortcuts=(ctrl+t ctrl+m ctrl+p ctrl+l ctrl+s ctrl+o ctrl+r ctrl+d Escape alt+Return)
act() {
  case $(pick 12) in
    0|1|2) point && xdotool mousemove "$px" "$py" click 1 ;;
    3) point && xdotool mousemove "$px" "$py" mousedown 1 &&
         for _ in 1 2 3 4; do point && xdotool mousemove "$px" "$py"; sleep 0.05; done
       xdotool mouseup 1 ;;
    4) point && xdotool mousemove "$px" "$py" click --repeat $((1 + $(pick 4))) $((4 + $(pick 2))) ;;
    5) point && xdotool mousemove "$px" "$py" mousedown 1 && sleep 0.$((2 + $(pick 7))) && xdotool mouseup 1 ;;
    6|7) xdotool windowactivate "$wid" 2>/dev/null || true
         xdotool key --clearmodifiers "${shortcuts[$(pick ${#shortcuts[@]})]}" ;;
    8) point && xdotool mousemove "$px" "$py" click 3 ;;
    9) xdotool windowactivate "$other" 2>/dev/null || true; sleep 0.2
       xdotool windowactivate "$wid" 2>/dev/null || true ;;
    10) xdotool windowminimize "$wid" 2>/dev/null || true; sleep 0.3
        xdotool windowactivate "$wid" 2>/dev/null || xdotool windowmap "$wid" 2>/dev/null || true ;;
    11) point && xdotool mousemove "$px" "$py" ;;
  esac
}

# A screenshot of the screen's corner where the game's window opens, timed.
shot_ms() {
  local start end
  start="$(date +%s%N)"
  import -window root -crop 640x480+0+0 -depth 8 rgb:/dev/null
  end="$(date +%s%N)"
  echo $(((end - start) / 1000000))
}

start="$(date +%s)"
next_shot=$((start + 2))
actions=0
while (( $(date +%s) - start < seconds )); do
  alive
  act || true
  actions=$((actions + 1))
  sleep 0.0$((5 + $(pick 5)))
  answer_dialogs
  if (( $(date +%s) >= next_shot )); then
    ms="$(shot_ms)"
    (( ms <= 500 )) || { echo "a screenshot took $ms ms"; exit 1; }
    next_shot=$((next_shot + 2))
  fi
done
alive
echo "$actions actions"

# Back to a window that can be closed, then quit as a player does.
for _ in $(seq 10); do
  answer_dialogs
  [[ -z "$(other_window)" ]] && break
done
[[ -z "$(other_window)" ]] || { echo "a window of the game would not close: $(xdotool getwindowname "$(other_window)")"; exit 1; }
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowmap --sync "$wid"
quit_cleanly "$game" "$work/log"
game=""
echo "ok"
