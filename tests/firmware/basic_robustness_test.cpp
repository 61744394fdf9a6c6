// No program, however wrong, may crash or hang the BASIC. A seeded generator
// writes random direct lines and small programs, valid and broken alike, and
// types them key by key into both BASICs on both RAM sizes. After each one
// the machine must come back to its key loop by itself, or on BREAK when the
// program loops for ever, and always on PANIC; the processor must never leave
// the ROM's code nor meet an illegal opcode, the stack must stay in its page,
// and the BASIC must still answer a direct PRINT with READY.
//
// What the generator leaves out: USR (a machine-code call can do anything),
// POKE outside a few bytes of free RAM high up (a POKE into the interpreter's
// own cells or the program can break it as legitimately), SAVE, LOAD and
// VERIFY (no tape is mounted; they are covered by the tape tests).
//
// ZAN_ROBUSTNESS_CASES=n runs n cases per machine instead of the default
// (100, 25 in the sanitizer build);
// ZAN_ROBUSTNESS_SEED=s starts from seed s; ZAN_ROBUSTNESS_LINES types the
// given text instead of the generated one (written as a failure prints it),
// with the seed's interruptions, to reduce a case by hand. A failure names
// the seed and the whole text typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/cpu.h"
#include "core/firmware_addresses.h"
#include "devices/keyboard.h"
#include "emulator/emulator.h"
#include "firmware/symbols.h"
#include "temp_dir.h"
#include "emulator_inside.h"

