#!/usr/bin/env bash
# Installing: cmake --install into a temporary prefix holds every file an
# installed game needs; the desktop entry and the metainfo validate; the
# installed game, started from another folder, plays its own music from the
# installed data folder and keeps the player's files in the XDG data folder;
# the Debian package builds, holds the same tree and its dependencies resolve.
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.pomurupanel.PomuruPanel
expected=(
  bin/pomuru-panel
  share/pomuru-panel/MIDI/bgm.mid share/pomuru-panel/MIDI/bgm_.mid
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  share/doc/pomuru-panel/copyright share/doc/pomuru-panel/README.md
)
for clip in "$source"/assets/Sound/*.wav; do expected+=("share/pomuru-panel/Sound/$(basename "$clip")"); done
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
expected+=("share/icons/hicolor/scalable/apps/$id.svg")
while IFS= read -r -d '' page; do expected+=("share/pomuru-panel/${page#"$source/assets/"}"); done \
  < <(find "$source/assets" -path '*/help/*' -type f -print0)
for f in "${expected[@]}"; do
  [[ -f "$prefix/$f" ]] || { echo "missing from the install: $f"; exit 1; }
done
for size in 16 32 48 64 128 256; do
  identify -format '%w %h\n' "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -qx "$size $size" \
    || { echo "icon $size is not $size pixels"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null

# The installed game from another folder, the music on the disk driver.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
export XDG_DATA_HOME="$work/xdg"
(cd "$elsewhere" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" SDL_DISKAUDIODELAY=10 \
  exec "$prefix/bin/pomuru-panel" >"$work/log" 2>&1) &
pid=$!
xdotool search --all --sync --limit 1 --pid "$pid" --name '^ぽむるパネル$' >/dev/null
# Answer the start-up dialog when there is one; the title follows.
# A loaded machine takes a while to load the soundfont after the sound
# device has opened: wait for some seconds of output, not the first one.
dialog_answered=0
for _ in $(seq 100); do
  [[ -s "$work/sound.raw" ]] && [[ $(stat -c %s "$work/sound.raw") -gt 1600000 ]] && break
  if [[ $dialog_answered == 0 ]]; then
    xdotool key --clearmodifiers Return 2>/dev/null || true
    [[ -s "$work/sound.raw" ]] && dialog_answered=1
  fi
  sleep 0.2
done
user="$XDG_DATA_HOME/pomuru-panel"
[[ -d "$user/file" ]] || { echo "no file/ in the per-user folder $user"; exit 1; }
[[ "$(readlink "$user/Sound")" == "$prefix/share/pomuru-panel/Sound" ]] || { echo "Sound/ not from the install"; exit 1; }
[[ ! -e "$elsewhere/file" ]] || { echo "file/ was written into the working directory"; exit 1; }
# Real samples, not silence: the music was found in the installed folder.
loud="$(od -An -v -t d2 -w2 -N 1600000 "$work/sound.raw" | awk '{ if ($1 > 300 || $1 < -300) n++ } END { print n + 0 }')"
(( loud > 1000 )) || { echo "the installed game played no music ($loud loud samples)"; cat "$work/log"; exit 1; }
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""

# The Debian package: the same tree, and its dependencies resolve here.
pkg="$work/pkg"
mkdir -p "$pkg"
(cd "$build" && cpack -G DEB -B "$pkg" >/dev/null)
deb="$(ls "$pkg"/*.deb)"
dpkg-deb -c "$deb" | awk '{ print $NF }' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/in-deb"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/in-install"
diff "$work/in-install" "$work/in-deb" || { echo "the package and the install differ"; exit 1; }
apt-get install --simulate -q "$deb" >"$work/apt" 2>&1 || { cat "$work/apt"; exit 1; }
echo "install tree, validators, installed run and package: all fine"
