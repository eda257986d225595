#!/usr/bin/env bash
# Builds the Debian package into a temporary directory and checks its fields and its contents.
# Usage: paket.sh cpack build-dir packaging_tests package-version [optimised]
# The checked C library functions come with optimisation only: a Debug or sanitizer build's
# package is checked for everything else ("optimised" 0).
set -euo pipefail
cpack=$1
build=$2
pruefer=$3
version=$4
optimiert=${5:-1}
hier=$(cd "$(dirname "$0")" && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Under the strictest umask: the package's directories must not depend on the packager's.
(cd "$build" && umask 077 && "$cpack" -G DEB -B "$tmp/paket" >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log" >&2; exit 1; }

fehler=0
fehlt() {
    echo "FAIL: $*" >&2
    fehler=1
}

shopt -s nullglob
pakete=("$tmp"/paket/*.deb)
if [ ${#pakete[@]} -ne 1 ]; then
    echo "FAIL: expected one package, found: ${pakete[*]:-none}" >&2
    exit 1
fi
deb=${pakete[0]}
architektur=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "oktaquad_${version}_${architektur}.deb" ] ||
    fehlt "package file is named $(basename "$deb")"

feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = oktaquad ] || fehlt "Package is '$(feld Package)'"
[ "$(feld Version)" = "$version" ] || fehlt "Version is '$(feld Version)', expected '$version'"
[ "$(feld Architecture)" = "$architektur" ] || fehlt "Architecture is '$(feld Architecture)'"
[ "$(feld Section)" = games ] || fehlt "Section is '$(feld Section)'"
[[ "$(feld Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fehlt "Maintainer is '$(feld Maintainer)'"
[ -n "$(feld Description | sed -n 2p)" ] || fehlt "Description has no long text"
# Package managers show the description as it is: no line wider than a terminal.
if feld Description | awk 'length($0) > 80 { exit 1 }'; then :; else
    fehlt "Description has lines longer than 80 characters"
fi
# Without dpkg-shlibdeps CPack writes no library dependencies and says nothing.
abhaengig=$(feld Depends)
for paket in libqt6gui6 libqt6widgets6 libc6 qt6-qpa-plugins fonts-liberation2; do
    [[ ", $abhaengig," =~ ,\ $paket[\ ,] ]] || fehlt "Depends '$abhaengig' lacks $paket"
done

# Every entry belongs to root, directories are 0755.
while read -r rechte besitzer _ _ _ pfad _; do
    [ "$besitzer" = root/root ] || fehlt "$pfad belongs to $besitzer"
    if [[ $rechte == d* ]] && [ "$rechte" != drwxr-xr-x ]; then fehlt "$pfad has $rechte"; fi
done < <(dpkg-deb -c "$deb")

dpkg-deb -x "$deb" "$tmp/baum"
# A game, where Debian keeps games.
programm=$tmp/baum/usr/games/oktaquad
if [ -f "$programm" ]; then
    file -b "$programm" | grep -q ', stripped' || fehlt "the program is not stripped"
    readelf -lW "$programm" | grep -q GNU_RELRO || fehlt "the program has no read-only relocations"
    readelf -dW "$programm" | grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' ||
        fehlt "the program does not bind all symbols at start"
    # Read whole first: grep -q would end the pipe early, and pipefail count that against it.
    symbole=$(readelf -sW --dyn-syms "$programm")
    grep -q '__stack_chk_fail' <<<"$symbole" || fehlt "the program has no stack protector"
    if [ "$optimiert" = 1 ]; then
        grep -Eq '__[a-z]+_chk@' <<<"$symbole" ||
            fehlt "the program uses no checked string or memory functions"
    fi
    if readelf -SW "$programm" | grep -E ' \.comment | \.note '; then
        fehlt "the program keeps a .comment or .note section"
    fi
else
    fehlt "the package has no usr/games/oktaquad"
fi

# Debian's package checker, with its informational and pedantic tags shown; only the pedantic
# ones are let pass.
if command -v lintian >/dev/null; then
    ohne=()
    if [ "$optimiert" != 1 ]; then
        ohne=(--suppress-tags hardening-no-fortify-functions)
    fi
    lintian -I --pedantic --fail-on error,warning,info "${ohne[@]}" "$deb" ||
        fehlt "lintian finds errors, warnings or infos"
else
    echo "lintian is not installed: the package is not checked by it"
fi

OKTAQUAD_BAUM="$tmp/baum" OKTAQUAD_PROGRAMMVERZEICHNIS=usr/games "$pruefer" || fehler=1
bash "$hier/dokumente.sh" "$tmp/baum" "$version" || fehler=1
exit "$fehler"
