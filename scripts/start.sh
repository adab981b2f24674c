#!/usr/bin/env bash
# Installs what is needed, builds, assembles the program folder
# (build/Donatori: executables, Reports/, Dati/, Exports/) and starts the
# program on its embedded database, creating Dati/DBLUMA.GDB the first time.
# Without a display the program runs on a virtual one (Xvfb :99).
# With --demo it starts instead on a demo section (build/Demo, 2,000 donors,
# made the first time; operator "demo", password "demo-luma").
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
if [[ "${1:-}" == "--demo" ]]; then
    # A program folder of its own, so the section's database is never touched.
    demo="$PWD/build/Demo"
    mkdir -p "$demo/Dati" "$demo/Exports"
    cp -f "$programma/Donatori" "$programma/luma" "$demo/"
    cp -rf "$programma/Reports" "$demo/"
    printf '[Impostazioni]\nPercorsoDB=%s\n' "$demo/Dati/DEMO.GDB" >"$demo/LUMA.ini"
    if [[ ! -f "$demo/Dati/DEMO.GDB" ]]; then
        "$demo/luma" demo --database "$demo/Dati/DEMO.GDB" --donatori 2000
    fi
    programma="$demo"
fi

if [[ -z "${DISPLAY:-}" ]]; then
    echo "No display: starting the program on the virtual display :99 (Xvfb)."
    Xvfb :99 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    export DISPLAY=:99
    sleep 1
fi
cd "$programma"
exec ./Donatori
