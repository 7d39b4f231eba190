# What the checks of the game as a program share, include()d by each.

# run_game([ENV NAME=VALUE...] [ARGS argument...]): runs GAME with no display at all, or with
# only what ENV names, and sets result, out and err in the caller's scope.
function(run_game)
  cmake_parse_arguments(PARSE_ARGV 0 run "" "" "ENV;ARGS")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${run_ENV}
            ${GAME} ${run_ARGS}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
  set(result "${result}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# report_problems(list heading passed): a check that gathers what it finds into a list fails
# with all of it under the heading, or says it passed.
function(report_problems list heading passed)
  if(${list})
    list(JOIN ${list} "\n  " text)
    message(FATAL_ERROR "${heading}\n  ${text}")
  endif()
  message(STATUS "${passed}")
endfunction()
