#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent and quiet: packages already present are not touched.
set -euo pipefail

PACKAGES=(
  # build
  g++ cmake ninja-build make pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # graphics and text
  libfreetype-dev libpng-dev fonts-liberation2 fonts-dejavu-core
  # real windows, and a virtual display for their tests
  libx11-dev libxext-dev xvfb
  # serial line tests over pseudo-terminals
  socat
  # an independent Modbus master that cross-checks the simulated instruments
  mbpoll
  # the simulated instruments
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
