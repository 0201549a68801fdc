#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and
# the hu_HU.ISO-8859-2 locale. Does nothing that is already in place.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
  libmotif-dev libxpm-dev zlib1g-dev libbz2-dev libsqlite3-dev
  libdeflate-dev libxft-dev libxrender-dev libxtst-dev libfontconfig-dev libfreetype-dev fonts-liberation
  xvfb xdotool x11-apps x11-utils imagemagick mwm strace valgrind
  xfonts-base xfonts-75dpi xfonts-100dpi xfonts-75dpi-transcoded xfonts-100dpi-transcoded
  locales ghostscript libxml2-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! locale -a 2>/dev/null | grep -qi '^hu_HU\.iso88592$'; then
  grep -q '^hu_HU.ISO-8859-2 ISO-8859-2' /etc/locale.gen 2>/dev/null \
    || echo 'hu_HU.ISO-8859-2 ISO-8859-2' >> /etc/locale.gen
  grep -q '^hu_HU ISO-8859-2' /etc/locale.gen 2>/dev/null \
    || echo 'hu_HU ISO-8859-2' >> /etc/locale.gen
  locale-gen >/dev/null
fi
