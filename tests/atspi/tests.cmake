# Accessibility through a real AT-SPI client: the game on its own Xvfb, on a session bus of its
# own, read and pressed by name as a screen reader does (atspi/board), and the accessibility
# QtTest once more with the toolkit's bridge switched on, so that the announcements it checks are
# really sent (atspi/events), and the start's test of what it leaves undone while a screen
# reader listens (atspi/startwarmup), and the text box's test of what it tells assistive
# technology, with its editing and look against the toolkit's line edit once more on X11
# (atspi/textbox). Needs xvfb, dbus, at-spi2-core and python3-pyatspi, which Debian's own python3
# imports (a python3 of another installation would not find it).
find_program(KELVARN_DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KELVARN_DBUS_RUN_SESSION dbus-run-session)
if(KELVARN_DEBIAN_PYTHON3 AND KELVARN_DBUS_RUN_SESSION)
  add_test(NAME atspi/board
    COMMAND ${KELVARN_DBUS_RUN_SESSION} -- ${KELVARN_DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/atspi_check.py
            $<TARGET_FILE:kelvarn>)
  add_test(NAME atspi/events
    COMMAND ${KELVARN_DBUS_RUN_SESSION} -- ${KELVARN_DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/atspi_check.py
            --run $<TARGET_FILE:windows_tst_accessibility> changesAreAnnounced noticesAreAnnounced
            shownWindowsAreMetAnew activatedWindowsAnnounceWhatTheyAreAbout)
  add_test(NAME atspi/startwarmup
    COMMAND ${KELVARN_DBUS_RUN_SESSION} -- ${KELVARN_DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/atspi_check.py
            --run $<TARGET_FILE:program_tst_startwarmup> noBoardAheadWhileAScreenReaderListens)
  add_test(NAME atspi/textbox
    COMMAND ${KELVARN_DBUS_RUN_SESSION} -- ${KELVARN_DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/atspi_check.py
            --run $<TARGET_FILE:kit_tst_textbox> tellsAssistiveTechnology editsAsALineEdit looksAsALineEdit)
else()
  foreach(name board events startwarmup textbox)
    add_test(NAME atspi/${name}
      COMMAND sh -c "echo 'atspi/${name} needs /usr/bin/python3 and dbus-run-session (scripts/install-deps test)' >&2; exit 1")
  endforeach()
endif()
# The script keeps its own budget below the timeout, so that it always cleans up after itself.
set_tests_properties(atspi/board atspi/events atspi/startwarmup atspi/textbox PROPERTIES
  LABELS atspi
  TIMEOUT 60
  ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
