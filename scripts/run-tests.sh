#!/usr/bin/env bash
# Installs what the tests need, builds in build/ (or $BUILD_DIR), runs every test through CTest
# on Qt's offscreen platform and checks the staged install and the .deb
# (scripts/check-install.sh). Then builds the whole suite again in build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs it once more, and the suites that read on threads of
# their own under ThreadSanitizer; any report fails the run (QUOTE_SANITIZERS=0 skips both).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# One compilation per batch of a library's files (a unity build): the whole build in a fresh
# clone takes some minutes less.
CMAKE_ARGS="-DCMAKE_UNITY_BUILD=ON ${CMAKE_ARGS:-}" bash "$root/scripts/build.sh"
build_dir="${BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600)

echo "--- installed into a staging folder, and as a .deb ---"
BUILD_DIR="$build_dir" bash "$root/scripts/check-install.sh"

if [ "${QUOTE_SANITIZERS:-1}" != 0 ]; then
    echo "--- the same suite under AddressSanitizer and UndefinedBehaviorSanitizer ---"
    bash "$root/scripts/run-sanitized-tests.sh"
    echo "--- the suites that read on threads of their own, under ThreadSanitizer ---"
    bash "$root/scripts/run-thread-sanitized-tests.sh"
fi
