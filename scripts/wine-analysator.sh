#!/usr/bin/env bash
# The Windows programs against the analyser emulators, under Wine: litevna-emu
# and nanovna-emu (the Linux programs of build/) each on a pseudo-terminal
# behind a COM port of the Wine prefix ($WINEPREFIX/dosdevices/comN, a link
# to the terminal that the emulator makes with --lenke and removes on exit).
# kjernfin-cli.exe probes the ports, calibrates with every standard and
# measures a toroid in S21 and S11 through the native Win32 serial port; the
# S-parameters must be those the Linux build measures of the same emulated
# toroid, and the analysis must name its material. Faults of the emulators end
# in a retry or in the link's message, and the cases where the Win32 port
# differs from Qt's (a port that vanishes, read time-outs, a write that the
# port takes only in part, the purge of what a stopped device sent) get a
# case each.
#
#   scripts/wine-analysator.sh BUILD-WIN BUILD   (run by scripts/windows-test.sh)
#
# Needs the Wine prefix of BUILD-WIN/wine set up (wine_start) and the
# emulators and kjernfin-cli of BUILD. Prints one line per case; status 1
# when a case failed.
set -euo pipefail
# A write to an emulator that has ended fails with an error, not a signal.
trap '' PIPE
cd "$(dirname "$0")/.."
bygg_win="$(realpath "$1")"
bygg="$(realpath "$2")"

source scripts/wine-miljo.sh
wine_miljo "$bygg_win/wine"
prefiks="${miljo[0]#WINEPREFIX=}"
cli_win="$bygg_win/bin/kjernfin-cli.exe"
materiale="$bygg/bin/materialer/fair-rite-43.txt"

# A prefix not yet made is made here, its services started with their
# output going nowhere (see wine_start).
if [ ! -d "$prefiks/dosdevices" ]; then
  mkdir -p "$prefiks"
  wine_kjor wine cmd /c exit >/dev/null 2>&1 </dev/null
fi

arbeid="$(mktemp -d "${TMPDIR:-/tmp}/kjernfin-wine-analysator.XXXXXX")"
declare -A emu_pid emu_fd
rydd() {
  for navn in "${!emu_pid[@]}"; do
    kill "${emu_pid[$navn]}" 2>/dev/null || true
    wait "${emu_pid[$navn]}" 2>/dev/null || true
  done
  rm -rf "$arbeid"
}
trap rydd EXIT

feil=0
ok() { echo "ok   $1"; }
ikke_ok() {
  echo "FEIL $1" >&2
  shift
  for linje in "$@"; do echo "     $linje" >&2; done
  feil=1
}

# emu_start NAVN COM PROGRAM VALG...: starts the emulator with its terminal
# behind COM (com11 …) and its command log in $arbeid/NAVN.logg.
emu_start() {
  local navn=$1 com=$2 program=$3
  shift 3
  mkfifo "$arbeid/$navn.inn"
  "$bygg/bin/$program" --lenke "$prefiks/dosdevices/$com" --logg "$arbeid/$navn.logg" "$@" \
    <"$arbeid/$navn.inn" >"$arbeid/$navn.ut" 2>"$arbeid/$navn.feil" &
  emu_pid[$navn]=$!
  local fd
  exec {fd}>"$arbeid/$navn.inn"
  emu_fd[$navn]=$fd
  # The first line is the terminal's path; the link exists by then.
  for _ in $(seq 100); do
    [ -s "$arbeid/$navn.ut" ] && [ -L "$prefiks/dosdevices/$com" ] && return 0
    sleep 0.05
  done
  ikke_ok "$navn: emulatoren startet ikke" "$(cat "$arbeid/$navn.feil")"
  return 1
}

# emu_kommando NAVN LINJE: a control command; prints the emulator's answer.
emu_kommando() {
  local navn=$1 foer
  foer=$(wc -l <"$arbeid/$navn.ut")
  echo "$2" >&"${emu_fd[$navn]}"
  for _ in $(seq 200); do
    if [ "$(wc -l <"$arbeid/$navn.ut")" -gt "$foer" ]; then
      tail -n 1 "$arbeid/$navn.ut"
      return 0
    fi
    sleep 0.05
  done
  echo "(intet svar)"
}