namespace zan {
namespace {

// ---------------------------------------------------------------------------
// The generator: a rough grammar of the BASIC with breakage mixed in.

class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T>
    const T& oneOf(const std::vector<T>& v) { return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))]; }

    std::string number() {
        static const std::vector<std::string> odd = {
            "0", "1", "-1", "65535", "65536", "63999", "64000", "4294967295", "4294967296",
            "1E38", "1.7E38", "1E39", "9.99999999E37", "1E-38", "1E-39", "1E-45", "-1E38",
            ".5", ".", "1E", "1E+", "1E-", "E5", "123456789012345678901234567890",
            "0.000000000000000000000000001", "255", "256", "-32768", "32767", "1.5", "3.14159265",
            "99999999999", "1E+09", "2.5E-3", "0000012", "1..2", "1E3E4"};
        if (clean_ && chance(90)) return std::to_string(pick(chance(90) ? 12 : 1000));
        if (chance(50)) return std::to_string(pick(chance(70) ? 12 : 70000));
        return oneOf(odd);
    }

    std::string name() {
        std::string n(1, static_cast<char>('A' + pick(chance(60) ? 4 : 26)));
        if (chance(25)) n += static_cast<char>(chance(50) ? 'A' + pick(26) : '0' + pick(10));
        return n;
    }

    std::string stringLiteral() {
        if (chance(10)) return "\"" + std::string(static_cast<std::size_t>(pick(120)), 'S');
        if (chance(20)) return "\"" + std::string(static_cast<std::size_t>(pick(90)), 'L') + '"';
        static const std::vector<std::string> lits = {"\"\"", "\"A\"", "\"HELLO\"", "\"12\"", "\"1E5\"",
                                                      "\"-\"", "\":\"", "\",\"", "\" \""};
        return oneOf(lits);
    }

    std::string numVar() {
        std::string v = name();
        if (chance(25)) v += "(" + expr(1) + (chance(30) ? "," + expr(1) : "") + ")";
        return v;
    }
    std::string strVar() {
        std::string v = name() + "$";
        if (chance(25)) v += "(" + expr(1) + ")";
        return v;
    }

    std::string strExpr(int depth) {
        if (depth <= 0) return chance(50) ? stringLiteral() : strVar();
        switch (pick(10)) {
            case 0: return strExpr(depth - 1) + "+" + strExpr(depth - 1);
            case 1: return "LEFT$(" + strExpr(depth - 1) + "," + expr(depth - 1) + ")";
            case 2: return "RIGHT$(" + strExpr(depth - 1) + "," + expr(depth - 1) + ")";
            case 3: return "MID$(" + strExpr(depth - 1) + "," + expr(depth - 1) +
                           (chance(50) ? "," + expr(depth - 1) : "") + ")";
            case 4: return "CHR$(" + expr(depth - 1) + ")";
            case 5: return "STR$(" + expr(depth - 1) + ")";
            case 6: return "INKEY$";
            case 7: return "(" + strExpr(depth - 1) + ")";
            default: return chance(50) ? stringLiteral() : strVar();
        }
    }

    std::string expr(int depth) {
        if (depth <= 0) return chance(60) ? number() : numVar();
        static const std::vector<std::string> ops = {"+", "-", "*", "/", "^", "=", "<>", "<", ">",
                                                     "<=", ">=", " AND ", " OR ", "><", "=<", "**"};
        static const std::vector<std::string> fns = {"ABS", "SGN", "INT", "SQR", "RND", "SIN", "COS", "TAN",
                                                     "ATN", "LOG", "EXP", "FRE", "POS", "PEEK"};
        switch (pick(12)) {
            case 0: case 1: case 2: return expr(depth - 1) + oneOf(ops) + expr(depth - 1);
            case 3: return "(" + expr(depth - 1) + ")";
            case 4: return "-" + expr(depth - 1);
            case 5: return "NOT " + expr(depth - 1);
            case 6: case 7: return oneOf(fns) + "(" + expr(depth - 1) + ")";
            case 8: {
                static const std::vector<std::string> sf = {"LEN(", "ASC(", "VAL("};
                return oneOf(sf) + strExpr(depth - 1) + ")";
            }
            case 9: return "FN" + name() + "(" + expr(depth - 1) + ")";
            case 10: {
                static const std::vector<std::string> rel = {"=", "<>", "<", ">", "<=", ">="};
                if (clean_) return "(" + strExpr(depth - 1) + oneOf(rel) + strExpr(depth - 1) + ")";
                return strExpr(depth - 1) + oneOf(ops) + strExpr(depth - 1);
            }
            default: return chance(60) ? number() : numVar();
        }
    }

    std::string lineRef() { return chance(80) ? std::to_string(10 * (1 + pick(8))) : number(); }

    std::string statement() {
        const int d = 1 + pick(3);
        int form = pick(31);
        while (clean_ && (form == 19 || form == 22 || form == 23)) form = pick(31);  // no breakage, no NEW
        switch (form) {
            case 0: case 1: {
                std::string s = chance(50) ? "PRINT " : "?";
                const int n = pick(4);
                static const std::vector<std::string> seps = {";", ",", "", " "};
                for (int i = 0; i < n; ++i) {
                    if (i) s += oneOf(seps);
                    switch (pick(5)) {
                        case 0: s += strExpr(d); break;
                        case 1: s += "TAB(" + expr(d) + ")"; break;
                        case 2: s += "SPC(" + expr(d) + ")"; break;
                        default: s += expr(d);
                    }
                }
                return s;
            }
            case 2: case 3: return (chance(30) ? "LET " : "") + numVar() + "=" + expr(d);
            case 4: return strVar() + "=" + strExpr(d);
            case 5: return "IF " + expr(d) + (chance(50) ? " THEN " + lineRef() : " THEN " + statement());
            case 6: return "GOTO " + lineRef();
            case 7: return "GOSUB " + lineRef();
            case 8: return "RETURN";
            case 9: return "FOR " + name() + "=" + expr(d) + " TO " + expr(d) + (chance(40) ? " STEP " + expr(d) : "");
            case 10: return "NEXT" + (chance(60) ? " " + name() + (chance(20) ? "," + name() : "") : "");
            case 11: {
                std::string s = "DIM " + name() + (chance(30) ? "$" : "") + "(" + expr(d);
                for (int i = pick(3); i > 0; --i) s += "," + expr(d);
                return s + (chance(90) ? ")" : "");
            }
            case 12: return "READ " + (chance(50) ? numVar() : strVar());
            case 13: {
                std::string s = "DATA ";
                for (int i = pick(4); i >= 0; --i) s += (chance(50) ? number() : stringLiteral()) + ",";
                return s;
            }
            case 14: return "RESTORE";
            case 15: return "DEF FN" + name() + "(" + name() + ")=" + expr(d);
            case 16: return "INPUT " + (chance(30) ? std::string("\"Q\";") : std::string()) + (chance(50) ? numVar() : strVar()) +
                            (chance(30) ? "," + numVar() : "");
            case 17: return "POKE " + std::to_string(16352 + pick(32)) + "," + expr(1);
            case 18: {
                std::string s = "ON " + expr(d) + (chance(50) ? " GOTO " : " GOSUB ");
                for (int i = pick(4); i >= 0; --i) s += lineRef() + (i ? "," : "");
                return s;
            }
            case 19: {
                static const std::vector<std::string> w = {"END", "STOP", "CLEAR", "CLEAR 500", "CONT", "LIST",
                                                           "REM", "REMARKABLE ((", "NEW", "RUN", "RUN 20", "LIST 10-"};
                return oneOf(w);
            }
            case 20: return "PRINT " + deepParens();
            case 21: return deepStrings();
            case 22: {  // a keyword where it does not belong
                static const std::vector<std::string> k = {"THEN", "TO", "STEP", "FN", "NOT", "AND", "TAB(",
                                                           "NEXT", "=", "(", ")", "\"", ",", ";", ":", "$"};
                std::string s = statement();
                s.insert(static_cast<std::size_t>(pick(static_cast<int>(s.size()) + 1)), oneOf(k));
                return s;
            }
            case 23: {  // a character lost or doubled
                std::string s = statement();
                if (s.empty()) return s;
                const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(s.size())));
                if (chance(50)) s.erase(at, 1);
                else s.insert(at, 1, s[at]);
                return s;
            }
            case 24: return "PRINT FRE(0);PEEK(" + std::to_string(pick(65536)) + ")";
            case 25: return "X$=X$+" + stringLiteral() + (chance(50) ? ":GOTO " + lineRef() : "");
            case 26: return "DIM " + name() + "(" + std::to_string(pick(20000)) + (chance(30) ? ",9)" : ")");
            case 27: return (chance(50) ? "PRINT " : "X=") + deepNest();
            default: return clean_ ? "X=" + expr(d) : expr(d);
        }
    }

    std::string deepParens() {
        const int n = chance(50) ? pick(40) : pick(200);
        std::string open(static_cast<std::size_t>(n), '(');
        std::string close(static_cast<std::size_t>(chance(80) ? n : pick(n + 1)), ')');
        return open + (chance(50) ? "1" : "-A+FNA(2)") + close;
    }

    std::string deepStrings() {
        std::string s = "A$=";
        const int n = 1 + pick(25);
        for (int i = n; i > 0; --i) s += "STR$(LEN(" + (chance(50) ? std::string("A$") : "\"XY\"") + "+";
        s += "A$";
        if (chance(70)) s += std::string(static_cast<std::size_t>(2 * n), ')');
        return s;
    }

    // One operator or function nested n deep around a constant.
    std::string deepNest() {
        static const std::vector<std::pair<std::string, std::string>> forms = {
            {"-", ""}, {"NOT ", ""}, {"ABS(", ")"}, {"A(", ")"}, {"FNA(", ")"}, {"SGN(", ")"},
            {"LEN(STR$(", "))"}, {"VAL(STR$(", "))"}, {"1+(", ")"}, {"2*(", ")*2"}, {"PEEK(", ")"}};
        const auto& f = oneOf(forms);
        std::string s;
        const int n = 1 + pick(chance(50) ? 20 : 70);
        for (int i = 0; i < n; ++i) s += f.first;
        s += number();
        for (int i = 0; i < n; ++i) s += f.second;
        return s;
    }

    std::string line() {
        std::string s = statement();
        for (int i = pick(3); i > 0; --i) s += ":" + statement();
        return s;
    }

    // Bytes of any value, Return excepted: it would end the line early.
    std::string randomBytes() {
        std::string s;
        for (int i = 1 + pick(chance(50) ? 230 : 60); i > 0; --i) {
            int c = pick(256);
            if (c == '\r') c = ' ';
            s += static_cast<char>(c);
        }
        return s;
    }

    // Programs that nest or grow until a limit stops them.
    std::string limitProgram() {
        switch (pick(9)) {
            case 0: return "10 GOSUB 10";
            case 1: return "10 DEF FNA(X)=FNA(X)+1\r20 PRINT FNA(1)";
            case 2: {
                std::string s = "10 ";
                for (int i = 0; i < 20 + pick(10); ++i) s += "FOR " + std::string(1, 'A' + i) + "=1 TO 2:";
                return s + "PRINT 1";
            }
            case 3: return "10 FOR I=1 TO 1E9:GOSUB 20:NEXT\r20 FOR J=1 TO 2";
            case 4: return "10 A$=A$+\"" + std::string(static_cast<std::size_t>(1 + pick(60)), 'Z') +
                           "\":B$(I)=A$:I=I+1:GOTO 10";
            case 5: return "10 DIM A(" + std::to_string(pick(3000)) + "):B=B+1:IF B<200 THEN 10";
            case 6: return "10 I=I+1:DIM X$(I*" + std::to_string(pick(50)) + "):X$(1)=STR$(I):CLEAR:GOTO 10";
            case 7: return chance(50) ? "10 GOSUB 20\r20 FOR I=1 TO 9:GOTO 10" : "10 ON 1 GOSUB 20,10\r20 ON 2 GOSUB 20,10";
            default: return "10 INPUT A$:B$=B$+A$:PRINT B$;:GOTO 10";
        }
    }

    // A program that does some work before it ends or loops: loops, a
    // subroutine, arrays and strings, with statements of the clean kind.
    std::vector<std::string> workProgram() {
        const int n = 1 + pick(chance(70) ? 10 : 300);
        const std::string size = std::to_string(n);
        std::vector<std::string> all = {
            "10 DIM A(" + size + "),B$(" + size + "):" + line(),
            "20 FOR I=0 TO " + size + ":A(I)=" + expr(2) + ":B$(I)=" + strExpr(2) + ":NEXT I",
            "30 GOSUB 80:" + line(),
            "40 FOR J=1 TO " + std::to_string(1 + pick(20)) + ":C$=C$+B$(J-INT(J/" + size + ")*" + size +
                "):IF LEN(C$)>200 THEN C$=\"\"",
            "50 NEXT J:" + line(),
            "60 IF RND(1)<." + std::to_string(1 + pick(9)) + " THEN " + std::to_string(10 * (1 + pick(5))),
            "70 END",
            "80 " + line() + ":RETURN",
            "90 DATA 1,\"X\",2.5,," + number()};
        std::vector<std::string> lines;
        for (const std::string& l : all) {
            if (chance(85)) lines.push_back(l);
        }
        return lines;
    }

    // One case: the lines to type, each ended by Return, RUN among them.
    std::vector<std::string> caseLines() {
        std::vector<std::string> lines;
        clean_ = chance(40);
        const int kind = pick(12);
        if (kind == 0) {
            lines.push_back(randomBytes());
            if (chance(50)) lines.push_back("10 " + randomBytes());
            lines.push_back("RUN");
        } else if (kind == 1) {
            std::istringstream in(limitProgram());
            for (std::string l; std::getline(in, l, '\r');) lines.push_back(l);
            lines.push_back("RUN");
        } else if (kind <= 3) {
            lines.push_back(line());  // a direct line
        } else if (kind <= 5) {
            clean_ = true;
            lines = workProgram();
            lines.push_back("RUN");
        } else {
            for (int i = 1 + pick(7); i > 0; --i) {
                std::string l = std::to_string(10 * (1 + pick(8))) + " " + line();
                if (chance(8)) l += ":" + line() + ":" + line() + ":" + line();  // long lines
                lines.push_back(l);
            }
            lines.push_back(chance(90) ? "RUN" : "RUN " + lineRef());
        }
        if (chance(30)) lines.push_back(randomBytes());  // INPUT fed garbage, or a direct line
        if (chance(20)) lines.push_back(std::to_string(pick(2000)) + "," + "X");
        return lines;
    }

