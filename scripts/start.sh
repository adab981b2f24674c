#!/usr/bin/env bash
# Installs what is needed, builds, assembles the program folder
# (build/Donatori: executables, Reports/, Dati/, Exports/) and starts the
# program on its embedded database, creating Dati/DBLUMA.GDB the first time.
# Without a display the program runs on a virtual one (Xvfb :99).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Same build folder and options as the tests, so neither rebuilds for the other.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target Donatori luma

programma="$PWD/build/Donatori"
mkdir -p "$programma/Reports" "$programma/Dati" "$programma/Exports"
if [[ -d Reports ]]; then
    cp -rn Reports/. "$programma/Reports/"
fi
if [[ ! -f "$programma/Dati/DBLUMA.GDB" ]]; then
    "$programma/luma" db create --database "$programma/Dati/DBLUMA.GDB"
fi

if [[ -z "${DISPLAY:-}" ]]; then
    echo "No display: starting the program on the virtual display :99 (Xvfb)."
    Xvfb :99 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    export DISPLAY=:99
    sleep 1
fi
cd "$programma"
exec ./Donatori
