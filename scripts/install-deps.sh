#!/usr/bin/env bash
# Installs the Debian packages that building and playing need, and only those missing; with
# --tests, also those that the tests and benchmarks add.
set -euo pipefail

# Building the program and running it.
packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev qt6-qpa-plugins
    # the window frames and modal clicks asked of the X server
    libxcb1-dev libxcb-xinput-dev
    # the fonts the layout is made for
    fonts-liberation2
)

# What testing adds, one group to a line or block.
test_packages=(
    googletest libbenchmark-dev git
    # the lint (layout and clang-tidy) and the second build, with clang++
    clang-format clang-tidy clang
    xvfb xauth xdotool x11-utils
    # a window manager for the desktop tests, and xrandr to change their screen's size
    openbox x11-xserver-utils
    # packaging: install rules, desktop entry, metadata and the Debian package
    desktop-file-utils appstream dpkg-dev file lintian
    # accessibility over AT-SPI, and Qt's private headers for the in-process checks
    qt6-base-private-dev python3-pyatspi at-spi2-core dbus-daemon
    # the hostile client's raw D-Bus calls (GLib's Gio from Python)
    python3-gi
    # leak checks and the real-X benchmarks
    valgrind libxtst-dev libx11-dev
    # the screen reader test: Orca speaking through speech-dispatcher with espeak-ng
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    # the game started natively on Wayland: a headless compositor, its screenshooter, Qt's plugin
    weston qt6-wayland
)

case "${1:-}" in
"") ;;
--tests) packages+=("${test_packages[@]}") ;;
*)
    echo "Usage: $0 [--tests]" >&2
    exit 2
    ;;
esac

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
