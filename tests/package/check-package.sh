#!/usr/bin/env bash
# The Debian package of this build: lintian finds no error, the desktop entry is valid, and unpacked into a
# temporary root the admin tool creates a database on which the unpacked program starts with its three modules,
# found from its own place.
#   tests/package/check-package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$("$source/scripts/package.sh" "$build" "$work")
[ "$(basename "$deb")" = "segreteria_$(sed -n 's/^project(Segreteria VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")_amd64.deb" ]

lintian --fail-on error "$deb"

dpkg-deb -x "$deb" "$work/root"
entry=$work/root/usr/share/applications/segreteria.desktop
problems=$(desktop-file-validate "$entry" 2>&1 | grep -E 'error|warning' || true)
[ -z "$problems" ] || { echo "$problems" >&2; exit 1; }
grep -qx 'Categories=Office;Education;' "$entry"
[ -f "$work/root/usr/share/icons/hicolor/scalable/apps/segreteria.svg" ]
for page in segreteria segreteria-admin; do [ -f "$work/root/usr/share/man/man1/$page.1.gz" ]; done
dpkg-deb -f "$deb" Depends | grep -q 'firebird3.0-server-core'
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
dpkg-deb -f "$deb" Suggests | grep -q 'firebird3.0-server'

# The unpacked programs, in a home of their own, never the build's libraries or modules.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
unset LD_LIBRARY_PATH
admin=$work/root/usr/bin/segreteria-admin
ldd "$admin" | grep libzfhost.so | grep -q "=> $work/root/usr/"
"$admin" db create "$work/scuola.fdb" > /dev/null
# The place data and the report templates come with the libraries; the admin tool finds the modules too.
"$admin" places find Roma --database "$work/scuola.fdb" | grep -q H501
"$admin" report QVR classi --template --database "$work/scuola.fdb" | grep -qi '<'
started=$("$work/root/usr/bin/segreteria" --database "$work/scuola.fdb" --quit-after-start 2> "$work/err.log") || {
  cat "$work/err.log" >&2
  exit 1
}
echo "$started" | grep -q "3 moduli avviati" || { echo "$started" >&2; cat "$work/err.log" >&2; exit 1; }
echo "$started"
