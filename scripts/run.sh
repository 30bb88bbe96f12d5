#!/usr/bin/env bash
# Builds the program and the wall simulator and starts the simulator on
# loopback. With a display, opens the main window already set up to reach
# the simulator over the network link: press "打开连接" (open), select units,
# pick a signal and press "执行"; the simulator prints every frame as it
# arrives and, when the window closes, the state of the wall. The web panel
# runs beside it on loopback, with a token made for this run. Without a
# display, the command-line tool sends a few everyday actions instead, the
# server (the program without a window) runs against the simulator and takes
# a few actions through its remote control, and pictures of the windows and
# of the web panel's page are saved.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qv_install_deps

cmake -S . -B build/release -G Ninja
cmake --build build/release -j2 --target quorvane quorvane-server quorvane-cli quorvane-wallsim qv_screenshots
bin=build/release/bin

log=$(mktemp)
"$bin/quorvane-wallsim" --tcp 127.0.0.1:0 --rows 3 --cols 3 >"$log" 2>&1 &
sim=$!
tailer=""
gui=""
server=""
demo=""
cleanup() {
  if [ -n "$gui" ]; then kill "$gui" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  if [ -n "$demo" ]; then rm -rf "$demo"; fi
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  if [ -n "$tailer" ]; then kill "$tailer" 2>/dev/null || true; fi
  rm -f "$log"
}
trap cleanup EXIT

for _ in $(seq 100); do
  grep -q '^ready$' "$log" && break
  sleep 0.1
