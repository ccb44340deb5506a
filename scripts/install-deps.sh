#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, what a task needs:
#   scripts/install-deps.sh program   building and running kjernfin and
#                                     kjernfin-cli (./kjernfin.sh)
#   scripts/install-deps.sh tester    that, and the tests, the benchmarks and
#                                     the package check (./test.sh)
#   scripts/install-deps.sh windows   that, and the Windows cross build and
#                                     Wine (scripts/windows-test.sh)
#   scripts/install-deps.sh qt-windows that, and what building Qt for Windows
#                                     and the Windows packages needs
#                                     (scripts/bygg-qt-windows.sh, pakk.sh)
#   scripts/install-deps.sh fuzz      that, and clang with libFuzzer
#                                     (scripts/fuzz.sh)
# Several groups may be named; without one, every group is installed.
set -euo pipefail

PROGRAM=(
  build-essential
  cmake
  qt6-base-dev
  qt6-serialport-dev
  qt6-translations-l10n
  libqcustomplot-dev
  nlohmann-json3-dev
  # The core archive (SQLite's C API).
  libsqlite3-dev
)
TESTER=(
  pkg-config
  qt6-qpa-plugins
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  python3
  # The window tests read the saved PDF report back (pdftotext, pdfinfo) and
  # render its pages (pdftoppm).
  poppler-utils
  # The Debian package's check (dpkg-shlibdeps, lintian).
  dpkg-dev
  lintian
)
WINDOWS=(
  g++-mingw-w64-x86-64-posix
  googletest
  wine
  wine64
  # The fonts of Qt's offscreen platform in the window tests under Wine.
  fonts-dejavu-core
)
# Building Qt for Windows from Debian's source (scripts/bygg-qt-windows.sh)
# and the Windows packages (scripts/pakk.sh).
QT_WINDOWS=(
  dpkg-dev
  ninja-build
  qt6-base-dev-tools
  nsis
  zip
  unzip
  xvfb
  x11-apps
  x11-utils
  # Wine's own fonts (Tahoma and the rest), as a Windows window shows them.
  fonts-wine
  imagemagick
)
FUZZ=(
  clang
  libclang-rt-dev
)

grupper=("$@")
if [ ${#grupper[@]} -eq 0 ]; then
  grupper=(tester qt-windows fuzz)
fi
PAKKER=("${PROGRAM[@]}")
for g in "${grupper[@]}"; do
  case "$g" in
    program) ;;
    tester) PAKKER+=("${TESTER[@]}") ;;
    windows) PAKKER+=("${WINDOWS[@]}") ;;
    qt-windows) PAKKER+=("${WINDOWS[@]}" "${QT_WINDOWS[@]}") ;;
    fuzz) PAKKER+=("${FUZZ[@]}") ;;
    *) echo "install-deps.sh: ukjent gruppe «$g» (program, tester, windows, qt-windows, fuzz)" >&2; exit 2 ;;
  esac
done

mangler=()
for p in "${PAKKER[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    mangler+=("$p")
  fi
done

if [ ${#mangler[@]} -eq 0 ]; then
  exit 0
fi

echo "Installerer: ${mangler[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${mangler[@]}"
