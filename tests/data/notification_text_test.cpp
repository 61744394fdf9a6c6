#include <gtest/gtest.h>

#include "core/notifications.h"
#include "data/messages.h"

namespace zan {
namespace {

// Every notification the machine and its devices post has its warning text.
TEST(NotificationTexts, EveryCodeHasAFrenchAndAnEnglishText) {
    for (NotificationCode code : kAllNotifications) {
        for (Language language : {Language::French, Language::English}) {
            const std::string_view text = messageText(language, code);
            EXPECT_FALSE(text.empty()) << catalogueNumber(code);
            EXPECT_NE(text, "?") << catalogueNumber(code);
        }
        EXPECT_NE(messageText(Language::French, code), messageText(Language::English, code))
            << catalogueNumber(code);
    }
}

}  // namespace
}  // namespace zan