done
port=$(sed -n 's/^listen wall tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
if [ -z "$port" ]; then
  echo "the wall simulator did not start:" >&2
  cat "$log" >&2
  exit 1
fi
# The simulator's lines, marked, as they come.
tail -n +1 -f "$log" | sed -u 's/^/    wallsim| /' &
tailer=$!

# The web panel's token, new for each run, and a free loopback port for it.
web_token() {
  if command -v openssl >/dev/null 2>&1; then
    openssl rand -hex 16
  elif command -v python3 >/dev/null 2>&1; then
    python3 -c 'import secrets; print(secrets.token_hex(16))'
  else
    od -An -N16 -tx1 /dev/urandom | tr -d ' \n'
  fi
}
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
token=$(web_token)
webport=$(free_port)

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  demo=$(mktemp -d)
  printf '[config]\r\nname=Demo wall\r\nrow=3\r\ncol=3\r\nCOM连接=0\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%s\r\n[setting]\r\nmodel=EBONY\r\n[web]\r\ntoken=%s\r\n' \
    "$port" "$token" >"$demo/cfg.ini"
  echo
  echo "A 3 x 3 wall simulator listens on 127.0.0.1:$port; the window is set up to reach it."
  echo "Press 打开连接 (Open Comm), select units on the grid, pick a signal type and press 执行 (Run)."
  echo
  echo "The web panel: http://127.0.0.1:$webport/ in a browser on this machine, token $token"
  echo "(the token was made for this run and lives only in a scratch cfg.ini, removed at exit)."
  "$bin/quorvane" --config "$demo/cfg.ini" --web "127.0.0.1:$webport" || true
  echo
  echo "== The wall's state"
  kill -USR1 "$sim"
  sleep 0.5
  rm -rf "$demo"
  exit 0
fi

send() {
  local title=$1
  shift
  echo
  echo "== $title"
  echo "\$ quorvane-cli send --tcp 127.0.0.1:$port $*"
  "$bin/quorvane-cli" send --tcp "127.0.0.1:$port" "$@"
  sleep 0.3  # let the simulator's lines show before the next action
}

echo
echo "A 3 x 3 wall simulator listens on 127.0.0.1:$port. Units are named column,row."
send "Power the whole wall on (range 0x11..0xFF)" raw 0xD5 0x11 0xFF 0x10 1 0xAA
send "Switch columns 1-3 of rows 1-2 to RGB (signal code 2)" frame --select 1,1:3,2 0x20 2
send "Switch the unit in column 2, row 3 to DVI, with the command-log echo" frame --select 2,3:2,3 --super-admin 0x20 3
send "Save the wall as scene 3" raw 0xD5 0x11 0xFF 0xA0 3 0xAA
send "Freeze the unit in column 1, row 1" frame --select 1,1:1,1 0x5C 1
send "Give the unit with identification codes 18/52 the soft address row 2, column 3" raw 0xD5 0x12 0x34 0xED 0x23 0xCB

echo
echo "== The wall's state"
kill -USR1 "$sim"
sleep 0.5
shots=build/release/window-pictures
QT_QPA_PLATFORM=offscreen "$bin/qv_screenshots" "$shots" >/dev/null 2>&1 || true

# The server, the program without a window, against the simulator, with its
# web panel and remote control on loopback: a few actions through the remote
# control, pictures of the page it serves, its journal, and a stop by SIGTERM.
demo=$(mktemp -d)
printf '[config]\r\nname=Demo wall\r\nrow=3\r\ncol=3\r\nCOM连接=0\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%s\r\n[setting]\r\nmodel=EBONY\r\nauto close screen=1\r\n[scene]\r\nscene1=Overview\r\nscene2=Meeting\r\n[web]\r\ntoken=%s\r\n' \
  "$port" "$token" >"$demo/cfg.ini"
ctlport=$(free_port)
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/quorvane-server" --config "$demo/cfg.ini" \
  --web "127.0.0.1:$webport" --control "127.0.0.1:$ctlport" >"$demo/out" 2>&1 &
server=$!
for _ in $(seq 100); do
  grep -q 'web panel at' "$demo/out" && break
  sleep 0.1
done
url=$(sed -n 's/^quorvane-server: web panel at \(.*\)$/\1/p' "$demo/out")
echo
if [ -n "$url" ]; then
  echo "== The server, without a window: its web panel at $url (token $token), its remote control at 127.0.0.1:$ctlport"
  sleep 1  # the link opens at start
  echo "\$ quorvane-cli control 127.0.0.1:$ctlport \"status\" \"execute 1,1:2,2 RGB 1\" \"execute 3,1:3,3 DVI 2\" \"scene recall 2\""
  "$bin/quorvane-cli" control "127.0.0.1:$ctlport" "status" "execute 1,1:2,2 RGB 1" "execute 3,1:3,3 DVI 2" \
    "scene recall 2" | sed 's/^/    /' || true
  sleep 0.3
  python3 tests/web/browser/panel_browser_test.py --url "$url" --token "$token" --pictures "$shots" --pictures-only \
    | sed 's/^/    /' || echo "    (no pictures of the page: the browser did not run)"
else
  echo "The server did not start its web panel:"
  cat "$demo/out"
fi
echo
echo "== Stopping the server with SIGTERM (it switches the wall off: auto close screen=1)"
kill -TERM "$server" 2>/dev/null || true
status=0
wait "$server" 2>/dev/null || status=$?
server=""
echo "quorvane-server ended with status $status; what it said:"
sed 's/^/    /' "$demo/out"
echo
echo "== The action journal ($demo/quorvane-actions.log)"
sed 's/^/    /' "$demo/quorvane-actions.log" 2>/dev/null || echo "    (none)"
rm -rf "$demo"
echo
echo "== The wall's state after the server"
kill -USR1 "$sim"
sleep 0.5

echo
echo "There is no display here, so the window did not open; the server ran in its"
echo "place (man quorvane-server, or docs/server.md). Pictures of every window"
echo "(Chinese and English) and of the web panel's page at tablet and phone size"
echo "(panel-*.png) are in $shots/; to draw the windows on a virtual X display"
echo "instead: xvfb-run -a $bin/qv_screenshots $shots. On a machine with a display,"
echo "this same command opens the window, set up to reach the simulator, with the"
echo "web panel beside it."
echo "Next: quorvane-cli demo explains these plans; quorvane-cli --help lists every command."
