# The Debian package of the build tree BUILD_DIR, made with `cpack -G DEB` into WORK_DIR and
# never installed on the machine:
# - `dpkg-deb --info`: package regmap24 of version VERSION, gnuplot recommended, and where a
#   program is linked dynamically (the shared build), the C and C++ runtimes as
#   dependencies (dpkg-shlibdeps);
# - `dpkg-deb --contents`: the programs, the launcher, the plot script, the manual pages,
#   the library with its header, CMake package and pkg-config file; not the Python module;
# - the programs run from a copy unpacked with `dpkg-deb -x`: Regmap24 shows its menu and
#   "Retour DOS" for the reply -1,0, regmap24-classify classifies a row.
# Variables: BUILD_DIR, WORK_DIR, VERSION.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/run")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY "${WORK_DIR}/run")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for [${pattern}] in:\n${text}")
  endif()
endfunction()

run("${CMAKE_CPACK_COMMAND}" -G DEB -B "${WORK_DIR}/package" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB debs "${WORK_DIR}/package/regmap24_${VERSION}_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one regmap24_${VERSION}_*.deb, found [${debs}]")
endif()

run(dpkg-deb --info "${debs}")
set(info "${out}")
message(STATUS "dpkg-deb --info:\n${info}")
expect("${info}" "\n Package: regmap24\n" "package name")
expect("${info}" "\n Version: ${VERSION}\n" "version")
expect("${info}" "\n Recommends: gnuplot-nox \\| gnuplot\n" "gnuplot recommended")

run(dpkg-deb --contents "${debs}")
set(contents "${out}")
foreach(path
    usr/bin/Regmap24 usr/bin/regmap24-classify usr/bin/regmap24-line usr/bin/wgnuplot.exe
    usr/share/regmap24/Regmap24.plt
    usr/share/man/man1/Regmap24.1 usr/share/man/man1/regmap24-classify.1
    usr/share/man/man1/regmap24-line.1
    usr/include/regmap24/regmap24.h usr/include/regmap24/region_map.h
    usr/include/regmap24/run_files.h usr/include/regmap24/line.h usr/include/regmap24/units.h
    usr/lib/cmake/regmap24/regmap24Config.cmake usr/lib/pkgconfig/regmap24.pc)
  string(REPLACE "." "\\." pattern "${path}")
  expect("${contents}" " \\./${pattern}\n" "contents")
endforeach()
expect("${contents}" " \\./usr/lib/libregmap24\\.(a|so)" "the library")
if(contents MATCHES "python|site-packages|dist-packages")
  message(FATAL_ERROR "the package holds the Python module:\n${contents}")
endif()

# Unpacked into a scratch root; the programs run from there.
set(root "${WORK_DIR}/root")
run(dpkg-deb -x "${debs}" "${root}")

# A program with shared libraries (readelf's NEEDED) needs the runtimes among Depends.
find_program(READELF readelf)
foreach(program Regmap24 regmap24-classify)
  if(READELF)
    run("${READELF}" -d "${root}/usr/bin/${program}")
    if(out MATCHES "\\(NEEDED\\)")
      expect("${info}" "\n Depends: [^\n]*libc6" "${program} is dynamic: Depends")
      expect("${info}" "\n Depends: [^\n]*libstdc\\+\\+6" "${program} is dynamic: Depends")
    endif()
  endif()
endforeach()

file(WRITE "${WORK_DIR}/stop" "-1,0\n")
execute_process(COMMAND "${root}/usr/bin/Regmap24" INPUT_FILE "${WORK_DIR}/stop"
  WORKING_DIRECTORY "${WORK_DIR}/run" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the unpacked Regmap24: status ${rc}, standard error [${err}]")
endif()
expect("${out}" "CARTE D'ECOULEMENT DE TAITEL ET DUKLER" "Regmap24's menu")
expect("${out}" "taper -1,0 pour arreter" "Regmap24's menu")
expect("${out}" "Retour DOS" "Regmap24's stop")

file(WRITE "${WORK_DIR}/rows.csv" "jg,jl\n0.1,0.01\n")
run("${root}/usr/bin/regmap24-classify" --threads 1 "${WORK_DIR}/rows.csv")
expect("${out}" "^jg,jl,regime,[^\n]*\n0\\.1,0\\.01,SS,[^\n]*\n$" "the unpacked regmap24-classify")
