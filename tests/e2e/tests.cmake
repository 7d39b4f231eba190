# The real game binary on its own Xvfb, with openbox managing the windows: what only a real X
# server and window manager show (placement, decoration, task bar, focus, close requests), and
# that a whole session writes no file. Needs xvfb, openbox, xdotool, x11-utils, x11-apps, strace
# and python3; the script says which is missing. Screenshots land in the build tree's tests/e2e.
find_package(Python3 3.11 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME e2e/play
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/play.py $<TARGET_FILE:kelvarn>
            ${CMAKE_CURRENT_BINARY_DIR}/e2e)
else()
  add_test(NAME e2e/play
    COMMAND sh -c "echo 'e2e/play needs python3 (3.11 or later, standard library only)' >&2; exit 1")
endif()
# The script keeps its own budget below the timeout, so that it always cleans up after itself.
set_tests_properties(e2e/play PROPERTIES
  LABELS e2e
  TIMEOUT 170
  ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
