# cmake -DSOURCE=path/to/source -DBUILD=path/to/build -DWORK=path/to/a/folder/of/its/own -P uninstall.cmake
# `make install` then `make uninstall` into a staging folder: every file the install copied is
# gone again, and so is every folder named after the game (share/doc/kelvarn/ and below); the
# folders a system shares with other programs (games/, share/icons/...) may stay, empty.
file(REMOVE_RECURSE "${WORK}")
set(stage "${WORK}/stage")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr/local
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ended with ${status}:\n${out}${err}")
endif()
file(GLOB_RECURSE installed "${stage}/*")
list(FILTER installed INCLUDE REGEX "/doc/kelvarn/")
if(NOT installed)
  message(FATAL_ERROR "the install put nothing under share/doc/kelvarn/, so this check proves nothing there")
endif()
execute_process(COMMAND make --no-print-directory -C ${SOURCE} uninstall BUILD=${BUILD} DESTDIR=${stage}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make uninstall ended with ${status}:\n${out}${err}")
endif()
file(GLOB_RECURSE files "${stage}/*")
file(GLOB_RECURSE everything LIST_DIRECTORIES true "${stage}/*")
set(own ${everything})
list(FILTER own INCLUDE REGEX "/kelvarn(/|$)")
set(problems ${files} ${own})
list(REMOVE_DUPLICATES problems)
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "left behind by make uninstall:\n  ${text}")
endif()
message(STATUS "make uninstall removed every file it installed and the game's own folders")
