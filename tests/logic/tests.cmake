# The logic sees Qt Core alone: its include path has no Qt Gui or Widgets folder and no folder of
# the user interface, and its model tests link nothing else. A header reached by a longer path
# (<QtGui/QColor>) would still be found, through the Qt folder that Qt Core's own headers need,
# and so would a header of the user interface or of the program's start named by a relative path
# ("../../ui/kit/form.h", "../../program/display.h");
# this test reads what every source of the logic included, from the compiler's own dependency
# lists, after the build.
get_target_property(logic_binary_dir kelvarn_logic BINARY_DIR)
get_target_property(logic_sources kelvarn_logic SOURCES)
list(FILTER logic_sources INCLUDE REGEX "\\.cpp$")
list(LENGTH logic_sources logic_source_count)
add_test(NAME logic/includes
  COMMAND ${CMAKE_COMMAND} -DOBJECT_DIR=${logic_binary_dir}/CMakeFiles/kelvarn_logic.dir
    -DSOURCES=${logic_source_count} -DUI_DIR=${PROJECT_SOURCE_DIR}/src/ui -DPROGRAM_DIR=${PROJECT_SOURCE_DIR}/src/program -DBUILD_DIR=${CMAKE_BINARY_DIR} -DGENERATOR=${CMAKE_GENERATOR} -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -P ${CMAKE_CURRENT_LIST_DIR}/includes.cmake)
set_tests_properties(logic/includes PROPERTIES TIMEOUT 60)
