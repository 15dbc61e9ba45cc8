#!/usr/bin/env bash
# Installs every Debian 12 package the build and the tests need. Safe to run again.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config ccache python3 git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev libicu-dev libssl-dev libxml2-dev libplist-dev nlohmann-json3-dev libsqlite3-dev
  mono-runtime libmono-2.0-dev mono-mcs
  libpng-dev libtiff-dev libcairo2-dev
  libglib2.0-dev shared-mime-info
  libfuzzer-14-dev
  libwebkit2gtk-4.1-dev glib-networking xvfb xauth dbus libcpp-httplib-dev
  libfontconfig-dev libfreetype-dev libpango1.0-dev fonts-dejavu-core
  libpam0g-dev libpam-wrapper python3-zxcvbn libzxcvbn-dev
  libcurl4-openssl-dev
  libavahi-client-dev avahi-daemon avahi-utils dbus-daemon iproute2
  libxkbcommon-dev xkb-data libx11-dev libxtst-dev tmux xterm
  openssh-client libsecret-1-dev gnome-keyring
  zip unzip util-linux
  dunst dbus-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
