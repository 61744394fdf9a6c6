// Add, subtract, multiply, divide and compare, against long double.
#include <random>

#include "math_bench.h"

namespace zan::test {
namespace {

// arg is the left operand and fac the right, so fp_sub gives arg - fac and fp_div gives arg / fac.
// Results are compared with ==, so expect must fit a 32-bit mantissa exactly.
struct BinaryCase {
    const char* routine;
    long double arg, fac, expect;
};

// ARG op FAC with exact results: whole numbers up to 2^32, halves, signs,
// zeros, cancellation and carries out of the mantissa.
TEST(MathArith, ExactResults) {
    // Some rows sit on an edge of the format. 4294967295 + 1 carries a mantissa of all ones into
    // the next exponent. 2^100 + 1 must stay 2^100, because the 1 lies far below the last mantissa
    // bit. 1 - (1 - 2^-32) cancels down to 2^-32.
    const BinaryCase cases[] = {
        {"fp_add", 1, 1, 2},
        {"fp_add", 0.5, 0.25, 0.75},
        {"fp_add", 2147483648.0L, 2147483647.0L, 4294967295.0L},
        {"fp_add", 4294967295.0L, 1, 4294967296.0L},
        {"fp_add", -3, 5, 2},
        {"fp_add", 3, -5, -2},
        {"fp_add", 7, -7, 0},
        {"fp_add", 0, -2.5, -2.5},
        {"fp_add", -2.5, 0, -2.5},
        {"fp_add", 0, 0, 0},
        {"fp_add", std::ldexp(1.0L, 100), 1, std::ldexp(1.0L, 100)},
        {"fp_sub", 10, 3, 7},
        {"fp_sub", 3, 10, -7},
        {"fp_sub", 1, 1, 0},
        {"fp_sub", 0, 4, -4},
        {"fp_sub", 4294967296.0L, 1, 4294967295.0L},
        {"fp_sub", 1, 1 - std::ldexp(1.0L, -32), std::ldexp(1.0L, -32)},
        {"fp_mul", 65535, 65537, 4294967295.0L},
        {"fp_mul", 1024, 1024, 1048576},
        {"fp_mul", -3, 7, -21},
        {"fp_mul", -3, -7, 21},
        {"fp_mul", 0, 12345, 0},
        {"fp_mul", 12345, 0, 0},
        {"fp_mul", 100000, 10000, 1e9L},
        {"fp_mul", 0.5, 0.5, 0.25},
        {"fp_div", 1, 2, 0.5},
        {"fp_div", 4294967295.0L, 65535, 65537},
        {"fp_div", 1e9L, 10, 1e8L},
        {"fp_div", -21, 7, -3},
        {"fp_div", 21, -7, -3},
        {"fp_div", 0, 5, 0},
        {"fp_div", 3, 3, 1},
        {"fp_div", 1, 1024, 0.0009765625L},
    };
    MathBench b;
    for (const auto& c : cases) {
        // Both operands are loaded for each row because the result replaces FAC and the bench is
        // shared by all rows.
        b.setArg(c.arg);
        b.setFac(c.fac);
        const CallResult r = b.call(c.routine);
        // The doubles serve only the failure messages; the comparison below stays in long double.
        const double a = static_cast<double>(c.arg), f = static_cast<double>(c.fac);
        ASSERT_EQ(r.error, kNoError) << c.routine << " " << a << " " << f;
        EXPECT_EQ(b.fac(), c.expect) << c.routine << " " << a << " " << f;
        // setAcc cleared this extra byte on the way in, so a nonzero value here was left by the
        // routine.
        EXPECT_EQ(b.m().ram[kFac + 6], 0) << "FACX left over by " << c.routine;
        // fac() returns plain 0 whenever the exponent byte is 0 and so hides the sign. The sign
        // byte has to be read from RAM.
        if (b.fac() == 0) {
            EXPECT_EQ(b.m().ram[kFac + 5], 0) << "a zero is positive";
        }
    }
}

// Random operands of all sizes and signs: every result is the nearest
// number of the format (within a 1/64 unit for the bits the routines drop).
TEST(MathArith, SweepsAreCorrectlyRounded) {
    MathBench b;
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 rng(7);
    // The lower bound keeps the top mantissa bit set, as the format requires of a nonzero number.
    std::uniform_int_distribution<std::uint32_t> mant(0x80000000u, 0xFFFFFFFFu);
    // Exponents stay within -43 to 43 even after small is added, so no sum, product or quotient
    // leaves the range of the exponent byte and kNoError can be demanded for every pair.
    std::uniform_int_distribution<int> exps(-40, 40), small(-3, 3), coin(0, 1);
    const char* routines[] = {"fp_add", "fp_sub", "fp_mul", "fp_div"};
    for (const char* routine : routines) {
        long double worst = 0;
        for (int i = 0; i < 3000; ++i) {
            const int ea = exps(rng);
            // some operands close together, for the cancellations
            const int ef = (i % 3 == 0) ? ea + small(rng) : exps(rng);
            Fp x{ea + 128, mant(rng), coin(rng) == 1};
            // Every fifth pair has mantissas that differ in one of the low eight bits. At i = 15
            // that is bit 7; if the exponents and signs also match, a subtraction cancels the top
            // 24 bits. The flip never reaches the top bit, so y stays normalized.
            Fp y{ef + 128, (i % 5 == 0) ? x.m ^ (1u << (i % 8)) : mant(rng), coin(rng) == 1};
            b.setAcc(kArg, x);
            b.setAcc(kFac, y);
            const long double a = fpValue(x), f = fpValue(y);
            const std::string name = routine;
            // Where long double has a 64-bit mantissa, the product of two 32-bit mantissas is
            // exact. Wide sums and quotients are rounded, but far below the tolerance used here.
            const long double exact = name == "fp_add"   ? a + f
                                      : name == "fp_sub" ? a - f
                                      : name == "fp_mul" ? a * f
                                                         : a / f;
            const CallResult r = b.call(routine);
            ASSERT_EQ(r.error, kNoError) << routine << " " << static_cast<double>(a) << " "
                                         << static_cast<double>(f);
            const long double err = ulpError(b.fac(), exact);
            worst = std::max(worst, err);
            // The limit is 0.515625 units: half a unit for correct rounding plus the 1/64
            // allowance.
            ASSERT_LE(err, 0.5L + 1.0L / 64) << routine << " " << static_cast<double>(a) << " "
                                             << static_cast<double>(f);
        }
        std::printf("%s: worst error %.4f ulp\n", routine, static_cast<double>(worst));
    }
}

TEST(MathArith, RangeErrorsAndUnderflow) {
    MathBench b;
    // big gets exponent byte 127 + 128 = 255 and tiny gets -127 + 128 = 1, the two ends of the
    // nonzero range. Doubling big would need 256.
    const long double big = std::ldexp(0.75L, 127), tiny = std::ldexp(0.75L, -127);
    struct Case {
        const char* routine;
        long double arg, fac;
        int error;
    } cases[] = {
        {"fp_div", 1, 0, kDivisionByZero},
        {"fp_div", 0, 0, kDivisionByZero},
        {"fp_mul", big, big, kOverflow},
        {"fp_mul", big, -4, kOverflow},
        {"fp_add", big, big, kOverflow},
        {"fp_sub", big, -big, kOverflow},
        {"fp_div", big, tiny, kOverflow},
        {"fp_mul", tiny, tiny, kNoError},
        {"fp_div", tiny, big, kNoError},
    };
    for (const auto& c : cases) {
        b.setArg(c.arg);
        b.setFac(c.fac);
        EXPECT_EQ(b.call(c.routine).error, c.error) << c.routine;
        if (c.error == kNoError) {
            // Underflow is not reported as an error, so the zero exponent byte is its only sign.
            EXPECT_EQ(b.m().ram[kFac], 0) << "underflow gives zero";
        }
    }
    // The largest number rounded up by the last bit overflows too.
    Fp top{255, 0xFFFFFFFFu, false};
    b.setAcc(kArg, top);
    // One unit of top is 2^(127 - 32) = 2^95, so 2^94 is exactly half a unit. The tie rounds up,
    // carries through all 32 mantissa bits and pushes the exponent past 255.
    b.setFac(std::ldexp(1.0L, 127 - 33));
    EXPECT_EQ(b.call("fp_add").error, kOverflow);
}

TEST(MathArith, CompareOrdersAllPairs) {
    // 1.0000000005 is held as 1 + 2^-31, one mantissa bit above 1. No two entries round to the
    // same number, so comparing the long doubles gives the order the routine must find.
    const long double values[] = {-1e30L, -2, -1.5, -1, -0.5, 0, 1e-30L, 0.5, 1, 1.0000000005L, 2, 3e9L};
    MathBench b;
    for (long double a : values) {
        for (long double f : values) {
            b.setArg(a);
            b.setFac(f);
            ASSERT_EQ(b.call("fp_cmp").error, kNoError);
            // B is -1 as a signed byte when ARG is below FAC, 0 when equal and 1 when above.
            const int expect = a < f ? 0xFF : a == f ? 0 : 1;
            EXPECT_EQ(b.m().B, expect) << static_cast<double>(a) << " vs " << static_cast<double>(f);
            // The Z flag must agree with B, so a caller can branch on equality straight after the
            // call.
            EXPECT_EQ((b.m().CC & kFlagZ) != 0, a == f);
        }
    }
    // A zero compares equal whatever its sign byte says.
    b.setArg(0);
    b.setFac(0);
    // The sign is poked after setFac, which would write 0 there for a zero.
    b.m().ram[kFac + 5] = 0xFF;
    b.call("fp_cmp");
    EXPECT_EQ(b.m().B, 0);
}

TEST(MathArith, SignRoutines) {
    struct Case {
        const char* routine;
        long double in, out;
    } cases[] = {
        {"fp_neg", 2.5, -2.5}, {"fp_neg", -2.5, 2.5}, {"fp_neg", 0, 0},
        {"fp_abs", -7, 7},     {"fp_abs", 7, 7},      {"fp_abs", 0, 0},
        {"fp_sgn", -7e20L, -1}, {"fp_sgn", 1e-20L, 1}, {"fp_sgn", 0, 0},
    };
    MathBench b;
    for (const auto& c : cases) {
        b.setFac(c.in);
        ASSERT_EQ(b.call(c.routine).error, kNoError);
        EXPECT_EQ(b.fac(), c.out) << c.routine << " " << static_cast<double>(c.in);
        if (c.out == 0) {
            // Flipping the sign byte without testing for zero would pass the value check above,
            // since fac() ignores the sign of a zero; this check catches it.
            EXPECT_EQ(b.m().ram[kFac + 5], 0) << c.routine << " makes a negative zero";
        }
    }
}

}  // namespace
}  // namespace zan::test
