#!/bin/sh
# make demo: one exchange of mail between two boards through a hub, shown
# step by step. The sample board of demo/board (board A) and a second copy
# of it with demo/second-board.cfg (board B) are set up under build/demo/;
# board A's users have written the messages of demo/board-messages.txt.
# velt EXPORT DEMOHUB packs them on board A, the test hub turns A's reply
# packet into B's mail packet, and velt IMPORT DEMOHUB stores them on
# board B. The demo then checks that board B holds what A sent, exactly
# once, and that every base of both boards is whole; it fails loudly
# otherwise.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
demo="$top/build/demo"
PATH="$bin:$PATH"
export PATH

# The fast clock of the test tools (README, developers) makes velt's
# six-second pause before processing pass in a moment; without it the
# pause is simply taken.
fastclock="$top/build/test-tools/libfast_clock.so"
[ -f "$fastclock" ] || fastclock=""

trap 'status=$?; [ $status -eq 0 ] || printf "\nmake demo FAILED (status %s): see the output above\n" "$status" >&2' EXIT

section() { printf '\n==== %s\n\n' "$*"; }
fail() {
  printf '\n%s\n' "$*" >&2
  exit 1
}

# Runs a command in board $1's C:\PCB, with that board's drive C:.
on() {
  board=$1
  shift
  (cd "$demo/$board/PCB" && DOSDRIVE_C="$demo/$board" "$@")
}

# velt on board $1, its transcript shown and kept in build/demo/.
velt_on() {
  board=$1
  shift
  log="$demo/$board-$(echo "$1" | tr 'A-Z' 'a-z').txt"
  if [ -n "$fastclock" ]; then
    on "$board" env LD_PRELOAD="$fastclock" velt "$@" >"$log"
  else
    on "$board" velt "$@" >"$log"
  fi
  cat "$log"
}

rm -rf "$demo"
mkdir -p "$demo"
for board in a b; do
  cp -R "$top/demo/board" "$demo/$board"
  mkdir -p "$demo/$board/PCB/QWK" "$demo/$board/PCB/WORK"
done
cp "$top/demo/second-board.cfg" "$demo/b/PCB/DEMOHUB.CFG"

section "Board A, the sample board: drive C: is build/demo/a, velt runs in C:\\PCB"
echo "\$ mkboard 'C:\\PCB\\CNAMES' VELTCONF"
on a mkboard 'C:\PCB\CNAMES' VELTCONF
echo
echo "\$ velt-mkbase          # the empty message bases VELTCONF names"
on a velt-mkbase
echo
echo "\$ velt TOP DEMOHUB     # a new host: its pointer file, at the newest messages"
velt_on a TOP DEMOHUB
echo
echo "\$ velt-mkbase demo/board-messages.txt     # what board A's users wrote"
on a velt-mkbase "$top/demo/board-messages.txt"
echo
echo "\$ velt-cfgcheck DEMOHUB.CFG"
on a velt-cfgcheck DEMOHUB.CFG

section "Board B, the receiving board: drive C: is build/demo/b, its own DEMOHUB.CFG"
echo "\$ mkboard 'C:\\PCB\\CNAMES' VELTCONF"
on b mkboard 'C:\PCB\CNAMES' VELTCONF
echo
echo "\$ velt-mkbase"
on b velt-mkbase
echo
echo "\$ velt-cfgcheck DEMOHUB.CFG"
on b velt-cfgcheck DEMOHUB.CFG

section "velt EXPORT DEMOHUB on board A"
velt_on a EXPORT DEMOHUB

[ -s "$demo/a/PCB/QWK/DEMOHUB.REP" ] ||
  fail "velt EXPORT wrote no reply packet C:\PCB\QWK\DEMOHUB.REP on board A."

section "The reply packet board A wrote: velt-qwklist QWK/DEMOHUB.REP"
on a velt-qwklist 'C:\PCB\QWK\DEMOHUB.REP'

