#!/usr/bin/env bash
# Builds the Debian package build/donatori_<version>_amd64.deb from the
# usual build folder: the program and luma (on the PATH as `donatori` and
# `luma`), the report templates, the menu entry and its icon, the man pages,
# luma's bash completion (both made from `luma --help`), the systemd user
# units of the automatic backup (shipped disabled) and the dependencies
# worked out from the executables. Then lintian, which fails the script on
# any warning not explained in scripts/pacchetto/lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
radice="$PWD"
modelli="$radice/scripts/pacchetto"

bash scripts/install-deps.sh
apt_mancanti=()
for p in dpkg-dev lintian; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || apt_mancanti+=("$p")
done
if ((${#apt_mancanti[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${apt_mancanti[@]}"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target Donatori luma

versione=$(sed -n 's/^project(LumaSezione VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
architettura=$(dpkg --print-architecture)
pacchetto="$radice/build/donatori_${versione}_${architettura}.deb"
lavoro="$radice/build/pacchetto"
albero="$lavoro/donatori"
rm -rf "$lavoro"
mkdir -p "$albero/DEBIAN" "$albero/usr/bin" "$albero/usr/lib/donatori" "$albero/usr/share/donatori" \
    "$albero/usr/share/applications" "$albero/usr/share/icons/hicolor/scalable/apps" \
    "$albero/usr/share/man/man1" "$albero/usr/share/bash-completion/completions" \
    "$albero/usr/share/doc/donatori" "$albero/usr/lib/systemd/user"

# The executables, without their debugging information.
for programma in Donatori luma; do
    objcopy --strip-unneeded --remove-section=.comment --remove-section=.note \
        "build/Donatori/$programma" "$albero/usr/lib/donatori/$programma"
    chmod 0755 "$albero/usr/lib/donatori/$programma"
done
ln -s ../lib/donatori/Donatori "$albero/usr/bin/donatori"
ln -s ../lib/donatori/luma "$albero/usr/bin/luma"
cp -r Reports "$albero/usr/share/donatori/Reports"

install -m 0644 "$modelli/donatori.desktop" "$albero/usr/share/applications/donatori.desktop"
install -m 0644 "$modelli/donatori.svg" "$albero/usr/share/icons/hicolor/scalable/apps/donatori.svg"
install -m 0644 "$modelli/donatori-backup.service" "$modelli/donatori-backup.timer" "$albero/usr/lib/systemd/user/"

# The man pages and the completion from luma's own help, so they never
# disagree with it.
data=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}" +%Y-%m-%d)
aiuto=$(build/Donatori/luma --help)
awk -v versione="$versione" -v data="$data" -f "$modelli/man-luma.awk" <<<"$aiuto" |
    gzip -9n >"$albero/usr/share/man/man1/luma.1.gz"
sed -e "s/@VERSIONE@/$versione/" -e "s/@DATA@/$data/" "$modelli/donatori.1" |
    gzip -9n >"$albero/usr/share/man/man1/donatori.1.gz"
awk -f "$modelli/completamento-luma.awk" <<<"$aiuto" >"$albero/usr/share/bash-completion/completions/luma"
chmod 0644 "$albero/usr/share/bash-completion/completions/luma"

install -m 0644 "$modelli/copyright" "$albero/usr/share/doc/donatori/copyright"
sed -e "s/@VERSIONE@/$versione/" -e "s/@DATA@/$(date -u -d "$data" -R)/" "$modelli/changelog" |
    gzip -9n >"$albero/usr/share/doc/donatori/changelog.gz"

# The libraries the executables link, as the packages that hold them; and
# what they load at run time: the Firebird driver of Qt, the embedded engine,
# the window system's plugins, the Italian dictionary and Qt's translations.
mkdir -p "$lavoro/debian"
printf 'Source: donatori\n\nPackage: donatori\nArchitecture: any\n' >"$lavoro/debian/control"
librerie=$(cd "$lavoro" && dpkg-shlibdeps -O -edonatori/usr/lib/donatori/Donatori -edonatori/usr/lib/donatori/luma \
    2>/dev/null | sed -n 's/^shlibs:Depends=//p')
dipendenze="$librerie, libqt6sql6-ibase, firebird3.0-server-core, qt6-qpa-plugins, hunspell-it, qt6-translations-l10n, fonts-liberation2"
rm -rf "$lavoro/debian"

sed -e "s/@VERSIONE@/$versione/" -e "s/@ARCHITETTURA@/$architettura/" -e "s/@DIPENDENZE@/$dipendenze/" \
    -e "s/@DIMENSIONE@/$(du -sk --exclude=DEBIAN "$albero" | cut -f1)/" \
    "$modelli/control" >"$albero/DEBIAN/control"
(cd "$albero" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
chmod 0644 "$albero/DEBIAN/control" "$albero/DEBIAN/md5sums"
find "$albero" -type d -exec chmod 0755 {} +

dpkg-deb --root-owner-group -Zxz --build "$albero" "$pacchetto" >/dev/null
echo "Pacchetto: $pacchetto"
lintian --fail-on warning --suppress-tags-from-file "$modelli/lintian" "$pacchetto"
