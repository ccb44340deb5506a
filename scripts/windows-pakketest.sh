#!/usr/bin/env bash
# Checks the Windows packages in dist/ (scripts/pakk.sh makes them) as a
# user's Windows would see them, under Wine in a scratch prefix:
#   - the zip: the unpacked kjernfin-cli.exe analyses a field file;
#   - the installer: a silent per-user install with the file types, the
#     Start menu entry and the entry among installed programs, the installed
#     kjernfin-cli.exe analysing the field file, the installed kjernfin.exe
#     started with the file on its command line on a virtual display (Xvfb),
#     a picture of its window kept in dist/ for a person to look at, and a
#     silent uninstall that leaves nothing of the program behind but the
#     user's own settings and calibrations.
# Everything it starts (Xvfb, the Wine server) stops when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
prosjekt="$PWD"
./scripts/install-deps.sh qt-windows

versjon="$(sed -n 's/^set(KJERNFIN_VERSJON \([0-9.]*\))$/\1/p' cmake/versjon.cmake)"
navn="Kjernfin-$versjon-win64"
zip="dist/$navn.zip"
oppsett="dist/$navn-setup.exe"
for f in "$zip" "$oppsett"; do
  [ -f "$f" ] || { echo "windows-pakketest.sh: $f mangler (scripts/pakk.sh lager den)" >&2; exit 1; }
done
feltfil="$prosjekt/testdata/touchstone/known-core-t37-43.s1p"
maal=(--od 9.55 --id 4.75 --h 3.2 --n 2)

arbeid="$(mktemp -d "${TMPDIR:-/tmp}/kjernfin-pakketest.XXXXXX")"
xvfb_pid=""
source scripts/wine-miljo.sh
wine_miljo "$arbeid/wine"
rydd() {
  wine_kjor wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$arbeid"
}
trap rydd EXIT
feil=0
sjekk() {  # sjekk "what" command...: reports and counts a failed check
  local hva="$1"; shift
  if "$@"; then echo "  ok: $hva"; else echo "  FEIL: $hva" >&2; feil=$((feil + 1)); fi
}
analyserer() {  # analyserer CLI.EXE: the program analyses the field file
  local ut
  ut="$(wine_kjor wine "$1" analyser "$(wine_kjor winepath -w "$feltfil")" "${maal[@]}" 2>&1 | tr -d '\r')"
  if ! grep -q "^Data: known-core-t37-43.s1p – 1010 punkter" <<<"$ut" ||
     ! grep -q "^Beste treff: .*Fair-Rite 43" <<<"$ut"; then
    echo "$ut" | head -20 >&2
    return 1
  fi
}

# No persistent Wine server: `wineserver -w` below waits until every program
# of the prefix has ended and the server with them.
mkdir -p "$arbeid/wine"
wine_kjor wine cmd /c exit >/dev/null 2>&1 </dev/null
wine_kjor wineserver -w
# The Windows folders of this prefix's user, as Unix paths.
windowsmappe() { wine_kjor winepath -u "$(wine_kjor wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')"; }
lokal="$(windowsmappe LOCALAPPDATA)"
appdata="$(windowsmappe APPDATA)"
installert="$lokal/Programs/Kjernfin"
startmeny="$appdata/Microsoft/Windows/Start Menu/Programs/Kjernfin.lnk"
registret() { wine_kjor wine reg query "$@" >/dev/null 2>&1; }
ikke() { ! "$@"; }

echo "Zip-filen:"
unzip -q "$zip" -d "$arbeid/zip"
sjekk "kjernfin-cli.exe fra zip-filen analyserer en feltfil" analyserer "$arbeid/zip/Kjernfin-$versjon/kjernfin-cli.exe"
sjekk "lisensene ligger i zip-filen" test -f "$arbeid/zip/Kjernfin-$versjon/LICENSE" -a \
  -f "$arbeid/zip/Kjernfin-$versjon/lisenser/LGPL-3.0.txt"