section "The test hub: A's reply packet becomes B's mail packet"
echo "(in build/demo)"
echo "\$ velt-testhub --hub DEMOHUB --keep a/PCB/QWK/DEMOHUB.REP=a/PCB/QWK/DEMOHUB.QWK"
echo "      b/PCB/QWK/DEMOHUB.REP=b/PCB/QWK/DEMOHUB.QWK"
(cd "$demo" && velt-testhub --hub DEMOHUB --keep \
  a/PCB/QWK/DEMOHUB.REP=a/PCB/QWK/DEMOHUB.QWK \
  b/PCB/QWK/DEMOHUB.REP=b/PCB/QWK/DEMOHUB.QWK)

[ -s "$demo/b/PCB/QWK/DEMOHUB.QWK" ] ||
  fail "The test hub wrote no mail packet for board B."

section "velt IMPORT DEMOHUB on board B"
velt_on b IMPORT DEMOHUB

section "The messages now in board B's bases"
for base in TECH HAM NETADMIN NETNEWS; do
  on b velt-msgbase --text "C:\\PCB\\$base\\MSGS"
  echo
done

section "Board B's conference report: DEMOHUB.RPT"
cat "$demo/b/PCB/DEMOHUB.RPT"
section "Board A's conference report: DEMOHUB.RPT"
cat "$demo/a/PCB/DEMOHUB.RPT"

section "Checking that board B holds what board A sent"
failed=0
# expect BOARD BASE SUBJECT COUNT: BASE holds COUNT messages of SUBJECT.
expect() {
  found=$(on "$1" velt-msgbase "C:\\PCB\\$2\\MSGS" | grep -Fxc "  Subject:  $3" || true)
  if [ "$found" -eq "$4" ]; then
    printf 'ok      %s %-9s %-28s %s time(s)\n' "$1" "$2" "$3" "$4"
  else
    printf 'WRONG   %s %-9s %-28s %s time(s), not %s\n' "$1" "$2" "$3" "$found" "$4"
    failed=1
  fi
}
# Sent by A: each arrives once.
expect b TECH 'Which modem for 33.6k?' 1
expect b HAM '40 m dipole up at last' 1
expect b HAM 'Link test' 1
expect b NETADMIN 'NEWS: two new boards' 1
# The network news copy, made on both boards.
expect b NETNEWS 'NEWS: two new boards' 1
expect a NETNEWS 'NEWS: two new boards' 1
# Held back on A: private, not echoed, or in a conference not exchanged.
expect b TECH 'Lunch on Friday?' 0
expect b HAM 'Club meeting (local only)' 0
expect b MAIN 'Welcome to the Demo Board' 0
# A's tag line came along below the text.
if on b velt-msgbase --text 'C:\PCB\TECH\MSGS' | grep -Fq 'The Demo Board, Anytown'; then
  echo "ok      b TECH      the text ends with board A's tag line"
else
  echo "WRONG   b TECH      board A's tag line is missing"
  failed=1
fi
for board in a b; do
  for base in MAIN TECH HAM NETADMIN NETNEWS; do
    if on "$board" velt-msgbase --check "C:\\PCB\\$base\\MSGS" >/dev/null; then
      printf 'ok      %s %-9s whole (velt-msgbase --check)\n' "$board" "$base"
    else
      printf 'WRONG   %s %-9s damaged:\n' "$board" "$base"
      on "$board" velt-msgbase --check "C:\\PCB\\$base\\MSGS" || true
      failed=1
    fi
  done
done
if [ "$failed" -ne 0 ]; then
  echo
  echo "The exchange did not deliver what it should (WRONG lines above)."
  exit 1
fi

section "Where the files are"
cat <<EOF
build/demo/a/PCB   board A's C:\\PCB: VELTCONF, DEMOHUB.CFG, DEMOHUB.PTR (its
                   export pointers), DEMOHUB.SAV, DEMOHUB.RPT, VELT.LOG,
                   ERROR.LOG, VERBOSE.*, CALLER, MSGCOUNT.BIN, and the bases
                   in MAIN, TECH, HAM, NETADMIN, NETNEWS (MSGS, MSGS.ndx)
build/demo/a/PCB/QWK/DEMOHUB.REP   the reply packet board A wrote
build/demo/b/PCB   board B's C:\\PCB, the same files after its import
build/demo/a-*.txt, build/demo/b-*.txt   the transcripts of the velt runs

To look again: build/bin/velt-msgbase --text build/demo/b/PCB/TECH/MSGS
EOF
