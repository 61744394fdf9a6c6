# Writes what the tape tool needs of the BASIC into a header: the keyword
# table of each variant, read from keywords.asm (a keyword's place gives its
# token), and the addresses of the number reader in each image.
#   -DKEYWORDS=keywords.asm -DSYM14=... -DSYM8=... -DOUT=...
# The table is read line by line from `kwtab` to its closing `dc.b 0`; lines
# between IFCONST BASIC8K / IFNCONST BASIC8K, ELSE and ENDIF count for the
# variant they are meant for.
file(STRINGS "${KEYWORDS}" lines)
set(in_table FALSE)
set(done FALSE)
set(for8 TRUE)
set(for14 TRUE)
set(words8 "")
set(words14 "")
foreach(line IN LISTS lines)
  if(done)
    break()
  endif()
  string(REGEX REPLACE ";.*" "" code "${line}")
  string(STRIP "${code}" code)
  if(NOT in_table)
    if(code MATCHES "^kwtab$")
      set(in_table TRUE)
    endif()
    continue()
  endif()
  if(code MATCHES "^IFCONST +BASIC8K$")
    set(for8 TRUE)
    set(for14 FALSE)
  elseif(code MATCHES "^IFNCONST +BASIC8K$")
    set(for8 FALSE)
    set(for14 TRUE)
  elseif(code MATCHES "^ELSE$")
    if(for8)
      set(for8 FALSE)
    else()
      set(for8 TRUE)
    endif()
    if(for14)
      set(for14 FALSE)
    else()
      set(for14 TRUE)
    endif()
  elseif(code MATCHES "^ENDIF$")
    set(for8 TRUE)
    set(for14 TRUE)
  elseif(code MATCHES "^dc\\.b +0$")
    set(done TRUE)
  elseif(code MATCHES "^dc\\.b +(.*)$")
    string(REGEX REPLACE "^dc\\.b +" "" bytes "${code}")
    string(REPLACE "," ";" bytes "${bytes}")
    set(word "")
    list(LENGTH bytes count)
    set(index 0)
    foreach(byte IN LISTS bytes)
      string(STRIP "${byte}" byte)
      if(NOT byte MATCHES "^\\$[0-9A-Fa-f][0-9A-Fa-f]$")
        message(FATAL_ERROR "${KEYWORDS}: keyword byte '${byte}' is not \$hh: ${line}")
      endif()
      string(SUBSTRING "${byte}" 1 2 hex)
      math(EXPR value "0x${hex}")
      math(EXPR index "${index} + 1")
      if(index EQUAL count)
        if(value LESS 128)
          message(FATAL_ERROR "${KEYWORDS}: the last byte of a keyword needs bit 7: ${line}")
        endif()
        math(EXPR value "${value} - 128")
      elseif(value GREATER_EQUAL 128)
        message(FATAL_ERROR "${KEYWORDS}: bit 7 before the last byte of a keyword: ${line}")
      endif()
      if(value LESS 33 OR value GREATER 126 OR value EQUAL 34 OR value EQUAL 92)
        message(FATAL_ERROR "${KEYWORDS}: keyword byte ${byte} is not a plain sign: ${line}")
      endif()
      string(ASCII ${value} c)
      string(APPEND word "${c}")
    endforeach()
    if(for8)
      string(APPEND words8 "    \"${word}\",\n")
    endif()
    if(for14)
      string(APPEND words14 "    \"${word}\",\n")
    endif()
  elseif(NOT code STREQUAL "")
    message(FATAL_ERROR "${KEYWORDS}: unexpected line in the keyword table: ${line}")
  endif()
endforeach()
if(NOT done)
  message(FATAL_ERROR "${KEYWORDS}: no keyword table (kwtab ... dc.b 0)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/read_symbol.cmake)
read_symbol("${SYM14}" fp_parse parse14)
read_symbol("${SYM14}" fp_st store14)
read_symbol("${SYM14}" fp_u16 whole14)
read_symbol("${SYM14}" err_ov overflow14)
read_symbol("${SYM8}" fp_parse parse8)
read_symbol("${SYM8}" fp_st store8)
read_symbol("${SYM8}" fp_u16 whole8)
read_symbol("${SYM8}" err_ov overflow8)

file(WRITE "${OUT}.tmp" "// Generated from keywords.asm and the assembler's symbol files.
#pragma once
#include <cstdint>
#include <string_view>
namespace zan::firmware {
// Token 0x80 + i is the keyword at place i.
inline constexpr std::string_view kKeywords8k[] = {
${words8}};
inline constexpr std::string_view kKeywords14k[] = {
${words14}};
// Routines of the number package: the reader (text at X to the accumulator,
// X past it), the packed store (accumulator to X), D to the accumulator, and
// the exit the package takes on an overflow.
struct NumberPackageAddresses {
    std::uint16_t parse;
    std::uint16_t store;
    std::uint16_t whole;
    std::uint16_t overflow;
};
inline constexpr NumberPackageAddresses kNumberPackage8k{${parse8}, ${store8}, ${whole8}, ${overflow8}};
inline constexpr NumberPackageAddresses kNumberPackage14k{${parse14}, ${store14}, ${whole14}, ${overflow14}};
}
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
