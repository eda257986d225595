#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the rules, the windows headless, the
# real window system under Xvfb and the game natively on Wayland. Then the program once more
# without its X11 part and with clang++, in build-no-x11/, with the tests that need no X server.
# With --sanitize, the tests under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")"
preset=release
if [ "${1:-}" = "--sanitize" ]; then
    preset=sanitize
fi
scripts/install-deps.sh --tests
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)" -LE orca
# The screen reader's tests time what it says, so they run alone.
ctest --preset "$preset" -L orca

if [ "$preset" = release ]; then
    # What platforms without X11 build, with the compiler of the BSDs and macOS: only the
    # targets of the headless tests, with clang++ and its warnings as errors.
    cmake --preset clang-no-x11
    cmake --build --preset clang-no-x11 -j"$(nproc)"
    ctest --preset clang-no-x11 -j"$(nproc)"
fi