emu_stopp() {
  local navn=$1 fd=${emu_fd[$1]}
  echo avslutt >&"$fd" 2>/dev/null || true
  exec {fd}>&-
  wait "${emu_pid[$navn]}" 2>/dev/null || true
  unset "emu_pid[$navn]"
  rm -f "$arbeid/$navn.inn"
}

# The number of scan commands (nanovna-emu) in a log.
antall_scan() { grep -c '^scan ' "$arbeid/$1.logg" || true; }

# cli_win ARG...: kjernfin-cli.exe under Wine in $arbeid (relative paths stay
# inside it); standard output in $arbeid/ut, standard error in $arbeid/feil,
# both without CR, the exit status in `status`.
cli_win() {
  status=0
  (cd "$arbeid" && wine_kjor wine "$cli_win" "$@" >ut.raa 2>feil.raa </dev/null) || status=$?
  tr -d '\r' <"$arbeid/ut.raa" >"$arbeid/ut"
  tr -d '\r' <"$arbeid/feil.raa" >"$arbeid/feil"
}
cli_linux() {
  status=0
  (cd "$arbeid" && "$bygg/bin/kjernfin-cli" "$@" >ut 2>feil </dev/null) || status=$?
}

# sammenlign A B: the two S2P files hold the same frequencies and S-parameters
# within 2e-6 (each is the emulated toroid to the emulator's precision).
sammenlign() {
  python3 - "$arbeid/$1" "$arbeid/$2" <<'PY'
import sys
def les(sti):
    rader = []
    for linje in open(sti, encoding="utf-8"):
        linje = linje.split("!")[0].strip()
        if not linje or linje.startswith("#"):
            continue
        rader.append([float(x) for x in linje.split()])
    return rader
a, b = les(sys.argv[1]), les(sys.argv[2])
if len(a) != len(b) or not a:
    sys.exit(f"{len(a)} mot {len(b)} punkter")
for ra, rb in zip(a, b):
    if ra[0] != rb[0]:
        sys.exit(f"frekvens {ra[0]} mot {rb[0]}")
    verst = max(abs(x - y) for x, y in zip(ra[1:], rb[1:]))
    if verst > 2e-6:
        sys.exit(f"{ra[0]} Hz: avvik {verst:g}")
PY
}

scan=(--start-khz 100 --stopp-mhz 30 --pr-dekade 40 --snitt 1)
maal=(--od 12,7 --id 7,9 --h 6,35 --n 10)
toroid="toroid $materiale 12.7 7.9 6.35 10 1.5"

# ---------------------------------------------------------------- probing
emu_start lite com11 litevna-emu
emu_start h com12 nanovna-emu --modell h
emu_start h4 com13 nanovna-emu --modell h4
rm -f "$prefiks/dosdevices/com14"
cli_win porter --proev COM11 COM12 COM13 COM14
ventet="COM11: LiteVNA (variant 2, maskinvare 2, fastvare 2.2)
COM12: NanoVNA-H (fastvare 1.2.52, 101 punkter per sveip)
COM13: NanoVNA-H4 (fastvare 1.2.52, 401 punkter per sveip)
COM14: Kunne ikke åpne COM14: porten finnes ikke (feil 2). Sjekk at analysatoren er koblet til og at portnavnet er riktig."
if [ "$status" = 0 ] && [ "$(cat "$arbeid/ut")" = "$ventet" ]; then
  ok "porter --proev navngir LiteVNA, NanoVNA-H og NanoVNA-H4 på COM-portene"
else
  ikke_ok "porter --proev (status $status)" "$(cat "$arbeid/ut" "$arbeid/feil")"
fi
for navn in lite h h4; do emu_stopp "$navn"; done

