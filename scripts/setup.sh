#!/usr/bin/env bash
# Installs what is missing on Debian 12 and builds Velvane (Release) into build/.
# Sourced by run.sh and test.sh; can also be run on its own.
set -euo pipefail

VELVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELVANE_BUILD="${VELVANE_BUILD:-$VELVANE_ROOT/build}"

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev
  libcurl4-openssl-dev qtkeychain-qt6-dev
  breeze-icon-theme qt6-translations-l10n libgl-dev
  python3-pyftpdlib libbenchmark-dev libgumbo-dev
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    echo "velvane: installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "velvane: these packages are missing. Install them as root, then run this command again:" >&2
    echo "  sudo sh -c '$cmd'" >&2
    exit 1
  fi
fi

if [ ! -f "$VELVANE_BUILD/build.ninja" ]; then
  cmake -S "$VELVANE_ROOT" -B "$VELVANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$VELVANE_BUILD" --parallel "$(nproc)" >&2
