#!/usr/bin/env bash
# Installing: cmake --install into a temporary prefix holds every file an
# installed game needs; the desktop entry and the metainfo validate; the
# installed game, started from another folder, plays its own music from the
# installed data folder and keeps the player's files in the XDG data folder;
# the Debian package builds, holds the same tree with the program in
# /usr/games, is hardened and stripped, passes lintian, and its dependencies
# resolve.
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.pomurupanel.PomuruPanel
component=org.pomurupanel.pomurupanel
expected=(
  bin/pomuru-panel
  share/pomuru-panel/MIDI/bgm.mid share/pomuru-panel/MIDI/bgm_.mid
  "share/applications/$id.desktop" "share/metainfo/$component.metainfo.xml"
  share/doc/pomuru-panel/copyright share/doc/pomuru-panel/README.md share/doc/pomuru-panel/changelog.gz
  share/man/man6/pomuru-panel.6.gz share/man/ja/man6/pomuru-panel.6.gz
)
for clip in "$source"/assets/Sound/*.wav; do expected+=("share/pomuru-panel/Sound/$(basename "$clip")"); done
for picture in "$source"/assets/pictures/*.jpg; do expected+=("share/pomuru-panel/pictures/$(basename "$picture")"); done
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
expected+=("share/icons/hicolor/scalable/apps/$id.svg")
while IFS= read -r -d '' page; do expected+=("share/pomuru-panel/${page#"$source/assets/"}"); done \
  < <(find "$source/assets" -path '*/help/*' -type f -print0)
for f in "${expected[@]}"; do
  [[ -f "$prefix/$f" ]] || { echo "missing from the install: $f"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  identify -format '%w %h\n' "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -qx "$size $size" \
    || { echo "icon $size is not $size pixels"; exit 1; }
done
# The help page stays where the game opens it; the documentation links to it.
[[ "$(readlink -f "$prefix/share/doc/pomuru-panel/POMURU_HELP.html")" == "$(readlink -f "$prefix/share/pomuru-panel/POMURU_HELP.html")" ]] \
  || { echo "share/doc/pomuru-panel/POMURU_HELP.html does not lead to the help page"; exit 1; }
for page in share/man/man6/pomuru-panel.6.gz share/man/ja/man6/pomuru-panel.6.gz; do
  warnings="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/$page" 2>&1 >/dev/null)"
  [[ -z "$warnings" ]] || { echo "$page: $warnings"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx "Exec=$prefix/bin/pomuru-panel" "$prefix/share/applications/$id.desktop" \
  || { echo "the desktop entry does not start the installed program"; exit 1; }
validation="$(appstreamcli validate --pedantic "$prefix/share/metainfo/$component.metainfo.xml" 2>&1)" \
  || { echo "$validation"; exit 1; }
[[ "$validation" == *"Validation was successful." ]] || { echo "$validation"; exit 1; }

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
# The first start registered the installed pictures, by their paths there.
first_picture="$(head -c 260 "$user/file/PathList.ini" | tr -d '\0')"
[[ "$first_picture" == "$prefix/share/pomuru-panel/pictures/aquarium.jpg" ]] \
  || { echo "the first start registered '$first_picture', not the installed pictures"; exit 1; }
(( $(stat -c %s "$user/file/PathList.ini") == 260 * $(ls "$source"/assets/pictures/*.jpg | wc -l) )) \
  || { echo "the first start did not register every installed picture"; exit 1; }
# Real samples, not silence: the music was found in the installed folder.
loud="$(od -An -v -t d2 -w2 -N 1600000 "$work/sound.raw" | awk '{ if ($1 > 300 || $1 < -300) n++ } END { print n + 0 }')"
(( loud > 1000 )) || { echo "the installed game played no music ($loud loud samples)"; cat "$work/log"; exit 1; }
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""

# The Debian package: the same tree, and its dependencies resolve here.
pkg="$work/pkg"
mkdir -p "$pkg"
(cd "$build" && cpack -G DEB -B "$pkg" >/dev/null)
deb="$(ls "$pkg"/*.deb)"
# dpkg-deb shows a link as "name -> target": keep the name.
dpkg-deb -c "$deb" | sed 's/ -> .*//' | awk '{ print $NF }' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/in-deb"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||; s|^bin/|games/|' | sort) >"$work/in-install"
diff "$work/in-install" "$work/in-deb" || { echo "the package and the install differ (bin/ read as games/)"; exit 1; }
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
grep -qx 'Exec=/usr/games/pomuru-panel' "$unpacked/usr/share/applications/$id.desktop" \
  || { echo "the package's desktop entry does not start /usr/games/pomuru-panel"; exit 1; }
# Debian 12's own start files carry no control-flow note, so that one check
# cannot pass for any program built here.
hardening-check --nocfprotection "$unpacked/usr/games/pomuru-panel"
# No error and no warning; of the information tags, only those the README
# explains may stay.
lintian -I --pedantic "$deb" >"$work/lintian" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian" | grep -v '^$' >"$work/lintian-tags" || true
allowed='^I: pomuru-panel: (package-contains-documentation-outside-usr-share-doc \[usr/share/pomuru-panel/POMURU_HELP.html\]|arch-dep-package-has-big-usr-share [0-9]+kB [0-9]+%)$'
if grep -v -E "$allowed" "$work/lintian-tags" | grep -q .; then
  echo "lintian on the package:"; cat "$work/lintian-tags"; exit 1
fi
apt-get install --simulate -q "$deb" >"$work/apt" 2>&1 || { cat "$work/apt"; exit 1; }
echo "install tree, validators, installed run and package: all fine"
