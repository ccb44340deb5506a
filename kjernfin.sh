#!/usr/bin/env bash
# Installs what is missing, builds (incrementally) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
# On Linux the window needs a display; without one the command line
# analyses the files instead.
if [ "$(uname -s)" = "Linux" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
   [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ingen skjerm (DISPLAY/WAYLAND_DISPLAY er ikke satt): vinduet kan ikke vises; kjernfin-cli analyser brukes i stedet." >&2
  if [ $# -eq 0 ]; then
    exec build/bin/kjernfin-cli --help
  fi
  exec build/bin/kjernfin-cli analyser "$@"
fi
exec build/bin/kjernfin "$@"
