#include "emulator/basic_program.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "devices/keyboard_simulation.h"
#include "emulator/basic_numbers.h"

namespace zan {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The line entry's character classes.
std::uint8_t upcase(std::uint8_t a) {
    if (a >= 0xC1) return a <= 0xDA ? static_cast<std::uint8_t>(a - 0x80) : a;
    if (a >= 0x61 && a <= 0x7A) return static_cast<std::uint8_t>(a - 0x20);
    return a;
}
bool isLetter(std::uint8_t a) { return a >= 'A' && a <= 'Z'; }
bool isDigit(std::uint8_t a) { return a >= '0' && a <= '9'; }

std::string hexByte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "$%02X", b);
    return text;
}

// The crunched line may fill CRBUF up to CRBEND: 249 bytes after its head;
// a number in its long form needs 16 more.
constexpr std::size_t kCrunchRoom = 0x039C - 0x02A0 - 3;
constexpr std::size_t kLongNumberRoom = kCrunchRoom - 16;

enum class Outcome { Done, TooLong, Overflow, Syntax };

// One line through the firmware's cruncher. The line holds the typed bytes
// and its closing zero; like the line buffer, it is changed in place (a
// small e inside a number becomes E).
class Cruncher {
public:
    Cruncher(Bytes& line, int variant, bool compact, BasicNumbers& numbers)
        : in_(line), variant_(variant), compact_(compact), numbers_(numbers) {
        rem_ = tokenOf("REM", variant);
        data_ = tokenOf("DATA", variant);
        print_ = tokenOf("PRINT", variant);
        for (std::string_view w : {"GOTO", "GOSUB", "THEN", "RUN", "LIST", "RESTORE"}) lineTokens_.push_back(tokenOf(w, variant));
    }

    // The body from position ip on; out is the body and its closing zero.
    Outcome body(std::size_t ip, Bytes& out) {
        ip_ = ip;
        out_.clear();
        tb1_ = false;
        tb4_ = false;
        for (;;) {
            std::uint8_t a = in_[ip_];
            if (a == 0) break;
            Outcome o = Outcome::Done;
            if (a == '"') {
                o = string();
            } else if ((a = upcase(a)) == '?') {
                o = token(print_);
            } else if (isLetter(a)) {
                o = word(a);
            } else if (a == '.') {
                o = number();  // even a lone point (0)
            } else if (isDigit(a)) {
                o = tb1_ ? nameCharacter(a) : number();
            } else {
                o = other(a);
            }
            if (o != Outcome::Done) return o;
        }
        if (!emit(0) || !emit(0)) return Outcome::TooLong;
        out_.pop_back();  // the second zero ends a direct line only
        out = out_;
        return Outcome::Done;
    }

private:
    bool fourteen() const { return variant_ != kBasic8k; }

    bool emit(std::uint8_t b) {
        if (out_.size() >= kCrunchRoom) return false;
        out_.push_back(b);
        return true;
    }

    Outcome token(std::uint8_t t) {
        if (!emit(t)) return Outcome::TooLong;
        ++ip_;
        tb1_ = false;
        tb4_ = false;
        return Outcome::Done;
    }

    Outcome nameCharacter(std::uint8_t a) {
        if (!emit(a)) return Outcome::TooLong;
        ++ip_;
        tb1_ = true;
        tb4_ = false;
        return Outcome::Done;
    }

    Outcome other(std::uint8_t a) {
        if (a >= 0x80) return Outcome::Syntax;  // the token range typed outside quotes is no keyword
        if (!emit(a)) return Outcome::TooLong;
        ++ip_;
        tb1_ = false;
        // Line number lists: 10,20 and 10-20, LIST #3 10-20.
        if (a != ',' && a != '#' && a != '-' && a != ' ') tb4_ = false;
        return Outcome::Done;
    }

    Outcome string() {
        tb4_ = false;
        if (!emit('"')) return Outcome::TooLong;
        ++ip_;
        while (in_[ip_] != 0) {
            const std::uint8_t c = in_[ip_++];
            if (!emit(c)) return Outcome::TooLong;
            if (c == '"') break;
        }
        return Outcome::Done;
    }

