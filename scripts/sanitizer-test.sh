#!/usr/bin/env bash
# Builds the program and its tests a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc) in build-san/ and runs the whole test
# suite there. Any report of either sanitizer fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh tester

MAPPE=${KJERNFIN_SAN_MAPPE:-build-san}
FLAGG="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 with line tables (-g1): what the sanitizers' reports need (every
# frame's file and line), at about 30 % less compile time than -O2 -g with
# the sanitizers on (analysis/tilpasning/tilpasning.cpp: 6,7 s of CPU instead of 9,4 s;
# without sanitizers 5,2 s). The benchmarks are not part of the test suite
# and are left out here.
OPT="-O1 -g1 -DNDEBUG"
cmake -S . -B "$MAPPE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKJERNFIN_YTELSE=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$OPT" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$OPT" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$FLAGG" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  ${KJERNFIN_DELTMAPPE:+-DKJERNFIN_DELTMAPPE="$KJERNFIN_DELTMAPPE"} >/dev/null
cmake --build "$MAPPE" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Leaks are reported; lsan.supp lists only leaks inside third-party
# libraries (see the file), never the project's own code.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A hang fails its test after ten minutes instead of holding up the run.
ctest --test-dir "$MAPPE" --output-on-failure --timeout 600 -j"$(nproc)" "$@"
