#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/messages.h"

namespace zan {
namespace {

TEST(MessageLookup, NumbersOutsideTheCatalogueGiveEmptyText) {
    for (int n : {-1, kMessageCount, kMessageCount + 1, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(messageText(Language::French, n).empty());
        EXPECT_TRUE(messageText(Language::English, n).empty());
        EXPECT_TRUE(messageText(1, n).empty());
        EXPECT_EQ(formatMessage(Language::English, n, "x"), "");
    }
    EXPECT_EQ(messageText(Language::English, 0).substr(0, 10), " ZANTHOREL");
    EXPECT_EQ(messageText(Language::English, 13), "?");
}

TEST(MessageLookup, LanguageSettingChoosesTheText) {
    struct Case {
        int setting;
        Language expected;
    };
    // Only 1 means English; anything else a damaged setting could hold falls
    // back to the default language rather than to no text.
    const Case cases[] = {{0, Language::French}, {1, Language::English}, {2, Language::French},
                          {-1, Language::French}, {255, Language::French}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(languageFromSetting(c.setting), c.expected);
        EXPECT_EQ(messageText(c.setting, catalogueNumber(NotificationCode::EndOfTape)), messageText(c.expected, catalogueNumber(NotificationCode::EndOfTape)));
    }
    EXPECT_EQ(messageText(0, kMsgHelpCaption), " ZANTHOREL - Aide");
    EXPECT_EQ(messageText(1, kMsgHelpCaption), " ZANTHOREL - Help");
}

TEST(MessageLookup, FormatPutsTheArgumentInPlaceOfThePlaceholder) {
    EXPECT_EQ(formatMessage(Language::English, kMsgWindowTitle, "2015.04.18"),
              " ZANTHOREL 2015.04.18 - Proteus III emulator");
    EXPECT_EQ(formatMessage(Language::French, kMsgWindowTitle, "2015.04.18"),
              " ZANTHOREL 2015.04.18 - Emulateur des Proteus III");
    EXPECT_EQ(formatMessage(Language::French, kMsgAboutVersion, "2015.04.18"),
              "ZANTHOREL - Version 2015.04.18");
    EXPECT_EQ(formatMessage(Language::English, kMsgAboutVersion, ""), "ZANTHOREL - Version ");
}

TEST(MessageLookup, FormatCopiesPercentSignsAsTheyStand) {
    // An argument is never read as a format of its own.
    EXPECT_EQ(formatMessage(Language::English, kMsgAboutVersion, "%s%i%n"),
              "ZANTHOREL - Version %s%i%n");
    // A '%' that is no placeholder stays, and an entry without "%s" ignores
    // the argument.
    EXPECT_EQ(formatMessage(Language::English, 97, "x"), "% of 560 pixels");
    EXPECT_EQ(formatMessage(Language::French, catalogueNumber(NotificationCode::EndOfTape), "x"),
              "Fin de cassette. Rembobinage nécessaire.");
}

}  // namespace
}  // namespace zan