# ------------------------------------------- calibrate and measure, per analyser
# THRU and isolation, then S21 series-through; open, short and load, then S11
# reflection. The same with the Linux build against a fresh emulator of the
# same kind gives the reference.
maal_alt() {
  local hvem=$1 com=$3
  emu_start "$hvem" "$com" "$2" "${@:6}" --dut thru || return 0
  kalibrer_og_maal "$@"
  emu_stopp "$hvem"
}
kalibrer_og_maal() {
  local hvem=$1 port=$4 art=$5
  local cli=$hvem
  local kjor=cli_win
  [ "$hvem" = "${hvem%-linux}" ] || kjor=cli_linux
  for standard in thru isolasjon; do
    emu_kommando "$hvem" "$standard" >/dev/null
    $kjor kalibrer --port "$port" --standard "$standard" --kal "$cli-thru.kal" "${scan[@]}"
    [ "$status" = 0 ] || { ikke_ok "$cli: kalibrer $standard (status $status)" "$(cat "$arbeid/ut" "$arbeid/feil")"; return; }
  done
  emu_kommando "$hvem" "$toroid" >/dev/null
  $kjor maal --port "$port" --kal "$cli-thru.kal" -o "$cli-s21.s2p" --maate s21 "${maal[@]}" "${scan[@]}"
  [ "$status" = 0 ] && grep -q "^Beste treff: Fair-Rite 43 " "$arbeid/ut" ||
    { ikke_ok "$cli: maal S21 (status $status)" "$(cat "$arbeid/ut" "$arbeid/feil")"; return; }
  for standard in aapen kort last; do
    emu_kommando "$hvem" "$standard" >/dev/null
    $kjor kalibrer --port "$port" --standard "$standard" --kal "$cli-osl.kal" "${scan[@]}"
    [ "$status" = 0 ] || { ikke_ok "$cli: kalibrer $standard (status $status)" "$(cat "$arbeid/ut" "$arbeid/feil")"; return; }
  done
  grep -q "Kalibrert: åpen, kort, last" "$arbeid/ut" ||
    { ikke_ok "$cli: kalibrering åpen, kort, last" "$(cat "$arbeid/ut")"; return; }
  emu_kommando "$hvem" "$toroid" >/dev/null
  $kjor maal --port "$port" --kal "$cli-osl.kal" -o "$cli-s11.s2p" --maate s11 "${maal[@]}" "${scan[@]}"
  [ "$status" = 0 ] && grep -q "^Beste treff: Fair-Rite 43 " "$arbeid/ut" ||
    { ikke_ok "$cli: maal S11 (status $status)" "$(cat "$arbeid/ut" "$arbeid/feil")"; return; }
  head -n 1 "$arbeid/$cli-thru.kal" | grep -q "rådata fra $art" ||
    { ikke_ok "$cli: kalibreringsfilen nevner ikke $art" "$(head -n 1 "$arbeid/$cli-thru.kal")"; return; }
}

for oppsett in "lite litevna-emu LiteVNA" "h nanovna-emu NanoVNA-H --modell h" \
               "h4 nanovna-emu NanoVNA-H4 --modell h4"; do
  set -- $oppsett
  hvem=$1 program=$2 art=$3
  shift 3
  maal_alt "$hvem" "$program" com15 COM15 "$art" "$@"
  maal_alt "$hvem-linux" "$program" com16 "$prefiks/dosdevices/com16" "$art" "$@"
  if [ -f "$arbeid/$hvem-s11.s2p" ] && [ -f "$arbeid/$hvem-linux-s11.s2p" ]; then
    if avvik=$(sammenlign "$hvem-s21.s2p" "$hvem-linux-s21.s2p" 2>&1) &&
       avvik=$(sammenlign "$hvem-s11.s2p" "$hvem-linux-s11.s2p" 2>&1); then
      ok "$art: kalibrer (thru, isolasjon, aapen, kort, last) og maal S21 og S11 gir toroiden og Fair-Rite 43"
    else
      ikke_ok "$art: S-parametrene avviker fra Linux-byggets" "$avvik"
    fi
  fi
done

# ---------------------------------------------------------------- faults
# kalibrer ARG... on COM17 with a small plan (100 kHz – 1 MHz, 10 per decade).
kalibrer_liten() {
  cli_win kalibrer --port COM17 --standard thru --kal feil.kal \
    --start-khz 100 --stopp-mhz 1 --pr-dekade 10 --snitt 1 "$@"
}

