#!/usr/bin/env bash
# Builds everything and runs every test: a warnings-as-errors build with all
# tests, its Debian package unpacked and tried, the same tests again under
# AddressSanitizer and UBSan, and bounded fuzzing runs of the cfg.ini reader,
# of the wall-line decoder, of the remote control's line reader and of the web
# panel's request and message reader.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qv_install_deps

# The browser tests check the page's accessibility with axe-core, pinned in
# tests/web/browser/package.json; without npm those checks say they skipped.
if command -v npm >/dev/null; then
  npm ci --prefix tests/web/browser --no-audit --no-fund --loglevel=error
else
  echo "no npm here: the browser tests skip their accessibility checks" >&2
fi

jobs=2
fuzz_seconds=${QV_FUZZ_SECONDS:-120}
decoder_fuzz_seconds=${QV_FUZZ_DECODER_SECONDS:-120}
control_fuzz_seconds=${QV_FUZZ_CONTROL_SECONDS:-90}
web_fuzz_seconds=${QV_FUZZ_WEB_SECONDS:-90}

stage() { echo "== $* (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

# The release tree is built as shipped, less the debug information that
# nothing here reads (the package strips it anyway).
stage "build and test"
cmake -S . -B build/release -G Ninja -DQV_WERROR=ON -DQV_DEBUG_INFO=OFF
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

stage "package"
bash scripts/check_package.sh build/release

stage "build and test with AddressSanitizer and UBSan"
# Line tables are all a sanitizer's report needs; only what ctest runs is built.
cmake -S . -B build/asan -G Ninja -DQV_WERROR=ON -DQV_SANITIZE=ON -DQV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build build/asan -j"$jobs" --target qv_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

stage "build the fuzz targets, the code under test instrumented with them"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_DEBUG_INFO=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -gline-tables-only"
cmake --build build/fuzz -j"$jobs" --target qv_fuzz_ini qv_fuzz_framedecoder qv_fuzz_controlparser \
  qv_fuzz_webrequest

# fuzz TARGET SEEDS SECONDS MAX_LEN WHAT: from the seed corpus in the tree, on a
# scratch copy; prints the coverage reached (cov: edges, ft: features), or the
# fuzzer's last words when it found a fault. Two run at once, one a core.
fuzz() {
  local corpus log status=0
  corpus=$(mktemp -d)
  log=$(mktemp)
  cp "fuzz/$2"/* "$corpus"/
  ./build/fuzz/bin/"$1" -max_total_time="$3" -max_len="$4" "$corpus" >"$log" 2>&1 || status=$?
  echo "-- $5 ($3 s):"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
  else
    grep -E '^#[0-9]+' "$log" | tail -n 1
    grep -E '^Done' "$log"
  fi
  rm -rf "$corpus" "$log"
  return "$status"
}
stage "fuzz the cfg.ini reader and the wall-line decoder"
fuzz qv_fuzz_ini corpus-ini "$fuzz_seconds" 8192 "the cfg.ini reader" >build/fuzz/ini.out &
ini=$!
fuzz qv_fuzz_framedecoder corpus-frames "$decoder_fuzz_seconds" 4096 "the wall-line decoder" \
  >build/fuzz/decoder.out &
decoder=$!
ini_status=0 decoder_status=0
wait "$ini" || ini_status=$?
wait "$decoder" || decoder_status=$?
cat build/fuzz/ini.out build/fuzz/decoder.out
if [ "$ini_status" -ne 0 ] || [ "$decoder_status" -ne 0 ]; then
  exit 1
fi
stage "fuzz the remote control's line reader and the web panel's request reader"
fuzz qv_fuzz_controlparser corpus-control "$control_fuzz_seconds" 4096 "the remote control's line reader" \
  >build/fuzz/control.out &
control=$!
fuzz qv_fuzz_webrequest corpus-web "$web_fuzz_seconds" 4096 "the web panel's request reader" >build/fuzz/web.out &
web=$!
control_status=0 web_status=0
wait "$control" || control_status=$?
wait "$web" || web_status=$?
cat build/fuzz/control.out build/fuzz/web.out
if [ "$control_status" -ne 0 ] || [ "$web_status" -ne 0 ]; then
  exit 1
fi

stage "all tests passed"
