#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, only those
# missing. Runs apt-get as root, through sudo otherwise.
set -euo pipefail
packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev libx11-dev libxdamage-dev libxtst-dev qt6-translations-l10n fonts-ipafont-gothic locales
  libicu-dev libuchardet-dev libssl-dev pkg-config
  xvfb openbox dbus-daemon at-spi2-core python3-pyatspi xdotool imagemagick x11-utils python3 desktop-file-utils
  libglib2.0-bin dpkg-dev xclip patch lintian appstream man-db groff-base
  fcitx5 fcitx5-mozc fcitx5-frontend-qt6 dbus-bin procps)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  # sudo resets the environment: the variable goes through it as an argument.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests run the program under a Japanese locale too.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  "${as_root[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
