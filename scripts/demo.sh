#!/bin/sh
# Runs velt on a copy of the sample board in a temporary directory and shows
# the transcript and the files it wrote.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$top/demo/board/." "$work/"
cd "$work"
echo "== velt with no command: the usage screen"
"$top/build/bin/velt" || true
echo
echo "== velt TOP MYHUB on the sample board"
VELT='.\' "$top/build/bin/velt" TOP MYHUB || true
echo
for f in ERROR.LOG MYHUB.PTR; do
  [ -f "$f" ] && { echo "== $f"; cat "$f"; echo; }
done
exit 0
