#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the rules, the windows headless and the
# real window system under Xvfb. Then the program once more without its X11 part, in
# build-no-x11/, with the tests that need no X server. With --sanitize, the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/.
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
# Orca's own timing varies with the machine's load, and on a busy machine about one in forty of
# its synthesized right clicks reaches the game as two: its test runs alone, with a second
# attempt.
ctest --preset "$preset" -L orca --repeat until-pass:2

if [ "$preset" = release ]; then
    # What platforms without X11 build: only the targets of the headless tests.
    cmake -S . -B build-no-x11 -DCMAKE_BUILD_TYPE=Release -DOKTAQUAD_X11=OFF \
        -DOKTAQUAD_BUILD_BENCH=OFF
    cmake --build build-no-x11 -j"$(nproc)" \
        --target oktaquad game_tests allokation_tests gui_tests start_tests
    ctest --test-dir build-no-x11 -L headless -j"$(nproc)" --output-on-failure
fi
