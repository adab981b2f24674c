#!/usr/bin/env bash
# Installs what the program needs to build and run (Debian 12, as root).
# With --server also the Firebird server that several workstations (and the
# TCP tests) connect to; its SYSDBA password is preseeded from
# LUMA_PASSWORD_DB, or a random one when that is not set.
set -euo pipefail

pacchetti=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev libqt6sql6-ibase qt6-tools-dev qt6-translations-l10n qtkeychain-qt6-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
    firebird3.0-server-core firebird-dev libfbclient2 firebird3.0-utils
    libcurl4-openssl-dev libshp-dev libzint-dev libcrypt-dev libhunspell-dev hunspell-it
    python3-pyftpdlib python3-openssl openssl poppler-utils xvfb x11-apps imagemagick
    fonts-liberation2 fonts-dejavu-core
)
if [[ "${1:-}" == "--server" ]]; then
    pacchetti+=(firebird3.0-server)
fi

mancanti=()
for p in "${pacchetti[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if ((${#mancanti[@]} == 0)); then
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if [[ " ${mancanti[*]} " == *" firebird3.0-server "* ]]; then
    password="${LUMA_PASSWORD_DB:-$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)}"
    echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $password" |
        debconf-set-selections
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
