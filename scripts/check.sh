#!/usr/bin/env bash
# Builds Regmap24 and passes every test: the optimised build with its unit and end-to-end
# tests, the Python module with its tests, the pip and wheel packages, the Debian package
# and the manual pages; the build with a shared library; the same C++ tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, bounded fuzzing runs of the reply
# reader and of the row reader of regmap24-classify, and the tests of threads (the library, regmap24-classify, the Python module) under
# ThreadSanitizer. Installs what a fresh Debian machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v g++ >/dev/null || missing+=(g++)
command -v clang++ >/dev/null || missing+=(clang)
command -v gnuplot >/dev/null || missing+=(gnuplot-nox)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -f /usr/include/boost/math/tools/toms748_solve.hpp ] || missing+=(libboost-math-dev)
/usr/bin/python3 -c 'import pytest' 2>/dev/null || missing+=(python3-pytest)
/usr/bin/python3 -c 'import fluids' 2>/dev/null || missing+=(python3-fluids)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  missing+=(libclang-rt-dev)
# The Python module and its tests (beside pytest and fluids above), for /usr/bin/python3.
[ -f /usr/lib/cmake/pybind11/pybind11Config.cmake ] || missing+=(pybind11-dev)
/usr/bin/python3 -c 'import sysconfig, os, sys
sys.exit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' \
  2>/dev/null || missing+=(python3-dev)
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing+=(python3-numpy)
/usr/bin/python3 -c 'import matplotlib' 2>/dev/null || missing+=(python3-matplotlib)
# The pip and wheel packages (setup.py with pybind11's helpers, in a venv), the Debian
# package (cpack, dpkg-shlibdeps) and the manual pages (man --warnings).
/usr/bin/python3 -c 'import pybind11.setup_helpers' 2>/dev/null || missing+=(python3-pybind11)
/usr/bin/python3 -c 'import setuptools' 2>/dev/null || missing+=(python3-setuptools)
/usr/bin/python3 -c 'import wheel' 2>/dev/null || missing+=(python3-wheel)
/usr/bin/python3 -c 'import build' 2>/dev/null || missing+=(python3-build)
/usr/bin/python3 -c 'import ensurepip, venv' 2>/dev/null && ls /usr/share/python-wheels/pip-*.whl \
  >/dev/null 2>&1 || missing+=(python3-venv)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v man >/dev/null || missing+=(man-db)
command -v groff >/dev/null || missing+=(groff-base)
command -v git >/dev/null || missing+=(git)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "check: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "check: missing packages: ${missing[*]}" >&2
    echo "check: install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc)

echo "== the run command's build of the program alone (unity build, no tests)"
cmake --preset run >/dev/null
cmake --build build/run -j "$jobs"

echo "== optimised build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== build with the library shared: the programs, installing and packaging them"
cmake --preset shared >/dev/null
cmake --build --preset shared -j "$jobs"
ctest --preset shared -j "$jobs"
# The shared build's program writes the bytes of the default reference run.
ref=tests/data/default
scratch=$(mktemp -d)
(cd "$scratch" && PATH="$OLDPWD/tests/data/stub-plotter:$PATH" \
  "$OLDPWD/build/shared/Regmap24" <"$OLDPWD/$ref/stdin" >console)
for f in console Regmap24.out Regmap24.plp; do cmp "$ref/$f" "$scratch/$f"; done
rm -rf "$scratch"

echo "== bounded fuzzing of the reply reader (60 s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/fuzz/corpus
# New inputs go to the scratch corpus under build/; the seeds in fuzz/corpus stay as
# committed. The fuzzer's progress goes to a log, shown only when it finds a fault.
if ! build/fuzz/fuzz/reply_reader_fuzz -max_total_time=60 -max_len=256 -dict=fuzz/reply.dict \
    -artifact_prefix=build/fuzz/ -print_final_stats=1 build/fuzz/corpus fuzz/corpus \
    >build/fuzz/fuzz.log 2>&1; then
  tail -n 60 build/fuzz/fuzz.log
  echo "check: the reply reader fuzzer found a fault (input saved under build/fuzz/)" >&2
  exit 1
fi
grep -E '^(Done|stat::new_units_added)' build/fuzz/fuzz.log

echo "== bounded fuzzing of the row reader of regmap24-classify (30 s)"
mkdir -p build/fuzz/rows_corpus
if ! build/fuzz/fuzz/row_reader_fuzz -max_total_time=30 -max_len=512 -dict=fuzz/rows.dict \
    -artifact_prefix=build/fuzz/rows- -print_final_stats=1 build/fuzz/rows_corpus fuzz/rows_corpus \
    >build/fuzz/rows_fuzz.log 2>&1; then
  tail -n 60 build/fuzz/rows_fuzz.log
  echo "check: the row reader fuzzer found a fault (input saved under build/fuzz/)" >&2
  exit 1
fi
grep -E '^(Done|stat::new_units_added)' build/fuzz/rows_fuzz.log

echo "== sanitizer build and tests"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs"

echo "== ThreadSanitizer build and the tests of threads: the library, regmap24-classify, the Python module"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs"
