#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when any is missing, and
# any further packages named as arguments (scripts/fuzz.sh adds clang's).
# As root it runs apt-get itself; otherwise it prints the command to run.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev
  libinih-dev libicu-dev libcli11-dev nlohmann-json3-dev libudev-dev
  libglib2.0-dev libglib2.0-bin libx11-dev libxi-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-translations-l10n fonts-noto-cjk fonts-dejavu-core
  dbus
  libxcb1-dev xvfb xdotool
  scdoc
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
