# Writes the addresses the emulator relies on, as the assembler placed them,
# into a header: -DSYM14=... -DSYM8=... -DOUT=...
function(read_symbol file name out)
  file(STRINGS "${file}" lines REGEX "^${name} +[0-9a-f]+")
  if(NOT lines)
    message(FATAL_ERROR "${file}: no symbol ${name}")
  endif()
  list(GET lines 0 line)
  string(REGEX REPLACE "^${name} +([0-9a-f]+).*" "\\1" value "${line}")
  set(${out} "0x${value}" PARENT_SCOPE)
endfunction()
read_symbol("${SYM14}" key_wait wait14)
read_symbol("${SYM14}" key_cont cont14)
read_symbol("${SYM14}" port7_poll poll14)
read_symbol("${SYM14}" ROMEND end14)
read_symbol("${SYM8}" key_wait wait8)
read_symbol("${SYM8}" key_cont cont8)
file(WRITE "${OUT}.tmp" "// Generated from the assembler's symbol files.
#pragma once
#include <cstdint>
namespace zan::firmware {
inline constexpr std::uint16_t kKeyWait14k = ${wait14};
inline constexpr std::uint16_t kKeyContinue14k = ${cont14};
inline constexpr std::uint16_t kPort7Poll14k = ${poll14};
inline constexpr std::uint16_t kCodeEnd14k = ${end14};
inline constexpr std::uint16_t kKeyWait8k = ${wait8};
inline constexpr std::uint16_t kKeyContinue8k = ${cont8};
}
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
