#!/usr/bin/env bash
# Builds Regmap24 and passes every test: the optimised build with its unit and end-to-end
# tests, the Python module with its tests, the pip and wheel packages, the Debian package
# and the manual pages; the build with a shared library; the same C++ tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, bounded fuzzing runs of the reply
# reader and of the row reader of regmap24-classify, and the tests of threads (the library, regmap24-classify, the Python module) under
# ThreadSanitizer. Installs what a fresh Debian machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t missing < <(bash scripts/missing-packages.sh)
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
