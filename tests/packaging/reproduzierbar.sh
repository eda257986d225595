#!/usr/bin/env bash
# Builds the package of the last commit twice, in two fresh clones in different folders, one
# after the other, and requires the two packages to be the same bytes.
# Usage: reproduzierbar.sh source-dir cmake cpack build-type
set -euo pipefail
quelle=$1
cmake=$2
cpack=$3
art=$4

if ! git -C "$quelle" rev-parse --verify -q HEAD >/dev/null; then
    echo "no git checkout: nothing to build twice"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Only what the package holds is built; tests and benchmarks stay off.
baue() {
    local wurzel=$1
    mkdir -p "$wurzel"
    git clone -q --no-hardlinks "$quelle" "$wurzel/quelle"
    git -C "$wurzel/quelle" checkout -q "$(git -C "$quelle" rev-parse HEAD)"
    (
        unset SOURCE_DATE_EPOCH
        "$cmake" -S "$wurzel/quelle" -B "$wurzel/bau" -DCMAKE_BUILD_TYPE="$art" \
            -DOKTAQUAD_BUILD_TESTS=OFF -DOKTAQUAD_BUILD_BENCH=OFF
        "$cmake" --build "$wurzel/bau" -j2 --target oktaquad oktaquad_verpackung
        cd "$wurzel/bau" && "$cpack" -G DEB -B "$wurzel/paket"
    ) >"$wurzel.log" 2>&1 || { cat "$wurzel.log" >&2; exit 1; }
    ls "$wurzel"/paket/*.deb
}
erstes=$(baue "$tmp/erster")
# Another folder, of another length, and file times a little later.
sleep 1
zweites=$(baue "$tmp/zweiter/bau-eines-anderen-tages")

if cmp "$erstes" "$zweites"; then
    exit 0
fi
# Say where they differ: the archive members, and the files of the data archive.
for d in "$erstes" "$zweites"; do
    mkdir -p "$d.teile" && (cd "$d.teile" && ar x "$d")
done
for teil in $(ar t "$erstes"); do
    cmp -s "$erstes.teile/$teil" "$zweites.teile/$teil" || echo "FAIL: $teil differs" >&2
done
diff <(dpkg-deb --fsys-tarfile "$erstes" | tar -tv --full-time) \
    <(dpkg-deb --fsys-tarfile "$zweites" | tar -tv --full-time) >&2 || true
for d in "$erstes" "$zweites"; do dpkg-deb -x "$d" "$d.baum"; done
diff -r "$erstes.baum" "$zweites.baum" >&2 || true
exit 1
