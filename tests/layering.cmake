# The folders form layers: the two programs (driver, the interactive program; command,
# regmap24-classify) on top of the library, the library on top of the unified model
# (unified), unified on top of transitions, transitions on top of model. Fails when a file of a lower layer includes a header of a layer above
# it, or when one program includes from the other.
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

check_layer(model transitions unified library driver command)
check_layer(transitions unified library driver command)
check_layer(unified library driver command)
check_layer(library driver command)
check_layer(driver command)
check_layer(command driver)
