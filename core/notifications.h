#pragma once
#include <cstdint>

namespace zan {

// What the machine and its devices tell the host. Each value is the number
// of the catalogue entry the host shows for it.
enum class NotificationCode : int {
    TapeOpenError = 28,       // the tape file cannot be opened or read
    TapeWriteError = 30,      // a modified tape could not be written back
    TapeTooLarge = 31,        // the tape file is beyond the largest image we mount
    IllegalOpcode = 35,       // illegal operation code, with the stop setting on
    PrinterWriteError = 37,   // the printer file could not be written; bytes lost
    EndOfTape = 40,           // a read past the end of the tape
    TapeWriteProtected = 42,  // a write to a write-protected tape; the byte is lost
    TapeBackupFound = 43,     // the tape's old content, kept by a failed write-back, is beside it
};

// Every notification code, for hosts and tests that walk them all.
inline constexpr NotificationCode kAllNotifications[] = {
    NotificationCode::TapeOpenError,   NotificationCode::TapeWriteError, NotificationCode::IllegalOpcode,
    NotificationCode::PrinterWriteError, NotificationCode::EndOfTape,    NotificationCode::TapeWriteProtected,
    NotificationCode::TapeTooLarge,    NotificationCode::TapeBackupFound,
};

// One notification with everything the host needs to show it, so that no
// host reads the machine back to explain it.
struct Notification {
    NotificationCode code;
    // IllegalOpcode: the byte executed and its address.
    std::uint8_t opcode = 0;
    std::uint16_t address = 0;

    constexpr Notification(NotificationCode c) : code(c) {}  // NOLINT: a code is a notification
    constexpr Notification(NotificationCode c, std::uint8_t op, std::uint16_t at) : code(c), opcode(op), address(at) {}
    friend bool operator==(const Notification&, const Notification&) = default;
};

// The catalogue number of a notification's text.
constexpr int catalogueNumber(NotificationCode n) { return static_cast<int>(n); }

}  // namespace zan
