/*
 * Reads breakpoints from text, writes them back, and decides whether a watch event stops the
 * machine. parseBreakpoint resolves addresses and labels and stores the condition both as text and
 * in parsed form. BreakpointList::arm then registers the addresses of enabled entries with the
 * emulator, and hit judges each reported event against the list. Watches carry only an address, so
 * the kind of access, the condition and the hit count are all checked in hit. The list does not
 * arm itself: after an entry is added or enabled, arm has to run again.
 */
#include "debugger/breakpoints.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/machine_state.h"
#include "debugger/symbol_table.h"
#include "debugger/text_fields.h"
#include "emulator/emulator.h"

namespace zan {

namespace {

std::string upper(std::string_view text) { return upperText(text); }

std::string trimmed(std::string_view text) { return std::string(trimText(text)); }

// Takes the whole run of operator characters, so "=<" or a lone "!" is refused rather than read in
// part.
std::optional<BreakCondition::Compare> compareOf(std::string_view op) {
    using C = BreakCondition::Compare;
    if (op == "=" || op == "==") return C::Equal;
    if (op == "<>" || op == "!=") return C::NotEqual;
    if (op == "<") return C::Less;
    if (op == ">") return C::Greater;
    if (op == "<=") return C::LessOrEqual;
    if (op == ">=") return C::GreaterOrEqual;
    return std::nullopt;
}

// Both sides are unsigned: FFFF is greater than 0, not a negative number.
bool compare(BreakCondition::Compare how, unsigned left, unsigned right) {
    using C = BreakCondition::Compare;
    switch (how) {
        case C::Equal: return left == right;
        case C::NotEqual: return left != right;
        case C::Less: return left < right;
        case C::Greater: return left > right;
        case C::LessOrEqual: return left <= right;
        case C::GreaterOrEqual: return left >= right;
    }
    return false;
}

}  // namespace

// Splits at the first run of operator characters: "A>=5" gives the subject "A", the operator ">="
// and the value "5". Spaces around the parts are trimmed. The symbol table serves only an address
// in parentheses; the value is parsed without it.
std::optional<BreakCondition> parseCondition(std::string_view text, const SymbolTable* symbols) {
    const std::string t = trimmed(text);
    const std::size_t op = t.find_first_of("=<>!");
    // An operator at position 0 means that there is no subject to compare.
    if (op == std::string::npos || op == 0) return std::nullopt;
    std::size_t opEnd = op;
    while (opEnd < t.size() && std::string_view("=<>!").find(t[opEnd]) != std::string_view::npos) ++opEnd;
    const auto how = compareOf(std::string_view(t).substr(op, opEnd - op));
    if (!how) return std::nullopt;
    const std::string subject = upper(trimmed(std::string_view(t).substr(0, op)));
    const std::string valueText = trimmed(std::string_view(t).substr(opEnd));
    const auto value = parseStrictAddress(valueText, nullptr);
    if (!value) return std::nullopt;

    BreakCondition c;
    c.compare = *how;
    c.value = *value;
    using S = BreakCondition::Subject;
    static constexpr struct { const char* name; S subject; std::uint8_t flag; } kSubjects[] = {
        {"A", S::A, 0},         {"B", S::B, 0},         {"D", S::D, 0},         {"X", S::X, 0},
        {"S", S::S, 0},         {"SP", S::S, 0},        {"PC", S::PC, 0},       {"CC", S::CC, 0},
        {"H", S::Flag, kFlagH}, {"I", S::Flag, kFlagI}, {"N", S::Flag, kFlagN}, {"Z", S::Flag, kFlagZ},
        {"V", S::Flag, kFlagV}, {"C", S::Flag, kFlagC},
    };
    // Registers and flags are tried before memory. "S" is the stack pointer and "C" the carry
    // flag; a name outside the table is refused unless it stands in parentheses.
    for (const auto& s : kSubjects) {
        if (subject != s.name) continue;
        c.subject = s.subject;
        c.flag = s.flag;
        const bool byte = s.subject == S::A || s.subject == S::B || s.subject == S::CC;
        // An 8-bit register cannot reach a value above FF, so such a condition is refused here
        // instead of being accepted and never equal. A flag is limited to 0 or 1 for the same
        // reason.
        if (byte && c.value > 0xFF) return std::nullopt;
        if (s.subject == S::Flag && c.value > 1) return std::nullopt;
        return c;
    }
    // At least three characters, so "()" with nothing inside is refused.
    if (subject.size() >= 3 && subject.front() == '(' && subject.back() == ')') {
        const auto address = parseStrictAddress(std::string_view(subject).substr(1, subject.size() - 2), symbols);
        if (!address || c.value > 0xFF) return std::nullopt;
        c.subject = S::Byte;
        c.address = *address;
        return c;
    }
    return std::nullopt;
}

bool conditionHolds(const BreakCondition& c, const Registers& r, const Emulator& emulator) {
    using S = BreakCondition::Subject;
    unsigned left = 0;
    switch (c.subject) {
        case S::A: left = r.A; break;
        case S::B: left = r.B; break;
        // A is the high byte: A = 12 and B = 34 in hexadecimal give 1234.
        case S::D: left = r.A * 256u + r.B; break;
        case S::X: left = r.X; break;
        case S::S: left = r.S; break;
        case S::PC: left = r.PC; break;
        case S::CC: left = r.CC; break;
        // Reduced to 0 or 1, because the masked bit itself may be any power of two while c.value
        // is 0 or 1.
        case S::Flag: left = (r.CC & c.flag) ? 1 : 0; break;
        case S::Byte: left = emulator.peek(c.address); break;
    }
    return compare(c.compare, left, c.value);
}

// Reads the kinds, then an address or range, then OFF, IF and COUNT in any order and in either
// case. On failure the reason goes to error if the caller gave one; on success error is left
// untouched.
std::optional<Breakpoint> parseBreakpoint(std::string_view line, const SymbolTable* symbols, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Breakpoint> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::istringstream words{std::string(line)};
    std::string kinds, range;
    if (!(words >> kinds >> range)) return fail("a breakpoint needs its kind (X, R, W) and its address");
    Breakpoint b;
    b.on = 0;
    for (char k : upper(kinds)) {
        if (k == 'X') b.on |= kBreakExecute;
        else if (k == 'R') b.on |= kBreakRead;
        else if (k == 'W') b.on |= kBreakWrite;
        else return fail("unknown breakpoint kind: " + kinds);
    }
    // The first dash divides the range, so a label that contains a dash cannot be used here.
    // Without a dash the single address is both ends.
    const std::size_t dash = range.find('-');
    const auto first = parseStrictAddress(std::string_view(range).substr(0, dash), symbols);
    const auto last = dash == std::string::npos ? first
                                                : parseStrictAddress(std::string_view(range).substr(dash + 1), symbols);
    if (!first || !last) return fail("not an address or a label: " + range);
    if (*last < *first) return fail("the range ends before it starts: " + range);
    b.first = *first;
    b.last = *last;
    std::string word;
    while (words >> word) {
        const std::string key = upper(word);
        if (key == "OFF") {
            b.enabled = false;
        } else if (key == "IF") {
            // One word is read, so the condition must be written without spaces: "if A=5" works,
            // while "if A = 5" passes only "A" to parseCondition and fails.
            if (!(words >> b.condition)) return fail("a condition is missing after IF");
            b.parsed = parseCondition(b.condition, symbols);
            if (!b.parsed) return fail("not a condition: " + b.condition);
        } else if (key == "COUNT") {
            std::string n;
            words >> n;
            // At most nine digits: 999999999 fits in 32 bits, so neither stoul nor the cast can
            // overflow. Zero is accepted and acts as 1 in hit.
            if (n.empty() || n.size() > 9 || !std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                return fail("COUNT needs a number of hits");
            b.hitCount = static_cast<std::uint32_t>(std::stoul(n));
        } else {
            return fail("unknown word in a breakpoint: " + word);
        }
    }
    if (b.on == 0) return fail("a breakpoint needs its kind (X, R, W)");
    return b;
}

// Writes the words that parseBreakpoint reads. A label used as the address comes out as its
// number, while the condition keeps its typed text. The hits so far are not written, and a count
// of 0 or 1 is left out because both stop at the first hit.
std::string breakpointLine(const Breakpoint& b) {
    std::string line;
    if (b.on & kBreakExecute) line += 'X';
    if (b.on & kBreakRead) line += 'R';
    if (b.on & kBreakWrite) line += 'W';
    char range[16];
    if (b.first == b.last) std::snprintf(range, sizeof range, " %04X", b.first);
    else std::snprintf(range, sizeof range, " %04X-%04X", b.first, b.last);
    line += range;
    if (!b.condition.empty()) line += " if " + b.condition;
    if (b.hitCount > 1) line += " count " + std::to_string(b.hitCount);
    if (!b.enabled) line += " off";
    return line;
}

// An index past the end is ignored. Later entries move down by one, so an index kept from before,
// such as a result of hit, may then name another entry.
void BreakpointList::remove(std::size_t index) {
    if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void BreakpointList::setEnabled(std::size_t index, bool on) {
    if (index < entries_.size()) entries_[index].enabled = on;
}

void BreakpointList::resetHits() {
    for (Breakpoint& b : entries_) b.hits = 0;
}

bool BreakpointList::anyEnabled() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Breakpoint& b) { return b.enabled; });
}

