#!/usr/bin/env bash
# ./kjernfin.sh as a user runs it from a folder of his own: without a display
# its options go through to kjernfin-cli analyser and the file names are
# those of that folder; with a display the window is started from there with
# the same arguments. The build is not this test's: a stand-in for the
# script's builder records what it was asked for, the real kjernfin-cli
# stands in build/bin, and a stand-in window says where it was started.
# Arguments: the script, kjernfin-cli, a measurement file (S1P).
set -euo pipefail
skript="$1"
cli="$2"
fil="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
feil() {
  echo "FEIL: $*" >&2
  exit 1
}

prog="$tmp/program"
mkdir -p "$prog/scripts" "$prog/build/bin" "$tmp/arbeid/under"
cp "$skript" "$prog/kjernfin.sh"
printf '#!/bin/sh\necho "$@" >> "%s/bygget"\n' "$tmp" > "$prog/scripts/bygg-programmene.sh"
printf '#!/bin/sh\npwd > "%s/vindu"\nfor a in "$@"; do echo "$a" >> "%s/vindu"; done\n' "$tmp" "$tmp" \
  > "$prog/build/bin/kjernfin"
chmod +x "$prog/scripts/bygg-programmene.sh" "$prog/build/bin/kjernfin"
ln -s "$cli" "$prog/build/bin/kjernfin-cli"
cp "$fil" "$tmp/arbeid/maaling.s1p"
cp "$fil" "$tmp/arbeid/under/annen.s1p"
cd "$tmp/arbeid"

uten_skjerm() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$prog/kjernfin.sh" "$@"; }

# The README's main command: a relative name, and no core given.
ut="$(uten_skjerm maaling.s1p 2> "$tmp/feil")" || feil "status $? uten kjerne: $(cat "$tmp/feil")"
grep -q '^Ingen skjerm (DISPLAY/WAYLAND_DISPLAY er ikke satt)' "$tmp/feil" || feil "ingen skjerm ble ikke sagt"
[ "$(sed -n 1p <<< "$ut" | cut -c1-18)" = "Data: maaling.s1p " ] || feil "datalinjen: $ut"
sed -n 2p <<< "$ut" | grep -q '^Kjernen er ikke oppgitt (mangler OD, ID, h og N): analysert med ukjente mål' ||
  feil "kjernen ble antatt: $ut"
[ "$(cat "$tmp/bygget")" = "kjernfin-cli" ] || feil "bygget: $(cat "$tmp/bygget")"

# Options go through: the core as given, its level used.
ut="$(uten_skjerm --kjerne FT-37 --n 2 --json under/annen.s1p 2> /dev/null)" || feil "status $? med kjerne"
grep -q '"kilde": "annen.s1p"' <<< "$ut" || feil "kilden: $ut"
grep -q '"kjerneOppgitt": true' <<< "$ut" || feil "kjernen ble ikke brukt: $ut"
if grep -q '"L0": null' <<< "$ut"; then feil "L0 mangler med kjernen gitt"; fi

# A usage error of the command line is its own (status 2).
set +e
uten_skjerm --kjerne FT-37 --h 0,001 --n 2 maaling.s1p > /dev/null 2> "$tmp/feil"
status=$?
set -e
[ "$status" = 2 ] || feil "status $status for h 0,001"
grep -q 'Høyde h: under 0,2 mm er ingen toroid' "$tmp/feil" || feil "grunnen: $(cat "$tmp/feil")"

# With a display the window starts in the same folder with the same arguments.
: > "$tmp/bygget"
DISPLAY=:0 bash "$prog/kjernfin.sh" under/annen.s1p --kjerne FT-37
[ "$(cat "$tmp/bygget")" = "kjernfin" ] || feil "bygget for vinduet: $(cat "$tmp/bygget")"
[ "$(sed -n 1p "$tmp/vindu")" = "$tmp/arbeid" ] || feil "vinduet startet i $(sed -n 1p "$tmp/vindu")"
[ "$(sed -n '2,$p' "$tmp/vindu" | tr '\n' ' ')" = "under/annen.s1p --kjerne FT-37 " ] ||
  feil "vinduets argumenter: $(cat "$tmp/vindu")"
echo "kjernfin.sh: alle tilfeller som ventet"
