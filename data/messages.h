#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/notifications.h"

namespace zan {

// Language of every text the program shows, as the settings hold it.
enum class Language : int {
    French = 0,  // the default
    English = 1,
};

// A language setting as stored (0 French, 1 English). Any other value is
// treated as the default, French, so a stray byte never leaves a window blank.
Language languageFromSetting(int setting);

inline constexpr int kMessageCount = 180;

// One numbered entry of the catalogue. Texts are UTF-8 and may hold line
// breaks and one "%s" for the caller's argument. Entries that no window shows
// keep their number reserved; unused slots read "?".
struct MessageEntry {
    int number;
    std::string_view french;
    std::string_view english;
};

// The whole catalogue, entry n at index n.
std::span<const MessageEntry, kMessageCount> messageCatalogue();

// The text of entry `number` in `language`. A number outside 0..179 gives an
// empty text. The view points at static storage and ends with a zero byte.
std::string_view messageText(Language language, int number);
std::string_view messageText(int languageSetting, int number);

// The text of entry `number` with its first "%s" replaced by `argument`.
// The argument is copied as it stands (a '%' in it is not expanded), and any
// other '%' of the entry, as in "% of 560 pixels", is kept. An entry without
// "%s" is returned unchanged; a number outside the catalogue gives "".
std::string formatMessage(Language language, int number, std::string_view argument);

// The text of a notification (its catalogue entry).
inline std::string_view messageText(Language language, Notification code) {
    return messageText(language, catalogueNumber(code));
}

// Numbers that other parts of the program refer to; the notifications
// posted by the machine and its devices are in core/notifications.h.
enum : int {
    kMsgWindowTitle = 0,        // "%s" = version text
    kMsgAboutCaption = 1,
    kMsgAboutVersion = 2,       // "%s" = version text
    kMsgAboutDescription = 3,
    kMsgAboutCredits = 4,
    kMsgAboutLicenceTitle = 5,
    kMsgAboutLicence = 6,
    kMsgHelpCaption = 8,
    kMsgWarningCaption = 10,
    kMsgFatalErrorCaption = 11,
    kMsgConfirmationCaption = 12,
    kMsgRebootNeeded = 15,
    kMsgRepeatedWarningHint = 16,
    kMsgWindowRegistrationFailed = 22,
    kMsgWindowCreationFailed = 23,
    kMsgFrameBufferFailed = 24,
    kMsgCopyToClipboard = 26,
    kMsgScreenshotSaved = 132,
    kMsgScreenshotLimit = 133,
    kMsgScreenshotError = 134,
    kMsgScreenshotWriteFailed = 138,
    kMsgClipboardAccessError = 145,
    kMsgBinaryFileUnreadable = 146,
    kMsgCopyScreenTextCommand = 175,  // menu item
    kMsgCreateFileQuestion = 176,     // "%s" = the file's path
    kMsgCreateFileFailed = 177,
    kMsgSettingsNotSaved = 178,
};

}  // namespace zan
