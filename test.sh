#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the rules, the windows headless and the
# real window system under Xvfb. With --sanitize, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")"
preset=release
if [ "${1:-}" = "--sanitize" ]; then
    preset=sanitize
fi
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
