#!/usr/bin/env bash
# Builds the program and shows what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qv_install_deps

cmake -S . -B build/release -G Ninja
cmake --build build/release -j2 --target quorvane-cli
./build/release/bin/quorvane-cli demo
