#!/usr/bin/env bash
# Checks the man page against the program: the same usage line and options as --help, and an
# exit status for each way the program ends without a window. Usage: handbuch.sh man-page program
set -euo pipefail
seite=$1
programm=$2
fehler=0
fehlt() {
    echo "FAIL: $*" >&2
    fehler=1
}

# As plain ASCII text, so that the page's minus signs read as the hyphens --help prints.
text=$(groff -man -Tascii -P-cbou "$seite" 2>&1)
abschnitt() { awk -v a="$1" '/^[A-Z]/ { drin = ($0 == a); next } drin' <<<"$text"; }
optionen() { { grep -oE '^ +--?[a-z][a-z-]*' || true; } | tr -d ' ' | sort -u; }

hilfe=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programm" --help)
aufruf=$(head -n 1 <<<"$hilfe")
synopsis=$(abschnitt SYNOPSIS | sed 's/^ *//' | sed '/^$/d')
[ "Usage: $synopsis" = "$aufruf" ] || fehlt "SYNOPSIS '$synopsis' is not the usage line '$aufruf'"

laut_hilfe=$(optionen <<<"$hilfe")
laut_seite=$(abschnitt OPTIONS | optionen)
[ -n "$laut_hilfe" ] || fehlt "--help lists no options"
[ "$laut_seite" = "$laut_hilfe" ] ||
    fehlt "OPTIONS lists '$(echo $laut_seite)', --help lists '$(echo $laut_hilfe)'"

# The statuses the program gives for a wrong argument and for no display are on the page.
status() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programm" "$@" >/dev/null 2>&1 || echo $?; }
stati=$(abschnitt "EXIT STATUS" | { grep -oE '^ +[0-9]+( |$)' || true; } | tr -d ' ' | sort -n |
    tr '\n' ' ')
for s in 0 "$(status --ungueltig)" "$(status)"; do
    [[ " $stati" == *" ${s:-0} "* ]] || fehlt "EXIT STATUS '$stati' lacks ${s:-0}"
done
exit "$fehler"
