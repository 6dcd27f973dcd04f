# scripts/missing-packages.sh (the packages that scripts/check.sh installs) asks Python
# for modules in a way that the working directory cannot answer: run from a directory that
# holds a module of every name it probes (as the repository's own build/ folder is a
# package "build" to a Python started there), none of those modules is imported, so a
# module that the machine lacks is still reported missing.
# Variables: SCRIPT, WORK_DIR.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
set(marker ${WORK_DIR}/imported)
foreach(module pytest fluids numpy matplotlib pybind11 setuptools wheel build ensurepip venv)
  file(WRITE ${WORK_DIR}/${module}/__init__.py
       "open('${marker}', 'a').write('${module}\\n')\n")
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${WORK_DIR} bash ${SCRIPT}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${rc}): ${err}")
endif()
if(EXISTS ${marker})
  file(READ ${marker} imported)
  message(FATAL_ERROR "the probes imported modules of the working directory:\n${imported}")
endif()
message(STATUS "missing packages: [${out}]")
