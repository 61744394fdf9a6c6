// Numbers read from text and written as text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "math_bench.h"

namespace zan::test {
namespace {

// The text a value should print as: nine significant digits rounded half
// up from its exact decimal expansion, then the layout rules.
std::string expectedText(long double x) {
    // Zero is settled here because it has no leading digit for the rules below to work on.
    if (x == 0) return " 0";
    // The first character is the sign's place: a minus, or a blank for a positive number.
    std::string out = x < 0 ? "-" : " ";
    char buf[64];
    // 25 decimals give 26 significant digits, far more than the ten needed, so the library's own
    // rounding at the far end hardly ever touches the digit that decides below.
    std::snprintf(buf, sizeof buf, "%.25Le", std::fabs(x));
    std::string digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // k is the power of ten of the first digit: 12345.678 is written as 1.2345678e+04 and gives k
    // = 4.
    int k = std::atoi(std::strchr(buf, 'e') + 1);
    std::string d = digits.substr(0, 9);
    // The tenth digit alone decides. 4294967295 gives 429496729 followed by 5, which rounds up to
    // 429496730; the trailing zero is then dropped and the text is 4.2949673E+09.
    if (digits[9] >= '5') {
        int i = 8;
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        // The carry ran out of the front because all nine digits were 9. 9999999995 becomes nine
        // zeros here, then 100000000 with k raised from 9 to 10, which prints as 1E+10.
        if (i < 0) {
            d = "1" + d.substr(0, 8);
            ++k;
        } else {
            ++d[i];
        }
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int n = static_cast<int>(d.size());
    // This has to look at k after rounding, since a carry can move a number over the limit:
    // 999999999 has k = 8 and is written out, 999999999.5 rounds to k = 9 and gets an exponent. At
    // the other end .01 has k = -2 and is written out, while .001 becomes 1E-03.
    if (k >= 9 || k < -2) {
        out += d.substr(0, 1);
        if (n > 1) out += "." + d.substr(1);
        std::snprintf(buf, sizeof buf, "E%c%02d", k < 0 ? '-' : '+', k < 0 ? -k : k);
        return out + buf;
    }
    // No zero stands before the point: .5 has k = -1 and needs no filler, .01 has k = -2 and needs
    // one zero after the point.
    if (k < 0) return out + "." + std::string(-k - 1, '0') + d;
    // A whole number gets back the zeros dropped above: 100 is left as the digit 1 with k = 2, so
    // two are added.
    if (n <= k + 1) return out + d + std::string(k + 1 - n, '0');
    return out + d.substr(0, k + 1) + "." + d.substr(k + 1);
}

TEST(MathFormat, TheLayoutUsersCountOn) {
    struct Case {
        long double value;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {1, " 1"},
        {-1, "-1"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {0.01L, " .01"},
        {0.099999999L, " .099999999"},
        {1e9L, " 1E+09"},
        {1.5e10L, " 1.5E+10"},
        {1e-3L, " 1E-03"},
        {-2.5e-5L, "-2.5E-05"},
        {123456789, " 123456789"},
        {999999999, " 999999999"},
        {-999999999, "-999999999"},
        {1234567890, " 1.23456789E+09"},
        {4294967295.0L, " 4.2949673E+09"},
        {9999999995.0L, " 1E+10"},
        {100, " 100"},
        {65536, " 65536"},
        {3.25, " 3.25"},
        {1.0L / 3, " .333333333"},
        {2.0L / 3, " .666666667"},
        {1e38L, " 1E+38"},
        {1.7e-38L, " 1.7E-38"},
        {std::ldexp(1.0L, -128), " 2.93873588E-39"},
        {std::ldexp(0.99999999L, 127), " 1.70141182E+38"},
        {3.14159265358979L, " 3.14159265"},
        {0.1L, " .1"},
        {100.5, " 100.5"},
        {12345.678L, " 12345.678"},
    };
    MathBench b;
    for (const auto& c : cases) EXPECT_EQ(b.format(c.value), c.text) << static_cast<double>(c.value);
}

// Random values, and whole numbers: nine digits correctly rounded, whole
// numbers below 10^9 exactly. Between 10^-5 and 10^21 the value is scaled by
// one exact power of ten; beyond, by two, and the last digit may slip on
// values a little nearer a rounding tie.
TEST(MathFormat, SweepsMatchTheExactDecimal) {
    MathBench b;
    std::mt19937_64 rng(11);
    // The top bit is set in each mantissa drawn, so the numbers are normalised.
    std::uniform_int_distribution<std::uint32_t> mant(0x80000000u, 0xFFFFFFFFu);
    // With 128 added below, the wide range covers exponents 1 to 255 and leaves out 0; the near
    // range covers 112 to 198.
    std::uniform_int_distribution<int> wide(-127, 127), near(-16, 70), coin(0, 1);
    std::uniform_int_distribution<std::uint32_t> whole(0, 999999999);
    int off[2] = {0, 0};
    const int count = 3000;
    for (int i = 0; i < count; ++i) {
        for (int range = 0; range < 2; ++range) {
            Fp f{(range ? wide(rng) : near(rng)) + 128, mant(rng), coin(rng) == 1};
            const long double x = fpValue(f);
            // The accumulator is loaded directly, so the drawn bits reach fp_fmt without a
            // conversion in between.
            b.setAcc(kFac, f);
            b.call("fp_fmt");
            const std::string got = b.text(kBuf), want = expectedText(x);
            if (got == want) continue;
            ++off[range];
            const long double g = std::strtold(got.c_str(), nullptr);
            const long double w = std::strtold(want.c_str(), nullptr);
            // A differing text may be off by one unit of its ninth digit: for 123.456789 that is
            // 10^(2 - 8), or 0.000001. The factor 1.001 only absorbs the rounding of this
            // calculation.
            ASSERT_LE(std::fabs(g - w), 1.001L * std::pow(10.0L, std::floor(std::log10(std::fabs(w))) - 8))
                << got << " " << want;
        }
        // The first hundred rounds use the small numbers 0 to 99 themselves, the odd ones
        // negative; after that they are random below 10^9. No slip is allowed for these.
        const long double w = (i % 2 ? -1.0L : 1.0L) * (i < 100 ? i : whole(rng));
        ASSERT_EQ(b.format(w), expectedText(w));
    }
    std::printf("fp_fmt: last digit off for %d (near) and %d (wide) of %d values\n", off[0], off[1], count);
    // Of 3000 values at most 15 may slip in the near range and 120 in the wide one.
    EXPECT_LE(off[0], count / 200);
    EXPECT_LE(off[1], count / 25);
}

TEST(MathParse, ExactAndRoundedValues) {
    struct Case {
        const char* text;
        long double value;
        int length;  // characters taken
    } cases[] = {
        {"0", 0, 1},
        {"7", 7, 1},
        {"6399", 6399, 4},
        {"6400", 6400, 4},
        {"65535", 65535, 5},
        {"65536", 65536, 5},
        {"123456789", 123456789, 9},
        {"4294967295", 4294967295.0L, 10},
        {"1000000000", 1e9L, 10},
        {".5", 0.5, 2},
        {"0.25", 0.25, 4},
        {"2.", 2, 2},
        {"1E3", 1000, 3},
        {"1e3", 1000, 3},
        {"1.5E+10", 1.5e10L, 7},
        {"25E-2", 0.25, 5},
        {".001", 0.001L, 4},
        {"3.14159265", 3.14159265L, 10},
        {"1E38", 1e38L, 4},
        {"1E-38", 1e-38L, 5},
        {"1E-50", 0, 5},
        {"000000000000012", 12, 15},
        {"12345678901234567890", 12345678901234567890.0L, 20},
        {"1.2.3", 1.2L, 3},
        // An E with no digits after it is an exponent of 0, and is taken.
        {"10E", 10, 3},
        {"10E+", 10, 4},
        {"3E-", 3, 3},
        {"10EX", 10, 3},
        // Spaces before a digit are passed over, others are left.
        {"5 5", 55, 3},
        {"1 000", 1000, 5},
        {"12 345 678", 12345678, 10},
        {"1 .5", 1, 1},
        {"2.5 5E 1", 2.55e1L, 8},
        {"7  ", 7, 1},
        {" 7", 7, 2},
        {"12:", 12, 2},
    };
    MathBench b;
    for (const auto& c : cases) {
        int consumed = 0;
        const long double got = b.parse(c.text, &consumed);
        // Half a unit means that no other machine number lies nearer to the value.
        EXPECT_LE(ulpError(got, c.value), 0.5L) << c.text << " gave " << static_cast<double>(got);
        // The count shows where reading stopped: 1.2.3 ends before its second point, after three
        // characters.
        EXPECT_EQ(consumed, c.length) << c.text;
        EXPECT_EQ(b.m().ram[kFac + 6], 0) << c.text;
    }
}

TEST(MathParse, OverflowIsAnError) {
    MathBench b;
    // The middle text has a harmless exponent of 30 and overflows only together with its eleven
    // digits, at about 1E41.
    for (const char* text : {"1E39", "99999999999E30", "1E99"}) {
        int error = 0;
        b.parse(text, nullptr, &error);
        EXPECT_EQ(error, kOverflow) << text;
    }
}

// Random decimals of up to ten digits with exponents: the nearest number.
TEST(MathParse, SweepIsCorrectlyRounded) {
    MathBench b;
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<std::uint64_t> digits(1, 9999999999ull);
    std::uniform_int_distribution<int> exps(-30, 30), point(0, 10);
    long double worst = 0, worst10 = 0;
    for (int i = 0; i < 4000; ++i) {
        // nine digits scaled by one power of ten (up to 10^13) are correctly
        // rounded; ten digits, or more scaling, within one and a half units
        bool ten = i % 2 == 0;
        std::string s = std::to_string(digits(rng) % (ten ? 10000000000ull : 1000000000ull));
        const int p = point(rng);
        // The point goes in p digits from the right: with p = 2, 12345 becomes 123.45, and with p
        // = 0 it gets a point at its end. If p reaches the number of digits there is no point at
        // all.
        if (p < static_cast<int>(s.size())) s.insert(s.size() - p, ".");
        const int e = i % 3 ? exps(rng) : 0;
        if (e) s += "E" + std::to_string(e);
        // The net power of ten joins the exponent and the decimals: 123.45E7 has e = 7 and p = 2,
        // hence 5. Beyond 13 either way the looser limit applies even to nine digits.
        const int scale = e - (p < static_cast<int>(s.size()) ? p : 0);
        if (scale > 13 || scale < -13) ten = true;
        const long double exact = std::strtold(s.c_str(), nullptr);
        int consumed = 0, error = 0;
        const long double got = b.parse(s, &consumed, &error);
        // 2^127 is the first value too large for the format. Such a text must give the error, and
        // there is then no number to compare.
        if (exact >= std::ldexp(1.0L, 127)) {
            ASSERT_EQ(error, kOverflow) << s;
            continue;
        }
        ASSERT_EQ(error, kNoError) << s;
        ASSERT_EQ(consumed, static_cast<int>(s.size())) << s;
        const long double err = ulpError(got, exact);
        (ten ? worst10 : worst) = std::max(ten ? worst10 : worst, err);
        ASSERT_LE(err, ten ? 1.5L : 0.5L + 1.0L / 64) << s;
    }
    std::printf("fp_parse: worst error %.4f ulp (9 digits), %.4f ulp (10 digits)\n",
                static_cast<double>(worst), static_cast<double>(worst10));
}

// What is printed reads back as the same text.
TEST(MathParse, PrintedTextReadsBack) {
    MathBench b;
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<std::uint32_t> mant(0x80000000u, 0xFFFFFFFFu);
    // These exponents keep the printed text, even when rounded up, well below the overflow limit.
    std::uniform_int_distribution<int> exps(-120, 120);
    for (int i = 0; i < 500; ++i) {
        Fp f{exps(rng) + 128, mant(rng), false};
        b.setAcc(kFac, f);
        b.call("fp_fmt");
        const std::string printed = b.text(kBuf);
        // The first character is dropped; it is a blank, as the number is positive.
        const long double back = b.parse(printed.substr(1));
        // The texts are compared, not the numbers: nine digits cannot tell all 32-bit mantissas
        // apart, so the number read back may differ slightly from f.
        EXPECT_EQ(b.format(back), printed);
    }
}

}  // namespace
}  // namespace zan::test
