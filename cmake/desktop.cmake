# Installs the game as a desktop application: the binary into games/ as Debian's games are, the
# manual page, the desktop entry, the AppStream metainfo and the hicolor icons, and, unless the
# package's copyright file carries them (debian/rules), the licence texts:
#   cmake --install BUILD [--prefix /usr]        or, from the top, make install DESTDIR=...
# The Debian package is built from debian/ with Debian's own tools (./make.sh install).

set(KELVARN_APP_ID de.kelvarn.Kelvarn)
set(KELVARN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KELVARN_INSTALL_GAMESDIR games CACHE STRING
  "Where the game's binary goes, under the prefix (Debian: games, i.e. /usr/games)")
option(KELVARN_INSTALL_LICENSES "Install the licence texts into the documentation folder" ON)

# The icons are drawn by the game's own picture code at build time, so the launcher shows the
# same tumbler as the game's windows and no binary artwork lives in the tree.
set(KELVARN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KELVARN_ICON_FILES ${KELVARN_ICON_DIR}/scalable/apps/${KELVARN_APP_ID}.svg)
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

install(TARGETS kelvarn RUNTIME DESTINATION ${KELVARN_INSTALL_GAMESDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/kelvarn.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/${KELVARN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${KELVARN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KELVARN_ICON_DIR}/scalable/apps/${KELVARN_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${KELVARN_ICON_SIZES})
  install(FILES ${KELVARN_ICON_DIR}/${size}x${size}/apps/${KELVARN_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The game's own licence, and the notices of the fonts embedded in the binary: install(DIRECTORY)
# copies whatever LICENSES/ holds when the install runs, so a new notice needs no change here.
# A Debian package names them all in its copyright file instead.
if(KELVARN_INSTALL_LICENSES)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/LICENSES
    FILES_MATCHING PATTERN "*")
endif()
