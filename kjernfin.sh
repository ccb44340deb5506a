#!/usr/bin/env bash
# Installs what building and running the program needs, builds the window
# (incrementally; not the command line, the tests, benchmarks or other
# tools) and starts it. Without a display it builds kjernfin-cli instead and
# analyses the files with it, options and all ("./kjernfin.sh --kjerne FT-37
# --n 2 FIL"). File names are taken from the folder the script was started
# from.
set -euo pipefail
mappe="$(cd "$(dirname "$0")" && pwd)"
# On Linux the window needs a display; without one the command line
# analyses the files instead.
if [ "$(uname -s)" = "Linux" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
   [ -z "${QT_QPA_PLATFORM:-}" ]; then
  "$mappe/scripts/bygg-programmene.sh" kjernfin-cli
  echo "Ingen skjerm (DISPLAY/WAYLAND_DISPLAY er ikke satt): vinduet kan ikke vises; kjernfin-cli analyser brukes i stedet." >&2
  if [ $# -eq 0 ]; then
    exec "$mappe/build/bin/kjernfin-cli" --help
  fi
  exec "$mappe/build/bin/kjernfin-cli" analyser "$@"
fi
"$mappe/scripts/bygg-programmene.sh" kjernfin
exec "$mappe/build/bin/kjernfin" "$@"
