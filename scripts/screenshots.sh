#!/usr/bin/env bash
# The screenshot set: the app on the simulated demo site in Russian and in
# English, at 685x678 and maximised, one picture per step (the configuration
# page with where its values came from and its write preview, the keys page
# during a write with its progress text, the events page, the overview, the
# site backup dialog after a compare with its device list and details). Each
# picture is checked not to be blank. Not part of scripts/test.sh.
#
#   scripts/screenshots.sh [OUTPUT_FOLDER]     (default build/screenshots)
#
# Runs the windows under Xvfb with the openbox window manager (installed with
# apt-get when missing), so "maximised" is what a desktop makes of it. The
# steps are in tests/shell/screenshots/screenshots.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v openbox >/dev/null || need+=(openbox)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${need[@]}"
fi

if [ ! -f build/CMakeCache.txt ]; then
  scripts/build.sh build >/dev/null
fi
cmake --build build --target kestacan_screenshots

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X${display}" ] || [ -e "/tmp/.X${display}-lock" ]; do
  display=$((display + 1))
done
Xvfb ":${display}" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display}" ] && break
  sleep 0.1
done
DISPLAY=":${display}" openbox >/dev/null 2>&1 &
wm=$!
sleep 1

mkdir -p "$out"
DISPLAY=":${display}" QT_QPA_PLATFORM=xcb LC_ALL= LC_MESSAGES= LANG=C.UTF-8 \
  build/tests/shell/kestacan_screenshots "$out"
