#!/usr/bin/env bash
# The harness itself: whatever the command does, the command's status comes back and no server
# it started is left running, also when the servers do not answer their SIGTERM.
set -euo pipefail
harness="$(cd "$(dirname "$0")" && pwd)/mit-xvfb.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fehler=0

# Each case: name, with or without openbox, the status the harness must return, a word that its
# errors must hold or "-", and the command, which first notes the servers' process ids (its
# siblings) in $tmp/pids.
fall() {
    local name=$1 wm=$2 soll=$3 muster=$4
    shift 4
    local status=0 optionen=() server=1
    if [ "$wm" = openbox ]; then
        optionen=(--openbox)
        server=2
    fi
    bash "$harness" "${optionen[@]}" bash -c \
        'pgrep -P $PPID -x "Xvfb|openbox" >"$0/pids"; eval "$*"' "$tmp" "$@" \
        2>"$tmp/err" || status=$?
    if [ "$status" != "$soll" ]; then
        echo "$name: status $status, $soll expected" >&2
        fehler=1
    fi
    if [ "$muster" != - ] && ! grep -q "$muster" "$tmp/err"; then
        echo "$name: no \"$muster\" in the errors:" >&2
        cat "$tmp/err" >&2
        fehler=1
    fi
    if [ "$(wc -l <"$tmp/pids")" != "$server" ]; then
        echo "$name: the servers were not found" >&2
        fehler=1
    fi
    local pid
    while read -r pid; do
        if kill -0 "$pid" 2>/dev/null; then
            echo "$name: server $pid left running" >&2
            kill -KILL "$pid" 2>/dev/null || true
            fehler=1
        fi
    done <"$tmp/pids"
}

for wm in openbox ohne; do
    fall "a command that succeeds, $wm" $wm 0 - true
    fall "a command that fails, $wm" $wm 3 - 'exit 3'
    fall "servers that ignore SIGTERM, $wm" $wm 0 \
        "Xvfb did not end within 5 s of SIGTERM; killed" 'kill -STOP $(cat "$0/pids")'
    fall "a failing command and servers that ignore SIGTERM, $wm" $wm 4 \
        "Xvfb did not end within 5 s of SIGTERM; killed" 'kill -STOP $(cat "$0/pids"); exit 4'
done
exit "$fehler"
