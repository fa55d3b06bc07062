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
# A display of its own, away from the low numbers a desktop or another test uses. -noreset: by
# default the server starts over whenever its last client leaves (the probe below, say), and
# refuses whoever connects meanwhile.
xvfb="" display=":0"
for _ in 1 2 3; do
    number=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    display=":$number"
    Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    sleep 0.2
    kill -0 "$xvfb" 2>/dev/null && break  # another took the number first: try another
done
# The server is waited for as it goes, so that no later run meets its socket.
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
answering=no
for _ in $(seq 100); do
    if DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1; then answering=yes; break; fi
    sleep 0.1
done
if [ "$answering" != yes ]; then
    echo "the X server on $display does not answer:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
mkdir "$work/office"
status=0
# Built with AddressSanitizer, Main reads the display's keyboard description through
# libxkbcommon, which copies a name that ends at its length rather than at a zero (as strndup
# allows); the sanitizer's strict string checks take that for an overflow, so they are off here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0"
# Keys go to the program as typed: no input method of the machine's in between.
unset QT_IM_MODULE XMODIFIERS GTK_IM_MODULE
DISPLAY="$display" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    dbus-run-session -- /usr/bin/python3 "$script" "$main" "$db" "$work/office" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- the X server said:" >&2
    cat "$work/xvfb.log" >&2
fi
exit "$status"
