// Lines chosen for the corners of line entry, typed into the machine and
// given to the tokeniser: the same stored program on both BASICs; and the
// lines the firmware refuses, refused by the tokeniser with their line number.
#include <gtest/gtest.h>

#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"
#include "typed_machine.h"

namespace zan {
namespace {

using test::typed;
using test::TypedMachine;

std::vector<std::uint8_t> savedBy(TypedMachine& m, const std::string& text) {
    EXPECT_TRUE(m.type(typed(text) + "SAVE\r"));
    const std::string tape = m.tape();
    return {tape.begin(), tape.end()};
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

TEST(LineEntry, CornersGiveTheMachinesBytes) {
    const std::string corners[] = {
        "10 FORTUNE=ANDY:IFX=1THEN20ELSE30\n",         // keywords inside names
        "10 ?\"A\";:print a$;\"small\":rem small rem\n",  // ? for PRINT, small letters
        "10 DATA  abc, \"x:y\" ,1.50:PRINT\n",           // DATA up to a ':' outside quotes
        "10 GOTO 010:GOSUB 20,30:LIST 10-20:RESTORE 5\n20 ON A GOTO 10, 20 ,30\n",
        "10 A=0.5+.5+1E5+1e5+1E+05-2E-3+05+1E\n",       // the long form keeps the text
        "10 A=65535+65536+123456789012+1E-99+0\n",
        "10 A=1.5:B=0\n20 C=0:D=3.25E7:E=0\n",           // zeros after other numbers
        "10 A=1\n20 B=2\n10\n30 C=3\n20 D=4\n",          // delete, replace, insert
        "30 C=3\n10 A=1\n20 B=2\n",                      // typed out of order
        "   10    PRINT  1 : PRINT \"\xC1\xB0\"\n",        // spaces, bytes above 0x7F
        "10 A=\xC9+1:REM \xB0:DATA \xB0\n",             // small letters typed as bytes, the token range after REM and DATA
        "10 A=1 2 3:B=. :C=1 .5:GOTO 1 0:D=1 2E 3\n",     // spaces inside numbers, a lone point
        "10 LIST #3 10:PRINT #2, 1 2\n",                // the number after '#' stands alone
        "35 A=1\n36 7 8\n", "34 A=1\n36 7 8\n",          // the line before (35 is '#') changes nothing
        "10 A" + repeat("+1", 55) + "\n",              // fits only with short constants (14K)
        "10 A" + repeat("+1", 57) + "+1.5\n",         // a long number just fits
    };
    for (int variant : {kBasic8k, kBasic14k}) {
        for (const std::string& text : corners) {
            SCOPED_TRACE(text + (variant == kBasic8k ? " (8K)" : " (14K)"));
            const Tokenized tool = tokenizeProgram(text, variant);
            ASSERT_FALSE(tool.fault) << tool.fault->message;
            TypedMachine m(variant);
            EXPECT_EQ(savedBy(m, text), programRecord("", tool.program));
        }
    }
}

// Each refused line stands after a good one; the machine shows an error for
// it and keeps only the good line.
TEST(LineEntry, LinesTheFirmwareRefusesAreRefusedWithTheirNumber) {
    struct Refusal {
        std::string line;
        std::string machineSays;  // empty: the machine takes it silently in another form
        std::string toolSays;
    };
    const Refusal refusals[] = {
        {"64000 PRINT", "?SYNTAX ERROR", "above 63999"},
        {"20 A=1E39", "?OVERFLOW ERROR", "OVERFLOW"},
        {"20 A" + repeat("+1", 70), "?LINE TOO LONG ERROR", "LINE TOO LONG"},
        {"20 A" + repeat("+1", 58) + "+1.5", "?LINE TOO LONG ERROR", "LINE TOO LONG"},
        {"20 PRINT \"" + std::string(150, 'X') + "\"", "", "takes 159"},
        {"20 PRINT \"A\tB\"", "", "control code $09"},
        {"20 PRINT \"A\x7F" "B\"", "", "control code $7F"},
        {"PRINT 1", "", "no line number"},
        {"20 A=\xB0", "?SYNTAX ERROR", "from $80 up"},
        {"20 A=`", "?SYNTAX ERROR", "from $80 up"},  // typed as $C0
        {"20 PRINT {", "?SYNTAX ERROR", "from $80 up"},
    };
    for (int variant : {kBasic8k, kBasic14k}) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.line + (variant == kBasic8k ? " (8K)" : " (14K)"));
            const Tokenized tool = tokenizeProgram("10 PRINT 1\n" + r.line + "\n30 END\n", variant);
            ASSERT_TRUE(tool.fault);
            EXPECT_EQ(tool.fault->textLine, 2u);
            EXPECT_EQ(tool.fault->lineNumber, r.line.substr(0, r.line.find_first_not_of("0123456789")));
            EXPECT_NE(tool.fault->message.find(r.toolSays), std::string::npos) << tool.fault->message;
            EXPECT_TRUE(tool.program.empty());
            if (r.machineSays.empty()) continue;
            TypedMachine m(variant);
            ASSERT_TRUE(m.type("10 PRINT 1\r"));
            EXPECT_EQ(m.run(r.line), r.machineSays + "\n");
            EXPECT_EQ(m.run("LIST"), "10 PRINT 1\n");
        }
    }
}

