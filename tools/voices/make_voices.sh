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
# constant moves the formants up) and slows it to a calling pace; sox adds a
# little presence, trims the silence the synthesiser leaves around each line
# and gives the calls across a hall their echo; tools/voices/level.cpp brings
# every line to one loudness and a clean start. The table of what was made
# goes to standard error.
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
# about 0.45 the voice turns into a cartoon), pace and the weight of the pitch
# contour's variance (above 1 the intonation swings more, which is what makes
# a line sound glad rather than read).
#
# The pace is the synthesiser's frame period in samples at 48 kHz: its own
# is 240 (5 ms), a newsreader's pace, far too hurried for calls. A longer
# frame stretches every sound evenly and leaves the pitch alone; the speed
# option (-r) would not do, as it lengthens little but the pauses.
pitch=11
alpha=0.47
pace=330
lively=1.6

# Every line is brought to this loudness (the RMS of its loudest 400 ms,
# echoes included) by the level program, so no call stands out of the rest.
loudness=-13

# -R seeds sox's dither so that every run writes the same bytes.
sx() { sox -R "$@"; }

c++ -std=c++20 -O2 -Wall -Wextra -Werror -I "$here/.." -o "$scratch/level" "$here/level.cpp"
c++ -std=c++20 -O2 -Wall -Wextra -Werror -I "$here/.." -o "$scratch/clicks" "$here/clicks.cpp"

# say FILE TEXT [extra semitones] [pace]: one spoken line, trimmed. The
# synthesiser holds a long vowel for less than one mora, so every ー goes to it
# twice; the trace of the durations it chose is kept beside the file.
say() {
  file=$1 text=$2 lift=${3:-0} period=${4:-$pace}
  printf '%s\n' "$text" | sed 's/ー/ーー/g' |
    open_jtalk -x "$dic" -m "$htsvoice" -s 48000 \
      -fm "$(awk "BEGIN { print $pitch + $lift }")" -a "$alpha" -p "$period" -jf "$lively" \
      -ow "$scratch/raw.wav" -ot "$file.trace"
  # The highpass takes out the synthesiser's small DC offset first, so that
  # the trim sees real silence; trimming at -45 dB keeps soft onsets (h, s).
  sx "$scratch/raw.wav" "$file" highpass 70 \
    silence 1 0.004 -45d reverse silence 1 0.004 -45d reverse
}

# ask FILE: the synthesiser reads a question with a falling end, so the last
# 0.3 seconds are bent up by six semitones.
ask() {
  len=$(soxi -D "$1")
  sx "$1" "$scratch/bent.wav" gain -3 \
    bend -f 50 -o 16 "$(awk "BEGIN { print $len - 0.3 }"),600,0.26"
  mv "$scratch/bent.wav" "$1"
}

# Presence, and the low rumble of the source voice taken out.
shape="equalizer 3200 1.2q +3 equalizer 180 1q -2"

# echo DRY WET: a call across a hall. The hall answers once the call is over
# (two repeats, each a phrase and a breath after the last, softer and duller)
# and only the repeats carry the reverb, so the words themselves stay clear.
echo_of() {
  gap=$(awk "BEGIN { print $(soxi -D "$1") + 0.07 }")
  sx "$1" "$scratch/rep1.wav" vol 0.42 lowpass 5000 pad "$gap" 0
  sx "$1" "$scratch/rep2.wav" vol 0.16 lowpass 3500 pad "$(awk "BEGIN { print 2 * $gap }")" 0
  sx -m "$scratch/rep1.wav" "$scratch/rep2.wav" "$scratch/repeats.wav" reverb 35 60 70 100 0 -4
  sx -m -v 1 "$1" -v 1 "$scratch/repeats.wav" "$2"
}

# Morae as the ear counts them: every kana, ー and っ included, small ゃゅょ
# not.
morae() { printf '%s' "$1" | sed 's/[ゃゅょャュョ！？、]//g' | LC_ALL=C.UTF-8 wc -m; }

# The shortest time a long vowel is held past its own mora, from the trace:
# a vowel that repeats the phoneme before it is the ー.
held() {
  awk '/^\[Output label\]/ { on = 1; next } on && NF == 0 { exit }
       on { split($3, a, "-"); split(a[1], b, "^"); split(a[2], c, "+")
            if (c[1] ~ /^[aiueo]$/ && c[1] == b[2]) { run += $2 - $1; inrun = 1 }
            else if (inrun) { if (min == "" || run < min) min = run; run = 0; inrun = 0 } }
       END { if (inrun && (min == "" || run < min)) min = run; print (min == "" ? "-" : min / 1e7) }' "$1"
}

