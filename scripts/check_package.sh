#!/usr/bin/env bash
# Builds the Debian package in a build tree (default build/release, already
# built), unpacks it into a scratch root and checks what an installation
# gets: its files, its dependencies, the desktop entry, and that the unpacked
# programs run and keep cfg.ini out of their own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
version=$(sed -n 's/^project(quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

fail() {
  echo "package check: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB) | grep -v '^CPack: - ' || true
deb="$build/quorvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

files=$(cd "$root" && find . -type f | sort)
expected="./usr/bin/quorvane
./usr/bin/quorvane-cli
./usr/bin/quorvane-wallsim
./usr/share/applications/quorvane.desktop
./usr/share/icons/hicolor/scalable/apps/quorvane.svg"
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for p in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 libqt6httpserver6 \
  libqt6websockets6 qt6-qpa-plugins; do
  grep -qx "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
echo "Depends: $depends"
desktop-file-validate "$root/usr/share/applications/quorvane.desktop"

bin=$root/usr/bin
check() {
  local want=$1
  shift
  local got
  got=$("$@") || fail "$* failed"
  [ "$got" = "$want" ] || fail "$*: '$got', not '$want'"
}
check "quorvane-cli $version" "$bin/quorvane-cli" --version
check "quorvane-wallsim $version" "$bin/quorvane-wallsim" --version
check "quorvane $version" env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin/quorvane" --version

# An installed program keeps cfg.ini in the user's folder, even where it
# could write its own (as root here), and reads it from there.
home=$root/home
mkdir -p "$home"
cfg=$home/.config/quorvane/cfg.ini
settings() { env -u XDG_CONFIG_HOME HOME="$home" "$bin/quorvane-cli" settings; }
out=$(settings)
check "# cfg.ini: none, defaults (no file at $cfg)" echo "${out%%$'\n'*}"
mkdir -p "${cfg%/*}"
printf '[config]\r\nrow=5\r\n' >"$cfg"
out=$(settings)
check "# cfg.ini: $cfg" echo "${out%%$'\n'*}"
grep -qx 'config/row=5' <<<"$out" || fail "settings did not read $cfg"
echo "package check: $deb is fine"
