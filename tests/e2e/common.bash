# Shared steps of the end-to-end tests (sourced, not a test of its own).

# The first window that `xdotool search` finds with these options, waiting
# up to 30 s for it. xdotool dies of an X error when a window closes while
# it walks the tree (the startup dialog going away, a chooser closing), so
# a failed search is simply tried again.
find_window() {
  local found
  for _ in $(seq 300); do
    found="$(xdotool search "$@" 2>/dev/null | head -1)" || true
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    sleep 0.1
  done
  echo "no window for: $*" >&2
  return 1
}

# Answers the startup settings dialog the way a player does: bring it to
# the front and press Return, which presses OK with the defaults.
answer_startup_dialog() {
  local dialog
  dialog="$(find_window --limit 1 --name '^起動設定$')"
  xdotool windowactivate --sync "$dialog" || true
  xdotool key Return
}

# The quit question that has come up, answered OK; then the exit status of
# the game's process ($1).
answer_quit_question() {
  local question
  question="$(find_window --limit 1 --name '^終了$')"
  xdotool windowactivate --sync "$question" || true
  xdotool key Return
  wait_exit "$1"
}

# Escape in the game's window ($wid) and OK to its question: the game
# ($1) ends, with its exit status.
quit_with_escape() {
  xdotool windowactivate --sync "$wid" || true
  xdotool key --clearmodifiers Escape
  answer_quit_question "$1"
}

# Waits until the game's stderr log ($1) has a line matching $2.
wait_for_log() {
  for _ in $(seq 100); do
    grep -q -- "$2" "$1" && return 0
    sleep 0.1
  done
  echo "never saw '$2' in the log:"; cat "$1"
  return 1
}

# Ends a process started by the test and returns its exit status.
wait_exit() {
  local pid="$1"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  local status=0
  wait "$pid" || status=$?
  echo "exit status $status"
  return "$status"
}

# The game area of the window $wid lies under its menu bar, drawn at a
# whole scale: sets scale and oy, which pixel, channel and move read.
measure_game_area() {
  local width height
  width="$(xwininfo -id "$wid" | sed -n 's/.*Width: //p')"
  height="$(xwininfo -id "$wid" | sed -n 's/.*Height: //p')"
  scale=$((width / 640))
  oy=$((height - 480 * scale))
}

# The colour at a point of the game area, and one of its channels (0 red,
# 1 green, 2 blue) as a number.
pixel() {
  import -window "$wid" -crop "1x1+$(($1 * scale))+$(($2 * scale + oy))" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -1
}
channel() { local c; c="$(pixel "$1" "$2")"; echo $((16#${c:$(( 1 + 2 * $3 )):2})); }
# Pointer moves in game coordinates.
move() { xdotool mousemove --window "$wid" $(($1 * scale + scale / 2)) $(($2 * scale + oy + scale / 2)); }

# How often the scene numbered $1 has been entered, by the game's log in
# $work/log (POMURU_SCENE_LOG=1 logs each scene once its change is over).
entered() { grep -c "^scene $1\$" "$work/log" || true; }

# Waits until the test in $1 holds, for up to $2 tenths of a second.
wait_for() {
  for _ in $(seq "$2"); do
    eval "$1" && return 0
    sleep 0.1
  done
  echo "gave up waiting for: $1"
  return 1
}
step() { echo "== $*"; }

# A digest of the 40 x 40 pixels around (x, y) of the window $wid, in
# window coordinates.
crop() { import -window "$wid" -crop "40x40+$(($1 - 20))+$(($2 - 20))" -depth 8 txt:- | md5sum; }

# True when the picture around (x, y) of the window changes within three
# seconds of the pointer going there: frames run and the pointer sprite
# follows the pointer (the scenes draw their own pictures around it, so no
# colour of theirs is assumed).
follows() {
  local before
  before="$(crop "$1" "$2")"
  xdotool mousemove --window "$wid" "$1" "$2"
  for _ in $(seq 30); do
    sleep 0.1
    [[ "$(crop "$1" "$2")" != "$before" ]] && return 0
  done
  return 1
}

# Closes the game's window ($wid) as a player does and answers OK: the game
# ($1) must end with status 0 and, in a sanitizer build, leave no report in
# its log ($2).
quit_cleanly() {
  local status=0
  xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 || xdotool windowclose "$wid" || true
  answer_quit_question "$1" || status=$?
  if grep -q 'Sanitizer' "$2"; then
    echo "sanitizer report at exit:"; grep -A40 'Sanitizer' "$2" | head -80
    return 1
  fi
  return "$status"
}