report=$scratch/report
: >"$report"

# finish DRY NAME SHOWN KANA [dry|echo]: presence, the shared level and a
# clean start, into the output folder; one row of the report.
finish() {
  dry=$1 name=$2 shown=$3 kana=$4 kind=${5:-dry}
  sx "$dry" -t raw -e floating-point -b 32 -c 1 "$scratch/dry.f32" $shape rate -v 44100
  span=$("$scratch/level" --span "$scratch/dry.f32" "$loudness")
  if [ "$kind" = echo ]; then
    sx "$dry" "$scratch/shaped.wav" $shape
    echo_of "$scratch/shaped.wav" "$scratch/wet.wav"
    sx "$scratch/wet.wav" -t raw -e floating-point -b 32 -c 1 "$scratch/clip.f32" rate -v 44100
  else
    cp "$scratch/dry.f32" "$scratch/clip.f32"
  fi
  set -- $("$scratch/level" "$scratch/clip.f32" "$out/$name.wav" "$loudness")
  n=$(morae "$kana")
  hold=-
  case $shown in *ー*) hold=$(held "$dry.trace") ;; esac
  printf '%s|%s|%s|%s|%s|%s|%s|%s|%s\n' "$name" "$shown" "$n" "$span" \
    "$(awk "BEGIN { printf \"%.1f\", $n / $span }")" "$hold" "$1" "$2" "$3" >>"$report"
}

# voice NAME TEXT KANA [extra semitones] [pace] [dry|echo]
voice() {
  say "$scratch/$1.wav" "$2" "${4:-0}" "${5:-$pace}"
  finish "$scratch/$1.wav" "$1" "$2" "$3" "${6:-dry}"
}

voice pomuruPanelEco "ポムルパネル！" ポムルパネル 1 340 echo
voice "Let'sPanelEco" "レッツパネル！" レッツパネル 1 330 echo
voice yoshaaEco "よっしゃー！" よっしゃー 2 320 echo
voice uwaaEco "うわぁー！" うわぁー 0 430 echo
voice mairimasuEco "参りまーす！" まいりまーす 1 330 echo
voice kakoEco "過去！" かこ 0 360 echo
voice osha "おっしゃ！" おっしゃ 1 330
voice hazime "始めっ！" はじめっ 1
voice pashepae_2 "パシャッと登録！" パシャッととうろく 2
voice orya "おりゃーっ！" おりゃーっ 2
voice ganbaruzo "頑張るぞー！" がんばるぞー 1
voice mazemaze "まぜまぜー！" まぜまぜー 1
voice ikuze "いくぜっ！" いくぜっ 1 350
voice baibai "バイバーイ！" バイバーイ 1

say "$scratch/junnbihaii.wav" "準備はいい？"
ask "$scratch/junnbihaii.wav"
finish "$scratch/junnbihaii.wav" junnbihaii "準備はいい？" じゅんびはいい

# Sung rather than said: the second call a tone higher, after a short breath
# (the synthesiser's own pause at a comma is four times as long). The first
# call fades out and the second in, and a small room carries the first into
# the breath, so the join neither clicks nor drops into dead silence.
say "$scratch/ikuze1.wav" "いくぜっ！" 1
say "$scratch/ikuze2.wav" "いくぜっ！" 3
sx "$scratch/ikuze1.wav" "$scratch/ikuze1p.wav" fade t 0 -0 0.03 pad 0 0.07
sx "$scratch/ikuze2.wav" "$scratch/ikuze2f.wav" fade t 0.008
sx "$scratch/ikuze1p.wav" "$scratch/ikuze2f.wav" "$scratch/ikuzeikuze.wav" reverb 20 70 20 100 0 -10
cat "$scratch/ikuze1.wav.trace" >"$scratch/ikuzeikuze.wav.trace"
finish "$scratch/ikuzeikuze.wav" ikuzeikuze "いくぜっ、いくぜっ！" いくぜっいくぜっ

# Interface sounds: synthesised by a small program of our own.
"$scratch/clicks" "$out"

# What was made, as the README's table of clips shows it; lines that miss the
# pace or the hold the character needs are marked.
echo "clip|text|morae|spoken s|morae/s|held ー s|length s|loudness dB|lead-in ms" >&2
awk -F'|' '{ flag = ($5 > 7.5 || ($6 != "-" && $6 < $4 / $3)) ? "  <-- too hurried" : ""; print $0 flag }' \
  "$report" >&2
