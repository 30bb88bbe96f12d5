#!/usr/bin/env bash
# Builds the Debian package in a build tree (default build/release, already
# built), unpacks it into a scratch root and checks what an installation
# gets: its files, its dependencies, lintian's verdict, the desktop entry, the
# AppStream metadata, the manual pages, the server's systemd unit, and that the
# unpacked programs run and keep cfg.ini out of their own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
version=$(sed -n 's/^project(quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

fail() {
  echo "package check: $*" >&2
  exit 1
}

deb="$build/quorvane_${version}_$(dpkg --print-architecture).deb"
# A failed cpack must not leave the last run's package to be checked.
rm -f "$deb"
(cd "$build" && cpack -G DEB 2>&1) | grep -v '^CPack\(Deb\)\?: - ' || true
[ -f "$deb" ] || fail "no $deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

files=$(cd "$root" && find . -type f | LC_ALL=C sort)
expected="./usr/bin/quorvane
./usr/bin/quorvane-cli
./usr/bin/quorvane-server
./usr/bin/quorvane-wallsim
./usr/lib/systemd/system/quorvane-server.service
./usr/share/applications/quorvane.desktop
./usr/share/doc/quorvane/changelog.gz
./usr/share/doc/quorvane/copyright
./usr/share/icons/hicolor/scalable/apps/quorvane.svg
./usr/share/lintian/overrides/quorvane
./usr/share/man/man1/quorvane-cli.1.gz
./usr/share/man/man1/quorvane-server.1.gz
./usr/share/man/man1/quorvane-wallsim.1.gz
./usr/share/man/man1/quorvane.1.gz
./usr/share/metainfo/io.github.quorvane.quorvane.metainfo.xml"
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for p in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 libqt6httpserver6 \
  libqt6websockets6 libsystemd0 libqrencode4 qt6-qpa-plugins; do
  grep -qx "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
echo "Depends: $depends"
desktop-file-validate "$root/usr/share/applications/quorvane.desktop"

# The server's unit as systemd reads it (every warning counts), run against
# the unpacked program and its page; the package enables nothing.
unit=$root/usr/lib/systemd/system/quorvane-server.service
if command -v systemd-analyze >/dev/null 2>&1; then
  mkdir "$root/verify"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$unit" >"$root/verify/quorvane-server.service"
  out=$(MANPATH=$root/usr/share/man systemd-analyze verify "$root/verify/quorvane-server.service" 2>&1) ||
    fail "systemd-analyze verify:"$'\n'"$out"
  [ -z "$out" ] || fail "systemd-analyze verify:"$'\n'"$out"
  echo "systemd-analyze verify: the unit is fine"
else
  echo "package check: systemd-analyze is not installed; the unit was not verified"
fi
grep -q '^ExecStart=/usr/bin/quorvane-server --config /var/lib/quorvane/cfg.ini$' "$unit" ||
  fail "the unit does not start /usr/bin/quorvane-server with /var/lib/quorvane/cfg.ini"
for f in preinst postinst prerm postrm; do
  ! dpkg-deb -I "$deb" "$f" >/dev/null 2>&1 || fail "the package has a $f script: it must enable nothing"
done
# The server runs where no display library is even installed.
if ldd "$root/usr/bin/quorvane-server" | grep -Eq 'libQt6(Gui|Widgets)'; then
  fail "quorvane-server links QtGui or QtWidgets"
fi

# Lintian also parses the copyright file and has groff check the manual pages.
# Informational tags count too: one that stays needs a fix, or an override
# that says why.
status=0
out=$(lintian --display-info --fail-on error,warning,info "$deb" 2>&1) || status=$?
out=$(grep -v '^running with root privileges' <<<"$out" || true)
[ "$status" = 0 ] || fail "lintian:"$'\n'"$out"
[ -z "$out" ] || echo "$out"
# Lintian does not parse a binary package's copyright file; python3-debian
# does, as strictly as the format wants.
/usr/bin/python3 - "$root/usr/share/doc/quorvane/copyright" <<'EOF' || fail "the copyright file is not DEP-5"
import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding="utf-8") as f:
    c = Copyright(f, strict=True)
texts = {p.license.synopsis for p in c.all_license_paragraphs()}
for p in c.all_files_paragraphs():
    if not p.license.text and p.license.synopsis not in texts:
        sys.exit(f"copyright: {p.license.synopsis} of {' '.join(p.files)} has no text")
program = c.find_files_paragraph("src/apps/gui/main.cpp")
if program is None or program.license.synopsis != "GPL-3+":
    sys.exit("copyright: the program is not under GPL-3+")
EOF
if ! out=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1); then
  fail "appstreamcli:"$'\n'"$out"
fi
echo "appstreamcli: $out"

# Every program has its page, and it renders on an 80-column terminal
# without a word from groff.
for program in "$root"/usr/bin/*; do
  page=$root/usr/share/man/man1/${program##*/}.1.gz
  [ -f "$page" ] || fail "no manual page for ${program##*/}"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page:"$'\n'"$warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
  grep -q "^NAME" <<<"$text" || fail "$page renders without a NAME section"
  grep -Eq "^ +${program##*/} +- " <<<"$text" || fail "$page does not name ${program##*/}"
done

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
check "quorvane-server $version" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/quorvane-server" --version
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
