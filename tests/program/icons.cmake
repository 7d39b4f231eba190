# cmake -DMAKE_ICONS=path/to/make_icons -DWORK=path/to/a/folder/of/its/own -P icons.cmake
# The icon drawer the build runs, where the session names no runtime folder and the user has no
# home to stand for one, in the C locale of a bare build machine: it draws the icons and makes no
# folder of the toolkit's in the temporary folder, nor says anything of either.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tmp")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR --unset=LANG LC_ALL=C TMPDIR=${WORK}/tmp HOME=${WORK}/nohome
          QT_QPA_PLATFORM=offscreen ${MAKE_ICONS} ${WORK}/icons
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 50)
set(problems "")
if(NOT status EQUAL 0)
  list(APPEND problems "make_icons ended with ${status}: ${err}")
endif()
if(NOT EXISTS "${WORK}/icons/scalable/apps/de.kelvarn.Kelvarn.svg")
  list(APPEND problems "no scalable icon drawn")
endif()
file(GLOB made "${WORK}/tmp/*")
if(made)
  list(APPEND problems "made in the temporary folder: ${made}")
endif()
if(NOT err STREQUAL "")
  list(APPEND problems "said on stderr: ${err}")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
