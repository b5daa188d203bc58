#!/usr/bin/env bash
# scripts/fuzz.sh MINUTES [CORES]
#
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, the game's libraries instrumented for coverage)
# and runs them all at once for MINUTES minutes on CORES cores (default: all
# of them). New inputs go to a scratch folder, FUZZ_SCRATCH (default
# /tmp/pomuru-fuzz), never into the committed corpora, which are only read;
# findings land in FUZZ_SCRATCH/NAME/findings/. At the end each target's
# executions, coverage and findings are printed. FUZZ_TARGETS="jpeg bmp"
# runs only those.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:?usage: scripts/fuzz.sh MINUTES [CORES]}"
cores="${2:-$(nproc)}"
scratch="${FUZZ_SCRATCH:-/tmp/pomuru-fuzz}"
build="${FUZZ_BUILD:-$here/build-fuzz}"

# Inputs beyond these sizes only make a target slower, not deeper.
declare -A max_len=([jpeg_fuzz]=65536 [bmp_fuzz]=65536 [png_fuzz]=65536 [gif_fuzz]=65536 [exif_fuzz]=65536 [riff_fuzz]=65536 [clip_fuzz]=65536
                    [midi_fuzz]=65536 [midi_player_fuzz]=65536 [replay_fuzz]=8192)

targets=()
if [[ -n "${FUZZ_TARGETS:-}" ]]; then
  for t in $FUZZ_TARGETS; do targets+=("${t}_fuzz"); done
else
  for src in "$here"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOMURU_LIBFUZZER=ON -DPOMURU_BENCH=OFF -DPOMURU_RUN_DIR="$build/run" >/dev/null
ninja -C "$build" -j "$cores" "${targets[@]}"

# Each target gets an equal share of the cores; with fewer cores than
# targets they all share the first CORES processors.
per=$((cores / ${#targets[@]}))
((per < 1)) && per=1
pin=()
if ((cores < ${#targets[@]})); then pin=(taskset -c "0-$((cores - 1))"); fi

# The loaders' memory budget is 512 MB a picture: any single allocation
# much beyond it is a finding.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64:detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

pids=()
for t in "${targets[@]}"; do
  short="${t%_fuzz}"
  mkdir -p "$scratch/$short/corpus" "$scratch/$short/findings"
  (cd "$scratch/$short" &&
    exec "${pin[@]}" "$build/$t" -fork="$per" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time=$((minutes * 60)) -timeout=25 -rss_limit_mb=2048 -malloc_limit_mb=640 \
      -max_len="${max_len[$t]:-65536}" -artifact_prefix="$scratch/$short/findings/" \
      "$scratch/$short/corpus" "$here/fuzz/corpus/$short" >"$scratch/$short/log.txt" 2>&1) &
  pids+=($!)
done
echo "fuzzing ${#targets[@]} targets for $minutes min on $cores cores; logs in $scratch/NAME/log.txt"
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

printf '%-18s %12s %8s %8s %8s %9s\n' target executions cov ft corpus findings
for t in "${targets[@]}"; do
  short="${t%_fuzz}"
  line="$(grep -E '^#[0-9]+' "$scratch/$short/log.txt" | tail -n 1 || true)"
  execs="$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$line")"
  cov="$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$line")"
  ft="$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$line")"
  corp="$(find "$scratch/$short/corpus" -type f | wc -l)"
  found="$(find "$scratch/$short/findings" -type f | wc -l)"
  printf '%-18s %12s %8s %8s %8s %9s\n' "$short" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corp" "$found"
done
exit $status
