#!/bin/sh
# Composes the two background tunes: assets/MIDI/bgm.mid and bgm_.mid.
#
#   tools/midi/make_midi.sh [output folder] [--check]
#
# Needs only a C++20 compiler. With --check it also renders both tunes with
# fluidsynth and the TimGM6mb soundfont and prints their length and peak
# (needs fluidsynth and sox). The output is committed; building the game
# never runs this.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$root/assets/MIDI
check=no
for arg in "$@"; do
  case $arg in
    --check) check=yes ;;
    *) out=$arg ;;
  esac
done
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$scratch/compose_bgm" "$here/compose_bgm.cpp"
"$scratch/compose_bgm" "$out"

if [ "$check" = yes ]; then
  font=/usr/share/sounds/sf2/TimGM6mb.sf2
  for song in bgm bgm_; do
    fluidsynth -ni -q -F "$scratch/$song.wav" -r 44100 "$font" "$out/$song.mid" >/dev/null 2>&1
    printf '%s.mid: %s s, peak %s dBFS\n' "$song" \
      "$(soxi -D "$scratch/$song.wav")" \
      "$(sox "$scratch/$song.wav" -n stats 2>&1 | awk '/Pk lev dB/ { print $4 }')"
  done
fi
