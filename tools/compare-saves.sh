#!/usr/bin/env bash
# Compares two save files table by table: the schema text of every table
# (as sqlite_master keeps it) and every row, ordered by the first column. Prints one line per table ("same" or "DIFFERS") and exits 1 when
# any differs. The WAL beside a file is read as part of it.
# Usage: tools/compare-saves.sh A/db.sqltie B/db.sqltie
set -uo pipefail
a="$1"
b="$2"
tables() { sqlite3 "$1" "select name from sqlite_master where type='table' order by name"; }
dump() {
  sqlite3 "$1" "select sql from sqlite_master where type='table' and name='$2'"
  sqlite3 -header "$1" "select * from \"$2\" order by 1"
}
status=0
if [ "$(tables "$a")" != "$(tables "$b")" ]; then
  echo "the files hold different tables:"
  diff <(tables "$a") <(tables "$b")
  status=1
fi
count=0
while IFS= read -r table; do
  count=$((count + 1))
  if diff -q <(dump "$a" "$table") <(dump "$b" "$table") >/dev/null; then
    echo "same     $table ($(sqlite3 "$a" "select count(*) from \"$table\"") rows)"
  else
    echo "DIFFERS  $table"
    diff <(dump "$a" "$table") <(dump "$b" "$table") | head -10
    status=1
  fi
done < <(tables "$a")
echo "compare-saves: $count tables compared, $([ $status -eq 0 ] && echo "all the same" || echo "some differ")"
exit $status
