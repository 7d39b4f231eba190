# The faces are embedded at build time from their Debian packages, so the game looks the
# same on machines that have none of them installed.
set(KELVARN_FONT_FILES
  "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf|fonts-blankenburg|Blankenburg.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|fonts-liberation2|LiberationSans-Regular.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf|fonts-liberation2|LiberationSans-Bold.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf|fonts-liberation2|LiberationSerif-Italic.ttf")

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
  set_source_files_properties("${path}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
  list(APPEND kelvarn_font_paths "${path}")
endforeach()

# On a static library Qt links the resource as an object library into everything that links
# kelvarn_ui, so the fonts are registered in the game, the tests and the tools alike.
qt_add_resources(kelvarn_ui kelvarn_fonts PREFIX "/kelvarn/fonts" FILES ${kelvarn_font_paths})
