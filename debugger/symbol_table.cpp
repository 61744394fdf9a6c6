/*
 * Keeps one set of symbols in three maps and resolves typed addresses against it. read() filters a
 * listing line by line and passes what survives to add(), which fills the maps; find() searches by
 * name, labelAt() and lineLabelAt() by address. The two address parsers try the table first and
 * hexadecimal second, and differ in how they treat text that is neither.
 */
#include "debugger/symbol_table.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "debugger/hex_entry.h"
#include "debugger/text_fields.h"

namespace zan {

namespace {

std::string upper(std::string_view text) { return upperText(text); }

std::string_view trim(std::string_view text) { return trimText(text); }

bool isHexWord(std::string_view text) {
    if (text.empty() || text.size() > 4) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Refusing a leading digit also drops local labels such as "1.loop".
bool isName(std::string_view text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

int SymbolTable::read(std::string_view text, std::uint32_t lineLabelsFrom) {
    int added = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, value, flags;
        if (!(fields >> name >> value)) continue;
        // Eight hexadecimal digits at most fit in 32 bits, so stoul below cannot throw for range.
        if (!isName(name) || value.size() > 8) continue;
        bool hex = !value.empty();
        for (char c : value) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex) continue;
        if (fields >> flags && flags == "????") continue;
        const auto address = static_cast<std::uint16_t>(std::stoul(value, nullptr, 16) & 0xFFFF);
        add(name, address, address >= lineLabelsFrom);
        ++added;
    }
    return added;
}

bool SymbolTable::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    read(text.str());
    return true;
}

void SymbolTable::add(std::string name, std::uint16_t value, bool lineLabel) {
    // A repeated name takes its newest value, while the two address maps keep the first name they
    // were given. byValue_ comes last because it moves the name away.
    byName_[upper(name)] = value;
    if (lineLabel) lineLabels_.try_emplace(value, name);
    byValue_.try_emplace(value, std::move(name));
}

void SymbolTable::clear() {
    byName_.clear();
    byValue_.clear();
    lineLabels_.clear();
}

std::optional<std::uint16_t> SymbolTable::find(std::string_view name) const {
    const auto it = byName_.find(upper(trim(name)));
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

const std::string* SymbolTable::labelAt(std::uint16_t address) const {
    const auto it = byValue_.find(address);
    // The pointer refers to the map's own string: add() leaves it valid, clear() does not.
    return it == byValue_.end() ? nullptr : &it->second;
}

const std::string* SymbolTable::lineLabelAt(std::uint16_t address) const {
    const auto it = lineLabels_.find(address);
    return it == lineLabels_.end() ? nullptr : &it->second;
}

std::uint16_t parseAddressEntry(std::string_view text, const SymbolTable* symbols) {
    // A label wins over a number: with a label "add" in the table, that text does not mean 0ADD.
    if (symbols)
        if (const auto value = symbols->find(text)) return *value;
    return static_cast<std::uint16_t>(parseHexEntry(text, kWordEntryChars) & 0xFFFF);
}

std::optional<std::uint16_t> parseStrictAddress(std::string_view text, const SymbolTable* symbols) {
    text = trim(text);
    if (symbols)
        if (const auto value = symbols->find(text)) return *value;
    if (!isHexWord(text)) return std::nullopt;
    return static_cast<std::uint16_t>(std::stoul(std::string(text), nullptr, 16));
}

std::string symbolPathFor(const std::string& binaryPath) {
    const std::size_t slash = binaryPath.find_last_of("/\\");
    const std::size_t dot = binaryPath.find_last_of('.');
    // A dot counts only inside the file name, and not as its first character after a slash:
    // "a.b/game" and "roms/.game" just get ".sym" appended.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? binaryPath.substr(0, dot) : binaryPath) + ".sym";
}

}  // namespace zan
