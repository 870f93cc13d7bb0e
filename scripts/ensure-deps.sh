#!/bin/sh
# Checks for what the build and the tests need and installs what is missing
# from Debian's packages (as root), or says exactly what to install.
need=""
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
command -v make >/dev/null 2>&1 || need="$need make"
[ -f /usr/include/gtest/gtest.h ] || need="$need libgtest-dev"
[ -f /usr/include/gmock/gmock.h ] || need="$need libgmock-dev"
command -v zip >/dev/null 2>&1 || need="$need zip"
command -v unzip >/dev/null 2>&1 || need="$need unzip"
# The format check of make test: installed when it can be; without it the
# check is skipped with a message rather than the build refused.
optional=""
command -v clang-format >/dev/null 2>&1 ||
  ls /usr/bin/clang-format-[0-9]* >/dev/null 2>&1 || optional="clang-format"
# "bench": also what the benchmarks need.
if [ "$1" = bench ]; then
  [ -f /usr/include/benchmark/benchmark.h ] || need="$need libbenchmark-dev"
fi
# "fuzz": also clang and its libFuzzer.
if [ "$1" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || need="$need clang"
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a \
    >/dev/null 2>&1 || need="$need libclang-rt-dev"
fi
if [ -n "$optional" ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing: $optional"
    apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $optional ||
      echo "Could not install $optional: the format check will be skipped" >&2
  else
    echo "Missing $optional: the format check will be skipped." >&2
    echo "Install it with: sudo apt-get install $optional" >&2
  fi
fi
[ -z "$need" ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing:$need"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need && exit 0
fi
echo "Missing packages:$need" >&2
echo "Install them with: sudo apt-get install$need" >&2
exit 1
