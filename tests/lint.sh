#!/bin/bash
# Checks the project's own sources: their layout always, their code with clang-tidy where it is
# installed. Usage: lint.sh CLANG_FORMAT CLANG_TIDY|"" BUILD_DIR SOURCE_DIR FILE...
set -u
clang_format=$1
clang_tidy=$2
build=$3
quelle=$4
shift 4

fehler=0
"$clang_format" --dry-run --Werror "$@" || fehler=1

if [ -n "$clang_tidy" ] && [ -f "$build/compile_commands.json" ]; then
    # Only the program's own translation units: over the tests, clang-tidy takes many minutes on
    # two cores, longer than this entry may.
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
fi
exit $fehler
