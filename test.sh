#!/usr/bin/env bash
# Installs what is missing, builds everything (the programs, the tests, the
# benchmarks) and runs every test. It fails, after the tests, when a test
# left something in the temporary folder (see below).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh tester
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKJERNFIN_TESTER=ON -DKJERNFIN_YTELSE=ON >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen

# The tests promise to leave nothing in the temporary folder. Other builds
# (of this project too, by the same user) may run their tests on this
# machine at the same time and make files of the same names there, so:
# - the tests of this run get a temporary folder of their own (TMPDIR, which
#   the tests, Qt, std::filesystem, mkstemp and the programs they run all
#   follow): whatever is in it after the tests was left by one of them;
# - the system's temporary folder is listed before and after: what is new
#   there, belongs to this user and has a name these tests or the programs
#   they run make (kjernfin*, litevna-logg-*, lintian's mldbm-*), came from a
#   test that ignored TMPDIR, or from another build at the same time. Another
#   build's tests remove theirs when they end, so only what is still there
#   30 s after the tests counts. A build that leaves files there itself can
#   still be blamed here: the message names the files; rerun alone.
systemtmp=${TMPDIR:-/tmp}
testtmp=$(mktemp -d "$systemtmp/kjernfin-testkjoring.XXXXXX")
trap 'rm -rf "$testtmp"' EXIT
testnavn() {
  find "$systemtmp" -mindepth 1 -maxdepth 1 -user "$(id -u)" \
    \( -name 'kjernfin*' -o -name 'litevna-logg-*' -o -name 'mldbm-*' \) \
    ! -name "$(basename "$testtmp")" -printf '%f\n' 2>/dev/null | LC_ALL=C sort
}
foer=$(testnavn)

status=0
TMPDIR=$testtmp ctest --test-dir build --output-on-failure -j"$(nproc)" "$@" || status=$?

igjen=$(find "$testtmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
if [[ -n $igjen ]]; then
  echo "test.sh: testene etterlot dette i den midlertidige mappen:" >&2
  echo "$igjen" | sed 's/^/  /' >&2
  status=1
fi
nye=$(LC_ALL=C comm -13 <(echo "$foer") <(testnavn))
for (( s = 0; s < 30 && ${#nye} > 0; ++s )); do
  sleep 1
  nye=$(LC_ALL=C comm -12 <(echo "$nye") <(testnavn))
done
if [[ -n $nye ]]; then
  echo "test.sh: nytt i $systemtmp etter testene (fra en test som ikke bruker TMPDIR," >&2
  echo "eller fra en annen bygging som kjørte samtidig):" >&2
  echo "$nye" | sed 's/^/  /' >&2
  status=1
fi
exit "$status"
