# The folders form layers: the two programs (driver, the interactive program; command,
# regmap24-classify) on top of the library, the library on top of the holdup and pressure
# gradient closures (hydraulics), those on top of the unified model (unified), unified on
# top of transitions, transitions on top of model. Fails when a file of a lower layer includes a header of a layer above it, or when one program includes from
# the other. The command, the Python module and the examples stand on the public header
# alone: besides include/regmap24/ they include only from their own folder.
function(check_layer folder)
  file(GLOB files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(above IN LISTS ARGN)
        if(line MATCHES "^#include \"${above}/")
          message(SEND_ERROR "${file}: ${line} (src/${folder} may not include ${above}/)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Files of `folder` (relative to the source tree) may include "regmap24/..." and
# "<own>/..." only, where <own> is the folder's name as the files spell it ("" for
# includes without a folder, which resolve beside the file).
function(check_public_only folder own)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  if(NOT files)
    message(SEND_ERROR "${folder}: no source files found to check")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" path "${line}")
      if(path MATCHES "^regmap24/")
        continue()
      endif()
      if(own STREQUAL "" AND NOT path MATCHES "/")
        continue()
      endif()
      if(NOT own STREQUAL "" AND path MATCHES "^${own}/")
        continue()
      endif()
      message(SEND_ERROR "${file}: ${line} (${folder} may include only regmap24/ and its own folder)")
    endforeach()
  endforeach()
endfunction()

check_layer(model transitions unified hydraulics library driver command)
check_layer(transitions unified hydraulics library driver command)
check_layer(unified hydraulics library driver command)
check_layer(hydraulics library driver command)
check_layer(library driver command)
check_layer(driver command)
check_layer(command driver)

check_public_only(src/command command)
check_public_only(python "")
check_public_only(examples "")
