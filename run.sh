#!/usr/bin/env bash
# Builds ぽむるパネル and starts it. The game runs in run/, which keeps the
# player's registered pictures and scores (file/) from run to run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build" pomuru-panel pomuru-replay run_dir
cd "$here/run"
exec "$here/build/pomuru-panel"
