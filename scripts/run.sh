#!/usr/bin/env bash
# Builds the program and the wall simulator and starts the simulator on
# loopback. With a display, opens the main window already set up to reach
# the simulator over the network link: press "打开连接" (open), select units,
# pick a signal and press "执行"; the simulator prints every frame as it
# arrives and, when the window closes, the state of the wall. Without a
# display, the command-line tool sends a few everyday actions instead, and
# pictures of the windows are saved.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qv_install_deps

cmake -S . -B build/release -G Ninja
cmake --build build/release -j2 --target quorvane quorvane-cli quorvane-wallsim qv_screenshots
bin=build/release/bin

log=$(mktemp)
"$bin/quorvane-wallsim" --tcp 127.0.0.1:0 --rows 3 --cols 3 >"$log" 2>&1 &
sim=$!
tailer=""
cleanup() {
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

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  demo=$(mktemp -d)
  printf '[config]\r\nname=Demo wall\r\nrow=3\r\ncol=3\r\nCOM连接=0\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%s\r\n[setting]\r\nmodel=EBONY\r\n' \
    "$port" >"$demo/cfg.ini"
  echo
  echo "A 3 x 3 wall simulator listens on 127.0.0.1:$port; the window is set up to reach it."
  echo "Press 打开连接 (Open Comm), select units on the grid, pick a signal type and press 执行 (Run)."
  "$bin/quorvane" --config "$demo/cfg.ini" || true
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
echo
echo "There is no display here, so the window did not open. Pictures of every window"
echo "(Chinese and English) are in $shots/; to draw them on a virtual X display"
echo "instead: xvfb-run -a $bin/qv_screenshots $shots. On a machine with a display,"
echo "this same command opens the window, set up to reach the simulator."
echo "Next: quorvane-cli demo explains these plans; quorvane-cli --help lists every command."
