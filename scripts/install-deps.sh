#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, as root. Safe to run again: when every
# package is present it changes nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libicu-dev locales
  # The sqlite3 shell: the manager's tests hold its files with it, as a user does.
  sqlite3
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  python3 python3-ezdxf
  # Properties over generated drawings (tests/support/generators), with its GoogleTest integration.
  librapidcheck-dev
  clang libclang-rt-dev lld
  # The baselines of bench/big_drawing_bench only: Debian's two C++ drawing-file libraries. Nothing of the product
  # links them.
  libdime-dev libdxflib-dev
)

# Locales the tests switch to: decimal-comma number formatting and Czech collation.
locales=(cs_CZ de_DE)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qx "$l.utf8" || $sudo localedef -i "$l" -c -f UTF-8 "$l.UTF-8"
done
