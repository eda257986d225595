#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR under /usr and checks what lands there.
# Usage: installation.sh cmake build-dir packaging_tests package-version
set -euo pipefail
cmake=$1
build=$2
pruefer=$3
version=$4
hier=$(dirname "$0")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/baum" "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" ||
    { cat "$tmp/install.log" >&2; exit 1; }

status=0
OKTAQUAD_BAUM="$tmp/baum" "$pruefer" || status=1
bash "$hier/dokumente.sh" "$tmp/baum" "$version" || status=1
exit "$status"
