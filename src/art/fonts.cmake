# The faces are embedded at build time from their Debian packages, so the game looks the
# same on machines that have none of them installed. path|package|alias[|family|new family]:
# a face given a new family is embedded as the game's own copy, holding only the characters the
# game can show (src/art/subset_face.py): a tenth of the bytes, which the font database reads
# whole when it registers the face, and which the game carries in its memory.
set(KELVARN_FONT_FILES
  "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf|fonts-blankenburg|Blankenburg.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|fonts-liberation2|LiberationSans-Regular.ttf|Liberation Sans|Kelvarn Sans"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf|fonts-liberation2|LiberationSans-Bold.ttf|Liberation Sans|Kelvarn Sans"
  "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf|fonts-liberation2|LiberationSerif-Italic.ttf|Liberation Serif|Kelvarn Serif")

# fontTools comes as Debian's python3-fonttools, for Debian's own interpreter.
find_program(KELVARN_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KELVARN_FONT_PYTHON NAMES python3)
execute_process(COMMAND "${KELVARN_FONT_PYTHON}" -c "import fontTools.subset"
  RESULT_VARIABLE kelvarn_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(kelvarn_fonttools_missing)
  message(FATAL_ERROR "fontTools is missing for ${KELVARN_FONT_PYTHON}: install the Debian package "
                      "python3-fonttools (apt-get install python3-fonttools).")
endif()

set(kelvarn_font_paths "")
foreach(entry ${KELVARN_FONT_FILES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 package)
  list(GET parts 2 alias)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Font file ${path} is missing: install the Debian package ${package} "
                        "(apt-get install ${package}).")
  endif()
  list(LENGTH parts fields)
  if(fields GREATER 3)
    list(GET parts 3 family)
    list(GET parts 4 copy_family)
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/fonts/${alias}")
    add_custom_command(OUTPUT "${copy}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/fonts"
      COMMAND "${KELVARN_FONT_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/subset_face.py" "${path}" "${copy}"
              "${family}" "${copy_family}"
      DEPENDS "${path}" "${CMAKE_CURRENT_LIST_DIR}/subset_face.py"
      COMMENT "The game's copy of ${alias}, named ${copy_family}"
      VERBATIM)
    set(path "${copy}")
  endif()
  set_source_files_properties("${path}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
  list(APPEND kelvarn_font_paths "${path}")
endforeach()

# On a static library Qt links the resource as an object library into everything that links
# kelvarn_ui, so the fonts are registered in the game, the tests and the tools alike.
qt_add_resources(kelvarn_ui kelvarn_fonts PREFIX "/kelvarn/fonts" FILES ${kelvarn_font_paths})
