#!/usr/bin/env bash
# Installs what building and playing need, builds the program alone in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release -DOKTAQUAD_BUILD_TESTS=OFF -DOKTAQUAD_BUILD_BENCH=OFF
cmake --build --preset release -j"$(nproc)" --target oktaquad
exec ./build/oktaquad "$@"