private:
    std::mt19937 rng_;
    bool clean_ = false;  // valid statements only, ordinary numbers
};

// ---------------------------------------------------------------------------
// The machine, run one instruction at a time under watch.

constexpr std::uint64_t kRunBound = 600'000;     // a case left longer runs for ever: BREAK
constexpr std::uint64_t kStopBound = 3'000'000;  // BREAK and PANIC must take effect within this
constexpr std::uint16_t kStackLow = 0x039C;      // below: the crunched line, not the stack
constexpr std::uint16_t kStackHigh = 0x04BF;

class Machine {
public:
    Machine(int variant, int ram) : variant_(variant), addresses_(*firmwareAddresses(variant)) {
        emu_.settings().ramSetting = static_cast<RamSetting>(ram);
        emu_.settings().basicVariant = static_cast<BasicVariant>(variant);
        emu_.setOutputObserver([this](std::uint8_t c) { transcript += static_cast<char>(c); });
    }

    std::string transcript;
    std::string fault;  // the first thing gone wrong, empty while all is well

    bool reset() {
        emu_.hardReset();
        stackSet_ = false;  // until the cold start loads it
        return run(kStopBound) == Stop::KeyLoop;
    }

    enum class Stop { KeyLoop, Bound, Fault };

    // Runs until the key loop, the bound or a fault.
    Stop run(std::uint64_t bound) {
        MachineState& m = test::inside(emu_);
        for (std::uint64_t spent = 0; spent < bound;) {
            if (m.PC == addresses_.keyWait) return Stop::KeyLoop;
            const std::uint16_t pc = m.PC;
            const int r = step(m);
            if (r <= 0) return failed("illegal opcode " + hex(-r) + " at " + hex(pc));
            if (!inCode(m.PC)) return failed("PC left the ROM's code: " + hex(m.PC) + " after " + hex(pc));
            const bool stackIn = m.S >= kStackLow && m.S <= kStackHigh;
            stackSet_ = stackSet_ || stackIn;
            if (stackSet_ && !stackIn) return failed("stack pointer " + hex(m.S) + " at " + hex(pc));
            spent += static_cast<std::uint64_t>(r);
        }
        return Stop::Bound;
    }

