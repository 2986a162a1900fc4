#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgumbo-dev libicu-dev libgtest-dev
  clang libclang-rt-14-dev unrtf xvfb fonts-dejavu-core
  qt6-translations-l10n fonts-liberation desktop-file-utils libxcb1-dev
  python3 libssl3 libssl-dev ca-certificates ripgrep openbox
  at-spi2-core python3-pyatspi dbus-daemon dbus-bin
  qt6-wayland weston dpkg-dev file lintian appstream man-db x11-utils
  poppler-utils python3-pypdf libxml2-dev zlib1g-dev sqlite3
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
