# Helpers of the scripts that boot the handset program on a board and read
# its boot log (included by them; not a script of its own).
#
# run_handset(out_rc out_log): runs ${HANDSET} on ${BOARD} for
# ${HANDSET_SECONDS} seconds at debug level ${HANDSET_DEBUG_LEVEL}; the exit
# code and the whole output (stdout then stderr).
# expect_in_order(log what line...): fails unless every line occurs in log,
# in this order.
function(run_handset out_rc out_log)
  execute_process(COMMAND ${HANDSET} --board ${BOARD} --seconds ${HANDSET_SECONDS}
                          --debug-level ${HANDSET_DEBUG_LEVEL}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE err TIMEOUT 300)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_log} "${log}${err}" PARENT_SCOPE)
endfunction()

function(expect_in_order log what)
  set(rest "${log}")
  foreach(line IN LISTS ARGN)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: missing or out of order: \"${line}\"\n--- log ---\n${log}")
    endif()
    string(LENGTH "${line}" len)
    math(EXPR from "${at} + ${len}")
    string(SUBSTRING "${rest}" ${from} -1 rest)
  endforeach()
endfunction()
