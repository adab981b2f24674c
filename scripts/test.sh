#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors, starts the
# Firebird server on loopback for the several-workstation tests, and runs
# the whole test suite. Usage: scripts/test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
radice="$PWD"

# The server's SYSDBA password for this run: the caller's, or a fresh one.
export LUMA_PASSWORD_DB="${LUMA_PASSWORD_DB:-luma$(head -c 9 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 10)}"

bash scripts/install-deps.sh --server
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"

# A server already running (started by hand) is used and left running.
if ! bash scripts/firebird-server.sh status; then
    bash scripts/firebird-server.sh start
    trap 'bash "$radice/scripts/firebird-server.sh" stop' EXIT
fi
mkdir -p /tmp/luma-tcp-tests

cd build
ctest --output-on-failure -j2 "$@"
