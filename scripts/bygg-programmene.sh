#!/usr/bin/env bash
# Installs what building and running the program needs and builds the
# programs named (kjernfin, kjernfin-cli; both when none is named) in build/
# (incrementally; not the tests, benchmarks or other tools). Used by
# ./kjernfin.sh and scripts/pakk.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh program
# A first build is configured without the tests and benchmarks, whose
# libraries are not installed here; a build folder that ./test.sh made keeps
# them configured, and only the programs are built either way.
valg=()
if [ ! -f build/CMakeCache.txt ]; then
  valg=(-DKJERNFIN_TESTER=OFF -DKJERNFIN_YTELSE=OFF)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${valg[@]}" >/dev/null
programmer=("$@")
if [ ${#programmer[@]} -eq 0 ]; then
  programmer=(kjernfin kjernfin-cli)
fi
cmake --build build -j"$(nproc)" --target "${programmer[@]}"
