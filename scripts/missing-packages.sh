#!/usr/bin/env bash
# Prints the Debian packages that scripts/check.sh needs and this machine lacks, one per
# line (nothing when none is missing); exits 0 either way. check.sh installs what it prints.
set -uo pipefail

# A Python module is looked for from / in isolated mode (-I: no working directory, no
# PYTHONPATH, no user site), so that a folder of the same name where the script is run
# (the repository's build/ is a package "build" to Python) does not stand in for it.
has_module() { (cd / && /usr/bin/python3 -I -c "import $1") >/dev/null 2>&1; }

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
has_module "pytest" || missing+=(python3-pytest)
has_module "fluids" || missing+=(python3-fluids)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  missing+=(libclang-rt-dev)
# The Python module and its tests (beside pytest and fluids above), for /usr/bin/python3.
[ -f /usr/lib/cmake/pybind11/pybind11Config.cmake ] || missing+=(pybind11-dev)
(cd / && /usr/bin/python3 -I -c 'import sysconfig, os, sys
sys.exit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))') \
  2>/dev/null || missing+=(python3-dev)
has_module "numpy" || missing+=(python3-numpy)
has_module "matplotlib" || missing+=(python3-matplotlib)
# The pip and wheel packages (setup.py with pybind11's helpers, in a venv), the Debian
# package (cpack, dpkg-shlibdeps) and the manual pages (man --warnings).
has_module "pybind11.setup_helpers" || missing+=(python3-pybind11)
has_module "setuptools" || missing+=(python3-setuptools)
has_module "wheel" || missing+=(python3-wheel)
has_module "build" || missing+=(python3-build)
has_module "ensurepip, venv" && ls /usr/share/python-wheels/pip-*.whl \
  >/dev/null 2>&1 || missing+=(python3-venv)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v man >/dev/null || missing+=(man-db)
command -v groff >/dev/null || missing+=(groff-base)
command -v git >/dev/null || missing+=(git)
[ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
