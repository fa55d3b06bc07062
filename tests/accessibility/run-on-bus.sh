#!/usr/bin/env bash
# Runs a clerk's task against the real Main through the accessibility bus: a private X display
# (Xvfb), a private D-Bus session with the AT-SPI bus in it, and Qt's accessibility bridge on.
#   run-on-bus.sh <Main> <folder of schema.sql and sample.sql> <script.py>
set -euo pipefail
main="$1" db="$2" script="$3"
for tool in Xvfb xdotool dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "python3-pyatspi is missing" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Xvfb picks a free display and writes its number once it accepts clients.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
# The server is waited for as it goes, so that the next run never meets its socket.
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -1 "$work/display")"
for _ in $(seq 100); do
    DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
mkdir "$work/office"
DISPLAY="$display" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    dbus-run-session -- /usr/bin/python3 "$script" "$main" "$db" "$work/office"
