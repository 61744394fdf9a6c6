#pragma once
// The small serializer of the machine's state files. Each record has one
// serialize function that both writes and reads its fields through an
// archive, so a field cannot be saved and forgotten on load: the same line
// does both. Numbers are stored little-endian at a fixed width.
//
// A reading archive never reads past its bytes: a short or malformed record
// marks the archive failed, with the reason, and every later field reads as
// zero. The caller checks ok() once at the end.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace zan {

namespace detail {
template <class T, bool = std::is_enum_v<T>>
struct StoredAs {
    using type = T;
};
template <class T>
struct StoredAs<T, true> {
    using type = std::underlying_type_t<T>;
};
}  // namespace detail

class StateArchive {
public:
    // An archive that writes (fields are appended to bytes()).
    static StateArchive saving(std::uint32_t version) { return StateArchive(version); }
    // An archive that reads the bytes (which must outlive it), written by a
    // program of the given format version.
    static StateArchive loading(std::span<const std::uint8_t> bytes, std::uint32_t version) {
        return StateArchive(bytes, version);
    }

    bool isLoading() const { return loading_; }
    // The format version of the bytes: a record read from an older file
    // skips the fields that version did not have.
    std::uint32_t version() const { return version_; }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The bytes written, or the bytes not yet read.
    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::size_t remaining() const { return in_.size() - position_; }

    // Integers, enumerations and bools, at their own width.
    template <class T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    void value(T& v) {
        using Raw = typename detail::StoredAs<T>::type;
        using Bits = std::make_unsigned_t<std::conditional_t<std::is_same_v<Raw, bool>, std::uint8_t, Raw>>;
        constexpr std::size_t kWidth = sizeof(Bits);
        if (!loading_) {
            const auto bits = static_cast<Bits>(static_cast<Raw>(v));
            for (std::size_t i = 0; i < kWidth; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
            return;
        }
        Bits bits = 0;
        if (take(kWidth))
            for (std::size_t i = 0; i < kWidth; ++i)
                bits = static_cast<Bits>(bits | static_cast<Bits>(Bits{in_[position_ - kWidth + i]} << (8 * i)));
        if constexpr (std::is_same_v<Raw, bool>) {
            if (bits > 1) fail("a yes-or-no field holds another value");
            v = static_cast<T>(bits == 1);
        } else {
            v = static_cast<T>(static_cast<Raw>(bits));
        }
    }
    // A value that must lie in [low, high] once read.
    template <class T>
    void ranged(T& v, T low, T high, const char* what) {
        value(v);
        if (loading_ && (v < low || v > high)) fail(std::string(what) + " is out of range");
    }

    // A block of a fixed size.
    void block(std::span<std::uint8_t> data) {
        if (!loading_) {
            out_.insert(out_.end(), data.begin(), data.end());
            return;
        }
        if (take(data.size())) std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(position_ - data.size()), data.size(), data.begin());
        else std::fill(data.begin(), data.end(), std::uint8_t{0});
    }
    template <class T, std::size_t N>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    void array(std::array<T, N>& values) {
        if constexpr (sizeof(T) == 1 && !std::is_same_v<T, bool>) {
            block(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(values.data()), N));
        } else {
            for (T& v : values) value(v);
        }
    }

    // Variable length: a 32-bit count, then the items; a count above max
    // is refused (a damaged count must not ask for gigabytes).
    void bytes(std::vector<std::uint8_t>& data, std::size_t max) {
        std::uint32_t count = static_cast<std::uint32_t>(data.size());
        value(count);
        if (loading_) {
            if (count > max || count > remaining()) {
                fail("a block is longer than the file allows");
                count = 0;
            }
            data.resize(count);
        }
        block(data);
    }
    void text(std::string& s, std::size_t max = 65536) {
        std::vector<std::uint8_t> data(s.begin(), s.end());
        bytes(data, max);
        if (loading_) s.assign(data.begin(), data.end());
    }

    // Marks a reading archive failed (the first reason is kept).
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    // A check of a value just read; does nothing when writing.
    void require(bool condition, const char* what) {
        if (loading_ && !condition) fail(what);
    }

private:
    explicit StateArchive(std::uint32_t version) : loading_(false), version_(version) {}
    StateArchive(std::span<const std::uint8_t> bytes, std::uint32_t version)
        : loading_(true), version_(version), in_(bytes) {}

    bool take(std::size_t n) {
        if (!error_.empty()) return false;
        if (n > remaining()) {
            fail("the file ends inside a record");
            return false;
        }
        position_ += n;
        return true;
    }

    bool loading_;
    std::uint32_t version_;
    std::vector<std::uint8_t> out_;
    std::span<const std::uint8_t> in_;
    std::size_t position_ = 0;
    std::string error_;
};

}  // namespace zan
