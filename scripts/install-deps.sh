#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent and non-interactive:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config clang libclang-rt-14-dev lld ccache clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev-tools
  qt6-httpserver-dev qt6-websockets-dev libqt6sql6-sqlite libsqlite3-dev
  qt6-webengine-dev qt6-webchannel-dev qt6-multimedia-dev
  libssl-dev libicu-dev libespeak-ng-dev espeak-ng-data
  libqrencode-dev libzxing-dev
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon desktop-file-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth openssl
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
