# The libFuzzer targets need clang, the rest of the suite builds with the system compiler: the
# suite configures and builds the fuzzers' own project (tests/fuzz/CMakeLists.txt) with clang++
# as a test of its own, then runs each fuzzer for a fixed number of inputs from the seed corpus.
# Without a clang++ that links libFuzzer the fuzz tests are left out, unless KELVARN_FUZZ asks
# for them, which makes the missing compiler an error.

find_program(KELVARN_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14
  DOC "clang++ for the libFuzzer targets")

if(KELVARN_CLANGXX AND NOT DEFINED KELVARN_CLANGXX_LIBFUZZER)
  set(probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(WRITE ${probe_dir}/probe.cpp
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(COMMAND ${KELVARN_CLANGXX} -fsanitize=fuzzer,address,undefined probe.cpp -o probe
    WORKING_DIRECTORY ${probe_dir} RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(probe_works ON)
  else()
    set(probe_works OFF)
  endif()
  set(KELVARN_CLANGXX_LIBFUZZER ${probe_works} CACHE BOOL "${KELVARN_CLANGXX} links libFuzzer")
endif()

if(NOT KELVARN_CLANGXX OR NOT KELVARN_CLANGXX_LIBFUZZER)
  if(KELVARN_FUZZ)
    message(FATAL_ERROR "KELVARN_FUZZ needs clang++ with libFuzzer (Debian package clang)")
  endif()
  message(STATUS "No clang++ with libFuzzer: the fuzz tests are left out")
else()
  set(fuzz_source ${CMAKE_CURRENT_LIST_DIR})
  set(fuzz_build ${CMAKE_BINARY_DIR}/fuzz-clang)
  set(fuzz_script ${CMAKE_CURRENT_LIST_DIR}/runfuzzer.cmake)
  cmake_host_system_information(RESULT fuzz_jobs QUERY NUMBER_OF_LOGICAL_CORES)
  set(fuzz_environment
    "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
    "LSAN_OPTIONS=suppressions=${fuzz_source}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

  # Also by hand: cmake --build <build> --target fuzzers, then run <build>/fuzz-clang/fuzz_numbers.
  add_custom_target(fuzzers
    COMMAND ${CMAKE_COMMAND} -DMODE=build -DSOURCE_DIR=${fuzz_source} -DBUILD_DIR=${fuzz_build}
      -DCXX=${KELVARN_CLANGXX} -DQt6_DIR=${Qt6_DIR} -DGENERATOR=${CMAKE_GENERATOR} -DJOBS=${fuzz_jobs}
      -P ${fuzz_script}
    USES_TERMINAL)

  add_test(NAME fuzz/build
    COMMAND ${CMAKE_COMMAND} -DMODE=build -DSOURCE_DIR=${fuzz_source} -DBUILD_DIR=${fuzz_build}
      -DCXX=${KELVARN_CLANGXX} -DQt6_DIR=${Qt6_DIR} -DGENERATOR=${CMAKE_GENERATOR} -DJOBS=${fuzz_jobs}
      -P ${fuzz_script})
  set_tests_properties(fuzz/build PROPERTIES FIXTURES_SETUP kelvarn_fuzzers TIMEOUT 1200)

  # The number readers: many short inputs, then a few of a mebibyte, which must take no longer
  # than libFuzzer's generous timeout for one input.
  add_test(NAME fuzz/numbers
    COMMAND ${CMAKE_COMMAND} -DMODE=run -DFUZZER=${fuzz_build}/fuzz_numbers -DWORK=${fuzz_build}/run-numbers
      -DCORPUS=${fuzz_source}/corpus -DDICT=${fuzz_source}/numbers.dict -DRUNS=200000 -DLONG_INPUTS=ON
      -P ${fuzz_script})
  # The welcome window's Ok in plain logic: the count it accepts and what it writes.
  add_test(NAME fuzz/wilkommen
    COMMAND ${CMAKE_COMMAND} -DMODE=run -DFUZZER=${fuzz_build}/fuzz_wilkommen -DWORK=${fuzz_build}/run-wilkommen
      -DCORPUS=${fuzz_source}/corpus -DDICT=${fuzz_source}/numbers.dict -DRUNS=100000 -DLONG_INPUTS=OFF
      -P ${fuzz_script})
  set_tests_properties(fuzz/numbers fuzz/wilkommen PROPERTIES
    FIXTURES_REQUIRED kelvarn_fuzzers ENVIRONMENT "${fuzz_environment}" TIMEOUT 600)
endif()