    // Types one key as the keyboard simulation does: at the key loop, code in
    // port 6, the waiting bit in port 7, on at the instruction that reads it.
    bool key(std::uint8_t c) {
        if (run(kStopBound) != Stop::KeyLoop) return fault.empty() ? !note("no key loop to type into") : false;
        MachineState& m = test::inside(emu_);
        m.ports[kPortKeyCode] = c;
        m.ports[kPortKeyStatus] = kKeyWaiting;
        m.PC = addresses_.keyContinue;
        return true;
    }
    // Types a line and its Return, then runs for at most bound.
    Stop typeLine(const std::string& text, std::uint64_t bound) {
        for (char c : text) {
            if (!key(static_cast<std::uint8_t>(c))) return Stop::Fault;
        }
        if (!key('\r')) return Stop::Fault;
        return run(bound);
    }

    // BREAK, or PANIC, and back to the key loop.
    bool breakKey() {
        emu_.breakKey();
        const Stop s = run(kStopBound);
        return s == Stop::KeyLoop || (s == Stop::Bound && !note("BREAK did not stop the program"));
    }
    bool panic() {
        emu_.programReset();
        const Stop s = run(kStopBound);
        return s == Stop::KeyLoop || (s == Stop::Bound && !note("PANIC did not regain control"));
    }

