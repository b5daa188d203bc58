# Shared steps of the end-to-end tests (sourced, not a test of its own).

# Answers the startup settings dialog the way a player does: bring it to
# the front and press Return, which presses OK with the defaults.
answer_startup_dialog() {
  local dialog
  dialog="$(xdotool search --sync --limit 1 --name '^起動設定$')"
  xdotool windowactivate --sync "$dialog" || true
  xdotool key Return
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
