#pragma once

namespace zan {

// What the machine and its devices tell the host from inside a slice. Each
// value is the number of the catalogue entry the host shows for it.
enum class Notification : int {
    TapeOpenError = 28,       // the tape file cannot be opened or read
    TapeWriteError = 30,      // a modified tape could not be written back
    TapeTooLarge = 31,        // the tape file is beyond the largest image we mount
    IllegalOpcode = 35,       // illegal operation code, with the stop setting on
    PrinterWriteError = 37,   // the printer file could not be written; bytes lost
    EndOfTape = 40,           // a read past the end of the tape
    TapeWriteProtected = 42,  // a write to a write-protected tape; the byte is lost
    TapeBackupFound = 43,     // the tape's old content, kept by a failed write-back, is beside it
};

// Every notification, for hosts and tests that walk them all.
inline constexpr Notification kAllNotifications[] = {
    Notification::TapeOpenError,   Notification::TapeWriteError, Notification::IllegalOpcode,
    Notification::PrinterWriteError, Notification::EndOfTape,    Notification::TapeWriteProtected,
    Notification::TapeTooLarge,    Notification::TapeBackupFound,
};

// The catalogue number of a notification's text.
constexpr int catalogueNumber(Notification n) { return static_cast<int>(n); }

}  // namespace zan
