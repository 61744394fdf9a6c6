#pragma once
// BASIC programs as the firmware stores them: lines typed as text turned into
// stored lines by the rules of the machine's line entry, and stored lines
// turned back into text exactly as LIST writes them.
//
// A stored program is the bytes from the first line on, as SAVE writes them:
//   [length][number hi][number lo][body ...][0] ... [0]
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zan {

inline constexpr int kBasic8k = 0;
inline constexpr int kBasic14k = 1;

// What the line editor takes of one line, and the highest line number.
inline constexpr std::size_t kEditorLineMax = 159;
inline constexpr unsigned kLineNumberMax = 63999;
// The program area of a 32K machine: lines from 0x0600, 64 bytes kept free
// below the top of RAM at 0x8000.
inline constexpr std::size_t kProgramStart = 0x0600;
inline constexpr std::size_t kMemoryTop = 0x8000;
inline constexpr std::size_t kProgramRoom = 64;

// The variant's keywords, from the firmware's table: token 0x80 + i is the
// keyword at place i.
std::span<const std::string_view> keywordTable(int variant);
// The keyword of a token; empty for a byte that names none.
std::string_view keywordOf(std::uint8_t token, int variant);
// The token of a keyword; 0 for a word that is none.
std::uint8_t tokenOf(std::string_view word, int variant);

// A host text as the keyboard simulation types it (small letters and the
// signs 0x60..0x7E become the machine's codes 0xC0..0xDE), and back.
std::string machineText(std::string_view hostText);
std::string hostText(std::string_view machineText);

struct TextLineFault {
    std::size_t textLine = 0;  // 1 = the first line of the text
    std::string lineNumber;    // its BASIC line number as typed; empty when it has none
    std::string message;
};

struct Tokenized {
    std::vector<std::uint8_t> program;  // the stored program, with its final 0
    std::optional<TextLineFault> fault;  // the first line the machine would refuse
};

// Types the host text into a freshly started 32K machine of the variant, as
// the keyboard simulation types it, as far as line entry goes: each line (ended by CR LF, LF or CR) replaces, inserts or,
// with nothing after its number, deletes the line of its number. Empty lines
// are skipped. A line without a number, one the editor would not take as it
// stands (control codes, more than 159 characters) and one the firmware
// refuses (line number above 63999, LINE TOO LONG, OVERFLOW, OUT OF MEMORY)
// make a fault naming the line; the program is then empty.
Tokenized tokenizeProgram(std::string_view text, int variant);

struct Listed {
    std::string text;  // the machine's codes, one line per stored line, each ended by '\n'
    std::optional<std::string> fault;  // why LIST could not go on
};

// The program as LIST shows it on the variant. The program must be sound
// (see programFault).
Listed listProgram(std::span<const std::uint8_t> program, int variant);

// Why LOAD would refuse the stored program, or why its lines are not in
// order; none when it is sound.
std::optional<std::string> programFault(std::span<const std::uint8_t> program);

}  // namespace zan
