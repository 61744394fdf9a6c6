# Runs dasm on one image and keeps the build quiet: the assembler's pass
# notes ("INFO: Label ... changed") and its closing line are dropped, and
# anything else it says is shown. A non-zero status, a warning (dasm
# reports a missing source as a warning and still exits 0) or a missing
# output fails the step.
#   cmake -DDASM=<dasm> -DSOURCE=<file.asm> -DROM=<out.rom> -DSYM=<out.sym>
#         [-DLST=<out.lst>] [-DEXTRA=<more dasm arguments;...>] -P assemble.cmake
file(REMOVE "${ROM}")
set(listing)
if(LST)
  set(listing "-l${LST}")
endif()
execute_process(
  COMMAND "${DASM}" "${SOURCE}" -f3 -R ${EXTRA} "-o${ROM}" "-s${SYM}" ${listing}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REGEX REPLACE "INFO: Label '[^']*' changed from [^\n]*\n" "" said "${out}${err}")
string(REGEX REPLACE "\n*Complete\\. \\([0-9]+\\)\n*" "" said "${said}")
string(STRIP "${said}" said)
if(NOT status EQUAL 0 OR said MATCHES "[Ww]arning|[Ee]rror" OR NOT EXISTS "${ROM}")
  file(REMOVE "${ROM}")
  message(FATAL_ERROR "dasm failed on ${SOURCE} (status ${status}):\n${said}")
endif()
if(said)
  message("${said}")
endif()
