#!/usr/bin/env bash
# Runs a command in a private Xvfb server and stops the server after: 1024x768 without a window
# manager unless asked otherwise with --screen WIDTHxHEIGHT and --openbox.
set -euo pipefail

bildschirm=1024x768
openbox=no
while [ $# -gt 0 ]; do
    case "$1" in
    --screen)
        bildschirm=${2:-}
        shift 2 || true
        ;;
    --openbox)
        openbox=yes
        shift
        ;;
    *)
        break
        ;;
    esac
done
if [ $# -eq 0 ] || ! [[ "$bildschirm" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--screen WIDTHxHEIGHT] [--openbox] command [arguments...]" >&2
    exit 2
fi

hier=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
xvfb_pid=
openbox_pid=
# Asks a server to end, and ends it when it has not within five seconds: a server that hangs
# in its own shutdown must not keep the test, and everything waiting on its output, running.
beende() {
    # An explicit status: in the exit trap a bare return would give the command's, and a failed
    # command would then end the clean-up here under set -e, leaving the server running.
    if [ -z "$1" ]; then
        return 0
    fi
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do
        if ! kill -0 "$1" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if kill -0 "$1" 2>/dev/null; then
        echo "$2 did not end within 5 s of SIGTERM; killed" >&2
        kill -KILL "$1" 2>/dev/null || true
    fi
    wait "$1" 2>/dev/null || true
}
aufraeumen() {
    beende "$openbox_pid" openbox
    beende "$xvfb_pid" Xvfb
    rm -rf "$tmp"
}
trap aufraeumen EXIT

# The server picks a free display number itself and writes it when it is ready to accept
# clients: choosing a number first races with other servers starting at the same time.
# -noreset: the server would otherwise reset whenever its last client leaves, and a program
# connecting just then (the accessibility bus launcher leaves as the game starts) fails.
Xvfb -displayfd 3 -screen 0 "${bildschirm}x24" -nolisten tcp -noreset 3>"$tmp/display" </dev/null \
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
export DISPLAY=":$nummer"
# A private runtime directory keeps Qt from warning about a missing one.
export XDG_RUNTIME_DIR="$tmp"

if [ "$openbox" = yes ]; then
    # Its own configuration and none of the user's: one desktop, no menus, no desktop switching.
    # It runs the start-up command once it manages the screen; the root window then names its
    # check window.
    XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
        openbox --sm-disable --config-file "$hier/openbox.xml" \
        --startup "touch $tmp/openbox-bereit" </dev/null >"$tmp/openbox.log" 2>&1 &
    openbox_pid=$!
    bereit=no
    for _ in $(seq 200); do
        if [ -e "$tmp/openbox-bereit" ] &&
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            bereit=yes
            break
        fi
        if ! kill -0 "$openbox_pid" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if [ "$bereit" != yes ]; then
        echo "openbox did not take the screen:" >&2
        cat "$tmp/openbox.log" >&2
        exit 1
    fi
fi

status=0
"$@" </dev/null || status=$?
exit "$status"