    // The BASIC still works: a direct PRINT answers and READY follows, also
    // on the screen.
    bool answers() {
        const std::size_t from = transcript.size();
        if (typeLine("PRINT 6*7", kStopBound) != Stop::KeyLoop) {
            return fault.empty() ? !note("a direct PRINT did not come back") : false;
        }
        const std::string answer = transcript.substr(from);
        if (answer.find(" 42 \r\nREADY") == std::string::npos) return !note("a direct PRINT gave: " + answer);
        const std::string screen = emu_.screenText();
        if (screen.find("READY") == std::string::npos) return !note("no READY on the screen:\n" + screen);
        return true;
    }

    bool usesVariables() {
        const Stop s = typeLine("FOR I=1 TO 8:X$=X$+A$+B$(1)+C$+\"AB\":X$=RIGHT$(X$,200):A(1)=A(1)+I:NEXT", kRunBound);
        return s == Stop::KeyLoop || (s == Stop::Bound && breakKey());
    }
    bool lists() {
        const Stop s = typeLine("LIST", kStopBound);
        return s == Stop::KeyLoop || (s == Stop::Bound && !note("LIST did not come back"));
    }

    // Presses BREAK after some cycles of a running program, then CONT.
    Stop breakAfter(std::uint64_t cycles) {
        const Stop s = run(cycles);
        if (s != Stop::Bound) return s;
        emu_.breakKey();
        if (cycles % 3 == 0) {
            run(1 + cycles % 7);
            emu_.breakKey();  // a second BREAK while the first is being handled
        }
        return run(kStopBound);
    }
    Stop panicAfter(std::uint64_t cycles) {
        const Stop s = run(cycles);
        if (s != Stop::Bound) return s;
        emu_.programReset();
        return run(kStopBound);
    }
    // Types the first keys of a line, presses BREAK or PANIC, then types the
    // rest as a line of its own.
    Stop typeInterrupted(const std::string& text, std::size_t keys, bool panicKey) {
        for (std::size_t i = 0; i < keys && i < text.size(); ++i) {
            if (!key(static_cast<std::uint8_t>(text[i]))) return Stop::Fault;
        }
        if (run(kStopBound) != Stop::KeyLoop) return fault.empty() ? failed("no key loop while typing") : Stop::Fault;
        if (panicKey) emu_.programReset();
        else emu_.breakKey();
        return typeLine(keys < text.size() ? text.substr(keys) : std::string(), kRunBound);
    }

    int variant() const { return variant_; }

private:
    bool inCode(std::uint16_t pc) const {
        if (variant_ == 1) return pc >= 0xC800 && pc < firmware::kCodeEnd14k;
        return (pc >= 0xC000 && pc < 0xE000) || (pc >= 0xF800 && pc < 0xFFF0);
    }
    Stop failed(const std::string& what) {
        note(what);
        return Stop::Fault;
    }
    // Records the fault; true, so that "!note(...)" reads as the failure.
    bool note(const std::string& what) {
        if (fault.empty()) fault = what;
        return true;
    }
    static std::string hex(int v) {
        std::ostringstream s;
        s << std::hex << std::uppercase << v;
        return s.str();
    }

    test::TempDir tmp_;
    Emulator emu_{tmp_.dir()};
    int variant_;
    bool stackSet_ = false;
    FirmwareAddresses addresses_;
};

std::string printable(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        for (unsigned char c : l) {
            if (c >= 0x20 && c < 0x7F && c != '\\') out += static_cast<char>(c);
            else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            }
        }
        out += "\\r\n";
    }
    return out;
}

