// Packing, unpacking, whole numbers in and out, INT and FIX.
#include "math_bench.h"

namespace zan::test {
namespace {

// The packed form is five bytes: the exponent, then the mantissa with its always-set top bit
// replaced by the sign. For 0x84 0x20 the mantissa is 0xA0000000, or 0.625, and 0.625 * 2^4 = 10.
TEST(MathConvert, PackedNumbersRoundTrip) {
    struct Case {
        std::vector<std::uint8_t> packed;
        long double value;
    } cases[] = {
        {{0x81, 0x00, 0x00, 0x00, 0x00}, 1},
        {{0x81, 0x80, 0x00, 0x00, 0x00}, -1},
        {{0x80, 0x00, 0x00, 0x00, 0x00}, 0.5},
        {{0x84, 0x20, 0x00, 0x00, 0x00}, 10},
        {{0xA0, 0x7F, 0xFF, 0xFF, 0xFF}, 4294967295.0L},
        {{0x7D, 0xCC, 0xCC, 0xCC, 0xCD}, -0.1L},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, 0},
    };
    MathBench b;
    for (const auto& c : cases) {
        b.poke(0x3000, c.packed);
        for (const char* load : {"fp_ld", "fp_lda"}) {
            // X points at the packed bytes and is set again for each load, so the second does not
            // depend on where the first left it.
            b.m().X = 0x3000;
            ASSERT_EQ(b.call(load).error, kNoError);
            const std::uint16_t acc = std::string(load) == "fp_ld" ? kFac : kArg;
            // Half a unit is allowed because -0.1 has no exact binary form. For the zero row
            // ulpError accepts nothing but an exact zero.
            EXPECT_LE(ulpError(fpValue(b.acc(acc)), c.value), 0.5L) << load;
            EXPECT_EQ(b.m().ram[acc + 6], 0) << load << " leaves the extra byte clear";
        }
        // fp_st writes FAC, which still holds what fp_ld put there; the fp_lda in between must
        // leave it alone.
        b.m().X = 0x3100;
        ASSERT_EQ(b.call("fp_st").error, kNoError);
        const std::vector<std::uint8_t> stored(b.m().ram.begin() + 0x3100, b.m().ram.begin() + 0x3105);
        EXPECT_EQ(stored, c.packed);
    }
    // A zero loads as positive whatever the other bytes hold.
    b.poke(0x3000, {0x00, 0x80, 0x12, 0x34, 0x56});
    b.m().X = 0x3000;
    b.call("fp_ld");
    EXPECT_EQ(b.m().ram[kFac], 0);
    // The second packed byte, 0x80, has its sign bit set, so a load that copied the sign without
    // looking at the exponent would fail here.
    EXPECT_EQ(b.m().ram[kFac + 5], 0);
}

TEST(MathConvert, StoringRoundsTheExtraByte) {
    MathBench b;
    struct Case {
        // The extra byte holds bits below the mantissa: 0x7F is under half a unit and is dropped,
        // 0x80 is half and rounds the magnitude up. In the last row 0xFFFFFFFF carries to
        // 0x80000000 and the exponent goes from 0x81 to 0x82, while the sign is kept.
        Fp fac;
        int extra;
        std::vector<std::uint8_t> packed;
    } cases[] = {
        {{0x81, 0x80000000u, false}, 0x7F, {0x81, 0x00, 0x00, 0x00, 0x00}},
        {{0x81, 0x80000000u, false}, 0x80, {0x81, 0x00, 0x00, 0x00, 0x01}},
        {{0x81, 0xFFFFFFFFu, true}, 0x80, {0x82, 0x80, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        b.setAcc(kFac, c.fac);
        // This must follow setAcc, which clears the extra byte.
        b.m().ram[kFac + 6] = static_cast<std::uint8_t>(c.extra);
        b.m().X = 0x3100;
        ASSERT_EQ(b.call("fp_st").error, kNoError);
        const std::vector<std::uint8_t> stored(b.m().ram.begin() + 0x3100, b.m().ram.begin() + 0x3105);
        EXPECT_EQ(stored, c.packed);
    }
    // At the top of the range the carry overflows.
    b.setAcc(kFac, {0xFF, 0xFFFFFFFFu, false});
    b.m().ram[kFac + 6] = 0x80;
    b.m().X = 0x3100;
    // The exponent is already 0xFF, so the carry has no larger exponent byte to move to.
    EXPECT_EQ(b.call("fp_st").error, kOverflow);
}

TEST(MathConvert, CopyAndSwap) {
    MathBench b;
    // The two values differ in exponent, mantissa and sign, so a swap that misses one of these
    // shows up.
    b.setFac(3.5);
    b.setArg(-7);
    b.call("fp_swap");
    EXPECT_EQ(b.fac(), -7);
    EXPECT_EQ(fpValue(b.acc(kArg)), 3.5);
    b.call("fp_f2a");
    EXPECT_EQ(fpValue(b.acc(kArg)), -7);
    // fp_f2a copies, so FAC must still hold its number afterwards.
    EXPECT_EQ(b.fac(), -7);
}

TEST(MathConvert, WholeNumbersIn) {
    struct Case {
        const char* routine;
        // a goes to A, the high byte, and b to B, the low byte. fp_u8 reads B alone, which is why
        // 0x55 in A must not matter. The pair 0x80, 0x00 is 32768 to fp_u16 but -32768 to fp_i16.
        int a, b;  // registers
        long double value;
    } cases[] = {
        {"fp_u8", 0, 0, 0},          {"fp_u8", 0x55, 1, 1},         {"fp_u8", 0, 255, 255},
        {"fp_u16", 0, 0, 0},         {"fp_u16", 0x01, 0x00, 256},   {"fp_u16", 0xFF, 0xFF, 65535},
        {"fp_u16", 0x80, 0x00, 32768}, {"fp_i16", 0xFF, 0xFF, -1},  {"fp_i16", 0x80, 0x00, -32768},
        {"fp_i16", 0x7F, 0xFF, 32767}, {"fp_i16", 0x00, 0x0A, 10},  {"fp_i16", 0, 0, 0},
    };
    MathBench b;
    for (const auto& c : cases) {
        // call() changes only S and PC before the routine starts, so A and B reach it as set here.
        b.m().A = static_cast<std::uint8_t>(c.a);
        b.m().B = static_cast<std::uint8_t>(c.b);
        ASSERT_EQ(b.call(c.routine).error, kNoError);
        EXPECT_EQ(b.fac(), c.value) << c.routine << " " << c.a << " " << c.b;
        EXPECT_EQ(b.m().ram[kFac + 6], 0);
        if (c.value == 0) {
            EXPECT_EQ(b.m().ram[kFac + 5], 0);
        }
    }
}

TEST(MathConvert, WholeNumbersOut) {
    struct Case {
        const char* routine;
        long double value;
        // Fractions are cut toward zero before the range counts, so -32768.5 passes as 0x8000
        // while -32769 fails. fp_tou16 takes magnitudes below 65536 and gives negatives modulo
        // 65536, so -65535 becomes 1.
        int result;  // D, or -1 for an illegal quantity
    } cases[] = {
        {"fp_to16", 0, 0},           {"fp_to16", 0.999L, 0},        {"fp_to16", -0.999L, 0},
        {"fp_to16", 1, 1},           {"fp_to16", 255.9L, 255},      {"fp_to16", 256, 256},
        {"fp_to16", -2.5L, 0xFFFE},  {"fp_to16", 32767.9L, 32767},  {"fp_to16", -32768, 0x8000},
        {"fp_to16", -32768.5L, 0x8000}, {"fp_to16", 32768, -1},     {"fp_to16", -32769, -1},
        {"fp_to16", 1e10L, -1},
        {"fp_tou16", 65535, 65535},  {"fp_tou16", 65535.99L, 65535}, {"fp_tou16", 40000, 40000},
        {"fp_tou16", -1, 0xFFFF},    {"fp_tou16", -65535, 1},       {"fp_tou16", 65536, -1},
        {"fp_tou16", -65536, -1},    {"fp_tou16", 0.5L, 0},
    };
    MathBench b;
    for (const auto& c : cases) {
        b.setFac(c.value);
        const CallResult r = b.call(c.routine);
        // D is never negative, so -1 cannot be mistaken for a result; 0xFFFF is written as 65535.
        if (c.result < 0) {
            EXPECT_EQ(r.error, kIllegalQuantity) << c.routine << " " << static_cast<double>(c.value);
        } else {
            ASSERT_EQ(r.error, kNoError) << c.routine << " " << static_cast<double>(c.value);
            EXPECT_EQ(b.m().D(), c.result) << c.routine << " " << static_cast<double>(c.value);
        }
    }
}

TEST(MathConvert, IntAndFix) {
    struct Case {
        long double in, floor, trunc;
    } cases[] = {
        {0, 0, 0},
        {0.5, 0, 0},
        {-0.5, -1, 0},
        {1, 1, 1},
        {-1, -1, -1},
        {2.75, 2, 2},
        {-2.75, -3, -2},
        {-2, -2, -2},
        {255.5, 255, 255},
        {-255.5, -256, -255},
        {-0.0000001L, -1, 0},
        {4294967295.0L, 4294967295.0L, 4294967295.0L},
        {2147483647.5L, 2147483647.0L, 2147483647.0L},
        {-2147483647.5L, -2147483648.0L, -2147483647.0L},
        {-4294967295.5L, -4294967296.0L, -4294967295.0L},
        {1e20L, 1e20L, 1e20L},
        {-1e20L, -1e20L, -1e20L},
        {123456789, 123456789, 123456789},
    };
    MathBench b;
    for (const auto& c : cases) {
        b.setFac(c.in);
        // The number is read back because setFac may round it. -4294967295.5 needs 33 mantissa
        // bits and is held as -4294967296, so the expected results are worked out from the held
        // value.
        const long double in = b.fac();
        ASSERT_EQ(b.call("fp_int").error, kNoError);
        EXPECT_EQ(b.fac(), std::floor(in)) << "INT " << static_cast<double>(c.in);
        // The expected floor goes through fpFrom to be rounded as FAC is; 1e20 does not fit 32
        // bits exactly.
        EXPECT_EQ(b.fac(), fpValue(fpFrom(c.floor))) << "INT " << static_cast<double>(c.in);
        // FAC is loaded again because fp_int has replaced it.
        b.setFac(c.in);
        ASSERT_EQ(b.call("fp_fix").error, kNoError);
        EXPECT_EQ(b.fac(), std::trunc(in)) << "FIX " << static_cast<double>(c.in);
        if (c.trunc == 0) {
            // For -0.5 setFac stored a sign byte of 0xFF, so fp_fix must clear the sign as well as
            // the exponent.
            EXPECT_EQ(b.m().ram[kFac + 5], 0) << "FIX " << static_cast<double>(c.in) << " is a positive zero";
        }
    }
}

}  // namespace
}  // namespace zan::test
