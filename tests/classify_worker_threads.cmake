# regmap24-classify with --threads 4 gives the same bytes as with --threads 1 on 3000 rows
# (many chunks of the row pipeline, a bad row among them, written in its place), and status
# 2 for the bad row.
# Under ThreadSanitizer (TSAN_OPTIONS=halt_on_error=1) a data race ends the run with a
# report on standard error, which fails the test.
# Variables: CLASSIFY (the program), WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(rows "jg,jl\n")
foreach(k RANGE 2999)
  math(EXPR g "1 + ${k} % 97")
  math(EXPR l "1 + ${k} % 89")
  string(APPEND rows "${g}e-2,${l}e-3\n")
  if(k EQUAL 1234)
    string(APPEND rows "bad row\n")
  endif()
endforeach()
file(WRITE "${WORK_DIR}/rows.csv" "${rows}")

foreach(threads 1 4)
  execute_process(COMMAND "${CLASSIFY}" --threads ${threads} "${WORK_DIR}/rows.csv"
    RESULT_VARIABLE status_${threads} OUTPUT_VARIABLE out_${threads} ERROR_VARIABLE err_${threads})
  if(NOT status_${threads} EQUAL 2)
    message(FATAL_ERROR "--threads ${threads}: status ${status_${threads}}, expected 2 (one bad row)\n"
      "${err_${threads}}")
  endif()
endforeach()
string(REGEX MATCHALL "\n" lines "${out_1}")
list(LENGTH lines count)
if(NOT count EQUAL 3002)
  message(FATAL_ERROR "--threads 1 wrote ${count} lines, expected 3002 (header, 3000 rows and the bad row)")
endif()
if(NOT out_4 STREQUAL out_1)
  message(FATAL_ERROR "--threads 4 wrote other rows than --threads 1")
endif()
if(NOT err_4 STREQUAL err_1 OR NOT err_1 MATCHES "^regmap24-classify: line 1237: [^\n]+\n$")
  message(FATAL_ERROR "standard error, --threads 1: [${err_1}], --threads 4: [${err_4}]")
endif()