    // A keyword wherever it starts, the first in table order; else a letter
    // of a name.
    Outcome word(std::uint8_t letter) {
        const auto table = keywordTable(variant_);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string_view w = table[i];
            std::size_t k = 0;
            while (k < w.size() && upcase(in_[ip_ + k]) == static_cast<std::uint8_t>(w[k])) ++k;
            if (k < w.size()) continue;
            const auto t = static_cast<std::uint8_t>(0x80 + i);
            if (!emit(t)) return Outcome::TooLong;
            ip_ += k;
            tb1_ = false;
            tb4_ = fourteen() && std::find(lineTokens_.begin(), lineTokens_.end(), t) != lineTokens_.end();
            if (t == rem_) return rest(false);
            if (t == data_) return rest(true);
            return Outcome::Done;
        }
        return nameCharacter(letter);
    }

    // REM: the rest of the line as it is; DATA: as it is, up to a ':'
    // outside quotes.
    Outcome rest(bool data) {
        bool quoted = false;
        for (std::uint8_t c; (c = in_[ip_]) != 0; ++ip_) {
            if (data && c == '"') quoted = !quoted;
            if (data && !quoted && c == ':') break;
            if (!emit(c)) return Outcome::TooLong;
        }
        return Outcome::Done;
    }

    Outcome number() {
        const std::size_t start = ip_;
        bool plain = true;
        if (in_[start] == '0' && !(fourteen() && tb4_) && isDigit(in_[start + 1])) plain = false;  // a leading zero
        std::uint32_t value = 0;
        std::size_t j = start;
        while (plain && isDigit(in_[j])) {
            value = value * 10 + static_cast<std::uint32_t>(in_[j] - '0');
            if (value > 0xFFFF) plain = false;
            ++j;
        }
        // Spaces, then more digits: one number, kept with its text as typed;
        // but the number after '#' stands alone (LIST #3 10).
        const bool afterHash = !out_.empty() && out_.back() == '#';
        if (plain && !afterHash && spacesThenDigit(j)) plain = false;
        if (plain && (in_[j] == '.' || upcase(in_[j]) == 'E')) plain = false;
        if (!plain) return longNumber();
        ip_ = j;
        const auto v = static_cast<std::uint16_t>(value);
        if (!fourteen() || tb4_ || compact_) {
            if (!emit(1) || !emit(static_cast<std::uint8_t>(v >> 8)) || !emit(static_cast<std::uint8_t>(v))) return Outcome::TooLong;
            return Outcome::Done;
        }
        if (!emit(3)) return Outcome::TooLong;
        for (std::uint8_t b : numbers_.whole(v)) {
            if (!emit(b)) return Outcome::TooLong;
        }
        return Outcome::Done;
    }

    bool spacesThenDigit(std::size_t j) const {
        if (in_[j] != ' ') return false;
        while (in_[j] == ' ') ++j;
        return isDigit(in_[j]);
    }

    // $02, the packed value, the length of the text and the text as typed.
    Outcome longNumber() {
        for (std::size_t k = ip_; in_[k] != 0;) {
            std::uint8_t a = in_[k];
            if (a == 0xC5 || a == 0x65) in_[k] = a = 'E';
            ++k;
            if (!(isDigit(a) || a == '.' || a == 'E' || a == '+' || a == '-')) break;
        }
        const auto read = numbers_.read(std::span<const std::uint8_t>(in_).subspan(ip_));
        if (!read) return Outcome::Overflow;
        if (out_.size() >= kLongNumberRoom) return Outcome::TooLong;
        out_.push_back(2);
        out_.insert(out_.end(), read->packed.begin(), read->packed.end());
        out_.push_back(static_cast<std::uint8_t>(read->length));
        for (std::size_t k = 0; k < read->length; ++k) {
            if (!emit(in_[ip_ + k])) return Outcome::TooLong;
        }
        ip_ += read->length;
        return Outcome::Done;
    }

    Bytes& in_;
    int variant_;
    bool compact_;
    BasicNumbers& numbers_;
    std::uint8_t rem_ = 0, data_ = 0, print_ = 0;
    std::vector<std::uint8_t> lineTokens_;
    std::size_t ip_ = 0;
    Bytes out_;
    bool tb1_ = false;  // right after a letter of a name
    bool tb4_ = false;  // where line numbers are written
};

struct StoredLine {
    unsigned number = 0;
    Bytes bytes;  // the whole line: length, number, body, 0
};

