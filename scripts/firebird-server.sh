#!/usr/bin/env bash
# Starts or stops the Firebird server on loopback (127.0.0.1:3050) for the
# tests of several-workstation mode; "status" tells whether it runs. "start" sets SYSDBA's password to
# LUMA_PASSWORD_DB first (letters, digits, "-" and "_" only).
set -euo pipefail

pidfile=/tmp/luma-firebird-server.pid
lock=/tmp/luma-firebird-server-lock
sicurezza=/var/lib/firebird/3.0/system/security3.fdb

# The pid file is trusted only while its process is the Firebird server: after
# a kill the number may belong to nothing, or to another program.
in_esecuzione() {
    [[ -f $pidfile ]] || return 1
    local pid
    pid=$(cat "$pidfile")
    [[ $pid =~ ^[0-9]+$ ]] && [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == /usr/sbin/firebird ]]
}

case "${1:-}" in
start)
    if in_esecuzione; then
        exit 0
    fi
    rm -f "$pidfile"
    password="${LUMA_PASSWORD_DB:?LUMA_PASSWORD_DB must hold the SYSDBA password}"
    if [[ ! $password =~ ^[A-Za-z0-9_-]+$ ]]; then
        echo "LUMA_PASSWORD_DB: use only letters, digits, '-' and '_'" >&2
        exit 2
    fi
    # The server keeps its locks apart from the embedded engine of the tests,
    # which run as another user.
    mkdir -p "$lock"
    chown firebird:firebird "$lock"
    export FIREBIRD_LOCK="$lock"
    echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
        setpriv --reuid=firebird --regid=firebird --init-groups isql-fb -q -user SYSDBA "$sicurezza"
    # Standard input from /dev/null: the server must never read from (or hand
    # out as a client socket) a descriptor it did not open.
    setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird </dev/null >/tmp/luma-firebird-server.log 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 50); do
        if (echo >/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
            exit 0
        fi
        sleep 0.2
    done
    echo "The Firebird server did not start: see /tmp/luma-firebird-server.log" >&2
    exit 1
    ;;
status)
    in_esecuzione
    ;;
stop)
    if in_esecuzione; then
        kill "$(cat "$pidfile")"
    fi
    rm -f "$pidfile"
    ;;
*)
    echo "Usage: $0 start|stop|status" >&2
    exit 2
    ;;
esac
