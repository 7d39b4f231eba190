# cmake -DVERSION=x.y.z -DSOURCE=path/to/the/source -P version.cmake
# The version is CMake's project version; every file that names it follows it: the Debian
# changelog's top entry, the metainfo's newest release, the manual page's header and the
# package file names in the README. (--version is checked by the answers tests.)
include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)
set(problems "")

file(STRINGS "${SOURCE}/debian/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^kelvarn \\(([^)]+)\\) ")
  list(APPEND problems "debian/changelog: no entry at the top (${top})")
else()
  # A Debian revision after the last dash is the packaging's own count, not the game's version.
  set(entry "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "-[^-]*$" "" upstream "${entry}")
  if(NOT upstream STREQUAL VERSION)
    list(APPEND problems "debian/changelog's top entry is ${entry}")
  endif()
endif()

file(READ "${SOURCE}/data/de.kelvarn.Kelvarn.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  list(APPEND problems "the metainfo names no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  list(APPEND problems "the metainfo's newest release is ${CMAKE_MATCH_1}")
endif()

file(STRINGS "${SOURCE}/data/kelvarn.6" header REGEX "^\\.TH ")
if(NOT header MATCHES "\"Kelvarn ([^\"]+)\"")
  list(APPEND problems "the manual page's .TH names no version: ${header}")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  list(APPEND problems "the manual page says Kelvarn ${CMAKE_MATCH_1}")
endif()

file(READ "${SOURCE}/README.md" readme)
string(REGEX MATCHALL "kelvarn_[0-9][^_ ]*_" names "${readme}")
if(NOT names)
  list(APPEND problems "the README names no package file")
endif()
foreach(name IN LISTS names)
  if(NOT name STREQUAL "kelvarn_${VERSION}_")
    list(APPEND problems "the README names ${name}...")
  endif()
endforeach()

report_problems(problems "CMake's project version is ${VERSION}, but" "version ${VERSION} everywhere")
