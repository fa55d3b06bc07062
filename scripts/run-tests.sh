#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test through CTest on Qt's
# offscreen platform. Then builds the whole suite again in build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs it once more; any report fails the run
# (QUOTE_SANITIZERS=0 skips this second pass).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600

if [ "${QUOTE_SANITIZERS:-1}" != 0 ]; then
    echo "--- the same suite under AddressSanitizer and UndefinedBehaviorSanitizer ---"
    bash "$root/scripts/run-sanitized-tests.sh"
fi
