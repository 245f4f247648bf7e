#!/usr/bin/env bash
# ./scripts/stress-db-check.sh [TRIES] — stops "segreteria-admin db check" with SIGTERM or SIGKILL at a random moment,
# TRIES times (50 if missing), while another process keeps saving on the same embedded database. Every try must end
# within its time limit and the saver must go on committing afterwards; prints the tally and exits 1 on any hang.
# Runs on a copy of the tests' template database (build/tests/template.fdb) in a private temporary folder.
set -uo pipefail
cd "$(dirname "$0")/.."
TRIES=${1:-50}
ADMIN=$PWD/build/bin/segreteria-admin
TEMPLATE=$PWD/build/tests/template.fdb
[ -x "$ADMIN" ] && [ -f "$TEMPLATE" ] || { echo "build first, and run the tests once (template database)"; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/stress-db-check.XXXXXX")
export TMPDIR=$WORK
DB=$WORK/stress.fdb
cp "$TEMPLATE" "$DB"
# The engine settings the programs use (their own root and lock folder), for isql as well.
"$ADMIN" db check "$DB" >/dev/null 2>&1
export FIREBIRD=$WORK/segreteria-fb-$(id -u)/root FIREBIRD_LOCK=$WORK/segreteria-fb-$(id -u)/lock
sql() { timeout "${2:-20}" isql-fb -q -user SYSDBA "$DB" <<<"$1"; }
sql "CREATE TABLE TSTRESS (ID INTEGER); COMMIT;" >/dev/null

# The saver: one insert and one commit about every 10 ms, until the stop file appears; its input then ends and it
# leaves in order (isql does not end on SIGTERM while it waits for input).
isql-fb -q -user SYSDBA "$DB" >/dev/null 2>&1 < <(while [ ! -e "$WORK/stop" ]; do
  echo "INSERT INTO TSTRESS VALUES (1); COMMIT;"; sleep 0.01; done) &
SAVER=$!
cleanup() { touch "$WORK/stop"; wait "$SAVER" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM

committed() { sql "SELECT 'N=' || COUNT(*) FROM TSTRESS;" "$1" | sed -n 's/.*N=\([0-9]*\).*/\1/p'; }

hangs=0 stalls=0 busy=0
for ((i = 1; i <= TRIES; i++)); do
  signal=$([ $((i % 2)) -eq 0 ] && echo KILL || echo TERM)
  delay=$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 0.05 + (r % 150) / 100 }')
  "$ADMIN" db check "$DB" >"$WORK/check.out" 2>&1 &
  check=$!
  sleep "$delay"
  kill -"$signal" "$check" 2>/dev/null
  # A check that does not end within 60 s of its signal is a hang.
  for ((w = 0; w < 600; w++)); do kill -0 "$check" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$check" 2>/dev/null; then
    hangs=$((hangs + 1)); echo "try $i ($signal after ${delay}s): db check did not end"; kill -KILL "$check"
  fi
  wait "$check" 2>/dev/null
  before=$(committed 20)
  sleep 0.5
  after=$(committed 20)
  if [ -z "$before" ] || [ -z "$after" ] || [ "$after" -le "$before" ]; then
    stalls=$((stalls + 1)); echo "try $i ($signal after ${delay}s): the saver stopped committing (${before:-?} -> ${after:-?})"
  fi
  # The next check must open the file, and never call it damaged.
  if ! timeout 60 "$ADMIN" db check "$DB" >"$WORK/next.out" 2>&1; then
    if grep -q "danneggiat" "$WORK/next.out"; then
      busy=$((busy + 1)); echo "try $i: the next check calls the file damaged:"; cat "$WORK/next.out"
    fi
  fi
done
echo "tries: $TRIES, hangs: $hangs, saver stalls: $stalls, called damaged: $busy, rows saved: $(committed 20)"
[ $hangs -eq 0 ] && [ $stalls -eq 0 ] && [ $busy -eq 0 ]
