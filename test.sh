#!/usr/bin/env bash
# Builds everything and runs every test: unit, scene, fuzz-corpus and
# end-to-end (under Xvfb with openbox), then the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the desktop game under
# them through two end-to-end runs. Warnings are errors here;
# the game and its tests are also built (not run) with the flags Debian
# builds packages with.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
bash "$here/scripts/setup.sh"

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOMURU_WERROR=ON >/dev/null
ninja -C "$here/build"

# A private X display with a window manager for the end-to-end tests. At
# 1280 x 1024 the window shows the game at scale 1 (two would not fit with
# the menu bar), so the tests click in game coordinates as they are.
display=""
cleanup() {
  [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "${x_pid:-}" ]] && kill "$x_pid" 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 90 130); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
x_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5

export DISPLAY="$display" NO_AT_BRIDGE=1 GDK_BACKEND=x11 SDL_AUDIODRIVER=dummy
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

bash "$here/scripts/build-matrix.sh" --debian-flags-build-only

cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOMURU_SANITIZE=ON -DPOMURU_WERROR=ON \
  -DPOMURU_BENCH=OFF -DPOMURU_RUN_DIR="$here/build-asan/run" >/dev/null
ninja -C "$here/build-asan" pomuru_tests pomuru_model_tests leak_probe $(cd "$here/build-asan" && ninja -t targets all | grep -o '^[a-z_]*_fuzz_replay' | sort -u)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$here/tests/lsan.supp":print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$here/build-asan" && ctest --output-on-failure -j "$jobs" -L unit)
# The desktop game itself under the sanitizers: a player's first round, and
# a minute of random input, each ending with a clean exit. Full stacks and
# GLib's objects from plain malloc, as the leak probe takes them, so that a
# suppression names a library's own function and no leak hides in a stack
# cut short or a slice magazine.
ninja -C "$here/build-asan" pomuru-panel pomuru-drag-source
(cd "$here/build-asan" && G_SLICE=always-malloc ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" \
  ctest --output-on-failure -L e2e -R '^e2e_(register_and_play|random_input)$')
