# Installs the build tree BUILD_DIR into a scratch prefix under WORK_DIR, then configures,
# builds and runs the project of this folder against it with find_package(regmap24), and
# compiles its main.cpp once more with the flags of the installed pkg-config file.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(expected "${VERSION} 56 71 26 113 39\n")

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/outside)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "find_package build printed [${out}], expected [${expected}]")
endif()

find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  file(GLOB pc_file ${prefix}/lib*/pkgconfig/regmap24.pc ${prefix}/lib/*/pkgconfig/regmap24.pc)
  get_filename_component(pc_dir "${pc_file}" DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run(${PKG_CONFIG} --cflags --libs regmap24)
  string(STRIP "${out}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # The header needs C++20, which the user asks for: pkg-config gives no language level.
  if(flags MATCHES "-std=")
    message(FATAL_ERROR "the pkg-config flags choose a language level for the user: ${flags}")
  endif()
  run(${CXX} -std=c++20 ${SOURCE_DIR}/main.cpp ${flags} -o ${WORK_DIR}/outside_pc)
  # A shared library (BUILD_SHARED_LIBS) is found in the prefix, as a user would set it.
  run(${PKG_CONFIG} --variable=libdir regmap24)
  string(STRIP "${out}" libdir)
  set(ENV{LD_LIBRARY_PATH} "${libdir}")
  run(${WORK_DIR}/outside_pc)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "pkg-config build printed [${out}], expected [${expected}]")
  endif()
else()
  message(STATUS "pkg-config not found: its file is not tried")
endif()
