# Writes a C++ file holding the two 16 KB firmware images; a missing or
# wrong-sized image is an error.
set(size 16384)
function(rom_array var path out)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path}: no firmware image (the firmware build did not make it)")
  endif()
  file(SIZE "${path}" n)
  if(NOT n EQUAL ${size})
    message(FATAL_ERROR "${path}: ${n} bytes, a firmware image must hold ${size}")
  endif()
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" body "${body}")
  set(${out} "${body}" PARENT_SCOPE)
endfunction()
rom_array(rom8 "${ROM8K}" body8)
rom_array(rom14 "${ROM14K}" body14)
file(WRITE "${OUT}.tmp" "// Generated at build time from the firmware images.
#include \"core/firmware.h\"
namespace zan {
static const unsigned char kBasic8k[${size}] = {${body8}};
static const unsigned char kBasic14k[${size}] = {${body14}};
const FirmwareImages& builtinFirmware() {
    static const FirmwareImages images{kBasic8k, kBasic14k};
    return images;
}
}
")
file(RENAME "${OUT}.tmp" "${OUT}")
