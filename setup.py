"""Builds the Python module regmap24 from the C++ sources of this tree (see pyproject.toml).

The version is the library's, read from `project(Regmap24 VERSION ...)` in CMakeLists.txt.
The library's sources are every .cpp file of src/model, src/unified, src/transitions,
src/hydraulics and src/library (the CMake configure step checks that its own list is
exactly that), compiled with the flags that matter for the numbers: C++20,
-ffp-contract=off, no fast-math, no tuning for the build machine, so that the module gives the bits of the CMake build.
"""

import glob
import os
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY_FOLDERS = ("src/model", "src/unified", "src/transitions", "src/hydraulics", "src/library")


def library_version():
    """The VERSION of project(Regmap24 ...) in CMakeLists.txt, e.g. "1.2.0"."""
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"project\(\s*Regmap24\s+VERSION\s+([0-9][0-9.]*)", f.read())
    if not match:
        raise RuntimeError("CMakeLists.txt: no project(Regmap24 VERSION x.y.z)")
    return match.group(1)


def library_sources():
    """Every .cpp file of the library's folders, relative to this directory, sorted."""
    sources = []
    for folder in LIBRARY_FOLDERS:
        for path in glob.glob(os.path.join(HERE, folder, "*.cpp")):
            sources.append(os.path.relpath(path, HERE))
    return sorted(sources)


VERSION = library_version()

# Compiles the sources on all cores (REGMAP24_BUILD_JOBS=N to choose).
ParallelCompile("REGMAP24_BUILD_JOBS", default=0).install()

# The package regmap24: its Python layer (python/regmap24/) and the compiled module
# regmap24._regmap24.
module = Pybind11Extension(
    "regmap24._regmap24",
    ["python/regmap24_module.cpp"] + library_sources(),
    # Boost.Math (header-only, Debian libboost-math-dev) is found in /usr/include.
    include_dirs=["include", "src"],
    define_macros=[("REGMAP24_VERSION", '"%s"' % VERSION)],
    extra_compile_args=["-ffp-contract=off", "-fno-fast-math"],
    cxx_std=20,
)

setup(
    version=VERSION,
    ext_modules=[module],
    # The one package, from python/regmap24 (no Python package is looked for under src/,
    # which holds C++ folders).
    packages=["regmap24"],
    package_dir={"regmap24": "python/regmap24"},
    py_modules=[],
    cmdclass={"build_ext": build_ext},
    zip_safe=False,
)
