#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows (scripts/bygg-windows.sh,
# in build-win/) and runs the tests under Wine: the core's, the command
# line's and the window's on Qt's offscreen platform. Arguments go to ctest
# (such as -R toroiddata). Leaves out Google Benchmark and the tests that
# need the analyser emulators on a pseudo-terminal, which Windows lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bygg-windows.sh

bygg="$PWD/build-win"
source scripts/wine-miljo.sh
wine_miljo "$bygg/wine"
wine_start
wine_uten_skjerm
ctest --test-dir "$bygg" --output-on-failure -j"$(nproc)" "$@"