// One numbered line of text as the prompt takes it: its stored form (a
// length of 4 deletes), or the reason it is refused.
std::optional<std::string> enterLine(Bytes line, int variant, BasicNumbers& numbers, StoredLine& stored) {
    line.push_back(0);
    for (bool compact = false;; compact = true) {
        std::size_t ip = 0;
        while (line[ip] == ' ') ++ip;
        unsigned number = 0;
        while (isDigit(line[ip])) {
            number = number * 10 + static_cast<unsigned>(line[ip] - '0');
            if (number > kLineNumberMax) return "the line number is above " + std::to_string(kLineNumberMax) + " (SYNTAX ERROR)";
            ++ip;
        }
        while (line[ip] == ' ') ++ip;
        Cruncher cruncher(line, variant, compact, numbers);
        Bytes body;
        switch (cruncher.body(ip, body)) {
            case Outcome::Overflow: return "a number is too large (OVERFLOW ERROR)";
            case Outcome::Syntax:
                return "a byte from $80 up stands outside quotes, REM and DATA, where no keyword may be typed as "
                       "its token (SYNTAX ERROR)";
            case Outcome::TooLong:
                if (variant != kBasic8k && !compact) continue;  // once more with short constants
                return "the line is too long once stored (LINE TOO LONG ERROR)";
            case Outcome::Done: break;
        }
        stored.number = number;
        stored.bytes = {static_cast<std::uint8_t>(body.size() + 3), static_cast<std::uint8_t>(number >> 8),
                        static_cast<std::uint8_t>(number)};
        stored.bytes.insert(stored.bytes.end(), body.begin(), body.end());
        return std::nullopt;
    }
}

// The lines of a text: CR LF, LF or CR end one.
std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Why the editor would not take the line as it stands.
std::optional<std::string> editorFault(std::string_view line) {
    for (char ch : line) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (c < 0x20 || c == 0x7F)
            return "it holds the control code " + hexByte(c) + ", which the line editor does not keep in a line";
    }
    if (line.size() > kEditorLineMax)
        return "it has " + std::to_string(line.size()) + " characters; the line editor takes " +
               std::to_string(kEditorLineMax);
    return std::nullopt;
}

}  // namespace

std::string machineText(std::string_view hostText) {
    std::string out(hostText);
    for (char& c : out) c = static_cast<char>(translateSimulatedByte(static_cast<std::uint8_t>(c)));
    return out;
}

std::string hostText(std::string_view machineText) {
    std::array<std::uint8_t, 256> back{};
    for (unsigned c = 0; c < 256; ++c) back[c] = static_cast<std::uint8_t>(c);
    for (unsigned c = 0; c < 256; ++c) {
        const std::uint8_t typed = translateSimulatedByte(static_cast<std::uint8_t>(c));
        if (typed != c) back[typed] = static_cast<std::uint8_t>(c);
    }
    std::string out(machineText);
    for (char& c : out) c = static_cast<char>(back[static_cast<std::uint8_t>(c)]);
    return out;
}

Tokenized tokenizeProgram(std::string_view text, int variant) {
    variant = variant == kBasic8k ? kBasic8k : kBasic14k;
    BasicNumbers numbers(variant);
    std::vector<StoredLine> lines;
    std::size_t used = 1;  // the final zero
    Tokenized result;
    const std::vector<std::string_view> all = textLines(text);
    const auto refuse = [&](std::size_t at, std::string why) {
        const std::string_view line = all[at - 1];
        const std::size_t first = std::min(line.find_first_not_of(' '), line.size());
        const std::size_t digits = std::min(line.find_first_not_of("0123456789", first), line.size());
        result.program.clear();
        result.fault = TextLineFault{at, std::string(line.substr(first, digits - first)), std::move(why)};
        return result;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        return refuse(1, "the text starts with a UTF-8 byte order mark, which the machine would take as three signs");
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string_view line = all[i];
        if (auto why = editorFault(line)) return refuse(i + 1, *why);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;  // an empty line does nothing
        if (!isDigit(static_cast<std::uint8_t>(line[first])))
            return refuse(i + 1, "it has no line number: a program holds numbered lines only");
        StoredLine stored;
        const std::string typed = machineText(line);
        if (auto why = enterLine(Bytes(typed.begin(), typed.end()), variant, numbers, stored)) return refuse(i + 1, *why);
        auto at = std::lower_bound(lines.begin(), lines.end(), stored.number,
                                   [](const StoredLine& l, unsigned n) { return l.number < n; });
        if (at != lines.end() && at->number == stored.number) {
            used -= at->bytes.size();
            at = lines.erase(at);
        }
        if (stored.bytes.size() == 4) continue;  // only a number: deleted
        if (kProgramStart + used + stored.bytes.size() + kProgramRoom >= kMemoryTop)
            return refuse(i + 1, "the program no longer fits in a 32K machine (OUT OF MEMORY ERROR)");
        used += stored.bytes.size();
        lines.insert(at, std::move(stored));
    }
    for (const StoredLine& l : lines) result.program.insert(result.program.end(), l.bytes.begin(), l.bytes.end());
    result.program.push_back(0);
    return result;
}


}  // namespace zan
