#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need (as root), or names
# the missing ones and stops.
set -euo pipefail
packages=(
  cmake g++ make pkg-config clang libclang-rt-14-dev
  libicu-dev libsqlite3-dev
  qt6-base-dev qt6-svg-dev libgl-dev libasound2-dev libpulse-dev libsndfile1-dev libfontconfig-dev libpng-dev
  fonts-noto-ui-core fonts-noto-core tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  dbus-daemon python3-dbus python3-gi pulseaudio pulseaudio-utils
  poppler-utils python3-icalendar
  at-spi2-core python3-pyatspi xvfb xdotool dbus orca speech-dispatcher
  dpkg-dev file lintian appstream desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
