#!/usr/bin/env bash
# Tries the package made by scripts/package.sh as a section's volunteer
# would (as root, on a Debian 12 machine): installs it with apt, then as a
# normal user creates the database and a demo from the PATH, starts the
# installed program offscreen for a few seconds and asks it to end, checks
# the files the package must list, and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
pacchetti=(build/donatori_*_"$(dpkg --print-architecture)".deb)
pacchetto="${pacchetti[0]}"
[[ -f $pacchetto ]] || { echo "No package: run scripts/package.sh first." >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive

apt-get install -y -qq "./$pacchetto" >/dev/null
trap 'apt-get remove -y -qq donatori >/dev/null' EXIT

utente=lumaprova
id "$utente" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$utente"
casa=$(getent passwd "$utente" | cut -d: -f6)
dati="$casa/.local/share/Donatori"
rm -rf "$dati" "$casa/demo.fdb"
# A clean environment, as a desktop session would give.
come() { runuser -u "$utente" -- env -i HOME="$casa" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

come luma db create
test -f "$dati/Dati/DBLUMA.GDB"
come luma demo --database "$casa/demo.fdb" --donatori 200
info=$(come luma db info --database "$casa/demo.fdb")
grep -q "Righe TB_DONATORI: 200" <<<"$info"

# What the shipped timer runs: a verified copy in Automatici/ of the database's folder.
come luma db backup --automatico >/dev/null
ls "$dati/Dati/Automatici/"*.gbk >/dev/null
# The completion knows the commands' words and options.
completa() {
    bash -c 'source /usr/share/bash-completion/completions/luma; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
             _luma; echo "${COMPREPLY[*]}"' completa "$@"
}
[[ " $(completa luma db "") " == *" upgrade "* ]]
[[ " $(completa luma db upgrade --s) " == *" --senza-backup "* ]]

# The first start: it prepares the user's folder and waits for the first
# operator; asked to end, it ends cleanly (exit 0) and says so in its log.
esito=0
come env QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 8 donatori || esito=$?
if ((esito != 0)); then
    echo "The installed program ended with $esito." >&2
    exit 1
fi
ls "$dati/Reports/"*.lrx >/dev/null
test -d "$dati/Exports"
grep -rq "Chiusura chiesta dal sistema" "$dati/Logs/"

elenco=$(dpkg -L donatori)
for atteso in /usr/share/applications/donatori.desktop /usr/share/icons/hicolor/scalable/apps/donatori.svg \
    /usr/share/man/man1/luma.1.gz /usr/share/bash-completion/completions/luma /usr/bin/luma /usr/bin/donatori \
    /usr/lib/systemd/user/donatori-backup.timer; do
    grep -qx "$atteso" <<<"$elenco" || { echo "dpkg -L donatori does not list $atteso" >&2; exit 1; }
done
trap - EXIT
apt-get remove -y -qq donatori >/dev/null
! dpkg -s donatori >/dev/null 2>&1
echo "Package installed, tried as $utente and removed: $pacchetto"
