#!/usr/bin/env bash
# Builds every test in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DQUOTE_SANITIZE=ON; light optimisation, line tables only and a unity build, to keep the build
# short) and runs the suite through CTest. The first report of either sanitizer ends that test program
# with a failure. Leaks are checked too: the suite, Qt's offscreen platform included, has none.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$root/build-asan"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DQUOTE_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
cd "$build_dir"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900
