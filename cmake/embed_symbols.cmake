# Writes a C++ file holding the assembler's symbol lists of the two firmware
# images, as text: -DSYM8=... -DSYM14=... -DOUT=...
function(symbol_text path out)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path}: no symbol list (the firmware build did not make it)")
  endif()
  file(READ "${path}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
symbol_text("${SYM8}" text8)
symbol_text("${SYM14}" text14)
file(WRITE "${OUT}.tmp" "// Generated at build time from the firmware's symbol lists.
#include \"debugger/firmware_symbols.h\"
namespace zan {
std::string_view firmwareSymbolText(int basic) {
    static constexpr const char* kBasic8k = R\"zansym(${text8})zansym\";
    static constexpr const char* kBasic14k = R\"zansym(${text14})zansym\";
    if (basic == 0) return kBasic8k;
    if (basic == 1) return kBasic14k;
    return {};
}
}
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
