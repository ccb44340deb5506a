#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with MinGW-w64 and Qt for
# Windows (built first by scripts/bygg-qt-windows.sh when its cache is
# missing) in build-win/, with the tests (not the benchmarks). Arguments go
# to `cmake --build` (such as --target kjernfin kjernfin-cli). Used by
# scripts/windows-test.sh and scripts/pakk.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bygg-qt-windows.sh
qt="$(./scripts/bygg-qt-windows.sh --mappe)"
# SQLite for the archive, from Debian's source package (its amalgamation).
./scripts/bygg-sqlite-windows.sh
sqlite="$(./scripts/bygg-sqlite-windows.sh --mappe)"
verktoy="$qt/lib/cmake/Qt6/qt.toolchain.cmake"

bygg="$PWD/build-win"
# A build folder made with another toolchain (another Qt, or none) starts anew.
if [ -f "$bygg/CMakeCache.txt" ] &&
   ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$verktoy" "$bygg/CMakeCache.txt"; then
  rm -rf "$bygg"
fi
source scripts/wine-miljo.sh
wine_miljo "$bygg/wine"
emulator="env;$(IFS=';'; echo "${miljo[*]}");wine"

# Optimised as the normal build (-O2), without its debug information.
cmake -S . -B "$bygg" -DCMAKE_TOOLCHAIN_FILE="$verktoy" \
  -DKJERNFIN_QCUSTOMPLOT_KILDE="$qt/qcustomplot" \
  -DKJERNFIN_SQLITE_KILDE="$sqlite" \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DKJERNFIN_TESTER=ON -DKJERNFIN_YTELSE=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" >/dev/null
cmake --build "$bygg" -j"$(nproc)" "$@"
