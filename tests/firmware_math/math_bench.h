#pragma once
// The floating-point package on a bare machine: the bench image (package at
// 0xC800, error exits that store a code at 0x0010 and stop) is assembled at
// build time; its symbol file gives the routine addresses. Each call pushes
// the address of fp_done, sets PC to the routine and steps until PC is back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/bus.h"
#include "core/cpu.h"
#include "core/machine.h"

namespace zan::test {

// The accumulator cells.
inline constexpr std::uint16_t kFac = 0x40;
inline constexpr std::uint16_t kArg = 0x48;
inline constexpr std::uint16_t kBuf = 0x60;
inline constexpr std::uint16_t kErrorCode = 0x10;

enum MathError { kNoError = 0, kOverflow = 1, kDivisionByZero = 2, kIllegalQuantity = 3, kTimeout = -1 };

// A number as the package holds it: exponent byte (0 = zero), mantissa with
// its top bit set, sign.
struct Fp {
    int e = 0;
    std::uint32_t m = 0;
    bool neg = false;
};

inline long double fpValue(const Fp& f) {
    if (f.e == 0) return 0.0L;
    const long double v = std::ldexp(static_cast<long double>(f.m), f.e - 128 - 32);
    return f.neg ? -v : v;
}

// The nearest number of the format, ties away from zero. The exponent byte
// may come out below 1 or above 255 for values outside the range.
inline Fp fpFrom(long double x) {
    Fp f;
    if (x == 0.0L) return f;
    f.neg = x < 0;
    int ex = 0;
    const long double fr = std::frexp(std::fabs(x), &ex);
    long double r = std::floor(std::ldexp(fr, 32) + 0.5L);
    if (r >= 4294967296.0L) {
        r = 2147483648.0L;
        ++ex;
    }
    f.m = static_cast<std::uint32_t>(r);
    f.e = ex + 128;
    return f;
}

// One unit in the last place of the format, at x (x != 0).
inline long double fpUlp(long double x) {
    int ex = 0;
    std::frexp(std::fabs(x), &ex);
    return std::ldexp(1.0L, ex - 32);
}

// Distance of got from exact in units of the last place at exact.
inline long double ulpError(long double got, long double exact) {
    if (exact == 0.0L) return got == 0.0L ? 0.0L : 1e9L;
    return std::fabs(got - exact) / fpUlp(exact);
}

inline std::array<std::uint8_t, 5> pack(const Fp& f) {
    const std::uint8_t top = static_cast<std::uint8_t>(((f.m >> 24) & 0x7F) | (f.neg ? 0x80 : 0));
    return {static_cast<std::uint8_t>(f.e), top, static_cast<std::uint8_t>(f.m >> 16),
            static_cast<std::uint8_t>(f.m >> 8), static_cast<std::uint8_t>(f.m)};
}

struct CallResult {
    int error = kNoError;
    long cycles = 0;
};

class MathBench {
public:
    MathBench() : rom_(kRomImageSize, 0), m_(std::make_unique<MachineState>()) {
        std::ifstream image(ZAN_MATH_IMAGE, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(image), {}};
        EXPECT_FALSE(bytes.empty()) << "no bench image at " << ZAN_MATH_IMAGE;
        for (std::size_t i = 0; i < bytes.size() && 0x800 + i < rom_.size(); ++i)
            rom_[0x800 + i] = static_cast<std::uint8_t>(bytes[i]);
        std::ifstream symbols(ZAN_MATH_SYMBOLS);
        std::string line;
        while (std::getline(symbols, line)) {
            std::istringstream fields(line);
            std::string name, value;
            if (fields >> name >> value && name.find('.') == std::string::npos && name != "---")
                symbols_[name] = static_cast<std::uint16_t>(std::stoul(value, nullptr, 16));
        }
        m_->config.basic = 1;
        m_->config.ram = 1;
        m_->firmware = {rom_.data(), rom_.data()};
        configureMachine(*m_);
    }

    MachineState& m() { return *m_; }

    std::uint16_t sym(const std::string& name) const {
        const auto it = symbols_.find(name);
        EXPECT_NE(it, symbols_.end()) << "no symbol " << name;
        return it == symbols_.end() ? 0 : it->second;
    }

    // Runs a routine to its return; registers are as the caller left them.
    CallResult call(const std::string& routine, long limit = 400000) {
        MachineState& m = *m_;
        const std::uint16_t done = sym("fp_done");
        const std::uint16_t halt = sym("fp_halt");
        m.S = 0x7EFF;
        m.ram[m.S] = static_cast<std::uint8_t>(done);
        m.ram[m.S - 1] = static_cast<std::uint8_t>(done >> 8);
        m.S -= 2;
        m.ram[kErrorCode] = 0;
        m.PC = sym(routine);
        CallResult r;
        while (r.cycles < limit) {
            if (m.PC == done) return r;
            if (m.PC == halt) {
                r.error = m.ram[kErrorCode];
                return r;
            }
            const int c = step(m);
            if (c <= 0) break;
            r.cycles += c;
        }
        r.error = kTimeout;
        return r;
    }

    void setAcc(std::uint16_t at, const Fp& f) {
        MachineState& m = *m_;
        m.ram[at] = static_cast<std::uint8_t>(f.e);
        for (int i = 0; i < 4; ++i) m.ram[at + 1 + i] = static_cast<std::uint8_t>(f.m >> (24 - 8 * i));
        m.ram[at + 5] = f.neg ? 0xFF : 0x00;
        m.ram[at + 6] = 0;
    }
    Fp acc(std::uint16_t at) const {
        const MachineState& m = *m_;
        Fp f;
        f.e = m.ram[at];
        for (int i = 0; i < 4; ++i) f.m = (f.m << 8) | m.ram[at + 1 + i];
        f.neg = (m.ram[at + 5] & 0x80) != 0;
        return f;
    }
    void setFac(long double x) { setAcc(kFac, fpFrom(x)); }
    void setArg(long double x) { setAcc(kArg, fpFrom(x)); }
    long double fac() const { return fpValue(acc(kFac)); }

    void poke(std::uint16_t at, const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) m_->ram[at++] = b;
    }
    std::string text(std::uint16_t at) const {
        std::string s;
        while (m_->ram[at] != 0 && s.size() < 64) s += static_cast<char>(m_->ram[at++]);
        return s;
    }

    // FAC := x through the routine named, then the text fp_fmt makes of it.
    std::string format(long double x) {
        setFac(x);
        const CallResult r = call("fp_fmt");
        EXPECT_EQ(r.error, kNoError) << static_cast<double>(x);
        const std::string s = text(kBuf);
        EXPECT_EQ(m_->X, kBuf);
        EXPECT_EQ(m_->B, s.size()) << s;
        return s;
    }

    // Parses text placed at 0x2000; returns the value, and where X ended.
    long double parse(const std::string& s, int* consumed = nullptr, int* error = nullptr) {
        std::vector<std::uint8_t> bytes(s.begin(), s.end());
        bytes.push_back(0);
        poke(0x2000, bytes);
        m_->X = 0x2000;
        const CallResult r = call("fp_parse");
        if (consumed) *consumed = m_->X - 0x2000;
        if (error) *error = r.error;
        else EXPECT_EQ(r.error, kNoError) << s;
        return fac();
    }

private:
    std::vector<std::uint8_t> rom_;
    std::unique_ptr<MachineState> m_;
    std::map<std::string, std::uint16_t> symbols_;
};

}  // namespace zan::test
