# The game binary started where it cannot open a display: one line of its own on stderr and
# exit status 1, never the toolkit's abort (and with it a core file) or its English advice.
foreach(case nodisplay deadx11 deadx11option unknownplatform deadwaylandoption)
  add_test(NAME program/${case}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:kelvarn> -DCASE=${case}
            -P ${CMAKE_CURRENT_LIST_DIR}/cannotopendisplay.cmake)
  set_tests_properties(program/${case} PROPERTIES TIMEOUT 60
    ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endforeach()

# Its answers to --help, --version and to options it does not take, with no display at all.
foreach(case help h version v unknown geometry qwindowgeometry reverse style)
  add_test(NAME program/answers/${case}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:kelvarn> -DVERSION=${PROJECT_VERSION} -DCASE=${case}
            -P ${CMAKE_CURRENT_LIST_DIR}/answers.cmake)
  set_tests_properties(program/answers/${case} PROPERTIES TIMEOUT 60
    ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endforeach()

# One version, CMake's: the changelog, the metainfo, the manual page and the README follow it.
add_test(NAME program/version
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DSOURCE=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/version.cmake)

# The manual page says what --help says.
add_test(NAME program/manpage
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:kelvarn> -DPAGE=${PROJECT_SOURCE_DIR}/data/kelvarn.6
          -P ${CMAKE_CURRENT_LIST_DIR}/manpage.cmake)
set_tests_properties(program/manpage PROPERTIES TIMEOUT 60
  ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

# The icon drawer the build runs makes no runtime folder of the toolkit's outside the build tree.
add_test(NAME program/icons
  COMMAND ${CMAKE_COMMAND} -DMAKE_ICONS=$<TARGET_FILE:make_icons> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/program-icons
          -P ${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
set_tests_properties(program/icons PROPERTIES TIMEOUT 60
  ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

# make uninstall takes away what make install copied, the game's own folders with it.
add_test(NAME program/uninstall
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${PROJECT_BINARY_DIR}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/program-uninstall -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake)
set_tests_properties(program/uninstall PROPERTIES TIMEOUT 120)
