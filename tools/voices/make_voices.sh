#!/bin/sh
# Makes the game's voice clips and interface clicks: assets/Sound/*.wav.
#
#   tools/voices/make_voices.sh [output folder]
#
# Needs open-jtalk, open-jtalk-mecab-naist-jdic and sox (Debian main) and
# fetches the HTS voice nitech-jp-atr503-m001 from Debian contrib into a
# scratch folder on its own, without touching the machine's apt set-up (or
# uses the installed package, or the file named by HTS_VOICE). The output is
# committed; building the game never runs this.
#
# One character speaks every line: a young, cheerful girl. The source voice is
# a low male voice (median pitch about 105 Hz), so the synthesiser raises the
# pitch by an octave or so and narrows the vocal tract (a smaller all-pass
# constant moves the formants up); sox then adds a little presence, trims the
# silence the synthesiser leaves around each line and normalises the peak.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/assets/Sound}
mkdir -p "$out"
out=$(cd "$out" && pwd)

dic=/var/lib/mecab/dic/open-jtalk/naist-jdic
for tool in open_jtalk sox soxi c++ apt-get dpkg; do
  command -v "$tool" >/dev/null || { echo "make_voices: $tool is missing" >&2; exit 1; }
done
[ -d "$dic" ] || { echo "make_voices: install open-jtalk-mecab-naist-jdic" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

# The Debian mirror the machine already uses for main, from either the
# one-line or the deb822 form of its sources.
debian_mirror() {
  codename=$1
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) == c) { print $i; exit }
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      function flush() {
        if (deb && uri != "" && suite) { print uri; found = 1; exit }
        deb = 0; uri = ""; suite = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == c) suite = 1 }
      END { if (!found) flush() }' "$f"
  done
}

fetch_voice() {
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mirror=$(debian_mirror "$codename" | head -n 1)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  apt=$scratch/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/deb"
  signed=
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
    signed="[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
  echo "deb $signed$mirror $codename contrib" >"$apt/sources.list"
  set -- -o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=- \
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" \
    -o APT::Sandbox::User=root -q
  echo "make_voices: fetching hts-voice-nitech-jp-atr503-m001 from $mirror $codename contrib" >&2
  apt-get "$@" update >&2
  (cd "$apt/deb" && apt-get "$@" download hts-voice-nitech-jp-atr503-m001 >&2)
  dpkg -x "$apt"/deb/hts-voice-nitech-jp-atr503-m001_*.deb "$scratch/voice"
  htsvoice=$scratch/voice/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice
}

installed=/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice
if [ -n "${HTS_VOICE:-}" ]; then
  htsvoice=$HTS_VOICE
elif [ -f "$installed" ]; then
  htsvoice=$installed
else
  fetch_voice
fi
[ -f "$htsvoice" ] || { echo "make_voices: no voice at $htsvoice" >&2; exit 1; }

# The character's voice. Pitch in semitones above the source voice, all-pass
# constant (0.55 is the voice's own; lower raises the formants, and below
# about 0.45 the voice turns into a cartoon), speed, and the weight of the
# pitch contour's variance (above 1 the intonation swings more: livelier).
pitch=11
alpha=0.47
speed=1.0
lively=1.25

# -R seeds sox's dither so that every run writes the same bytes.
sx() { sox -R "$@"; }

# say FILE TEXT [extra semitones] [speed]: one spoken line, trimmed.
say() {
  file=$1 text=$2 lift=${3:-0} rate=${4:-$speed}
  printf '%s\n' "$text" | open_jtalk -x "$dic" -m "$htsvoice" -s 48000 \
    -fm "$(awk "BEGIN { print $pitch + $lift }")" -a "$alpha" -r "$rate" -jf "$lively" \
    -ow "$scratch/raw.wav"
  # The highpass takes out the synthesiser's small DC offset first, so that
  # the trim sees real silence; trimming at -45 dB keeps soft onsets (h, s).
  sx "$scratch/raw.wav" "$file" highpass 70 \
    silence 1 0.004 -45d reverse silence 1 0.004 -45d reverse
}

# ask FILE: the synthesiser reads a question with a falling end, so the last
# 0.22 seconds are bent up by six semitones.
ask() {
  len=$(soxi -D "$1")
  sx "$1" "$scratch/bent.wav" gain -3 \
    bend -f 50 -o 16 "$(awk "BEGIN { print $len - 0.22 }"),600,0.2"
  mv "$scratch/bent.wav" "$1"
}

# finish DRY NAME [dry|echo]: presence, peak at -1 dBFS, 44100 Hz, into the
# output folder.
finish() {
  shape="equalizer 3200 1.2q +3 equalizer 180 1q -2"
  if [ "${3:-dry}" = echo ]; then
    # A call across a hall: repeats a quarter second apart, so that they
    # come after the words rather than into them, and a short reverb; trimmed
    # again where the tail falls under -50 dB, faded over its last 0.15 s.
    sx "$1" -b 16 "$out/$2.wav" $shape fade t 0.003 pad 0 1.3 \
      echos 0.8 0.6 260 0.42 520 0.2 780 0.09 reverb 15 50 40 \
      reverse silence 1 0.004 -50d fade t 0.15 reverse norm -1 rate -v 44100
  else
    sx "$1" -b 16 "$out/$2.wav" $shape \
      fade t 0.003 reverse fade t 0.02 reverse norm -1 rate -v 44100
  fi
}

# voice NAME TEXT [extra semitones] [speed] [dry|echo]
voice() {
  say "$scratch/$1.wav" "$2" "${3:-0}" "${4:-$speed}"
  finish "$scratch/$1.wav" "$1" "${5:-dry}"
}

# The synthesiser reads in a brisk, even manner; long vowels (ー) and a
# slightly slower pace turn the words into calls.
voice pomuruPanelEco "ポムルパネル！" 1 0.92 echo
voice "Let'sPanelEco" "レッツパネル！" 1 0.95 echo
voice yoshaaEco "よっしゃーー！" 2 0.95 echo
voice uwaaEco "うわぁーー！" 0 0.85 echo
voice mairimasuEco "参りまーす！" 1 0.95 echo
voice kakoEco "過去！" 0 0.9 echo
voice osha "おっしゃ！" 1 0.95
voice hazime "始めっ！" 1
voice pashepae_2 "パシェパエ！" 1
voice orya "おりゃーっ！" 2
voice ganbaruzo "頑張るぞー！" 1
voice mazemaze "まぜまぜー！" 1
voice ikuze "いくぜっ！" 1
voice baibai "バイバーイ！" 1

say "$scratch/junnbihaii.wav" "準備はいい？"
ask "$scratch/junnbihaii.wav"
finish "$scratch/junnbihaii.wav" junnbihaii

# Sung rather than said: the second call a tone higher, after a short breath
# (the synthesiser's own pause at a comma is four times as long).
say "$scratch/ikuze1.wav" "いくぜっ！" 1 1.05
say "$scratch/ikuze2.wav" "いくぜっ！" 3 1.05
sx "$scratch/ikuze1.wav" "$scratch/ikuze1p.wav" pad 0 0.08
sx "$scratch/ikuze1p.wav" "$scratch/ikuze2.wav" "$scratch/ikuzeikuze.wav"
finish "$scratch/ikuzeikuze.wav" ikuzeikuze

# Interface sounds: synthesised by a small program of our own.
c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$scratch/clicks" "$here/clicks.cpp"
"$scratch/clicks" "$out"