// The sanitizer build runs some ten times slower: fewer cases there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultCases = 25;
#else
constexpr int kDefaultCases = 100;
#endif

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The lines of a case as printed on a failure: \xHH for a byte, \r ending
// each line.
std::vector<std::string> unescaped(const char* text) {
    std::vector<std::string> lines;
    if (!text) return lines;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') continue;
        if (p[0] == '\\' && p[1] == 'r') {
            lines.push_back(cur);
            cur.clear();
            ++p;
        } else if (p[0] == '\\' && p[1] == 'x' && p[2] && p[3]) {
            cur += static_cast<char>(std::stoi(std::string(p + 2, 2), nullptr, 16));
            p += 3;
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

struct MachineCase {
    int variant;
    int ram;
};

void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << (c.variant ? "14K" : "8K") << (c.ram ? " 32K" : " 16K");
}

class BasicRobustness : public ::testing::TestWithParam<MachineCase> {};

TEST_P(BasicRobustness, NoProgramCrashesOrHangsTheFirmware) {
    const int variant = GetParam().variant;
    const int ram = GetParam().ram;
    const int cases = envInt("ZAN_ROBUSTNESS_CASES", kDefaultCases);
    const int firstSeed = envInt("ZAN_ROBUSTNESS_SEED", 1);
    const std::vector<std::string> given = unescaped(std::getenv("ZAN_ROBUSTNESS_LINES"));
    int failures = 0;
    Machine m(variant, ram);
    for (int seed = firstSeed; seed < firstSeed + cases && failures < 5; ++seed) {
        Generator gen(static_cast<std::uint32_t>(seed * 4 + variant * 2 + ram));
        std::vector<std::string> lines = gen.caseLines();
        if (!given.empty()) lines = given;
        // One line may be interrupted: the last one 0 by BREAK while it runs
        // (then CONT) or 1 by PANIC (then CONT, which cannot); any one 2 by
        // BREAK or 3 by PANIC while it is being typed, 4 by BREAK or 5 by
        // PANIC just after its Return (a program line being put in place).
        const int interrupt = gen.pick(14);
        const std::uint64_t when = 200 + static_cast<std::uint64_t>(gen.pick(200000));
        const std::size_t target =
            interrupt <= 1 ? lines.size() - 1 : static_cast<std::size_t>(gen.pick(static_cast<int>(lines.size())));
        const std::size_t typedKeys = static_cast<std::size_t>(gen.pick(static_cast<int>(lines[target].size()) + 1));

        m.fault.clear();
        m.transcript.clear();
        ASSERT_TRUE(m.reset()) << m.fault;
        Machine::Stop stop = Machine::Stop::KeyLoop;
        for (std::size_t i = 0; i < lines.size() && stop != Machine::Stop::Fault; ++i) {
            if (stop == Machine::Stop::Bound && !m.breakKey()) break;
            if (i != target || interrupt > 5) {
                stop = m.typeLine(lines[i], kRunBound);
            } else if (interrupt <= 1) {
                stop = m.typeLine(lines[i], 0);
                if (stop == Machine::Stop::Fault) break;
                if (interrupt == 0) stop = m.breakAfter(when);
                else stop = m.panicAfter(when);
                if (stop == Machine::Stop::KeyLoop) stop = m.typeLine("CONT", kRunBound);
            } else if (interrupt <= 3) {
                stop = m.typeInterrupted(lines[i], typedKeys, interrupt == 3);
            } else {
                stop = m.typeLine(lines[i], 0);
                if (stop == Machine::Stop::Fault) break;
                if (interrupt == 4) stop = m.breakAfter(when % 20000);
                else stop = m.panicAfter(when % 20000);
            }
        }
        // Whatever state it is in, BREAK brings it to the prompt (a program
        // in INPUT or running stops; a line being typed is dropped).
        bool ok = m.fault.empty() && m.breakKey() && m.answers();
        // PANIC keeps the program, which LIST must still walk, and the
        // variables, which must still be usable (strings made, space
        // collected).
        if (ok) ok = m.panic() && m.answers() && m.lists() && m.usesVariables() && m.answers();
        if (!ok) {
            ++failures;
            ADD_FAILURE() << (variant ? "14K" : "8K") << (ram ? " 32K" : " 16K") << " seed " << seed << ": "
                          << m.fault << "\ntyped:\n" << printable(lines) << "last output:\n"
                          << m.transcript.substr(m.transcript.size() > 2000 ? m.transcript.size() - 2000 : 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, BasicRobustness,
                         ::testing::Values(MachineCase{1, 1}, MachineCase{1, 0}, MachineCase{0, 1}, MachineCase{0, 0}),
                         [](const auto& info) {
                             return std::string(info.param.variant ? "Basic14k" : "Basic8k") +
                                    (info.param.ram ? "Ram32k" : "Ram16k");
                         });

}  // namespace
}  // namespace zan

namespace zan {
namespace {

// PANIC at every moment of a RUN and of a line being put in place or taken
// out (line 15, ahead of the padding, so that the rest of the program moves):
// afterwards the arrays are still found or cleanly gone, LIST walks the
// program, and the BASIC answers.
TEST(BasicPanic, AtAnyMomentOfRunOrLineEntryLeavesAUsableMachine) {
    for (int variant : {0, 1}) {
        Machine m(variant, 1);
        ASSERT_TRUE(m.reset());
        ASSERT_EQ(m.typeLine("10 DIM B(20),C$(20):FOR I=0 TO 20:B(I)=I:C$(I)=STR$(I):NEXT", kRunBound),
                  Machine::Stop::KeyLoop);
        for (int n = 20; n < 200; n += 10) {
            ASSERT_EQ(m.typeLine(std::to_string(n) + " REM " + std::string(100, 'P'), kRunBound), Machine::Stop::KeyLoop);
        }
        static const char* const lines[] = {"RUN", "15 REM INSERTED", "15"};
        int i = 0;
        for (std::uint64_t delay = 50; delay < 40000; delay += 311, ++i) {
            ASSERT_EQ(m.typeLine("RUN", kRunBound), Machine::Stop::KeyLoop) << m.fault;
            const std::string line = lines[i % 3];
            ASSERT_NE(m.typeLine(line, 0), Machine::Stop::Fault) << m.fault;
            m.panicAfter(delay);
            const Machine::Stop s = m.typeLine("PRINT B(20);C$(20)", kStopBound);
            ASSERT_EQ(s, Machine::Stop::KeyLoop) << (variant ? "14K" : "8K") << ", PANIC " << delay
                                                 << " cycles into " << line << ": " << m.fault;
            ASSERT_TRUE(m.lists() && m.answers()) << m.fault;
        }
    }
}

// PANIC every 29 cycles of a DIM (the harmful moment lasts longer): a new array of the same letter can
// then be made and an unknown one looked for (an array linked into its chain
// but not yet inside the arrays' end was overwritten by the next one, which
// then pointed to itself).
TEST(BasicPanic, AtAnyMomentOfDimLeavesTheArraysUsable) {
    for (int variant : {1, 0}) {
        Machine m(variant, 1);
        ASSERT_TRUE(m.reset());
        for (std::uint64_t delay = 0;; delay += 29) {
            ASSERT_EQ(m.typeLine("CLEAR", kRunBound), Machine::Stop::KeyLoop) << m.fault;
            ASSERT_NE(m.typeLine("DIM Q(30)", 0), Machine::Stop::Fault) << m.fault;
            const Machine::Stop s = m.run(delay);
            if (s == Machine::Stop::KeyLoop) break;  // DIM done first: every moment was tried
            ASSERT_EQ(s, Machine::Stop::Bound) << m.fault;
            ASSERT_TRUE(m.panic()) << m.fault;
            ASSERT_EQ(m.typeLine("DIM QB(5):PRINT QC(1)", kStopBound), Machine::Stop::KeyLoop)
                << (variant ? "14K" : "8K") << ", PANIC " << delay << " cycles into DIM: " << m.fault;
        }
    }
}

// PANIC every 151 cycles while a simple variable is made behind arrays that
// all move up for it (2259 bytes, an odd size, so the last round takes the
// byte below them): the next lookups end, and the arrays keep their values
// unless PANIC found them moving, when the variables are cleared.
TEST(BasicPanic, AtAnyMomentOfMakingAVariableLeavesTheArraysUsable) {
    for (int variant : {1, 0}) {
        Machine m(variant, 1);
        ASSERT_TRUE(m.reset());
        for (std::uint64_t delay = 0;; delay += 151) {
            ASSERT_EQ(m.typeLine("CLEAR:DIM A(300),B$(21),C(2,40):A(10)=7:B$(10)=\"Z\":C(2,10)=9", kRunBound),
                      Machine::Stop::KeyLoop)
                << m.fault;
            ASSERT_NE(m.typeLine("X1=5", 0), Machine::Stop::Fault) << m.fault;
            const Machine::Stop s = m.run(delay);
            if (s == Machine::Stop::KeyLoop) break;  // made before PANIC: every moment was tried
            ASSERT_EQ(s, Machine::Stop::Bound) << m.fault;
            ASSERT_TRUE(m.panic()) << m.fault;
            m.transcript.clear();
            ASSERT_EQ(m.typeLine("X2=1:PRINT A(10);B$(10);C(2,10);X1;X2", kStopBound), Machine::Stop::KeyLoop)
                << (variant ? "14K" : "8K") << ", PANIC " << delay << " cycles into X1=5: " << m.fault;
            // The line printed: the arrays as they were (X1 0, 5, or what
            // was written of it when PANIC came), or all cleared.
            const std::string& t = m.transcript;
            const std::size_t from = t.find("\r\n") + 2;
            const std::string printed = t.substr(from, t.find("\r\n", from) - from);
            EXPECT_TRUE(printed == " 0  0  0  1 " ||
                        (printed.rfind(" 7 Z 9 ", 0) == 0 && printed.ends_with(" 1 ")))
                << (variant ? "14K" : "8K") << ", PANIC " << delay << " cycles into X1=5:\n" << t;
        }
    }
}

// PANIC every 97 cycles (293 in the sanitizer build) of a statement that
// collects the strings (FRE) while it holds temporaries of its own, with
// string variables, an array of strings and garbage between them: afterwards
// every string reads as it was, or the variables are all cleared; never a
// string with bytes of another. BREAK at the same moments only stops the
// line: the strings stay.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kCollectStep = 293;  // the sanitizer build is some ten times slower
#else
constexpr std::uint64_t kCollectStep = 97;
#endif

TEST(BasicPanic, AtAnyMomentOfACollectionLeavesTheStringsWholeOrCleared) {
    const std::vector<std::string> program = {
        "10 DIM B$(10):FOR I=0 TO 10:B$(I)=STR$(I)+\"ABCDEFG\":C$=STR$(I)+\"-\":NEXT:A$=\"HELLO\"+\"WORLD\":END",
        "20 X=FRE(0):N=0:FOR I=0 TO 10:N=N-(B$(I)=STR$(I)+\"ABCDEFG\"):NEXT:PRINT N;A$;C$:END",
        "30 Z$=A$+LEFT$(B$(3),4)+STR$(FRE(0))+C$"};
    for (int variant : {1, 0}) {
        Machine m(variant, 1);
        ASSERT_TRUE(m.reset());
        for (const std::string& line : program) ASSERT_EQ(m.typeLine(line, kRunBound), Machine::Stop::KeyLoop) << m.fault;
        for (int panicKey = 1; panicKey >= 0; --panicKey) {
            int cleared = 0, kept = 0;
            for (std::uint64_t delay = 0;; delay += panicKey ? kCollectStep : 331) {
                ASSERT_EQ(m.typeLine("RUN", kRunBound), Machine::Stop::KeyLoop) << m.fault;
                ASSERT_NE(m.typeLine("GOTO 30", 0), Machine::Stop::Fault) << m.fault;
                const Machine::Stop s = m.run(delay);
                if (s == Machine::Stop::KeyLoop) break;  // done first: every moment was tried
                ASSERT_EQ(s, Machine::Stop::Bound) << m.fault;
                ASSERT_TRUE(panicKey ? m.panic() : m.breakKey()) << m.fault;
                m.transcript.clear();
                ASSERT_EQ(m.typeLine("GOTO 20", kStopBound), Machine::Stop::KeyLoop) << m.fault;
                const std::string& t = m.transcript;
                const std::size_t from = t.find("\r\n") + 2;
                const std::string printed = t.substr(from, t.find("\r\n", from) - from);
                const std::string what = std::string(variant ? "14K" : "8K") + (panicKey ? ", PANIC " : ", BREAK ") +
                                         std::to_string(delay) + " cycles into the collecting line:\n" + t;
                if (printed == " 11 HELLOWORLD 10-") {
                    ++kept;
                } else if (printed == " 0 " && panicKey) {
                    ++cleared;
                } else {
                    ADD_FAILURE() << what;
                }
            }
            EXPECT_GT(kept, 0);
            if (panicKey) {
                EXPECT_GT(cleared, 0) << "no PANIC came during the collection";
            }
        }
    }
}

// BREAK at any moment from the Return of a long direct line on: while the
// line is still being crunched it is stopped before its first statement,
// later while it runs; either way with BREAK and the prompt. (For the first
// few cycles the editor has not yet taken the Return, and BREAK drops the
// line as while it is being typed.)
TEST(BasicBreak, FromTheReturnOfADirectLineOnStopsIt) {
    for (int variant : {1, 0}) {
        Machine m(variant, 1);
        ASSERT_TRUE(m.reset());
        for (std::uint64_t delay = 40; delay < 24000; delay += 59) {  // it starts after some 19000
            m.transcript.clear();
            ASSERT_EQ(m.typeLine("FOR I=1 TO 30000:NEXT", 0), Machine::Stop::Bound) << m.fault;
            ASSERT_EQ(m.run(delay), Machine::Stop::Bound) << m.fault;
            ASSERT_TRUE(m.breakKey()) << m.fault;
            EXPECT_EQ(m.transcript, "FOR I=1 TO 30000:NEXT\r\nBREAK\r\nREADY\r\n")
                << (variant ? "14K" : "8K") << ", BREAK " << delay << " cycles after the Return";
        }
        // CONT interrupted before it starts leaves the program to continue
        // (once it has started, BREAK stops the program as usual).
        ASSERT_EQ(m.typeLine("10 I=I+1:GOTO 10", kStopBound), Machine::Stop::KeyLoop);
        ASSERT_EQ(m.typeLine("RUN", 20000), Machine::Stop::Bound);
        ASSERT_TRUE(m.breakKey()) << m.fault;
        int beforeItStarted = 0;
        for (std::uint64_t delay = 40; delay < 6000; delay += 97) {
            m.transcript.clear();
            ASSERT_EQ(m.typeLine("CONT", 0), Machine::Stop::Bound) << m.fault;
            ASSERT_EQ(m.run(delay), Machine::Stop::Bound) << m.fault;
            ASSERT_TRUE(m.breakKey()) << m.fault;
            if (m.transcript == "CONT\r\nBREAK\r\nREADY\r\n") ++beforeItStarted;
            else EXPECT_EQ(m.transcript, "CONT\r\nBREAK IN 10\r\nREADY\r\n") << "BREAK " << delay << " cycles after CONT";
        }
        EXPECT_GT(beforeItStarted, 0);
        ASSERT_EQ(m.typeLine("NEW", kStopBound), Machine::Stop::KeyLoop);
        // A program line has nothing to stop: it is put in place, and the
        // BREAK is not left over for the next direct line.
        for (std::uint64_t delay = 40; delay < 8000; delay += 197) {
            m.transcript.clear();
            ASSERT_EQ(m.typeLine("20 REM X", 0), Machine::Stop::Bound) << m.fault;
            const Machine::Stop s = m.run(delay);
            ASSERT_NE(s, Machine::Stop::Fault) << m.fault;
            if (s == Machine::Stop::Bound) {
                ASSERT_TRUE(m.breakKey()) << m.fault;
            }
            ASSERT_TRUE(m.answers()) << (variant ? "14K" : "8K") << ", BREAK " << delay << " cycles after "
                                     << "the Return of a program line: " << m.fault;
            EXPECT_EQ(m.transcript.substr(0, 10), "20 REM X\r\n");
        }
        ASSERT_EQ(m.typeLine("LIST", kStopBound), Machine::Stop::KeyLoop);
        EXPECT_NE(m.transcript.find("20 REM X\r\nREADY"), std::string::npos) << m.transcript;
    }
}

}  // namespace
}  // namespace zan
