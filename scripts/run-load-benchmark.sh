#!/usr/bin/env bash
# The load benchmark: one workstation alone, then 50 at once, each a process of its own driving
# the data layer (customers added, shared rows changed, own rows deleted) on one database of a
# private PostgreSQL server, as a clerk's login over the server's Unix socket. At the end of
# each run every acknowledged write is held against the server's rows; the run prints the
# Posts, the refusals and the median and 99th percentile of a Post's time.
#
# Installs what the build needs (scripts/install-deps.sh), builds the benchmark alone in build/
# (or $BUILD_DIR), starts a server of its own in <build>/load-bench/server and removes it on
# exit. Arguments go to the benchmark, e.g. --seconds 60 --single-seconds 30
# --workstations 50 --shared-rows 5 --pause-ms 0. Never part of CI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" --target quote_load_bench
build_dir="${BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
bench="$build_dir/bench/quote_load_bench"
if [ ! -x "$bench" ]; then
    echo "The load benchmark was not built: is libbenchmark-dev installed?" >&2
    exit 1
fi

server_dir="$build_dir/load-bench/server"
pg() { bash "$root/scripts/test-postgres.sh" "$1" "$server_dir"; }
trap 'pg stop >/dev/null 2>&1 || true' EXIT
pg start >/dev/null

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
"$bench" --server "$server_dir/connection.env" --work "$build_dir/load-bench/journals" "$@"
