#!/usr/bin/env bash
# Builds the suites whose rows are read by a thread of their own and shared between windows in
# build-tsan/ with ThreadSanitizer (-DQUOTE_SANITIZE_THREAD=ON; light optimisation, line tables
# only, a unity build) and runs their cases on the file, where those threads are, through CTest:
# the data sets (master/detail, shared reads, reading on), the model test, both window suites
# and the engine on its own. The first race reported ends that test program with a failure.
# The two cases that draw a PDF through the print buttons are left out: once Qt Gui (not built
# with the sanitizer) has drawn and embedded a font, ThreadSanitizer no longer sees the test
# thread's locks, and reports the background read's hand-over, whose every access is under its
# mutex, as a race.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$root/build-tsan"
suites=(data_tests model_tests customer_window_tests quotation_window_tests file_engine_tests
        engine_without_application_tests)
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DQUOTE_SANITIZE_THREAD=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_UNITY_BUILD=ON \
    >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${suites[@]}"
cd "$build_dir"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/thread-sanitizer.supp"
labels="^($(IFS='|'; echo "${suites[*]}"))\$"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900 -L "$labels" \
    -E '^server:|PrintAndSpreadsheetButtonsWorkOnlyWhenTurnedOn'
