#!/usr/bin/env bash
# Installs what the benchmarks need, builds in build/ (or $BUILD_DIR), generates the large
# data.mdb once into <build>/bench-cache/ (100,000 customers, 1,000,000 quotation lines), and
# files of 1,000, 100,000 and 1,000,000 customers only for the window benchmarks, and
# runs every benchmark on Qt's offscreen platform. Each figure is a ratio to a baseline
# measured in the same run; the run ends with a summary of the figures and their targets.
# Arguments go to the benchmark program, e.g. --benchmark_filter=B1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build_dir="${BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
bench="$build_dir/bench/quote_bench"
if [ ! -x "$bench" ]; then
    echo "The benchmark program was not built: is libbenchmark-dev installed?" >&2
    exit 1
fi
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
QT_QPA_PLATFORM=offscreen "$bench" "$@"
