/*
 * Turns a language and an entry number into text: a stored setting is first mapped to a Language,
 * then the number is checked and used as an index.
 */
#include "data/messages.h"

namespace zan {

Language languageFromSetting(int setting) {
    return setting == static_cast<int>(Language::English) ? Language::English : Language::French;
}

std::string_view messageText(Language language, int number) {
    // Must come before the lookup: cast to std::size_t, -1 would become a huge index.
    if (number < 0 || number >= kMessageCount) return {};
    const MessageEntry& entry = messageCatalogue()[static_cast<std::size_t>(number)];
    return language == Language::English ? entry.english : entry.french;
}

std::string_view messageText(int languageSetting, int number) {
    return messageText(languageFromSetting(languageSetting), number);
}

std::string formatMessage(Language language, int number, std::string_view argument) {
    std::string text(messageText(language, number));
    const std::size_t at = text.find("%s");
    // One replacement, with no second search, so a "%s" inside the argument stays as text.
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

}  // namespace zan
