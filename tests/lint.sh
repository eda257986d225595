#!/bin/bash
# Checks the project's own sources: their layout with clang-format, their code with clang-tidy.
# Usage: lint.sh CLANG_FORMAT CLANG_TIDY BUILD_DIR SOURCE_DIR FILE...
# A missing tool fails the check: scripts/install-deps.sh --tests installs both.
set -u
clang_format=$1
clang_tidy=$2
build=$3
quelle=$4
shift 4

fehler=0
for werkzeug in "clang-format=$clang_format" "clang-tidy=$clang_tidy"; do
    if ! [ -x "${werkzeug#*=}" ]; then
        echo "lint: ${werkzeug%%=*} is not installed (scripts/install-deps.sh --tests installs it)" >&2
        fehler=1
    fi
done
if ! [ -f "$build/compile_commands.json" ]; then
    echo "lint: $build/compile_commands.json is missing, clang-tidy has nothing to read" >&2
    fehler=1
fi
if [ $fehler -ne 0 ]; then
    exit 1
fi

"$clang_format" --dry-run --Werror "$@" || fehler=1

# Only the program's own translation units: over the tests, clang-tidy takes many minutes on two
# cores, longer than this entry may.
einheiten=()
for f in "$@"; do
    case "$f" in
    "$quelle"/src/*.cpp) einheiten+=("$f") ;;
    esac
done
if [ ${#einheiten[@]} -gt 0 ]; then
    printf '%s\0' "${einheiten[@]}" |
        xargs -0 -n 1 -P "$(nproc)" "$clang_tidy" -p "$build" --quiet 2>/dev/null || fehler=1
fi
exit $fehler
