# A plain configure of the project (no preset, no option) on a machine where GoogleTest,
# Google Benchmark and pybind11 cannot be found: it must succeed, saying for each tool that
# it is off and which Debian package brings it.
# Variables: SOURCE_DIR, WORK_DIR, GENERATOR, CXX.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the configure failed (${rc}):\n${out}\n${err}")
endif()
foreach(line
    "GTest not found: BUILD_TESTING is off (Debian package libgtest-dev)"
    "benchmark not found: REGMAP_BENCH is off (Debian package libbenchmark-dev)"
    "pybind11 not found: REGMAP24_PYTHON is off (Debian package pybind11-dev)")
  string(FIND "${out}" "-- ${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the configure did not say: ${line}\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
