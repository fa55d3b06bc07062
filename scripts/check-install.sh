#!/usr/bin/env bash
# Installs the built programs into a staging folder (DESTDIR) and proves that they work there:
# the staged Main starts on a copy of the staged starter data.mdb and keeps running without a
# word on stderr; the launcher copies the starter into a fresh user's data folder on the first
# start only, never over an existing file, and never for a workstation on the server; and the
# .deb holds the programs, the desktop entries and the icon, and names its packages. Run by
# run-tests.sh after the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr >/dev/null
bin="$stage/usr/bin"
starter="$stage/usr/share/sample-quotation/data.mdb"

fail() {
    echo "check-install: $*" >&2
    exit 1
}

for f in "$bin/Main" "$bin/Brelko" "$bin/JetImport" "$bin/QuoteReport" "$bin/quote-launcher" "$starter" \
    "$stage/usr/share/applications/sample-quotation.desktop" \
    "$stage/usr/share/applications/sample-quotation-brelko.desktop" \
    "$stage/usr/share/icons/hicolor/32x32/apps/sample-quotation.png"; do
    [ -e "$f" ] || fail "not installed: ${f#"$stage"}"
done
[ "$(sqlite3 "$starter" 'SELECT count(*) FROM customer')" -gt 0 ] || fail "the starter holds no customers"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts a program in the background for two seconds; it must still be running then, and have
# written nothing to stderr. Its output is left in $work/out and $work/err.
runs_for_two_seconds() {
    "$@" >"$work/out" 2>"$work/err" &
    local pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || { cat "$work/err" >&2; fail "$* ended early"; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # The offscreen platform itself says this of every top-level window.
    if grep -qvx 'This plugin does not support propagateSizeHints()' "$work/err"; then
        cat "$work/err" >&2
        fail "$* wrote to stderr"
    fi
}

# The staged Main on a copy of the staged starter, in a folder of its own.
mkdir "$work/office"
cp "$starter" "$work/office/data.mdb"
chmod u+w "$work/office/data.mdb"
(cd "$work/office" && runs_for_two_seconds "$bin/Main")

# The staged QuoteReport there: the sample quotation as PDF (both lines and the total), the
# register as a workbook an independent reader opens (the five sample customers).
(cd "$work/office" && "$bin/QuoteReport" quotation S001 Q2026001 q.pdf &&
    "$bin/QuoteReport" customers c.xlsx) 2>"$work/err" || { cat "$work/err" >&2; fail "QuoteReport failed"; }
for part in "彩盒 A-100" "外箱 B-200" "3098"; do
    pdftotext "$work/office/q.pdf" - | grep -q "$part" || fail "the quotation's PDF lacks $part"
done
[ "$(/usr/bin/python3 -c 'import openpyxl, sys; print(openpyxl.load_workbook(sys.argv[1]).active.max_row)' \
    "$work/office/c.xlsx")" = 6 ] || fail "the register's workbook does not hold the five customers"

# The launcher for a user who never ran it: the starter arrives, with a notice.
export HOME="$work/home"
unset XDG_DATA_HOME
data="$HOME/.local/share/SampleQuotation/Main"
runs_for_two_seconds "$bin/quote-launcher"
cmp -s "$starter" "$data/data.mdb" || fail "the first start did not copy the starter to $data"
grep -q "data.mdb" "$work/out" || fail "the first start said nothing"
[ "$(ls -A "$data")" = "data.mdb" ] || fail "left behind in $data: $(ls -A "$data")"

# The second start finds the clerk's own file and leaves it alone.
sqlite3 "$data/data.mdb" "DELETE FROM customer"
runs_for_two_seconds "$bin/quote-launcher"
[ "$(sqlite3 "$data/data.mdb" 'SELECT count(*) FROM customer')" = 0 ] ||
    fail "the second start replaced the clerk's data.mdb"
[ ! -s "$work/out" ] || fail "the second start gave the first-start notice"

# XDG_DATA_HOME moves the data folder.
export XDG_DATA_HOME="$work/xdg"
runs_for_two_seconds "$bin/quote-launcher"
cmp -s "$starter" "$XDG_DATA_HOME/SampleQuotation/Main/data.mdb" ||
    fail "the launcher ignored XDG_DATA_HOME"

# A workstation pointed at the office's server gets no file of its own.
export HOME="$work/office-home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME/.config"
printf '[database]\nconnection=host=office-a,office-b dbname=quote\n' >"$HOME/.config/SampleQuotation.conf"
runs_for_two_seconds "$bin/quote-launcher"
[ ! -e "$HOME/.local/share/SampleQuotation/Main/data.mdb" ] ||
    fail "the launcher copied the starter for a workstation on the server"

# The .deb.
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build_dir"/sample-quotation_*.deb | head -n1)"
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/Main ./usr/bin/Brelko ./usr/bin/JetImport ./usr/bin/QuoteReport ./usr/bin/quote-launcher \
    ./usr/share/sample-quotation/data.mdb ./usr/share/applications/sample-quotation.desktop \
    ./usr/share/applications/sample-quotation-brelko.desktop \
    ./usr/share/icons/hicolor/32x32/apps/sample-quotation.png; do
    grep -q " $f\$" <<<"$contents" || fail "$deb lacks $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for p in qt6-qpa-plugins fonts-wqy-microhei qt6-translations-l10n libsqlite3-0 libmdb3 \
    libqt6widgets6; do
    grep -q "$p" <<<"$depends" || fail "$deb does not depend on $p: $depends"
done
echo "Install check passed: staged programs start; $(basename "$deb") holds them."
