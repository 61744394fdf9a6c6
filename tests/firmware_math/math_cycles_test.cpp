// What the routines cost, in processor cycles from entry to return: the
// BASIC benchmarks live on these, so each has a ceiling.
#include <cstdio>
#include <cstring>

#include "math_bench.h"

namespace zan::test {
namespace {

TEST(MathCycles, StayWithinTheirBudgets) {
    // Both accumulators are loaded for every row, so the routines with one operand simply get 0 in
    // ARG. In the cancelling row the operands differ by about 2^-23, so some 23 leading mantissa
    // bits vanish and the result has to be shifted back up.
    struct Case {
        const char* what;
        const char* routine;
        long double arg, fac;
        const char* text;  // for fp_parse
        long budget;
    } cases[] = {
        {"add", "fp_add", 1.5, 2.25, nullptr, 400},
        {"add, cancelling", "fp_sub", 1.0000001L, 1, nullptr, 1200},
        {"multiply", "fp_mul", 3.14159265L, 2.71828183L, nullptr, 700},
        {"divide", "fp_div", 3.14159265L, 2.71828183L, nullptr, 3400},
        {"compare", "fp_cmp", 3.5, 3.25, nullptr, 100},
        {"INT", "fp_int", 0, -12.5, nullptr, 900},
        {"to 16 bits", "fp_to16", 0, 1234, nullptr, 150},
        {"parse 7", "fp_parse", 0, 0, "7", 300},
        {"parse 1000", "fp_parse", 0, 0, "1000", 450},
        {"parse 3.14159", "fp_parse", 0, 0, "3.14159", 4800},
        {"parse 1E10", "fp_parse", 0, 0, "1E10", 1800},
        {"format 7", "fp_fmt", 0, 7, nullptr, 2500},
        {"format 1000", "fp_fmt", 0, 1000, nullptr, 2500},
        {"format 3.14159265", "fp_fmt", 0, 3.14159265L, nullptr, 5500},
        {"format 1.5E+30", "fp_fmt", 0, 1.5e30L, nullptr, 8000},
        {"SQR", "fp_sqr", 0, 2, nullptr, 9000},
        {"EXP", "fp_exp", 0, 1.5, nullptr, 14000},
        {"LOG", "fp_log", 0, 3, nullptr, 12000},
        {"SIN", "fp_sin", 0, 1, nullptr, 12500},
        {"COS", "fp_cos", 0, 1, nullptr, 12500},
        {"TAN", "fp_tan", 0, 1, nullptr, 22000},
        {"ATN", "fp_atn", 0, 3, nullptr, 17000},
        {"2 ^ 10", "fp_pow", 2, 10, nullptr, 5000},
        {"2.5 ^ 1.5", "fp_pow", 2.5, 1.5, nullptr, 25000},
        {"RND", "fp_rnd", 0, 1, nullptr, 600},
    };
    MathBench b;
    for (const auto& c : cases) {
        b.setArg(c.arg);
        b.setFac(c.fac);
        if (c.text) {
            // The copy takes in the terminating zero, so "7" is poked as two bytes and the text
            // has an end after its last digit.
            std::vector<std::uint8_t> bytes(c.text, c.text + std::strlen(c.text) + 1);
            b.poke(0x2000, bytes);
            // X hands fp_parse the address of the first character.
            b.m().X = 0x2000;
        }
        const CallResult r = b.call(c.routine);
        // A routine that ends in an error may have left early, and its cycle count would then mean
        // nothing, so the whole test stops here. The budget check below only records its failure,
        // and the later rows are still measured.
        ASSERT_EQ(r.error, kNoError) << c.what;
        std::printf("%-20s %6ld cycles\n", c.what, r.cycles);
        EXPECT_LE(r.cycles, c.budget) << c.what;
    }
}

}  // namespace
}  // namespace zan::test
