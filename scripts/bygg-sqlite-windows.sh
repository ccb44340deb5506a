#!/usr/bin/env bash
# Makes SQLite's single-file amalgamation (sqlite3.c, sqlite3.h) from
# Debian's own source package for the Windows cross build, which compiles
# it with MinGW-w64 into the archive (arkiv/CMakeLists.txt,
# KJERNFIN_SQLITE_KILDE). Debian has no SQLite for MinGW.
#
#   scripts/bygg-sqlite-windows.sh          makes it when the cache is missing
#   scripts/bygg-sqlite-windows.sh --mappe  prints the cache folder only
#
# The result goes into a cache folder outside the work tree, keyed by the
# source package's version and this recipe:
#   ${KJERNFIN_HURTIGLAGER:-${XDG_CACHE_HOME:-~/.cache}/kjernfin}/sqlite-<versjon>-r<oppskrift>
# with sqlite3.c, sqlite3.h, the package's copyright file and FERDIG, written
# last. A folder without FERDIG is made again from the start.
set -euo pipefail
cd "$(dirname "$0")/.."

# Raise when the recipe changes, so that an old cache is not used.
oppskrift=1

# The version of the build machine's own SQLite, whose source is fetched.
sqlite_versjon() { dpkg-query -W -f='${source:Version}' libsqlite3-dev 2>/dev/null || true; }
cache_mappe() {
  local rot="${KJERNFIN_HURTIGLAGER:-${XDG_CACHE_HOME:-$HOME/.cache}/kjernfin}"
  echo "$rot/sqlite-$(sqlite_versjon)-r$oppskrift"
}

if [ "${1:-}" = "--mappe" ]; then
  cache_mappe
  exit 0
fi

./scripts/install-deps.sh windows >&2
mappe="$(cache_mappe)"
if [ -f "$mappe/FERDIG" ]; then
  echo "SQLite for Windows finnes: $mappe"
  exit 0
fi

# Debian's source package: a deb-src entry is derived from the machine's own
# apt sources when none is there (as for Qt, scripts/bygg-qt-windows.sh).
# shellcheck source=scripts/deb-kilde.sh
. scripts/deb-kilde.sh
sikre_deb_kilde sqlite3 bygg-sqlite-windows.sh

arbeid="$(mktemp -d "${TMPDIR:-/tmp}/kjernfin-sqlite-windows.XXXXXX")"
trap 'rm -rf "$arbeid"' EXIT
start=$(date +%s)
(
  cd "$arbeid"
  apt-get source -q --download-only "sqlite3=$(sqlite_versjon)" >/dev/null
  dpkg-source -x sqlite3_*.dsc kilde >/dev/null
  # The amalgamation is generated with tclsh (Debian's tcl) from the tree.
  cd kilde
  ./configure --quiet >/dev/null
  make -s sqlite3.c >/dev/null
)

rm -rf "$mappe"
mkdir -p "$mappe"
cp "$arbeid"/kilde/sqlite3.c "$arbeid"/kilde/sqlite3.h "$mappe/"
# SQLite is in the public domain; Debian's account of the source goes with
# the packages.
cp "$arbeid"/kilde/debian/copyright "$mappe/sqlite3-copyright.txt"
slutt=$(date +%s)
echo "SQLite $(sqlite_versjon) (amalgamasjon) for Windows, laget på $(( slutt - start )) s" >"$mappe/FERDIG"
cat "$mappe/FERDIG"