void BreakpointList::arm(Emulator& emulator) const {
    for (const Breakpoint& b : entries_) {
        if (!b.enabled) continue;
        // The counter is wider than an address on purpose: with last at FFFF, a 16-bit counter
        // would wrap to 0 and the loop would never end.
        for (std::uint32_t a = b.first; a <= b.last; ++a) emulator.addWatch(static_cast<std::uint16_t>(a));
    }
}

// Returns the lowest index among the entries that want to stop, or -1 to go on. The loop does not
// end at the first stopper, so the later entries still count this event.
int BreakpointList::hit(const WatchHit& watch, std::uint16_t pc, const Emulator& emulator) {
    const Registers registers = emulator.registers();
    int stopper = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Breakpoint& b = entries_[i];
        if (!b.enabled) continue;
        // The program counter is tested on every event: an instruction that
        // both reads a watched byte and lands on a watched address reports
        // only the arrival.
        const bool met = ((b.on & kBreakExecute) && b.covers(pc)) ||
                         ((b.on & kBreakRead) && watch.kind == WatchKind::Read && b.covers(watch.address)) ||
                         ((b.on & kBreakWrite) && watch.kind == WatchKind::Written && b.covers(watch.address));
        if (!met) continue;
        // Tested before the count, so an event whose condition fails is not a hit.
        if (b.parsed && !conditionHolds(*b.parsed, registers, emulator)) continue;
        ++b.hits;
        // With a count of 3, hits 1 and 2 pass and the third stops, as does each later one until
        // resetHits sets the counter back.
        if (stopper < 0 && b.hits >= std::max<std::uint32_t>(b.hitCount, 1)) stopper = static_cast<int>(i);
    }
    return stopper;
}

// Blank lines and lines starting with '#' are skipped. A line that does not parse is dropped
// without a message and the rest still load, so positions in the list need not match line numbers.
std::vector<Breakpoint> readBreakpointText(std::string_view text, const SymbolTable* symbols) {
    std::vector<Breakpoint> list;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (trimmed(line).empty() || trimmed(line).front() == '#') continue;
        if (auto b = parseBreakpoint(line, symbols)) list.push_back(std::move(*b));
    }
    return list;
}

// Built from the entries alone, so comments and refused lines of a text read earlier do not come
// back.
std::string breakpointText(const std::vector<Breakpoint>& breakpoints) {
    std::string text;
    for (const Breakpoint& b : breakpoints) text += breakpointLine(b) + "\n";
    return text;
}

}  // namespace zan
