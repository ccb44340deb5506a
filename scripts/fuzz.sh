#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each of them, seeded from the test fixtures and the field files.
#   scripts/fuzz.sh                  each target for FUZZ_SEKUNDER seconds (25),
#                                    as many at a time as there are cores
#   FUZZ_KJORINGER=10000000 scripts/fuzz.sh [MÅL...]
#                                    each target for that many executions
# FUZZ_MAKS_LENGDE caps the length of an input (65536 bytes).
# A finding ends the run with status 1 (the other targets finish first); its
# input is kept in build-fuzz/funn/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh fuzz

BYGG=${KJERNFIN_FUZZ_MAPPE:-build-fuzz}
cmake -S fuzz -B "$BYGG" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BYGG" -j"$(nproc)"

MAAL=("$@")
if [ ${#MAAL[@]} -eq 0 ]; then
  MAAL=(fuzz_lestall fuzz_touchstone fuzz_material fuzz_kalfil fuzz_maalsegment fuzz_nanovna)
  for ekstra in fuzz_innstillinger fuzz_kjerner; do
    [ -x "$BYGG/$ekstra" ] && MAAL+=("$ekstra")
  done
fi

# Corpora and scratch files live in a folder of their own, removed at the end.
ARBEID=$(mktemp -d "${TMPDIR:-/tmp}/kjernfin-fuzz-XXXXXXXX")
trap 'rm -rf "$ARBEID"' EXIT
export TMPDIR=$ARBEID
mkdir -p "$BYGG/funn"

# Seeds: the fixtures as they are. A Touchstone seed starts with the byte that
# chooses its extension (0 .s1p, 1 .s2p, 2 other).
froe() {
  local maal=$1 mappe=$ARBEID/korpus-$1
  mkdir -p "$mappe"
  case $maal in
    fuzz_lestall)
      local i=0
      for t in "1,5" " −2 000,25 " "3e-9" "+7" "1,234.5" "12 kHz" "1e400" "1e-400" ".5" "-0"; do
        printf '%s' "$t" >"$mappe/$((i++))"
      done ;;
    fuzz_touchstone)
      for f in data/tests/testdata/* testdata/touchstone/*; do
        [ -f "$f" ] || continue
        local b=2
        case ${f,,} in *.s1p) b=0 ;; *.s2p) b=1 ;; esac
        { printf "\\x0$b"; head -c 20000 "$f"; } >"$mappe/$(basename "$f")"
      done ;;
    fuzz_material)
      cp material/tests/testdata/*.txt "$mappe/"
      ls materialer/*.txt | head -5 | xargs -I{} cp {} "$mappe/" ;;
    fuzz_kalfil)
      printf '# Kjernfin kalibrering (rådata fra LiteVNA)\r\nHar=10111\r\n# f_Hz;thru re;im;iso re;im;åpen re;im;kort re;im;last re;im\r\n100000;1.000000000E+00;0.000000000E+00;1.0E-03;-2.5E-04;9.9E-01;1.0E-02;-9.9E-01;0.0E+00;1.0E-02;3.0E-03\r\n125893;9.999999990E-01;-1.000000000E-03;0;0;1;0;-1;0;0;0\r\n' >"$mappe/gyldig.kal"
      printf 'Har=1x0y1\n 1e5 ; 1;2;3;4;5;6;7;8;9;10 ;11\n' >"$mappe/flagg.kal" ;;
    fuzz_maalsegment)
      python3 - "$mappe" <<'PY'
import struct, sys
mappe = sys.argv[1]
def post(i, ref=(1000, 0), a=(500, 250), b=(900, -100)):
    return struct.pack('<6iH6x', ref[0], ref[1], a[0], a[1], b[0], b[1], i)
# Three points, one sweep, in order.
open(mappe + '/tre', 'wb').write(bytes([3, 0, 2]) + b''.join(post(i) for i in range(3)))
# Five points, two sweeps, starting mid-sweep and with a repeated index.
s = b''.join(post(i) for i in (3, 4, 0, 1, 1, 2, 3, 4))
open(mappe + '/fem', 'wb').write(bytes([5, 0, 3]) + s + b''.join(post(i) for i in range(5)))
PY
      ;;
    fuzz_nanovna)
      # Reader byte, points − 1, step − 1 (two bytes), then the reply.
      python3 - "$mappe" <<'PY'
import struct, sys
mappe = sys.argv[1]
def skriv(navn, hode, svar):
    open(mappe + '/' + navn, 'wb').write(bytes(hode) + svar)
info = (b'Board: NanoVNA-H 4\r\n2019-2024 Copyright NanoVNA.com\r\n'
        b'Version: 1.2.52 [p:401, IF:12k, ADC:384k, Lcd:480x320]\r\n'
        b'Platform: STM32F303xC Analog & DSP\r\n')
skriv('info', [0, 0, 0, 0], info)
skriv('info-e', [0, 0, 0, 0], b'NanoVNA\r\nVersion: 0.8.0\r\nPlatform: STM32F072xB\r\n')
# Three points, 1 MHz in steps of 1000 Hz (step byte 999 = 0x03e7).
tekst = b''.join(b'%d 0.094755984 0.900234816 0,743795840 -0.389254304 \r\n' % (1000000 + 1000 * i)
                 for i in range(3))
skriv('tekst', [1, 2, 0xe7, 0x03], tekst)
binaer = struct.pack('<HH', 0xBF, 3) + b''.join(
    struct.pack('<I4f', 1000000 + 1000 * i, 0.0947, 0.9002, -0.7437, 1e-3) for i in range(3))
skriv('binaer', [2, 2, 0xe7, 0x03], binaer)
skriv('data', [3, 0, 0, 0], b'0.094755984 -0,389254304 ')
# The oldest firmware: frequencies, data 0, data 1 of a sweep of three points, two scanned.
skriv('gammel', [4, 1, 0xe7, 0x03], b'1000000\r\n1001000\r\n0\r\n\x000.5 -0.25\r\n0,125 0\r\n0 0\r\n'
      b'\x000.75 0.5\r\n-1.0 2.0\r\n0 0\r\n')
PY
      ;;
    fuzz_innstillinger)
      printf '[Kjerne]\r\nOD=61\r\nID=35,55\r\nH=12,7\r\nN=2\r\nUkjenteMaal=0\r\n\r\n[Maaling]\r\nMaate=0\r\nZ0=50\r\nZMin=10\r\n\r\n[Program]\r\nVersjon=0.1.8\r\n' >"$mappe/ini" ;;
    fuzz_kjerner)
      cp kjerner.txt "$mappe/" ;;
  esac
}

# One target per core at a time: each still has a core to itself for its
# time, and the run takes half as long on two cores.
fuzz_kjor() {
  local m=$1 ordbok=() grense=()
  case $m in
    fuzz_touchstone) ordbok=(-dict=fuzz/touchstone.dict) ;;
    fuzz_material) ordbok=(-dict=fuzz/material.dict) ;;
    fuzz_kalfil) ordbok=(-dict=fuzz/kalfil.dict) ;;
  esac
  if [ -n "${FUZZ_KJORINGER:-}" ]; then
    grense=(-runs="$FUZZ_KJORINGER")
  else
    grense=(-max_total_time="${FUZZ_SEKUNDER:-25}")
  fi
  local status=0
  "$BYGG/$m" "${grense[@]}" "${ordbok[@]}" -timeout=60 -rss_limit_mb=2048 \
    -max_len="${FUZZ_MAKS_LENGDE:-65536}" -print_final_stats=1 -artifact_prefix="$PWD/$BYGG/funn/$m-" \
    "$ARBEID/korpus-$m" 2>"$ARBEID/$m.log" || status=$?
  echo "$status" >"$ARBEID/$m.status"
}

samtidig=$(nproc)
for m in "${MAAL[@]}"; do
  froe "$m"
  while [ "$(jobs -rp | wc -l)" -ge "$samtidig" ]; do wait -n || true; done
  fuzz_kjor "$m" &
done
wait

funn=0
for m in "${MAAL[@]}"; do
  echo "== $m"
  if [ "$(cat "$ARBEID/$m.status")" != 0 ]; then
    tail -n 60 "$ARBEID/$m.log"
    echo "$m: funn, se $BYGG/funn/"
    funn=1
    continue
  fi
  grep -E "^stat::number_of_executed_units|^Done " "$ARBEID/$m.log" || true
done
exit $funn
