#!/usr/bin/env bash
# Builds the tools for use, without the tests: the batch command regmap24-classify, the
# pipeline command regmap24-line and the Python module regmap24, optimised, into
# build/tools. Then:
#   build/tools/regmap24-classify --help
#   build/tools/regmap24-line --help
#   PYTHONPATH=build/tools/python /usr/bin/python3 -c "import regmap24"
#
# The build is quiet: CMake's output is kept in build/tools/build-tools.log and shown only
# when the build fails; a later run rebuilds only what has changed. As root on a machine
# with apt-get, what the tools need is installed when missing (g++, cmake, ninja-build, the
# Boost.Math headers, CLI11, pybind11, the Python headers and numpy; gnuplot-nox for
# --png and matplotlib for the Python pictures and the examples).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

has_module() { (cd / && /usr/bin/python3 -I -c "import $1") >/dev/null 2>&1; }
missing=()
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
[ -f /usr/include/boost/math/tools/toms748_solve.hpp ] || missing+=(libboost-math-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -f /usr/lib/cmake/pybind11/pybind11Config.cmake ] || missing+=(pybind11-dev)
(cd / && /usr/bin/python3 -I -c 'import sysconfig, os, sys
sys.exit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))') \
  2>/dev/null || missing+=(python3-dev)
has_module numpy || missing+=(python3-numpy)
has_module matplotlib || missing+=(python3-matplotlib)
command -v gnuplot >/dev/null 2>&1 || missing+=(gnuplot-nox)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "build-tools: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "build-tools: missing packages: ${missing[*]}" >&2
    echo "build-tools: install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

mkdir -p build/tools
log=build/tools/build-tools.log
if ! { cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
         -DREGMAP_BENCH=OFF -DREGMAP24_PYTHON=ON -DPython3_EXECUTABLE=/usr/bin/python3 &&
       cmake --build build/tools --target regmap24-classify regmap24-line regmap24_python; } \
     >"$log" 2>&1; then
  cat "$log" >&2
  echo "build-tools: the build failed (log above, kept in $log)" >&2
  exit 1
fi
echo "build-tools: built build/tools/regmap24-classify, build/tools/regmap24-line and the"
echo "build-tools: Python module (PYTHONPATH=build/tools/python /usr/bin/python3 ...)"
