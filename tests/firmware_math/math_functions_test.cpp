// SQR, ^, EXP, LOG, SIN, COS, TAN, ATN and RND against long double.
#include <cstdio>
#include <functional>
#include <random>

#include "math_bench.h"

namespace zan::test {
namespace {

// The values users count on being exact, and the errors.
TEST(MathFunctions, ExactValuesAndErrors) {
    // For rows that expect an error the expect field is a filler: the loop goes on to the next row
    // before it is read.
    struct Case {
        const char* routine;
        long double arg, fac;  // arg only for fp_pow (ARG ^ FAC)
        long double expect;
        int error;
    } cases[] = {
        {"fp_sqr", 0, 0, 0, kNoError},
        {"fp_sqr", 0, 1, 1, kNoError},
        {"fp_sqr", 0, 4, 2, kNoError},
        {"fp_sqr", 0, 0.25, 0.5, kNoError},
        {"fp_sqr", 0, 144, 12, kNoError},
        {"fp_sqr", 0, 1e8L, 1e4L, kNoError},
        {"fp_sqr", 0, 4294836225.0L, 65535, kNoError},
        {"fp_sqr", 0, 1099511627776.0L, 1048576, kNoError},
        {"fp_sqr", 0, -1, 0, kIllegalQuantity},
        {"fp_exp", 0, 0, 1, kNoError},
        {"fp_exp", 0, 89, 0, kOverflow},
        {"fp_exp", 0, 200, 0, kOverflow},
        {"fp_exp", 0, -200, 0, kNoError},
        {"fp_exp", 0, -90, 0, kNoError},
        {"fp_log", 0, 1, 0, kNoError},
        {"fp_log", 0, 0, 0, kIllegalQuantity},
        {"fp_log", 0, -2, 0, kIllegalQuantity},
        {"fp_sin", 0, 0, 0, kNoError},
        {"fp_cos", 0, 0, 1, kNoError},
        {"fp_tan", 0, 0, 0, kNoError},
        {"fp_atn", 0, 0, 0, kNoError},
        {"fp_pow", 2, 10, 1024, kNoError},
        {"fp_pow", 10, 9, 1e9L, kNoError},
        {"fp_pow", 2, 32, 4294967296.0L, kNoError},
        {"fp_pow", 3, 20, 3486784401.0L, kNoError},
        {"fp_pow", -2, 3, -8, kNoError},
        {"fp_pow", -2, 4, 16, kNoError},
        {"fp_pow", 2, -2, 0.25, kNoError},
        {"fp_pow", 10, -2, 0.01L, kNoError},
        {"fp_pow", 7, 0, 1, kNoError},
        {"fp_pow", 0, 0, 1, kNoError},
        {"fp_pow", 0, 3, 0, kNoError},
        {"fp_pow", 0, -1, 0, kDivisionByZero},
        {"fp_pow", -8, 0.5, 0, kIllegalQuantity},
        {"fp_pow", 16, 0.5, 4, kNoError},
        {"fp_pow", 1e20L, 2, 0, kOverflow},
    };
    MathBench b;
    for (const auto& c : cases) {
        b.setArg(c.arg);
        b.setFac(c.fac);
        const CallResult r = b.call(c.routine);
        const double a = static_cast<double>(c.arg), f = static_cast<double>(c.fac);
        // The error code is compared first, since the number left in FAC is only worth looking at
        // when it is kNoError.
        ASSERT_EQ(r.error, c.error) << c.routine << " " << a << " " << f;
        if (c.error != kNoError) continue;
        // 16^.5 goes through EXP and LOG: within a unit
        if (std::string(c.routine) == "fp_pow" && c.fac == 0.5L) {
            EXPECT_LE(ulpError(b.fac(), c.expect), 1.0L);
        } else {
            // The expected value goes through the machine's own number format before the exact
            // comparison. 0.01 has no finite binary form, so 10 ^ -2 has to equal the machine
            // number that 0.01 converts to, not the long double.
            EXPECT_EQ(b.fac(), fpValue(fpFrom(c.expect))) << c.routine << " " << a << " " << f;
        }
    }
}

// Each function over its useful range: the worst error in units of the
// last mantissa bit, relative to the result (absolute near the zeros of
// SIN, COS and TAN, where the argument's own rounding dominates).
TEST(MathFunctions, SweepsStayWithinAFewUnits) {
    struct Sweep {
        const char* routine;
        std::function<long double(long double)> f;
        long double from, to;
        bool logScale;
        // Half a unit, as for fp_sqr, demands the nearest machine number; the larger limits leave
        // room for the errors of a series of steps.
        long double limit;  // ulps
    } sweeps[] = {
        {"fp_sqr", [](long double x) { return std::sqrt(x); }, 1e-30L, 1e30L, true, 0.5L},
        {"fp_exp", [](long double x) { return std::exp(x); }, -88, 88, false, 3},
        {"fp_log", [](long double x) { return std::log(x); }, 1e-30L, 1e30L, true, 3},
        {"fp_log", [](long double x) { return std::log(x); }, 0.5L, 2, false, 3},
        {"fp_sin", [](long double x) { return std::sin(x); }, -20, 20, false, 2},
        {"fp_cos", [](long double x) { return std::cos(x); }, -20, 20, false, 2},
        {"fp_tan", [](long double x) { return std::tan(x); }, -1.5L, 1.5L, false, 3},
        {"fp_atn", [](long double x) { return std::atan(x); }, -4, 4, false, 2},
        {"fp_atn", [](long double x) { return std::atan(x); }, 1e-20L, 1e20L, true, 2},
    };
    MathBench b;
    // The fixed seed makes a failing argument come up again on the next run.
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<long double> unit(0, 1);
    for (const auto& s : sweeps) {
        long double worst = 0;
        for (int i = 0; i < 400; ++i) {
            const long double t = unit(rng);
            // On the logarithmic scale t picks the exponent evenly: from 1E-30 to 1E30, t = 0.5
            // gives x = 1. A linear pick over that range would leave nearly all arguments close to
            // 1E30.
            const long double x =
                s.logScale ? std::exp(std::log(s.from) + t * (std::log(s.to) - std::log(s.from)))
                           : s.from + t * (s.to - s.from);
            const Fp in = fpFrom(x);
            // The reference is computed from the rounded argument, the one the routine really
            // gets. Using x itself would charge the routine with the error of converting its
            // input.
            const long double xin = fpValue(in);
            b.setAcc(kFac, in);
            const CallResult r = b.call(s.routine);
            ASSERT_EQ(r.error, kNoError) << s.routine << " " << static_cast<double>(xin);
            const long double exact = s.f(xin);
            // The floor keeps the unit from shrinking with the result near a zero: a sine of 0.001
            // is judged in units of the last bit of 0.05, a tangent of 0.001 in those of 0.1. For
            // the other routines the floor is 0 and the exact result sets the unit.
            const long double scale = std::max(std::fabs(exact), std::string(s.routine) == "fp_tan"
                                                                     ? 0.1L
                                                                     : std::string(s.routine) == "fp_sin" ||
                                                                               std::string(s.routine) == "fp_cos"
                                                                           ? 0.05L
                                                                           : 0.0L);
            const long double err = std::fabs(b.fac() - exact) / fpUlp(scale);
            worst = std::max(worst, err);
            // This stops the whole test at the first bad argument, so the sweeps after it are not
            // run and no summary is printed for this one.
            ASSERT_LE(err, s.limit) << s.routine << "(" << static_cast<double>(xin) << ") = "
                                    << static_cast<double>(b.fac()) << ", not " << static_cast<double>(exact);
        }
        std::printf("%s %g..%g: worst error %.3f ulp\n", s.routine, static_cast<double>(s.from),
                    static_cast<double>(s.to), static_cast<double>(worst));
    }
}

TEST(MathFunctions, PowerMatchesExpLog) {
    MathBench b;
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<long double> base(0.01L, 100), power(-8, 8);
    long double worst = 0;
    for (int i = 0; i < 300; ++i) {
        // Every third exponent is rounded to a whole number, which makes 100 of the 300. The bases
        // stay positive because a negative one with a fractional exponent is an error, as -8 ^ .5
        // is in the table above. The largest results are about 100 ^ 8 = 1E16, far from overflow.
        const Fp x = fpFrom(base(rng)), y = fpFrom(i % 3 ? power(rng) : std::round(power(rng)));
        b.setAcc(kArg, x);
        b.setAcc(kFac, y);
        ASSERT_EQ(b.call("fp_pow").error, kNoError);
        const long double exact = std::pow(fpValue(x), fpValue(y));
        // the rounding of y * LOG(x) grows with it: up to 2^-27 here
        const long double err = ulpError(b.fac(), exact);
        worst = std::max(worst, err);
        // With |y| up to 8 and LOG(x) up to 4.61 the product stays below 64, where half a last bit
        // of a 32-bit mantissa is 2^-27. As a relative error of the result that is 16 to 32 units;
        // the limit of 64 leaves the rest to EXP and LOG.
        EXPECT_LE(err, 64) << static_cast<double>(fpValue(x)) << " ^ " << static_cast<double>(fpValue(y));
    }
    std::printf("fp_pow: worst error %.3f ulp\n", static_cast<double>(worst));
}

TEST(MathFunctions, RandomNumbers) {
    MathBench b;
    b.call("fp_rndinit");
    // x > 0: a new number in [0, 1) each time, spread over the interval
    std::vector<long double> first;
    // One bucket for each tenth of the interval, so 2000 draws should put about 200 in each, and
    // 140 to 260 is accepted. The checks that v lies in [0, 1) must come before the count, because
    // v * 10 is used as the index.
    int buckets[10] = {};
    for (int i = 0; i < 2000; ++i) {
        b.setFac(1);
        ASSERT_EQ(b.call("fp_rnd").error, kNoError);
        const long double v = b.fac();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1);
        if (i < 5) first.push_back(v);
        ++buckets[static_cast<int>(v * 10)];
    }
    for (int n : buckets) EXPECT_NEAR(n, 200, 60);
    EXPECT_NE(first[0], first[1]);
    // x = 0: the last one again
    b.setFac(0.5);
    b.call("fp_rnd");
    // The value has to be read before setFac(0) puts the next argument in the same accumulator.
    const long double last = b.fac();
    b.setFac(0);
    b.call("fp_rnd");
    EXPECT_EQ(b.fac(), last);
    // x < 0: the same seed gives the same sequence afterwards
    std::vector<long double> runs[2];
    for (auto& run : runs) {
        // The negative argument sets the seed, and only the four draws after it are recorded. The
        // second pass starts from wherever the first one left the generator, so equal runs show
        // that the seed alone decides the sequence.
        b.setFac(-3.25);
        b.call("fp_rnd");
        for (int i = 0; i < 4; ++i) {
            b.setFac(1);
            b.call("fp_rnd");
            run.push_back(b.fac());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    b.setFac(-7);
    b.call("fp_rnd");
    b.setFac(1);
    b.call("fp_rnd");
    // Another seed must lead to another first number; otherwise the equality above could come from
    // a generator that ignores its argument.
    EXPECT_NE(b.fac(), runs[0][0]);
    // cold start: the same sequence at every power-on
    b.call("fp_rndinit");
    b.setFac(1);
    b.call("fp_rnd");
    // The generator was last seeded with -7 and has moved on since, so getting the very first
    // number of the test back shows that fp_rndinit resets it completely.
    EXPECT_EQ(b.fac(), first[0]);
}

}  // namespace
}  // namespace zan::test
