#!/usr/bin/env bash
# Installs what the benchmarks need, builds in build/ (or $BUILD_DIR), generates the large
# data.mdb once into <build>/bench-cache/ (100,000 customers, 1,000,000 quotation lines), and
# files of 1,000, 100,000 and 1,000,000 customers only for the window benchmarks, and
# runs every benchmark on Qt's offscreen platform. Each figure is a ratio to a baseline
# measured in the same run; the run ends with a summary of the figures and their targets.
# Arguments go to the benchmark program, e.g. --benchmark_filter=B1.
#
# The server benchmarks run on a private PostgreSQL server (scripts/test-postgres.sh) in
# <build>/bench-cache/server, on its Unix socket. The large data is moved onto it once with
# JetImport --to-server (about 75 seconds); the server is halted on exit with its data kept,
# and the next run starts it again. QUOTE_BENCH_SERVER tells the benchmarks where it is.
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

server_dir="$build_dir/bench-cache/server"
pg() { bash "$root/scripts/test-postgres.sh" "$@" "$server_dir"; }
psql_bench() {
    "$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)/psql" -X -q -v ON_ERROR_STOP=1 \
        -h "$SOCKET" -p "$PORT" -U "$SUPERUSER" "$@"
}
large="$(QT_QPA_PLATFORM=offscreen "$bench" --large-database)"
loaded="$server_dir/loaded-$(basename "$large")"
# shellcheck disable=SC1091
if [ -f "$loaded" ] && pg restart >/dev/null 2>&1; then
    source "$server_dir/connection.env"
else
    rm -f "$loaded"
    echo "Starting a server in $server_dir and moving $large onto it (once) ..."
    pg start >/dev/null
    source "$server_dir/connection.env"
fi
trap 'pg halt >/dev/null 2>&1 || true' EXIT
export QUOTE_BENCH_SERVER="host=$SOCKET port=$PORT dbname=quote_bench user=$SUPERUSER"
if [ ! -f "$loaded" ]; then
    psql_bench -d postgres -c "CREATE DATABASE quote_bench TEMPLATE $TEMPLATE"
    QUOTE_DATABASE="$QUOTE_BENCH_SERVER" "$build_dir/importer/JetImport" --to-server "$large" |
        tail -n 1
    psql_bench -d quote_bench -c "VACUUM ANALYZE"
    touch "$loaded"
fi

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
QT_QPA_PLATFORM=offscreen "$bench" "$@"
