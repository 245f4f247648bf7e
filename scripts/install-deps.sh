#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already present.
# Works as root on a fresh Debian 12 machine; otherwise uses sudo when it can,
# and says exactly what to install when it cannot.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config
  # Qt 6 widgets, print support, tools; OpenGL headers that Qt6Gui's CMake files require
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools libgl-dev
  # SVG icons of the host (image and icon-engine plug-ins)
  qt6-svg-dev
  # Qt's own texts in Italian (file dialogs, context menus, --help)
  qt6-translations-l10n
  # password storage in the desktop keyring
  qtkeychain-qt6-dev
  # Firebird 3: client library and C++ interface, embedded engine, isql/gbak
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  # the Firebird server, run privately on loopback by scripts/fbserver.sh for the tests of several workstations
  firebird3.0-server
  # the reports' font (with its italic faces), and PDF text extraction for their tests
  fonts-dejavu-core fonts-dejavu-extra poppler-utils
  # spreadsheets handed out (XLSX), and unzip to read them back in the tests
  libxlsxwriter-dev unzip
  # benchmarks
  libbenchmark-dev
  # the Debian package (scripts/package.sh) and its checks
  dpkg-dev lintian desktop-file-utils
)

# Installing the server package may start and enable the system's own server: the only server the project runs is
# the private one on loopback (scripts/fbserver.sh), so the system's is stopped and disabled.
stop_system_server() {
  local runner=("$@")
  if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    "${runner[@]}" systemctl disable --now firebird3.0.service >/dev/null 2>&1 || true
  else
    "${runner[@]}" rm -f /etc/systemd/system/multi-user.target.wants/firebird3.0.service
    [ -x /etc/init.d/firebird3.0 ] && "${runner[@]}" /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
    command -v update-rc.d >/dev/null 2>&1 && "${runner[@]}" update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  runner=(sudo)
else
  echo "error: these Debian packages are missing and this user cannot install them:" >&2
  echo "  ${missing[*]}" >&2
  echo "Run as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${runner[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${runner[@]}" apt-get update
  "${runner[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
stop_system_server "${runner[@]}"
