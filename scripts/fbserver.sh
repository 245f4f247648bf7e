#!/usr/bin/env bash
# A private Firebird 3 server on loopback for the tests and for trying the program with several workstations.
#
#   scripts/fbserver.sh start [DIR]    starts it (DIR: its home, default build/fbserver); prints host/port
#   scripts/fbserver.sh stop [DIR]     stops it cleanly
#   scripts/fbserver.sh status [DIR]   says whether it runs, and where
#   scripts/fbserver.sh env [DIR]      prints ZF_FBSERVER_ADDRESS/USER/PASSWORD_FILE lines for a shell
#
# Everything lives under DIR: its own root and configuration, security database, lock, log and databases
# folders. It listens on 127.0.0.1 only, on a free port chosen at the first start, runs as the calling user
# (no system service, no root) and has an administrator SYSDBA whose generated password is kept in DIR/password,
# readable by its owner only.
set -euo pipefail

command=${1:-status}
home=${2:-"$(cd "$(dirname "$0")/.." && pwd)/build/fbserver"}
mkdir -p "$home"
home=$(cd "$home" && pwd)
root=$home/root
system_root=${ZF_FIREBIRD_SYSTEM_ROOT:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
server_binary=${ZF_FIREBIRD_SERVER:-/usr/sbin/firebird}
isql=$(command -v isql-fb || command -v isql || true)

pid_of() { [ -f "$home/server.pid" ] && cat "$home/server.pid" || true; }
running() { local pid; pid=$(pid_of); [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }
port_of() { cat "$home/port"; }

# Something answers on the port of 127.0.0.1.
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    answers "$port" || { echo "$port"; return; }
  done
  echo "fbserver: no free port found on 127.0.0.1" >&2
  exit 1
}

listening() { if answers "$1"; then echo yes; else echo no; fi; }

prepare() {
  mkdir -p "$root" "$home/lock" "$home/log" "$home/data"
  chmod 700 "$home" "$home/lock"
  for entry in plugins intl firebird.msg plugins.conf UDF; do
    [ -e "$system_root/$entry" ] && ln -sfn "$system_root/$entry" "$root/$entry"
  done
  [ -f "$home/port" ] || free_port > "$home/port"
  cat > "$root/firebird.conf" <<CONF
# The private test server: loopback only, its own security database and folders.
ServerMode = Super
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $(port_of)
SecurityDatabase = $home/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
UdfAccess = None
DatabaseAccess = Restrict $home/data
CONF
  : > "$root/databases.conf"
  if [ ! -f "$home/security3.fdb" ]; then
    [ -n "$isql" ] || { echo "fbserver: isql-fb is missing (package firebird3.0-utils)" >&2; exit 1; }
    local password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20)
    ( umask 077; printf '%s\n' "$password" > "$home/password" )
    # The security database is made with the embedded engine of this root, then given its administrator.
    FIREBIRD=$root FIREBIRD_LOCK=$home/lock "$isql" -q -user SYSDBA > "$home/log/setup.log" 2>&1 <<SQL
CREATE DATABASE '$home/security3.fdb';
INPUT '/usr/share/firebird/3.0/security.sql';
COMMIT;
CREATE USER SYSDBA PASSWORD '$password' USING PLUGIN Srp;
COMMIT;
SQL
    chmod 600 "$home/security3.fdb"
  fi
}

case "$command" in
  start)
    if running; then echo "127.0.0.1/$(port_of)"; exit 0; fi
    [ -x "$server_binary" ] || { echo "fbserver: $server_binary is missing (package firebird3.0-server)" >&2; exit 1; }
    prepare
    # As docs/installare-il-server.md sets the service up: the server's backups and databases are its own only.
    umask 077
    FIREBIRD=$root FIREBIRD_LOCK=$home/lock FIREBIRD_TMP=$home/lock \
      nohup "$server_binary" > "$home/log/server.out" 2>&1 < /dev/null &
    echo $! > "$home/server.pid"
    # A loaded machine can take well over ten seconds to bring the server up.
    for _ in $(seq 1 600); do
      if [ "$(listening "$(port_of)")" = yes ]; then echo "127.0.0.1/$(port_of)"; exit 0; fi
      running || break
      sleep 0.1
    done
    echo "fbserver: the server did not start; its log follows" >&2
    cat "$home/log/server.out" "$root/firebird.log" 2>/dev/null >&2 || true
    exit 1
    ;;
  stop)
    if running; then
      pid=$(pid_of)
      kill -TERM "$pid"
      for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    fi
    rm -f "$home/server.pid"
    ;;
  status)
    if running; then echo "running on 127.0.0.1/$(port_of) (home $home)"; else echo "stopped (home $home)"; exit 3; fi
    ;;
  env)
    running || { echo "fbserver: not running" >&2; exit 3; }
    echo "ZF_FBSERVER_ADDRESS=127.0.0.1/$(port_of)"
    echo "ZF_FBSERVER_DATA=$home/data"
    echo "ZF_FBSERVER_USER=SYSDBA"
    echo "ZF_FBSERVER_PASSWORD_FILE=$home/password"
    ;;
  *)
    echo "usage: $0 start|stop|status|env [DIR]" >&2
    exit 2
    ;;
esac
