#!/bin/sh
# Checks every #include "..." of the sources against the floors of
# scripts/layers.txt and names the file and line of each include that
# reaches a room its room may not use. Exit status 1 when there is one.
#
#   scripts/check-layers.sh [source root]
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
table=scripts/layers.txt
[ -f "$table" ] || { echo "check-layers: no $table" >&2; exit 2; }

find . \( -name 'build*' -o -name '.git' \) -prune -o \
     -type f \( -name '*.h' -o -name '*.cc' \) -print | sed 's|^\./||' | sort |
awk -v table="$table" '
function owner(path,    best, f) {
  # The longest room or helper folder that begins `path`.
  best = ""
  for (f in kind)
    if ((path == f || index(path, f "/") == 1) && length(f) > length(best))
      best = f
  return best
}
function roomOf(folder) { return kind[folder] == "helpers" ? serves[folder] : folder }
function allowedRoom(from, to) {
  return from == to || ((from SUBSEP to) in may)
}
BEGIN {
  while ((getline line < table) > 0) {
    sub(/#.*/, "", line)
    n = split(line, w)
    if (n == 0) continue
    if (w[1] == "room") {
      kind[w[2]] = "room"
      for (i = 3; i <= n; i++) may[w[2], w[i]] = 1
    } else if (w[1] == "helpers") {
      kind[w[2]] = "helpers"; serves[w[2]] = w[3]
    } else if (w[1] == "free") {
      kind[w[2]] = "free"
    }
  }
  bad = 0
}
{
  file = $0
  home = owner(file)
  if (home == "") { print file ": not in any room of " table; bad++; next }
  if (kind[home] == "free" || serves[home] == "*") next
  room = roomOf(home)
  testing = kind[home] == "helpers" || file ~ /_test\.cc$/
  lineNo = 0
  while ((getline text < file) > 0) {
    lineNo++
    if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
    name = text
    sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", name)
    sub(/".*/, "", name)
    if (index(name, "/") == 0) continue  # a file beside it
    target = owner(name)
    if (target == "") {
      print file ":" lineNo ": includes " name ", which is in no room of " table
      bad++
      continue
    }
    ok = 0
    if (kind[target] == "room") ok = allowedRoom(room, target)
    else if (kind[target] == "helpers")
      ok = testing && (serves[target] == "*" || allowedRoom(room, serves[target]))
    if (!ok) {
      print file ":" lineNo ": includes " name " (" room " may not include " (kind[target] == "helpers" ? "the test helpers of " (serves[target] == "*" ? target : serves[target]) : target) ")"
      bad++
    }
  }
  close(file)
}
END {
  if (bad) { print bad " include(s) break the floors of " table; exit 1 }
}'
