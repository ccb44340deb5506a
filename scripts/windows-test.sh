#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows (scripts/bygg-windows.sh,
# in build-win/) and runs the tests under Wine: the core's, the command
# line's and the window's on Qt's offscreen platform. Then, in a full run,
# the Windows programs against the analyser emulators of the Linux build
# (scripts/wine-analysator.sh): COM ports of the Wine prefix linked to the
# emulators' pseudo-terminals. Arguments go to ctest (such as -R toroiddata)
# and leave the emulator run out. Google Benchmark is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bygg-windows.sh

bygg="$PWD/build-win"
source scripts/wine-miljo.sh
wine_miljo "$bygg/wine"
wine_start
wine_uten_skjerm
ctest --test-dir "$bygg" --output-on-failure -j"$(nproc)" "$@"
if [ $# -eq 0 ]; then
  # The emulators, the Linux kjernfin-cli that measures the reference and
  # the material library, from the Linux build (as ./test.sh makes it).
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKJERNFIN_TESTER=ON -DKJERNFIN_YTELSE=ON >/dev/null
  cmake --build build -j"$(nproc)" --target litevna-emu nanovna-emu kjernfin-cli kjernfin_bibliotek
  ./scripts/wine-analysator.sh "$bygg" build
fi
