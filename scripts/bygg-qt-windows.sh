#!/usr/bin/env bash
# Builds the Qt modules the window needs for 64-bit Windows with Debian's
# MinGW-w64, from Debian's own Qt source package (the same version as the
# build machine's Qt, whose moc, rcc and uic the cross build uses), and
# takes QCustomPlot's source from Debian's source package beside it.
#
#   scripts/bygg-qt-windows.sh          builds when the cache is missing
#   scripts/bygg-qt-windows.sh --mappe  prints the cache folder only
#
# The result goes into a cache folder outside the work tree, keyed by the Qt
# version, the toolchain and this recipe:
#   ${KJERNFIN_HURTIGLAGER:-${XDG_CACHE_HOME:-~/.cache}/kjernfin}/qt-<versjon>-<verktøy>
# with lib/cmake/Qt6/qt.toolchain.cmake for the project's build and
# qcustomplot/ with qcustomplot.h and qcustomplot.cpp. A folder that holds
# the file FERDIG is complete and is used as it is; anything else is built
# again from the start. The build took 40 min on 2 cores here.
set -euo pipefail
cd "$(dirname "$0")/.."
prosjekt="$PWD"

# Raise when the options below change, so that an old cache is not used.
oppskrift=1
mingw=x86_64-w64-mingw32

qt_versjon() { dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true; }
# "12-posix": the version and the thread model.
verktoy_versjon() { "$mingw-g++-posix" -dumpversion 2>/dev/null || true; }
cache_mappe() {
  local rot="${KJERNFIN_HURTIGLAGER:-${XDG_CACHE_HOME:-$HOME/.cache}/kjernfin}"
  echo "$rot/qt-$(qt_versjon)-$mingw-gcc$(verktoy_versjon)-r$oppskrift"
}

if [ "${1:-}" = "--mappe" ]; then
  ./scripts/install-deps.sh windows >&2
  cache_mappe
  exit 0
fi

./scripts/install-deps.sh windows qt-windows
mappe="$(cache_mappe)"
if [ -f "$mappe/FERDIG" ]; then
  echo "Qt for Windows finnes: $mappe"
  exit 0
fi

# Debian's source packages: a deb-src entry is derived from the machine's own
# apt sources (the same archive and suites) when none is there.
# shellcheck source=scripts/deb-kilde.sh
. scripts/deb-kilde.sh
sikre_deb_kilde qt6-base bygg-qt-windows.sh

arbeid="$(mktemp -d "${TMPDIR:-/tmp}/kjernfin-qt-windows.XXXXXX")"
trap 'rm -rf "$arbeid"' EXIT
start=$(date +%s)
(
  cd "$arbeid"
  # The exact versions of the host's packages: the cross build's Qt must match
  # the moc and rcc it is built with.
  apt-get source -q --download-only "qt6-base=$(qt_versjon)" \
    "qcustomplot=$(dpkg-query -W -f='${Version}' libqcustomplot-dev)" >/dev/null
  dpkg-source -x qt6-base_*.dsc qtbase >/dev/null
  dpkg-source -x qcustomplot_*.dsc qcustomplot >/dev/null
)

rm -rf "$mappe"
mkdir -p "$mappe/qcustomplot"
cp "$arbeid"/qcustomplot/qcustomplot.h "$arbeid"/qcustomplot/qcustomplot.cpp "$mappe/qcustomplot/"
cp "$arbeid"/qcustomplot/GPL.txt "$mappe/qcustomplot/"
# What the packages say of Qt's licences: Debian's account of the source.
cp "$arbeid"/qtbase/debian/copyright "$mappe/qt6-base-copyright.txt"
# Qt's own toolchain file loads the one it was built with: a copy in the cache
# keeps the cache whole when this work tree goes away.
# It links the MinGW run-time as DLLs, shared by Qt and the programs.
{ echo 'set(KJERNFIN_MINGW_DYNAMISK ON)'; cat "$prosjekt/cmake/mingw-w64.cmake"; } >"$mappe/mingw-w64.cmake"

oppstarter=()
if command -v ccache >/dev/null; then
  oppstarter=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Only what the window and its tests use: Core, Gui, Widgets, PrintSupport
# (QCustomPlot), Test, and the windows and offscreen platform plugins with
# the Windows style. Debian's source leaves out the Windows tablet header
# (wintab.h), so tablet events are off. OpenGL stays on (dynamic, as Qt's own
# Windows builds): the windows platform plugin of this Qt does not compile
# without it.
cmake -G Ninja -S "$arbeid/qtbase" -B "$arbeid/bygg" \
  -DCMAKE_TOOLCHAIN_FILE="$mappe/mingw-w64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$mappe" \
  -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_separate_debug_info=OFF \
  "${oppstarter[@]}" >"$arbeid/konfigurer.log" 2>&1 || {
    tail -40 "$arbeid/konfigurer.log" >&2
    exit 1
  }
cmake --build "$arbeid/bygg" -j"$(nproc)"
cmake --install "$arbeid/bygg" >/dev/null
slutt=$(date +%s)
echo "Qt $(qt_versjon) for Windows, bygget på $(( (slutt - start) / 60 )) min $(( (slutt - start) % 60 )) s" >"$mappe/FERDIG"
cat "$mappe/FERDIG"
