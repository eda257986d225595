#!/usr/bin/env bash
# Starts the program on the display and checks that its window's class is the one the desktop
# entry names, so that docks and task bars put the entry's icon on it.
# Usage: fensterklasse.sh program desktop-entry
set -euo pipefail
programm=$1
eintrag=$2

erwartet=$(sed -n 's/^StartupWMClass=//p' "$eintrag")
if [ -z "$erwartet" ]; then
    echo "FAIL: $eintrag names no StartupWMClass" >&2
    exit 1
fi

"$programm" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

fenster=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
if [ -z "$fenster" ]; then
    echo "FAIL: the program showed no window" >&2
    exit 1
fi
# WM_CLASS(STRING) = "instance", "class"
klasse=$(xprop -id "$fenster" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
if [ "$klasse" != "$erwartet" ]; then
    echo "FAIL: the window's class is '$klasse', the desktop entry expects '$erwartet'" >&2
    exit 1
fi
echo "window class $klasse"
