#!/usr/bin/env bash
# Makes the packages into dist/:
#   kjernfin_<version>_amd64.deb          the Debian package
#   Kjernfin-<version>-win64.zip          the Windows program in a folder
#   Kjernfin-<version>-win64-setup.exe    its installer (NSIS)
# Qt for Windows is built first when its cache is missing (about 40 min).
# With --bare-deb only the Debian package is made.
set -euo pipefail
cd "$(dirname "$0")/.."
prosjekt="$PWD"
mkdir -p dist

./scripts/bygg-programmene.sh
arbeid=build/pakker
rm -rf "$arbeid"
cpack --config build/CPackConfig.cmake -B "$arbeid" >/dev/null
for deb in "$arbeid"/kjernfin_*_amd64.deb; do
  mv -f "$deb" dist/
  echo "Laget dist/$(basename "$deb")"
done
rm -rf "$arbeid"
if [ "${1:-}" = "--bare-deb" ]; then
  exit 0
fi

./scripts/bygg-windows.sh --target kjernfin kjernfin-cli
qt="$(./scripts/bygg-qt-windows.sh --mappe)"
versjon="$(sed -n 's/^set(KJERNFIN_VERSJON \([0-9.]*\))$/\1/p' cmake/versjon.cmake)"
navn="Kjernfin-$versjon-win64"

# The program as installed, in one folder, with the licences of what it
# bundles (the texts from the Debian packages they come from).
arbeid="$prosjekt/build-win/pakker"
rm -rf "$arbeid"
mappe="$arbeid/Kjernfin-$versjon"
cmake --install build-win --prefix "$mappe" --strip >/dev/null
# The DLLs that come from Qt's build and the compiler keep their symbols;
# the programs are stripped by the install.
find "$mappe" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
lis="$mappe/lisenser"
mkdir -p "$lis"
cp /usr/share/common-licenses/LGPL-3 "$lis/LGPL-3.0.txt"
cp /usr/share/common-licenses/Apache-2.0 "$lis/Apache-2.0.txt"
cp "$qt/qt6-base-copyright.txt" "$lis/Qt-copyright.txt"
cp "$qt/qcustomplot/GPL.txt" "$lis/QCustomPlot-GPL.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$lis/MinGW-GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$lis/MinGW-w64-copyright.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$lis/nlohmann-json-copyright.txt"
cp "$(./scripts/bygg-sqlite-windows.sh --mappe)/sqlite3-copyright.txt" "$lis/SQLite-copyright.txt"
# Text files with Windows line ends, so that Notepad shows them as written.
find "$mappe" -maxdepth 2 \( -name '*.txt' -o -name '*.md' -o -name LICENSE \) \
  ! -path "$mappe/materialer/*" ! -name kjerner.txt -exec sed -i 's/\r*$/\r/' {} +

rm -f "dist/$navn.zip" "dist/$navn-setup.exe"
(cd "$arbeid" && zip -qr -X "$prosjekt/dist/$navn.zip" "Kjernfin-$versjon")
echo "Laget dist/$navn.zip"

# The uninstaller's list: every installed file, then every folder, deepest
# first, in Windows terms.
liste="$arbeid/avinstaller.nsh"
(
  cd "$mappe"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$liste"
makensis -V2 -DVERSJON="$versjon" -DKILDE="$mappe" -DLISENS="$prosjekt/LICENSE" \
  -DFILLISTE="$liste" -DUT="$prosjekt/dist/$navn-setup.exe" pakke/windows/kjernfin.nsi
echo "Laget dist/$navn-setup.exe"
rm -rf "$arbeid"
