/*
 * Runs a table of UTF-16 strings through windows1252FromUtf16, which gives one byte for each
 * character and '?' for those the code page lacks.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/windows1252.h"

namespace zan {
namespace {

struct ConversionCase {
    const char* what;
    // A counted string, so the entry with a zero inside keeps its "CD" tail and it is the
    // conversion that has to stop at the zero.
    std::u16string in;
    std::string out;
};

const ConversionCase kConversions[] = {
    {"ASCII unchanged", u"10 PRINT \"A\"\r\n", "10 PRINT \"A\"\r\n"},
    {"Latin-1 letters keep their byte", u"éàçÿ\u00A0", "\xE9\xE0\xE7\xFF\xA0"},
    {"signs of 0x80..0x9F", u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
     "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
    {"C1 controls have no character", u"a\u0081\u009Db", "a??b"},
    {"unmappable characters", u"α→中", "???"},
    {"a surrogate pair is one character", u"x\U0001F600y", "x?y"},
    {"lone surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), "a?b?"},
    {"ends at the first zero", std::u16string(u"AB") + char16_t(0) + u"CD", "AB"},
    {"empty", u"", ""},
};

TEST(Windows1252, ConvertsEachCharacterToOneByte) {
    for (const ConversionCase& c : kConversions) EXPECT_EQ(windows1252FromUtf16(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace zan
