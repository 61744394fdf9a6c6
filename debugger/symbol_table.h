#pragma once
// Labels for addresses, read from the assembler's symbol lists: a header
// line, then one symbol a line, its name, its value in hexadecimal and the
// assembler's flags ("key_wait   c9cd   (R )"). Local labels ("1.loop") and
// symbols the assembler left unresolved ("????") are not kept.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zan {

class SymbolTable {
public:
    // Adds the symbols of a list; returns how many were added. A line that
    // is not a symbol is skipped. Symbols from lineLabelsFrom up also label
    // the instructions at their address (below it, a list also names
    // variables and constants, which are no place in the code).
    int read(std::string_view text, std::uint32_t lineLabelsFrom = 0);
    // Reads the list of a file; false when it cannot be read.
    bool readFile(const std::string& path);
    void add(std::string name, std::uint16_t value, bool lineLabel = true);
    void clear();
    bool empty() const { return byName_.empty(); }
    std::size_t size() const { return byName_.size(); }

    // The value of a name, whatever the case of its letters.
    std::optional<std::uint16_t> find(std::string_view name) const;
    // The label shown for an address: of the names with that value, the
    // first read; nullptr when none.
    const std::string* labelAt(std::uint16_t address) const;
    // The label of an instruction's own address, nullptr when none.
    const std::string* lineLabelAt(std::uint16_t address) const;

private:
    std::map<std::string, std::uint16_t> byName_;  // keyed by upper-case name
    std::map<std::uint16_t, std::string> byValue_;
    std::map<std::uint16_t, std::string> lineLabels_;
};

// An address typed into a box: a label of the table (any case), or else a
// hexadecimal number read as the boxes read one (its first 4 characters).
// Leading and trailing blanks are ignored.
std::uint16_t parseAddressEntry(std::string_view text, const SymbolTable* symbols);

// The same when the text must be an address: nothing for a text that is
// neither a label nor made of 1 to 4 hexadecimal digits.
std::optional<std::uint16_t> parseStrictAddress(std::string_view text, const SymbolTable* symbols);

// The symbol file that goes with a binary: its path with the extension
// replaced by ".sym" ("game.bin" -> "game.sym", "game" -> "game.sym").
std::string symbolPathFor(const std::string& binaryPath);

}  // namespace zan