# A garbled reply and a reply that comes late, past the deadline, are
# retried: the link drains what the device still sends, purges the port
# (PurgeComm) and brings back the prompt before the scan is sent again.
for fei in "--forvreng 1" "--stans 1:neste" "--fremmed-linje 1"; do
  emu_start fei com17 nanovna-emu --modell h $fei
  kalibrer_liten
  if [ "$status" = 0 ] && [ "$(antall_scan fei)" = 2 ]; then
    ok "NanoVNA-H $fei: nytt forsøk etter synkronisering"
  else
    ikke_ok "NanoVNA-H $fei (status $status, $(antall_scan fei) scan)" "$(cat "$arbeid/ut" "$arbeid/feil")"
  fi
  emu_stopp fei
  rm -f "$arbeid/feil.kal"
done

# Messages, each decided by what the emulator sent: a device that goes
# silent, one that never brings the missing points, one that no longer
# answers at all.
sjekk_melding() {
  local beskrivelse=$1 melding=$2
  if [ "$status" = 1 ] && grep -qF "$melding" "$arbeid/feil"; then
    ok "$beskrivelse"
  else
    ikke_ok "$beskrivelse (status $status)" "$(cat "$arbeid/ut" "$arbeid/feil")"
  fi
}
emu_start fei com17 litevna-emu --stopp-etter 6
kalibrer_liten
sjekk_melding "LiteVNA som slutter å sende: tidsavbrudd ved lesing" "Tidsavbrudd ved lesing fra LiteVNA."
emu_stopp fei
emu_start fei com17 litevna-emu --bare-indekser 7
kalibrer_liten
sjekk_melding "LiteVNA som aldri gir punkt 7: antall punkter i meldingen" "Tidsavbrudd: fikk 7 av 12 punkter."
emu_stopp fei
emu_start fei com17 nanovna-emu --modell h --borte 1
kalibrer_liten
sjekk_melding "NanoVNA-H som ikke svarer mer" "NanoVNA-H på COM17 svarer ikke lenger. Koble analysatoren fra og til igjen (USB)"
emu_stopp fei

# A port that vanishes in the middle of a sweep (the emulator closes its
# terminal and exits). Here the Win32 port differs from Qt's: Wine's ReadFile
# keeps returning nothing instead of failing, so the read ends at the sweep's
# deadline (12 points: 5,24 s) with the link's message, where the Linux port
# fails at once. Either way the program ends with the message and no hang.
emu_start fei com17 litevna-emu --lukk-etter 6
start=$(date +%s)
kalibrer_liten
brukt=$(( $(date +%s) - start ))
if [ "$status" = 1 ] && grep -qF "Målingen feilet: Tidsavbrudd ved lesing fra LiteVNA." "$arbeid/feil" &&
   [ "$brukt" -ge 5 ]; then
  ok "COM-port som forsvinner under sveipet: meldingen ved fristen, etter $brukt s"
else
  ikke_ok "COM-port som forsvinner (status $status, $brukt s)" "$(grep -v '^0x' "$arbeid/ut" "$arbeid/feil")"
fi
emu_stopp fei

# ------------------------------------------------- the Win32 port on a terminal
# A terminal that nobody reads takes a long write only in part: the write
# fails after its time-out with the bytes that went, and the rest is purged.
python3 -u - "$arbeid/holder.ut" <<'PY' &
import os, pty, sys, time, tty
m, s = pty.openpty()
tty.setraw(s)
with open(sys.argv[1], "w") as ut:
    print(os.ttyname(s), file=ut, flush=True)
    time.sleep(120)
PY
holder=$!
emu_pid[holder]=$holder
for _ in $(seq 100); do [ -s "$arbeid/holder.ut" ] && break; sleep 0.05; done
ln -sfn "$(head -n 1 "$arbeid/holder.ut")" "$prefiks/dosdevices/com18"
if (cd "$arbeid" && wine_kjor env KJERNFIN_COM_UTEN_LESER=COM18 \
      wine "$bygg_win/bin/litevna_win_tester.exe" --gtest_filter='WindowsPortMotTerminal.*' \
      >tester.ut 2>&1); then
  ok "Win32-porten mot en terminal: $(grep -c '^\[       OK \]' "$arbeid/tester.ut") tilfeller"
else
  ikke_ok "Win32-porten mot en terminal" "$(tail -n 30 "$arbeid/tester.ut")"
fi
rm -f "$prefiks/dosdevices/com18"
kill "$holder" 2>/dev/null || true

exit $feil
