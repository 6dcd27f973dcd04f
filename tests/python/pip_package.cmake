# The Python package as pip and python -m build make it, from a clean copy of the tree (the
# files git knows, nothing of build/), with Debian's setuptools and pybind11 and no network:
#   MODE=pip:   python3 -m venv --system-site-packages <venv>
#               <venv>/bin/pip install --no-build-isolation --no-index <copy>
#               then, from a directory outside both trees, import regmap24: its __version__
#               is the project's and a classification gives the same bits as the module of
#               the CMake build (same sources, same arithmetic flags).
#   MODE=wheel: python3 -m build --no-isolation --wheel, which must hold the module.
# Variables: MODE, SOURCE_DIR, WORK_DIR, PYTHON, VERSION, CMAKE_MODULE_DIR.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/run")
set(copy "${WORK_DIR}/source")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY "${WORK_DIR}/run")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The files of the tree that git tracks, and new ones it does not ignore.
find_program(GIT git)
if(NOT GIT OR NOT EXISTS "${SOURCE_DIR}/.git")
  message(FATAL_ERROR "needs git and a git checkout at ${SOURCE_DIR} to list the files of the tree")
endif()
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" ls-files --cached --others --exclude-standard
  RESULT_VARIABLE rc OUTPUT_VARIABLE listing)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
endif()
# One name a line (the tree's names hold no line feed, semicolon or quote).
string(REPLACE "\n" ";" files "${listing}")
foreach(file IN LISTS files)
  if(file AND EXISTS "${SOURCE_DIR}/${file}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${file}")
    get_filename_component(dir "${copy}/${file}" DIRECTORY)
    file(COPY "${SOURCE_DIR}/${file}" DESTINATION "${dir}")
  endif()
endforeach()
if(NOT EXISTS "${copy}/setup.py" OR NOT EXISTS "${copy}/pyproject.toml")
  message(FATAL_ERROR "the copy of the tree has no setup.py or pyproject.toml")
endif()

if(MODE STREQUAL "wheel")
  run("${PYTHON}" -m build --no-isolation --wheel --outdir "${WORK_DIR}/dist" "${copy}")
  file(GLOB wheels "${WORK_DIR}/dist/regmap24-${VERSION}-*.whl")
  list(LENGTH wheels count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one wheel regmap24-${VERSION}-*.whl, found [${wheels}]")
  endif()
  run("${PYTHON}" -m zipfile -l "${wheels}")
  if(NOT out MATCHES "\nregmap24/_regmap24\\.[^\n/]*\\.so " OR NOT out MATCHES "\nregmap24/__init__\\.py "
     OR NOT out MATCHES "\nregmap24/_plot\\.py ")
    message(FATAL_ERROR "the wheel holds no package regmap24 (__init__.py, _plot.py, _regmap24.*.so):\n${out}")
  endif()
  return()
endif()

set(venv "${WORK_DIR}/venv")
run("${PYTHON}" -m venv --system-site-packages "${venv}")
run("${venv}/bin/python" -m pip install --no-build-isolation --no-index "${copy}")

# Imported from the venv, run from a directory of its own: neither the sources nor the build
# tree are on the path. The X of a stratified point printed to the last bit (repr).
# (Lines, not semicolons, which would split the argument.)
set(script "import regmap24
r = regmap24.classify(0.5, 0.01, inclination=1.0)
print(regmap24.__version__, regmap24.__file__, r.regime, repr(float(r.X)), sep='|')")
run("${venv}/bin/python" -c "${script}")
string(STRIP "${out}" installed)
string(REPLACE "|" ";" fields "${installed}")
list(GET fields 0 version)
list(GET fields 1 where)
list(GET fields 2 regime)
list(GET fields 3 x_pip)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "regmap24.__version__ is [${version}], the project's is ${VERSION}")
endif()
string(FIND "${where}" "${venv}/" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "regmap24 was imported from ${where}, not from the venv ${venv}")
endif()
if(NOT regime STREQUAL "SS")
  message(FATAL_ERROR "classify(0.5, 0.01, inclination=1) gave ${regime}, expected SS (stratified smooth)")
endif()

# The module of the CMake build, same point.
set(ENV{PYTHONPATH} "${CMAKE_MODULE_DIR}")
run("${PYTHON}" -c "${script}")
string(STRIP "${out}" built)
string(REPLACE "|" ";" fields "${built}")
list(GET fields 3 x_cmake)
if(NOT x_pip STREQUAL x_cmake)
  message(FATAL_ERROR "X of the pip module ${x_pip}, of the CMake module ${x_cmake}")
endif()
message(STATUS "pip module: ${installed}")
