#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    googletest libbenchmark-dev clang-format
    fonts-liberation2
    xvfb xauth xdotool x11-utils qt6-qpa-plugins
    # a window manager for the desktop tests
    openbox
    # packaging: install rules, desktop entry, metadata and the Debian package
    desktop-file-utils appstream dpkg-dev file
    # accessibility over AT-SPI, and Qt's private headers for the in-process checks
    qt6-base-private-dev python3-pyatspi at-spi2-core dbus-daemon
    # leak checks and the real-X benchmarks
    valgrind libxtst-dev libx11-dev
    # the screen reader test: Orca speaking through speech-dispatcher with espeak-ng
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
