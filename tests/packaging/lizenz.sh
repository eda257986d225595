#!/bin/bash
# The licence at the root says what the package's copyright file says: the same holder and year,
# the same MIT text. Usage: lizenz.sh LICENSE COPYRIGHT
set -u
lizenz=$1
copyright=$2
fehler=0

inhaber=$(sed -n 's/^Copyright \(.*\)$/\1/p' "$lizenz")
if [ -z "$inhaber" ] || ! grep -qxF "Copyright: $inhaber" "$copyright"; then
    echo "holder and year: \"${inhaber}\" in $lizenz, in $copyright:" >&2
    grep '^Copyright:' "$copyright" >&2
    fehler=1
fi
grep -qxF 'License: MIT' "$copyright" || {
    echo "$copyright names no MIT licence" >&2
    fehler=1
}
# The text after the holder's line, against the last licence paragraph of the copyright file,
# whose lines are indented by one space and whose empty lines are a lone dot.
if ! diff <(sed -n '/^Copyright /,$p' "$lizenz" | tail -n +3) \
    <(awk '$0 == "License: MIT" { text = ""; drin = 1; next } drin { text = text $0 "\n" }
           END { printf "%s", text }' "$copyright" | sed 's/^ //; s/^\.$//') >&2; then
    echo "the licence texts differ" >&2
    fehler=1
fi
exit $fehler
