# Writes the addresses the emulator relies on, as the assembler placed them,
# into a header: -DSYM14=... -DSYM8=... -DOUT=...
include(${CMAKE_CURRENT_LIST_DIR}/read_symbol.cmake)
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
