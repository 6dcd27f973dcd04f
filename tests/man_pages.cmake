# The manual pages.
#   MODE=render:  each page of PAGES renders with `man --warnings -l` (MANWIDTH=80) with
#                 nothing on standard error, and shows its NAME section.
#   MODE=options: the long options of PAGE's OPTIONS section (the option names on the line
#                 after each .TP) are those of `PROGRAM --help`, neither more nor fewer.
cmake_policy(VERSION 3.25)

if(MODE STREQUAL "render")
  find_program(MAN man)
  if(NOT MAN)
    message(FATAL_ERROR "man not found (Debian man-db)")
  endif()
  set(ENV{MANWIDTH} 80)
  set(ENV{MAN_KEEP_FORMATTING} "")
  foreach(page IN LISTS PAGES)
    execute_process(COMMAND "${MAN}" --warnings -l "${page}"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
      message(FATAL_ERROR "man --warnings -l ${page}: status ${rc}, warnings:\n${err}")
    endif()
    if(NOT out MATCHES "\nNAME\n +[^\n]+ - ")
      message(FATAL_ERROR "${page} renders without a NAME line:\n${out}")
    endif()
  endforeach()
  return()
endif()

# Long options of --help: the first word of each option line ("  --case TEXT ...",
# "  -h,--help ...").
execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help: status ${rc}")
endif()
string(REGEX MATCHALL "\n  (-[A-Za-z],)?--[a-z0-9-]+" help_entries "${help}")
set(help_options "")
foreach(entry IN LISTS help_entries)
  string(REGEX REPLACE ".*(--[a-z0-9-]+)$" "\\1" name "${entry}")
  list(APPEND help_options "${name}")
endforeach()

# Long options of the page: the OPTIONS section, the line after each .TP, roff's "\-" read
# as "-".
file(READ "${PAGE}" roff)
string(REPLACE "\\-" "-" roff "${roff}")
if(NOT roff MATCHES "\n\\.SH OPTIONS\n(.*)")
  message(FATAL_ERROR "${PAGE} has no OPTIONS section")
endif()
set(section "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\\.SH .*" "" section "${section}")
string(REGEX MATCHALL "\n\\.TP\n[^\n]*" page_entries "${section}")
set(page_options "")
foreach(entry IN LISTS page_entries)
  string(REGEX MATCHALL "--[a-z0-9-]+" names "${entry}")
  list(APPEND page_options ${names})
endforeach()

list(SORT help_options)
list(SORT page_options)
if(help_options STREQUAL "" OR NOT help_options STREQUAL page_options)
  set(only_help ${help_options})
  list(REMOVE_ITEM only_help ${page_options})
  set(only_page ${page_options})
  list(REMOVE_ITEM only_page ${help_options})
  message(FATAL_ERROR "the options of ${PAGE} are not those of ${PROGRAM} --help:\n"
    "  only in --help: ${only_help}\n  only in the page: ${only_page}")
endif()
message(STATUS "${PAGE}: ${page_options}")
