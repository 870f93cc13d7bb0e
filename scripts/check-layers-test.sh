#!/bin/sh
# Tests scripts/check-layers.sh on a tree with planted includes: an include
# that reaches up must fail with its file and line named; one that looks
# down must pass.
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d "${TMPDIR:-/tmp}/velt-layers-XXXXXX") || exit 2
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/processor/stores" "$tree/processor/core" \
         "$tree/processor/run"
cp "$here/layers.txt" "$here/check-layers.sh" "$tree/scripts/"
fail=0

expect() {  # expect <status> <text the output must hold>
  out=$("$tree/scripts/check-layers.sh" "$tree" 2>&1)
  status=$?
  if [ "$status" != "$1" ] || ! printf '%s\n' "$out" | grep -qF -- "$2"; then
    echo "FAILED: wanted status $1 and \"$2\"; got status $status:"
    printf '%s\n' "$out"
    fail=1
  fi
}

# Looking down only: passes.
printf '#include "processor/core/core.h"\n#include <string>\n' \
  > "$tree/processor/stores/below.cc"
printf '#include "processor/stores/message_base_writer.h"\n' \
  > "$tree/processor/run/above.cc"
out=$("$tree/scripts/check-layers.sh" "$tree" 2>&1) ||
  { echo "FAILED: a tree that only looks down was refused:"; echo "$out"; fail=1; }

# processor/stores reaching up into processor/run.
printf '// planted\n#include "processor/core/core.h"\n#include "processor/run/run_state.h"\n' \
  > "$tree/processor/stores/planted.cc"
expect 1 "processor/stores/planted.cc:3: includes processor/run/run_state.h (processor/stores may not include processor/run)"
rm "$tree/processor/stores/planted.cc"

# The ground room including another processor room.
printf '#include "processor/stores/base_lock.h"\n' > "$tree/processor/core/up.h"
expect 1 "processor/core/up.h:1: includes processor/stores/base_lock.h (processor/core may not include processor/stores)"
rm "$tree/processor/core/up.h"

# A test helper in production code.
printf '#include "processor/testing/test_host.h"\n' > "$tree/processor/stores/uses_helper.cc"
expect 1 "processor/stores/uses_helper.cc:1: includes processor/testing/test_host.h"
# ... which a test of the room may use.
mv "$tree/processor/stores/uses_helper.cc" "$tree/processor/stores/uses_helper_test.cc"
out=$("$tree/scripts/check-layers.sh" "$tree" 2>&1) ||
  { echo "FAILED: a test was refused a helper of a room below:"; echo "$out"; fail=1; }

exit $fail
