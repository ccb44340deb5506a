#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows (scripts/bygg-windows.sh,
# in build-win/) and runs the tests under Wine: the core's, the command
# line's and the window's on Qt's offscreen platform. The window's analyser
# classes (LiteVna, NanoVna, Shunt) get their emulators from emulator-megler
# of the Linux build, which runs them behind COM ports of the Wine prefix.
# Then, in a full run, the Windows programs against the analyser emulators
# (scripts/wine-analysator.sh): COM ports of the Wine prefix linked to the
# emulators' pseudo-terminals. Arguments go to ctest (such as -R toroiddata)
# and leave the emulator run out. Google Benchmark is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bygg-windows.sh

# The emulators and emulator-megler, and for a full run the Linux kjernfin-cli
# that measures the reference and the material library, from the Linux build
# (as ./test.sh makes it).
linux=(litevna-emu nanovna-emu emulator-megler)
[ $# -gt 0 ] || linux+=(kjernfin-cli kjernfin_bibliotek)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKJERNFIN_TESTER=ON -DKJERNFIN_YTELSE=ON >/dev/null
cmake --build build -j"$(nproc)" --target "${linux[@]}"

bygg="$PWD/build-win"
source scripts/wine-miljo.sh
wine_miljo "$bygg/wine"
wine_start
wine_uten_skjerm

# emulator-megler on 127.0.0.1 (a port the system picks), for the tests'
# TEmulatorProsess: its address in KJERNFIN_EMULATOR_MEGLER, which Wine
# passes on to the Windows programs. Its links are COM20 to COM99 of the
# prefix; the emulators' own messages go to its log in the prefix.
megler_adresse="$bygg/wine/emulator-megler.adresse"
rm -f "$megler_adresse"
build/bin/emulator-megler --prefiks "$bygg/wine" >"$megler_adresse" 2>"$bygg/wine/emulator-megler.logg" &
megler=$!
megler_stopp() {
  [ -n "$megler" ] || return 0
  kill "$megler" 2>/dev/null || true
  wait "$megler" 2>/dev/null || true
  megler=
}
trap 'megler_stopp; wine_stopp' EXIT
for _ in $(seq 100); do
  [ -s "$megler_adresse" ] && break
  sleep 0.05
done
KJERNFIN_EMULATOR_MEGLER="$(head -n 1 "$megler_adresse")"
if [ -z "$KJERNFIN_EMULATOR_MEGLER" ]; then
  echo "emulator-megler startet ikke:" >&2
  cat "$bygg/wine/emulator-megler.logg" >&2
  exit 1
fi
export KJERNFIN_EMULATOR_MEGLER

ctest --test-dir "$bygg" --output-on-failure -j"$(nproc)" "$@"
megler_stopp
if [ $# -eq 0 ]; then
  ./scripts/wine-analysator.sh "$bygg" build
fi
