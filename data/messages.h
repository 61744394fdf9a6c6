#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/notifications.h"
#include "data/message_numbers.h"

namespace zan {

// Language of every text the program shows, as the settings hold it.
enum class Language : int {
    French = 0,  // the default
    English = 1,
};

// A language setting as stored (0 French, 1 English). Any other value is
// treated as the default, French, so a stray byte never leaves a window blank.
Language languageFromSetting(int setting);

inline constexpr int kMessageCount = 217;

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

// The text of entry `number` in `language`. A number outside the catalogue gives an
// empty text. The view points at static storage and ends with a zero byte.
std::string_view messageText(Language language, int number);
std::string_view messageText(int languageSetting, int number);

// The text of entry `number` with its first "%s" replaced by `argument`.
// The argument is copied as it stands (a '%' in it is not expanded), and any
// other '%' of the entry, as in "% of 560 pixels", is kept. An entry without
// "%s" is returned unchanged; a number outside the catalogue gives "".
std::string formatMessage(Language language, int number, std::string_view argument);

// The text of a notification (its catalogue entry).
inline std::string_view messageText(Language language, NotificationCode code) {
    return messageText(language, catalogueNumber(code));
}

}  // namespace zan