TEST(LineEntry, AProgramTooLargeForTheMachineIsRefusedWhereItStopsFitting) {
    std::string text;
    for (int n = 1; n <= 400; ++n) text += std::to_string(n) + " REM " + std::string(100, 'X') + "\n";
    const Tokenized tool = tokenizeProgram(text, kBasic14k);
    ASSERT_TRUE(tool.fault);
    EXPECT_NE(tool.fault->message.find("OUT OF MEMORY"), std::string::npos);
    // The lines are 106 bytes each; 64 bytes stay free below 0x8000.
    EXPECT_EQ(tool.fault->textLine, (kMemoryTop - kProgramStart - kProgramRoom - 1 + 105) / 106);
    TypedMachine m(kBasic14k);
    std::string upTo;
    for (std::size_t n = 1; n <= tool.fault->textLine; ++n) upTo += std::to_string(n) + " REM " + std::string(100, 'X') + "\r";
    ASSERT_TRUE(m.type(upTo));
    EXPECT_NE(m.transcript.find("?OUT OF MEMORY ERROR"), std::string::npos);
    EXPECT_EQ(m.transcript.find("?OUT OF MEMORY ERROR"), m.transcript.rfind("?OUT OF MEMORY ERROR"));
}

TEST(LineEntry, AByteOrderMarkIsNamed) {
    const Tokenized tool = tokenizeProgram("\xEF\xBB\xBF" "10 PRINT\n", kBasic14k);
    ASSERT_TRUE(tool.fault);
    EXPECT_EQ(tool.fault->textLine, 1u);
    EXPECT_NE(tool.fault->message.find("byte order mark"), std::string::npos);
}

TEST(LineEntry, EmptyTextGivesTheEmptyProgram) {
    for (const char* text : {"", "\n\n", "   \r\n"}) {
        const Tokenized tool = tokenizeProgram(text, kBasic14k);
        EXPECT_FALSE(tool.fault);
        EXPECT_EQ(tool.program, std::vector<std::uint8_t>{0});
    }
}

TEST(Listing, DamagedProgramsAreReportedNeverOverrun) {
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {9, 0, 10, 0x01},                         // a line longer than the program
        {10, 0, 10, 0x02, 0x81, 0, 0, 0, 0, 40, 0, 0},  // a long number's text past the line
        {6, 0, 10, 0x03, 0xFF, 0},                // a packed number cut short
        {10, 0, 10, 0x03, 0x91, 0, 0, 0, 0, 0, 0},  // a packed number above 65535
        {2, 0, 10, 0},                            // a length below 4
    };
    for (const auto& p : damaged) {
        const Listed listed = listProgram(p, kBasic14k);
        EXPECT_TRUE(listed.fault);
        EXPECT_TRUE(programFault(p) || listed.fault);
    }
}

TEST(Listing, FaultsOfStoredPrograms) {
    struct Case {
        std::vector<std::uint8_t> program;
        const char* fault;  // nullptr: sound
    };
    const Case cases[] = {
        {{0}, nullptr},
        {{5, 0, 10, 0x85, 0, 0}, nullptr},
        {{}, "empty"},
        {{5, 0, 10, 0x85, 0}, "runs past"},
        {{5, 0, 10, 0x85, 1, 0}, "does not end with its 0"},
        {{3, 0, 10, 0}, "the length 3"},
        {{5, 0, 20, 0x85, 0, 5, 0, 10, 0x85, 0, 0}, "line 10 comes after line 20"},
        {{5, 0, 10, 0x85, 0, 0, 0}, "bytes follow"},
    };
    for (const Case& c : cases) {
        const auto fault = programFault(c.program);
        if (!c.fault) {
            EXPECT_FALSE(fault) << *fault;
        } else {
            ASSERT_TRUE(fault) << c.fault;
            EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        }
    }
}

TEST(HostText, SmallLettersGoToTheMachinesCodesAndBack) {
    EXPECT_EQ(machineText("Ab`~{"), "A\xC2\xC0\xDE\xDB");
    EXPECT_EQ(hostText("A\xC2\xC0\xDE\xDB\xB0"), "Ab`~{\xB0");
}

}  // namespace
}  // namespace zan
