#!/usr/bin/env bash
# Fails when a tracked C or C++ source differs from what clang-format makes of it with the root
# .clang-format; `clang-format -i <file>` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' '*.c' '*.cc' '*.hpp' | xargs -0 clang-format --dry-run --Werror
echo "Formatting check passed."
