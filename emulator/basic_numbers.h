#pragma once
// Numbers in program lines, made by the firmware's own number package: the
// package's code runs on the processor core of a machine of our own, so a
// constant gets exactly the bytes the machine's line entry gives it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace zan {

struct MachineState;

using PackedNumber = std::array<std::uint8_t, 5>;

struct ReadNumber {
    PackedNumber packed{};
    std::size_t length = 0;  // characters the reader took
};

class BasicNumbers {
public:
    // A 32K machine with the variant's BASIC (0 8K, 1 14K), started as the
    // power switch starts it. A number's packed form depends on its text
    // alone (a zero is always 00 00 00 00 00), so one machine serves every
    // number of a program.
    explicit BasicNumbers(int variant);
    ~BasicNumbers();
    BasicNumbers(const BasicNumbers&) = delete;
    BasicNumbers& operator=(const BasicNumbers&) = delete;

    // The number at the start of text (digits, point, exponent), read as
    // the line entry reads it; none when it overflows.
    std::optional<ReadNumber> read(std::span<const std::uint8_t> text);
    // A whole number 0..65535 in packed form.
    PackedNumber whole(std::uint16_t value);

private:
    bool run(std::span<const std::uint8_t> code);

    std::unique_ptr<MachineState> machine_;
    int variant_;
};

}  // namespace zan
