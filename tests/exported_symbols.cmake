# The dynamic symbols a shared libregmap24 exports are its public API and nothing else.
# Every defined dynamic symbol (nm -D --defined-only -C) must be one of:
# - a name of namespace regmap whose every part (regmap::Name::member) is a word of the
#   public headers (include/regmap24/*.h), with its typeinfo, vtable or guard variable;
# - a weak instantiation of a standard template (std::vector<regmap::Curve>'s members),
#   whose regmap names are public too;
# - the weak typeinfo and vtable of an exception class of Boost (Boost declares them visible,
#   so that an exception thrown in one library is caught in another; the root solve of
#   Boost.Math throws and catches its own);
# - a symbol of the linker (_init, _fini, _edata, ...).
# Nothing of the layers under the API (the model's thread-local flow record regmap::fm, the
# root finder's storage, the unified model, the hydraulics, the transitions' functions such
# as classify_point) may be seen. The library's main functions must be there.
# Arguments: -DLIBRARY=<libregmap24.so> -DHEADERS=<include/regmap24> [-DNM=nm]
cmake_minimum_required(VERSION 3.25)
if(NOT NM)
  set(NM nm)
endif()
execute_process(COMMAND ${NM} -D --defined-only -C "${LIBRARY}"
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} -D ${LIBRARY}: status ${rc}: ${err}")
endif()

# The words of the public headers.
file(GLOB headers "${HEADERS}/*.h")
set(words "")
foreach(h IN LISTS headers)
  file(READ "${h}" text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")  # the declarations, not the comments
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" found "${text}")
  list(APPEND words ${found})
endforeach()
list(REMOVE_DUPLICATES words)
# Compiler-made members of public classes.
list(APPEND words operator)

# Every regmap::a::b... chain in `text` made of public words, else an error naming `line`.
function(check_regmap_names text line)
  string(REGEX MATCHALL "regmap(::~?[A-Za-z_][A-Za-z0-9_]*)+" chains "${text}")
  foreach(chain IN LISTS chains)
    string(REPLACE "::" ";" parts "${chain}")
    list(POP_FRONT parts)
    foreach(part IN LISTS parts)
      string(REGEX REPLACE "^~" "" part "${part}")
      if(NOT part IN_LIST words)
        message(SEND_ERROR "exported, not of the public API (${part}): ${line}")
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

# One symbol a list item (brackets, as in `double [3]`, would group list items).
string(REPLACE "[abi:cxx11]" "" lines "${symbols}")
string(REGEX REPLACE "[][;]" "_" lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-fA-F]* ([A-Za-z]) (.*)$")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  math(EXPR count "${count} + 1")
  string(REGEX REPLACE "^(typeinfo name for|typeinfo for|vtable for|VTT for|guard variable for|non-virtual thunk to|TLS init function for|TLS wrapper function for) " "" bare "${name}")
  if(bare MATCHES "^(_init|_fini|_edata|_end|__bss_start)$")
    continue()
  elseif(name MATCHES "^(typeinfo|typeinfo name|vtable) for boost::" AND type STREQUAL "V")
    continue()
  elseif(bare MATCHES "^regmap::")
    if(bare MATCHES "^regmap::(fm|sv_storage|unified|hydraulics)([^A-Za-z0-9_]|$)")
      message(SEND_ERROR "exported, a part of the layers under the API: ${line}")
    endif()
    check_regmap_names("${bare}" "${line}")
  elseif(bare MATCHES "^(std|__gnu_cxx)::" AND type MATCHES "^[WVu]$")
    check_regmap_names("${bare}" "${line}")
  else()
    message(SEND_ERROR "exported, not of namespace regmap: ${line}")
  endif()
endforeach()

# The public API is there.
foreach(wanted "regmap::trace(" "regmap::classify(" "regmap::margins(" "regmap::region_map("
               "regmap::version(" "typeinfo for regmap::InputError")
  string(FIND "${symbols}" "${wanted}" at)
  if(at LESS 0)
    message(SEND_ERROR "not exported: ${wanted}")
  endif()
endforeach()
message(STATUS "${count} exported symbols checked")
