#!/bin/sh
# Runs every fuzz target of BUILD/fuzz for SECONDS each, starting from the
# seeds in fuzz/corpus/<target>/ (with fuzz/<target>.dict when there is
# one) and keeping what it learns in BUILD/corpus/<target>/. A finding is
# saved in BUILD/artifacts/ and makes the run fail, after the remaining
# targets have had their turn.
# Usage: scripts/fuzz.sh BUILD SECONDS
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-fuzz}
seconds=${2:-20}
failed=""
mkdir -p "$build/artifacts"
# Absolute, since a target may change its current directory.
build=$(cd "$build" && pwd)
for fuzzer in "$build"/fuzz/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzzer)
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name ($seconds s)"
  # A target's dictionary of telling words, when it has one.
  dict=""
  [ -f "$top/fuzz/$name.dict" ] && dict="-dict=$top/fuzz/$name.dict"
  # -timeout catches a hang, -rss_limit_mb a reader that grows without end.
  if ! ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$build/artifacts/$name-" $dict \
      "$corpus" "$top/fuzz/corpus/$name" >"$build/artifacts/$name.log" 2>&1
  then
    failed="$failed $name"
    tail -n 40 "$build/artifacts/$name.log"
  else
    tail -n 1 "$build/artifacts/$name.log"
  fi
done
if [ -n "$failed" ]; then
  echo "Fuzzing found faults in:$failed (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "Fuzzing found nothing."