echo "Installasjonen:"
# The user's own settings from an earlier installation: the uninstall must
# leave them. They also give the window the core's dimensions.
mkdir -p "$appdata/Kjernfin/Kalibreringer"
printf '[Kjerne]\r\nOD=9,55\r\nID=4,75\r\nH=3,2\r\nN=2\r\n[Maaling]\r\nMaate=1\r\n' >"$appdata/Kjernfin/Kjernfin.ini"
printf 'egen kalibrering\r\n' >"$appdata/Kjernfin/Kalibreringer/min.kal"
wine_kjor wine "$oppsett" /S /FILTYPER
wine_kjor wineserver -w
sjekk "kjernfin.exe installert per bruker" test -f "$installert/kjernfin.exe"
sjekk "kjernfin-cli.exe installert" test -f "$installert/kjernfin-cli.exe"
sjekk "avinstallereren installert" test -f "$installert/Avinstaller.exe"
sjekk "Start-menyen har Kjernfin" test -f "$startmeny"
sjekk "Kjernfin står blant installerte programmer" \
  registret 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kjernfin' /v DisplayVersion
sjekk ".s1p åpnes med Kjernfin" registret 'HKCU\Software\Classes\.s1p'
sjekk ".s2p åpnes med Kjernfin" registret 'HKCU\Software\Classes\.s2p'
sjekk "installert kjernfin-cli.exe analyserer en feltfil" analyserer "$installert/kjernfin-cli.exe"
ut="$(wine_kjor wine "$installert/kjernfin-cli.exe" --version 2>&1 | tr -d '\r')"
sjekk "kjernfin-cli.exe --version sier $versjon" test "$ut" = "kjernfin-cli $versjon"

echo "Vinduet:"
# A virtual display of its own: Xvfb picks a free number and says which.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$fd" skjerm || { echo "Xvfb startet ikke" >&2; exit 1; }
exec {fd}>&-
bilde="dist/$navn-vindu.png"
rm -f "$bilde"
env "${miljo[@]}" DISPLAY=":$skjerm" wine "$installert/kjernfin.exe" \
  "$(wine_kjor winepath -w "$feltfil")" >/dev/null 2>&1 &
vindu=""
for _ in $(seq 1 60); do
  sleep 1
  if xwininfo -display ":$skjerm" -root -tree 2>/dev/null | grep -q '"Kjernfin '"$versjon"' – '; then
    vindu=1
    break
  fi
done
sjekk "kjernfin.exe viser vinduet sitt" test -n "$vindu"
# The analysis runs 400 ms after the file is read; the chart draws after it.
sleep 5
xwd -display ":$skjerm" -root -silent | convert xwd:- "$bilde"
farger="$(convert "$bilde" -format %k info:)"
sjekk "bildet av vinduet har innhold ($farger farger, $bilde)" test "$farger" -gt 200
wine_kjor wine taskkill /IM kjernfin.exe >/dev/null 2>&1 || true
wine_kjor wineserver -w
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

echo "Avinstalleringen:"
wine_kjor wine "$installert/Avinstaller.exe" /S
wine_kjor wineserver -w
sjekk "programmappen er borte" test ! -e "$installert"
sjekk "Start-menyen er uten Kjernfin" test ! -e "$startmeny"
sjekk "Kjernfin står ikke lenger blant installerte programmer" \
  ikke registret 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kjernfin'
sjekk ".s1p er gitt tilbake" ikke registret 'HKCU\Software\Classes\.s1p'
sjekk "filtypen Kjernfin.Touchstone er borte" \
  ikke registret 'HKCU\Software\Classes\Kjernfin.Touchstone'
sjekk "Software\\Kjernfin er borte" ikke registret 'HKCU\Software\Kjernfin'
sjekk "brukerens innstillinger og kalibreringer er igjen" \
  test -f "$appdata/Kjernfin/Kjernfin.ini" -a -f "$appdata/Kjernfin/Kalibreringer/min.kal"

if [ "$feil" -ne 0 ]; then
  echo "windows-pakketest.sh: $feil kontroller feilet" >&2
  exit 1
fi
echo "Windows-pakkene er i orden; bildet av vinduet: $bilde"
