# The handset program's --screenshot FILE: a run on a fresh board (the
# factory path, which resets) writes the panel as a 240 x 320 PNG to FILE;
# an empty or missing file name is refused with the usage (exit code 2).
# Arguments: -DHANDSET=<program> -DBOARD=<scratch board dir> -DSHOT=<png path>
file(REMOVE_RECURSE ${BOARD})
file(REMOVE ${SHOT})
execute_process(COMMAND ${HANDSET} --board ${BOARD} --seconds 0 --debug-level 0 --screenshot ${SHOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "the first boot ended with ${rc}, not a reset:\n${out}\n${err}")
endif()
if(NOT out MATCHES "\\[handset\\] screenshot: ")
  message(FATAL_ERROR "the run did not name its screenshot:\n${out}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "no screenshot at ${SHOT}")
endif()
# PNG signature, then the IHDR chunk: width and height big-endian.
file(READ ${SHOT} head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${SHOT} is not a PNG (${signature})")
endif()
if(NOT size STREQUAL "000000f000000140")
  message(FATAL_ERROR "${SHOT} is not 240 x 320 (${size})")
endif()
foreach(bad "" "MISSING")
  if(bad STREQUAL "MISSING")
    execute_process(COMMAND ${HANDSET} --screenshot RESULT_VARIABLE rc ERROR_VARIABLE err
                    OUTPUT_QUIET)
  else()
    execute_process(COMMAND ${HANDSET} --screenshot "" RESULT_VARIABLE rc ERROR_VARIABLE err
                    OUTPUT_QUIET)
  endif()
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--screenshot")
    message(FATAL_ERROR "a bad --screenshot (${bad}) gave ${rc}:\n${err}")
  endif()
endforeach()
