# The real game binary on displays of its own: what only a real X server and window manager
# show (placement, decoration, task bar, focus, close requests), that a whole session writes no
# file and starts no process, and that the windows keep their place whatever a window manager
# does with them. Needs xvfb, openbox, fluxbox, icewm, mutter, xwayland, kwin-x11 (and kglobalacceld
# on Debian 13 and later, which runs KWin 6's keys on X11), kwin-wayland, kwin-style-breeze, i3-wm, jwm,
# xdotool, wmctrl, x11-utils, x11-apps, x11-xserver-utils, strace, dbus-daemon and python3; each
# script says which is missing.
# Screenshots and logs land in the build tree's tests/e2e.
find_package(Python3 3.11 COMPONENTS Interpreter)

# name              script              arguments after the game and the output directory, blank-separated
set(KELVARN_E2E_TESTS
  "play|play.py|"
  "wm/openbox|window_managers.py|openbox"
  "wm/fluxbox|window_managers.py|fluxbox"
  "wm/icewm|window_managers.py|icewm"
  "wm/none|window_managers.py|none"
  "wm/kwin_x11|window_managers.py|kwin_x11"
  "wm/mutter|window_managers.py|mutter"
  "wm/i3|window_managers.py|i3"
  "wm/jwm|window_managers.py|jwm"
  "wm/openbox-two-monitors|window_managers.py|openbox-two-monitors"
  "wayland/mutter|window_managers.py|mutter-wayland"
  "wayland/kwin|window_managers.py|kwin-wayland"
  "small/1024x600|small_screens.py|1024x600"
  "small/800x480|small_screens.py|800x480"
  "small/800x480-mutter|small_screens.py|800x480 mutter"
  "small/800x480-kwin_x11|small_screens.py|800x480 kwin_x11"
  "small/800x480-mutter-wayland|small_screens.py|800x480 mutter-wayland"
  "small/2048x1200-2x|small_screens.py|2048x1200@2x"
  "small/2048x1536-2x|small_screens.py|2048x1536@2x")

foreach(entry ${KELVARN_E2E_TESTS})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 script)
  list(GET fields 2 argument)
  separate_arguments(arguments UNIX_COMMAND "${argument}")
  string(REPLACE "/" "-" outdir "${name}")
  if(Python3_Interpreter_FOUND)
    add_test(NAME e2e/${name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${script} $<TARGET_FILE:kelvarn>
              ${CMAKE_CURRENT_BINARY_DIR}/e2e/${outdir} ${arguments})
  else()
    add_test(NAME e2e/${name}
      COMMAND sh -c "echo 'e2e/${name} needs python3 (3.11 or later, standard library only)' >&2; exit 1")
  endif()
  # Each script keeps its own budget below the timeout, so that it always cleans up after itself.
  set_tests_properties(e2e/${name} PROPERTIES
    LABELS e2e
    TIMEOUT 190
    ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endforeach()
