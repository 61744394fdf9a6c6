# read_symbol(<symbol file> <name> <variable>): the address the assembler gave
# a label, as 0x...; a missing label stops the build.
function(read_symbol file name out)
  file(STRINGS "${file}" found REGEX "^${name} +[0-9a-f]+")
  if(NOT found)
    message(FATAL_ERROR "${file}: no symbol ${name}")
  endif()
  list(GET found 0 line)
  string(REGEX REPLACE "^${name} +([0-9a-f]+).*" "\\1" value "${line}")
  set(${out} "0x${value}" PARENT_SCOPE)
endfunction()
