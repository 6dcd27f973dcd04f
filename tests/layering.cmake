# The folders form layers: driver on top of transitions on top of model, with the
# library's own units beside transitions. Fails when a file of a lower layer includes a
# header of a layer above it.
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

check_layer(model transitions library driver)
check_layer(transitions library driver)
check_layer(library driver)
