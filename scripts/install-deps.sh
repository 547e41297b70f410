#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need: the lists in
# scripts/packages/*.txt (one file per area; '#' starts a comment). fuzz.txt is read only
# when called as `install-deps.sh fuzz`. Idempotent and quiet: packages already present
# are not touched.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

lists=()
for f in "$here"/packages/*.txt; do
  [ "$(basename "$f")" = "fuzz.txt" ] && [ "${1:-}" != "fuzz" ] && continue
  lists+=("$f")
done
read -r -a PACKAGES <<< "$(sed 's/#.*//' "${lists[@]}" | tr '\n' ' ')"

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
