# The faces are embedded at build time from their Debian packages, so the game looks the
# same on machines that have none of them installed. Another distribution keeps its fonts
# elsewhere: the folders are cache variables (cmake -DKELVARN_LIBERATION_DIR=...).
# fontTools comes as Debian's python3-fonttools, for Debian's own interpreter.
find_program(KELVARN_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KELVARN_FONT_PYTHON NAMES python3)
execute_process(COMMAND "${KELVARN_FONT_PYTHON}" -c "import fontTools.subset"
  RESULT_VARIABLE kelvarn_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(kelvarn_fonttools_missing)
  message(FATAL_ERROR "fontTools is missing for ${KELVARN_FONT_PYTHON}: install the Debian package "
                      "python3-fonttools (apt-get install python3-fonttools).")
endif()

set(KELVARN_BLANKENBURG_DIR /usr/share/fonts/truetype/blankenburg CACHE PATH
  "Folder holding Blankenburg_UNZ1A.ttf (Debian: fonts-blankenburg)")
# Liberation 2 is in truetype/liberation2/ on Debian 12 (fonts-liberation2; liberation/ holds the
# older 1.07 there, with other metrics) and in truetype/liberation/ on Debian 13 (fonts-liberation):
# the first folder whose sans face is of version 2 or later is taken.
if(NOT DEFINED CACHE{KELVARN_LIBERATION_DIR})
  set(kelvarn_liberation_found "")
  foreach(folder /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation)
    if(EXISTS "${folder}/LiberationSans-Regular.ttf")
      execute_process(COMMAND "${KELVARN_FONT_PYTHON}" -c
          "import sys; from fontTools.ttLib import TTFont; sys.exit(0 if TTFont(sys.argv[1])['head'].fontRevision >= 2 else 1)"
          "${folder}/LiberationSans-Regular.ttf"
        RESULT_VARIABLE older OUTPUT_QUIET ERROR_QUIET)
      if(NOT older)
        set(kelvarn_liberation_found "${folder}")
        break()
      endif()
    endif()
  endforeach()
  if(NOT kelvarn_liberation_found)
    set(kelvarn_liberation_found /usr/share/fonts/truetype/liberation2)
  endif()
endif()
set(KELVARN_LIBERATION_DIR "${kelvarn_liberation_found}" CACHE PATH
  "Folder holding Liberation 2's LiberationSans-Regular.ttf, -Bold.ttf and LiberationSerif-Italic.ttf (Debian 12: fonts-liberation2, Debian 13: fonts-liberation)")

# folder|file|package|alias|family|new family[|options of subset_face.py]: every face is
# embedded as the game's own copy under a name of its own (src/ui/art/subset_face.py). The sans and
# script copies hold only the characters the game can show: a tenth of the bytes, which the font
# database reads whole when it registers the face, and which the game carries in its memory.
# Blankenburg draws its parentheses as square brackets, and our synthetic bold makes them reach
# above the face's ascent, where a label cuts off their top row: its copy keeps every glyph but
# maps none to "(" and ")", and every blackletter font names the sans face next, whose round
# ones stand in (src/ui/art/fonts.cpp).
set(KELVARN_FONT_FILES
  "${KELVARN_BLANKENBURG_DIR}|Blankenburg_UNZ1A.ttf|fonts-blankenburg|Blankenburg.ttf|Blankenburg_UNZ1A|Kelvarn Fraktur A|--whole --unmap ()"
  "${KELVARN_LIBERATION_DIR}|LiberationSans-Regular.ttf|fonts-liberation2 (Debian 12) or fonts-liberation (Debian 13)|LiberationSans-Regular.ttf|Liberation Sans|Kelvarn Sans"
  "${KELVARN_LIBERATION_DIR}|LiberationSans-Bold.ttf|fonts-liberation2 (Debian 12) or fonts-liberation (Debian 13)|LiberationSans-Bold.ttf|Liberation Sans|Kelvarn Sans"
  "${KELVARN_LIBERATION_DIR}|LiberationSerif-Italic.ttf|fonts-liberation2 (Debian 12) or fonts-liberation (Debian 13)|LiberationSerif-Italic.ttf|Liberation Serif|Kelvarn Serif")


set(kelvarn_font_paths "")
foreach(entry ${KELVARN_FONT_FILES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 file)
  list(GET parts 2 package)
  list(GET parts 3 alias)
  list(GET parts 4 family)
  list(GET parts 5 copy_family)
  set(options "")
  list(LENGTH parts fields)
  if(fields GREATER 6)
    list(GET parts 6 options)
    separate_arguments(options UNIX_COMMAND "${options}")
  endif()
  set(path "${folder}/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Font file ${path} is missing: install the Debian package ${package}, "
                        "or name its folder with -D on the cmake line.")
  endif()
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/fonts/${alias}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/fonts"
    COMMAND "${KELVARN_FONT_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/subset_face.py" ${options} "${path}" "${copy}"
            "${family}" "${copy_family}"
    DEPENDS "${path}" "${CMAKE_CURRENT_LIST_DIR}/subset_face.py"
    COMMENT "The game's copy of ${alias}, named ${copy_family}"
    VERBATIM)
  set_source_files_properties("${copy}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
  list(APPEND kelvarn_font_paths "${copy}")
endforeach()

# On a static library Qt links the resource as an object library into everything that links
# kelvarn_ui, so the fonts are registered in the game, the tests and the tools alike.
qt_add_resources(kelvarn_ui kelvarn_fonts PREFIX "/kelvarn/fonts" FILES ${kelvarn_font_paths})
