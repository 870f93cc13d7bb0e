#!/bin/sh
# Checks that every C++ source matches the repository's .clang-format and
# names each file that does not (clang-format -i <file> mends it). Exits 77
# (a skipped test) only when no clang-format can be found at all.
#
#   scripts/check-format.sh [source root]
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
format=$(command -v clang-format)
[ -n "$format" ] || format=$(ls /usr/bin/clang-format-[0-9]* 2>/dev/null | sort -V | tail -1)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed, so the format is not checked" >&2
  echo "check-format: install it with: sudo apt-get install clang-format" >&2
  exit 77
fi
bad=$(find . \( -name 'build*' -o -name '.git' \) -prune -o \
        -type f \( -name '*.h' -o -name '*.cc' \) -print | sed 's|^\./||' |
      sort | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 20 \
        "$format" --style=file --dry-run -Werror 2>&1 |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "These files do not match .clang-format ($format):"
  printf '  %s\n' $bad
  echo "Mend them with: clang-format -i <file>"
  exit 1
fi
