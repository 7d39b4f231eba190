# A whole game played blind under Orca, Debian's own screen reader: keys only, Orca's debug log
# read as it speaks, and at every step the phrases a player needs checked in what Orca said.
# Needs orca, speech-dispatcher, at-spi2-core, dbus-daemon, xvfb, openbox, xdotool, x11-utils,
# libglib2.0-bin and python3-pyatspi, which Debian's own python3 imports; the script says which is
# missing. Orca's whole log lands in the build tree's tests/orca.
find_program(KELVARN_DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(KELVARN_DEBIAN_PYTHON3)
  add_test(NAME orca/game
    COMMAND ${KELVARN_DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/orca_game.py $<TARGET_FILE:kelvarn>
            --log ${CMAKE_CURRENT_BINARY_DIR}/orca/orca-debug.log)
else()
  add_test(NAME orca/game
    COMMAND sh -c "echo 'orca/game needs /usr/bin/python3 (scripts/install-deps test)' >&2; exit 1")
endif()
# Eighty turns of three dice at the game's own pace: a few minutes. The script keeps its own
# budget below the timeout, so that it always cleans up after itself. It runs alone: the toolkit
# gives the screen reader 100 ms to answer each key, and a screen reader starved of the processor
# by the fuzzers and window-manager runs beside it misses that through no fault of the game's.
# A key the screen reader did not answer within the toolkit's 100 ms fails the test, except in
# the sanitizers' build: there the game answers the screen reader's questions two to three times
# slower than the game players get, and the keys are only counted and named.
set(orca_key_errors fail)
if(KELVARN_SANITIZE)
  set(orca_key_errors report)
endif()
set_tests_properties(orca/game PROPERTIES
  LABELS orca
  RUN_SERIAL TRUE
  TIMEOUT 900
  ENVIRONMENT "KELVARN_ORCA_BUDGET_S=860;KELVARN_ORCA_KEY_ERRORS=${orca_key_errors};ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
