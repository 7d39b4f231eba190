# Installs the game as a desktop application (binary, desktop entry, AppStream metainfo,
# hicolor icons, licence texts) and packs the same install tree into a Debian package:
#   cmake --install BUILD [--prefix /usr]          cd BUILD && cpack -G DEB
# `make install` does the latter in a build of the game alone and installs the package;
# scripts/check-package builds, validates, installs and starts that package.

# cpack reads this file once more before it packs (CPACK_PROJECT_CONFIG_FILE) and once after
# (CPACK_POST_BUILD_SCRIPTS). A package whose dependencies dpkg-shlibdeps did not compute
# installs anywhere and starts nowhere, so either run stops cpack rather than let one out.
# (cpack runs it without a project, and after packing with the list of package files.)
if(NOT DEFINED PROJECT_NAME)
  if(NOT CPACK_GENERATOR STREQUAL "DEB" AND NOT DEFINED CPACK_PACKAGE_FILES)
    return()
  endif()
  set(how "install them with ./make.sh install, or as root with apt-get install dpkg-dev file")
  if(NOT DEFINED CPACK_PACKAGE_FILES)
    find_program(KELVARN_SHLIBDEPS dpkg-shlibdeps)
    find_program(KELVARN_FILE file)
    if(NOT KELVARN_SHLIBDEPS OR NOT KELVARN_FILE)
      message(FATAL_ERROR "Packing kelvarn needs dpkg-shlibdeps (Debian package dpkg-dev) and "
        "file, which compute the libraries the package depends on; no package is made: ${how}")
    endif()
    return()
  endif()
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "[.]deb$")
      continue()
    endif()
    execute_process(COMMAND dpkg-deb --field ${package} Depends
      OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    # libc6 says dpkg-shlibdeps ran; the game links Qt's Core, Gui and Widgets.
    foreach(needed libc6 libqt6core6 libqt6gui6 libqt6widgets6)
      if(NOT result EQUAL 0 OR NOT depends MATCHES "(^|[ ,])${needed}")
        # The file is still in cpack's staging folder: without it cpack fails and leaves none.
        file(REMOVE ${package})
        message(FATAL_ERROR "The package's Depends lacks ${needed} (Depends: ${depends}): "
          "dpkg-shlibdeps did not compute its dependencies, and without them it would not start "
          "on another machine, so no package is made")
      endif()
    endforeach()
  endforeach()
  return()
endif()

set(KELVARN_APP_ID de.kelvarn.Kelvarn)
set(KELVARN_ICON_SIZES 32 64 128 256)

# The icons are drawn by the game's own picture code at build time, so the launcher shows the
# same tumbler as the game's windows and no binary artwork lives in the tree.
set(KELVARN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KELVARN_ICON_FILES)
foreach(size ${KELVARN_ICON_SIZES})
  list(APPEND KELVARN_ICON_FILES ${KELVARN_ICON_DIR}/${size}x${size}/apps/${KELVARN_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${KELVARN_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_icons> ${KELVARN_ICON_DIR} ${KELVARN_ICON_SIZES}
  DEPENDS make_icons
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(kelvarn_icons ALL DEPENDS ${KELVARN_ICON_FILES})

install(FILES ${CMAKE_SOURCE_DIR}/data/${KELVARN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${KELVARN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${KELVARN_ICON_SIZES})
  install(FILES ${KELVARN_ICON_DIR}/${size}x${size}/apps/${KELVARN_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The game's own licence, and the notices of the fonts embedded in the binary: install(DIRECTORY)
# copies whatever LICENSES/ holds when the install runs, so a new notice needs no change here.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/LICENSES
  FILES_MATCHING PATTERN "*")

set(CPACK_PACKAGE_NAME kelvarn)
set(CPACK_PACKAGE_VENDOR "Kelvarn developers")
set(CPACK_PACKAGE_CONTACT "Kelvarn developers <developers@kelvarn.de>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice drinking game for 1 to 20 players around one computer")
set(CPACK_PACKAGE_DESCRIPTION
  "Kelvarn is a party game for grown-ups: the players sit around one computer and take\n"
  "turns throwing three dice. A fixed table of rules judges every throw and announces who\n"
  "has to drink how much, who throws next, that everybody drinks a shot, or that the\n"
  "direction of play changes. A stopwatch times the drinks, a statistics window keeps the\n"
  "records, and after the 80th and the 160th turn a penalty names three players.\n"
  "The game speaks German only and stores nothing between runs.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY kelvarn)
# A package carries the binary without its debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kelvarn.de")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees only the libraries the binary links. Qt loads its platform plugin at run
# time: on Debian 12 the X11 (xcb) plugin ships in libqt6gui6, which the binary links anyway,
# and the other platform plugins in qt6-qpa-plugins, which later Qt releases also use for xcb.
# The fonts are embedded, so no font package is needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_FILE})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_FILE})

include(CPack)
