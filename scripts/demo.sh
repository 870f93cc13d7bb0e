#!/bin/sh
# Runs the three programs on a copy of the sample board in a temporary
# directory: mkboard builds the conference table from the board's CNAMES,
# then velt shows its usage and moves the pointers of host MYHUB to the top.
# Shows the transcripts and the files written.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$top/demo/board/." "$work/"
cd "$work"
echo "== mkboard CNAMES VELTCONF: the conference table from PCBoard's CNAMES"
"$top/build/bin/mkboard" CNAMES VELTCONF
echo
echo "== VELTCONF: one 80-byte record a conference (name, message base)"
# Bytes 43 and 44 hold a number and the flags as raw bytes: left out here.
tr -d '\r' <VELTCONF | cut -c1-42
echo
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
