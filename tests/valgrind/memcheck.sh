#!/usr/bin/env bash
# Runs a command under valgrind's memcheck: any invalid access or definite leak fails it.
set -euo pipefail
hier=$(dirname "$(readlink -f "$0")")
# A child forked before an exec (D-Bus starting its helper) is not the program: kept silent.
# Exit status 99 marks memcheck's findings apart from the command's own failures.
exec valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --track-origins=yes --num-callers=30 --child-silent-after-fork=yes \
    --suppressions="$hier/oktaquad.supp" --gen-suppressions=all "$@"
