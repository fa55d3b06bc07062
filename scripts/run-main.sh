#!/usr/bin/env bash
# Installs what Main needs, builds Main alone (in build/ or $BUILD_DIR), creates a starter
# data.mdb in the current folder when there is none (an existing file is never touched) and
# starts Main there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" --target Main
build_dir="${BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac

if [ ! -e data.mdb ]; then
    tmp="$(mktemp data.mdb.XXXXXX)"
    rm -f "$tmp"
    sqlite3 "$tmp" < "$root/db/schema.sql"
    sqlite3 "$tmp" < "$root/db/sample.sql"
    mv -n "$tmp" data.mdb
    rm -f "$tmp"
    echo "Created a starter data.mdb in $(pwd)"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found. Everything is built; start Main from this folder with:"
    echo "    $build_dir/main/Main"
    exit 0
fi
exec "$build_dir/main/Main"
