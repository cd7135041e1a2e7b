# Gate on a Google Benchmark JSON report (--benchmark_out=FILE --benchmark_out_format=json):
#
#   cmake -DREPORT=<file.json> -P check_bench_report.cmake
#   cmake -DBENCH=<program> -DREPORT=<file.json> [-DFILTER=<regex>]
#         [-DMIN_TIME=<seconds>] [-DREPETITIONS=<n>] -P check_bench_report.cmake
#
# With BENCH it first runs that benchmark program, writing the report; FILTER,
# MIN_TIME and REPETITIONS pass on as --benchmark_filter, --benchmark_min_time
# and --benchmark_repetitions (short runs for the suite). With FILTER, at
# least one benchmark run must have an "allocs_per_frame" counter, so that a
# filter that misses its benchmarks cannot pass.
# A benchmark that calls SkipWithError still leaves its program's exit status
# at 0, so the report is where a failure shows. Fails unless at least one
# benchmark ran, none reported an error, and every "allocs_per_frame" counter
# (the steady-frame allocation count) is zero.
cmake_minimum_required(VERSION 3.25)

if(BENCH)
  file(REMOVE "${REPORT}")
  set(options "")
  if(FILTER)
    list(APPEND options "--benchmark_filter=${FILTER}")
  endif()
  if(MIN_TIME)
    list(APPEND options "--benchmark_min_time=${MIN_TIME}")
  endif()
  if(REPETITIONS)
    list(APPEND options "--benchmark_repetitions=${REPETITIONS}")
  endif()
  execute_process(COMMAND "${BENCH}" "--benchmark_out=${REPORT}" --benchmark_out_format=json
                          ${options}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "check_bench_report: ${BENCH} failed: ${status}")
  endif()
endif()
if(NOT EXISTS "${REPORT}")
  message(FATAL_ERROR "check_bench_report: no report at:\n  ${REPORT}")
endif()
file(READ "${REPORT}" report)
# Google Benchmark writes a statistic it cannot work out (the spread of a
# counter that is always 0) as a bare NaN, which JSON has no word for.
string(REGEX REPLACE ": -?(NaN|nan|Infinity|inf)([,\n])" ": null\\2" report "${report}")
string(JSON count ERROR_VARIABLE json_error LENGTH "${report}" benchmarks)
if(json_error)
  message(FATAL_ERROR "check_bench_report: not a benchmark report:\n  ${REPORT}\n  ${json_error}")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "check_bench_report: no benchmark ran:\n  ${REPORT}")
endif()

set(problems "")
set(counted 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name ERROR_VARIABLE missing GET "${report}" benchmarks ${i} name)
  string(JSON failed ERROR_VARIABLE missing GET "${report}" benchmarks ${i} error_occurred)
  if(NOT missing AND failed)
    string(JSON why ERROR_VARIABLE missing GET "${report}" benchmarks ${i} error_message)
    string(APPEND problems "  ${name}: ${why}\n")
    continue()
  endif()
  # Each repetition is checked; the statistics over them add nothing.
  string(JSON type ERROR_VARIABLE missing GET "${report}" benchmarks ${i} run_type)
  if(NOT missing AND type STREQUAL "aggregate")
    continue()
  endif()
  string(JSON allocs ERROR_VARIABLE missing GET "${report}" benchmarks ${i} allocs_per_frame)
  if(NOT missing)
    math(EXPR counted "${counted} + 1")
    if(NOT allocs EQUAL 0)
      string(APPEND problems "  ${name}: allocs_per_frame is ${allocs}, not 0\n")
    endif()
  endif()
endforeach()
if(FILTER AND counted EQUAL 0)
  string(APPEND problems "  no benchmark matching '${FILTER}' counted allocs_per_frame\n")
endif()

if(problems)
  message(FATAL_ERROR "check_bench_report: failed:\n  ${REPORT}\n${problems}")
endif()
message(STATUS "check_bench_report: ${count} benchmark(s) ran clean")
