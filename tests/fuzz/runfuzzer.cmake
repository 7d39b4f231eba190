# Run as a script (cmake -P) by the fuzz tests of tests.cmake.
#   MODE=build: configure and build the fuzzers' project with clang++.
#   MODE=run:   run one fuzzer for RUNS inputs from a fresh copy of the seed corpus, then, with
#               LONG_INPUTS, once on each of a few inputs of a mebibyte.

if(MODE STREQUAL "build")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DQt6_DIR=${Qt6_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Configuring the fuzzers failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} -j ${JOBS} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building the fuzzers failed")
  endif()
  return()
endif()

if(NOT MODE STREQUAL "run")
  message(FATAL_ERROR "MODE must be build or run")
endif()

# libFuzzer adds what it finds to the first corpus directory: never the seeds in the source tree.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -max_len=4096 -seed=1 -timeout=60 -dict=${DICT}
    -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is kept in ${WORK}")
endif()

if(LONG_INPUTS)
  # A mebibyte of each thing a long entry is made of; each is read once, in linear time.
  set(mebi 1048576)
  string(REPEAT "7" ${mebi} digits)
  string(REPEAT "1,000" 209715 grouped)
  string(REPEAT "1.000" 209715 german)
  string(REPEAT " \t" 524288 blanks)
  math(EXPR zeros "${mebi} - 12")
  string(REPEAT "0" ${zeros} exponent)
  string(REPEAT "9" ${zeros} fraction)
  file(WRITE ${WORK}/long-digits "${digits}")
  file(WRITE ${WORK}/long-grouped "${grouped},5")
  file(WRITE ${WORK}/long-german "${german},5")
  file(WRITE ${WORK}/long-blanks "${blanks}12${blanks}")
  file(WRITE ${WORK}/long-exponent "1E${exponent}1")
  file(WRITE ${WORK}/long-fraction "0.${fraction}E5")
  file(WRITE ${WORK}/long-cancelled "1${exponent}E-${zeros}")
  file(GLOB long_inputs ${WORK}/long-*)
  execute_process(COMMAND ${FUZZER} -timeout=60 -artifact_prefix=${WORK}/ ${long_inputs}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}) on an input of a mebibyte")
  endif()
endif()
