#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging
# KestaCAN need (dpkg-dev brings dpkg-shlibdeps for the package's dependencies;
# Qt Charts' CMake files need Qt OpenGL's, which Debian's qt6-charts-dev does
# not pull in).
# Installs only what is missing; safe to run again.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev qt6-tools-dev libgl-dev
  qt6-charts-dev libqt6opengl6-dev
  qt6-translations-l10n qt6-l10n-tools
  libgcrypt20-dev libudev-dev
  libbenchmark-dev googletest
  clang libclang-rt-14-dev
  dbus-daemon
  xvfb xauth
  dpkg-dev lintian file man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
