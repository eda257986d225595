#!/usr/bin/env bash
# Runs a command in a private Xvfb server (1024x768, no window manager) and stops the server after.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi

tmp=$(mktemp -d)
xvfb_pid=
aufraeumen() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap aufraeumen EXIT

# The server picks a free display number itself and writes it when it is ready to accept
# clients: choosing a number first races with other servers starting at the same time.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" </dev/null \
    >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!

nummer=
for _ in $(seq 200); do
    # A whole line: the number is complete.
    if [ "$(wc -l <"$tmp/display")" -ge 1 ]; then
        nummer=$(head -n 1 "$tmp/display")
        break
    fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [ -z "$nummer" ]; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi

# A private runtime directory keeps Qt from warning about a missing one.
status=0
DISPLAY=":$nummer" XDG_RUNTIME_DIR="$tmp" "$@" </dev/null || status=$?
exit "$status"
