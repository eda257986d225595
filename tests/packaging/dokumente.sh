#!/usr/bin/env bash
# Checks the installed documents below a root: compressed as Debian wants, man page and
# changelog readable, copyright in the machine-readable format. Usage: dokumente.sh root version
set -euo pipefail
wurzel=$1
version=$2
fehler=0
fehlt() {
    echo "FAIL: $*" >&2
    fehler=1
}

man=$wurzel/usr/share/man/man6/oktaquad.6.gz
changelog=$wurzel/usr/share/doc/oktaquad/changelog.Debian.gz
copyright=$wurzel/usr/share/doc/oktaquad/copyright

# gzip -9n: no file name (flag bit 3), no time stamp (bytes 4 to 7), best compression (byte 8 = 2).
for datei in "$man" "$changelog"; do
    gzip -t "$datei" || fehlt "$datei is no valid gzip file"
    read -r -a kopf < <(od -An -tu1 -N10 "$datei")
    if [ $((kopf[3] & 8)) -ne 0 ]; then fehlt "$datei keeps its file name"; fi
    if [ "${kopf[4]}${kopf[5]}${kopf[6]}${kopf[7]}" != 0000 ]; then
        fehlt "$datei keeps a time stamp"
    fi
    if [ "${kopf[8]}" -ne 2 ]; then fehlt "$datei is not compressed at the best level"; fi
done

# As lintian reads man pages: any warning of the formatter is a fault.
warnungen=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null) || fehlt "man cannot format $man"
if [ -n "$warnungen" ]; then fehlt "man page warnings: $warnungen"; fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man" 2>/dev/null | col -b)
for abschnitt in NAME SYNOPSIS DESCRIPTION FILES; do
    grep -qx "$abschnitt" <<<"$text" || fehlt "man page has no section $abschnitt"
done

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
gzip -dc "$changelog" >"$tmp"
neueste=$(dpkg-parsechangelog -l "$tmp" -S Version) || fehlt "changelog does not parse"
if [ "${neueste:-}" != "$version" ]; then
    fehlt "changelog's newest version is '${neueste:-}', expected '$version'"
fi

# DEP-5: the format line, and every licence named by a Files paragraph is given in full.
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fehlt "copyright does not start with the DEP-5 format line"
grep -q '^Files: \*$' "$copyright" || fehlt "copyright has no Files: * paragraph"
while read -r lizenz; do
    # A paragraph of its own: the licence line directly followed by its text.
    awk -v l="License: $lizenz" '$0 == l { getline; if ($0 ~ /^ /) found = 1 } END { exit !found }' \
        "$copyright" || fehlt "copyright names licence '$lizenz' without its text"
done < <(awk '/^Files:/ { f = 1 } f && /^License:/ { print $2; f = 0 }' "$copyright")

exit "$fehler"
