#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need;
# with --fuzz also clang and its sanitizer and libFuzzer runtimes (make fuzz).
# Does nothing when every package is already present.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-webengine-dev libgl-dev libxkbcommon-dev
  libtinyxml-dev libcurl4-openssl-dev nettle-dev
  ca-certificates  # only recommended by libcurl, yet https with certificate checks needs it
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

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
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
