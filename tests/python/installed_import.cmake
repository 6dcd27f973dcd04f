# Installs the build into a scratch prefix and imports the module from there, with nothing
# but PYTHONPATH pointing at it:
#   PYTHONPATH=<prefix>/<module dir> python3 -c "import regmap24; print(regmap24.trace().triple_points)"
# Variables: BUILD_DIR, PREFIX, MODULE_DIR (relative to the prefix), PYTHON.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}${err}")
endif()

# Run from the prefix, so that neither the build tree nor the sources are on the path.
set(ENV{PYTHONPATH} "${PREFIX}/${MODULE_DIR}")
execute_process(
  COMMAND "${PYTHON}" -c "import regmap24; print(regmap24.trace().triple_points)"
  WORKING_DIRECTORY "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the import from the installed prefix failed (${status}):\n${out}${err}")
endif()
message(STATUS "printed: ${out}")
# The three triple points of the default map; AB and BD have values, AC has one as well on
# a horizontal pipe.
if(NOT out MATCHES "^{'AB': \\([0-9.e+-]+, [0-9.e+-]+\\), 'BD': \\([0-9.e+-]+, [0-9.e+-]+\\), 'AC': \\([0-9.e+-]+, [0-9.e+-]+\\)}\n$")
  message(FATAL_ERROR "unexpected output: [${out}]")
endif()

execute_process(
  COMMAND "${PYTHON}" -c "import regmap24; print(regmap24.__file__)"
  WORKING_DIRECTORY "${PREFIX}"
  OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
string(FIND "${file}" "${PREFIX}/${MODULE_DIR}/" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "regmap24 was imported from ${file}, not from the prefix ${PREFIX}")
endif()
