/*
 * Checks the message catalogue in two ways: rules that hold for each number in both languages, and
 * a sample of entries compared byte for byte. The tests fetch texts through messageText and share
 * only constant tables, so they can run in any order. Small helpers count placeholders, decode
 * UTF-8 and test a character against the Western European code page. The sweep over all texts is
 * only as good as its decoder, so the last test feeds that decoder malformed input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"

namespace zan {
namespace {

// The tests that apply one rule to both languages loop over this, so a further language has to be
// added here to be covered by them.
constexpr Language kBoth[] = {Language::French, Language::English};

TEST(CatalogueContents, EveryNumberHasATextInBothLanguages) {
    const auto catalogue = messageCatalogue();
    for (int n = 0; n < kMessageCount; ++n) {
        SCOPED_TRACE(n);
        // Each entry carries its own number, which must equal its position. An entry inserted or
        // dropped in the middle would shift all those after it, and this names the first one out
        // of place.
        EXPECT_EQ(catalogue[static_cast<std::size_t>(n)].number, n);
        for (Language language : kBoth) {
            const std::string_view text = messageText(language, n);
            EXPECT_FALSE(text.empty());
            // Texts go to window-system calls that want a zero-terminated string.
            EXPECT_EQ(text.data()[text.size()], '\0');
        }
    }
}

// The check works in both directions: a listed slot must read "?" in both languages, and a slot
// not listed must not. Giving a free number a real text therefore means taking it off this list
// too.
TEST(CatalogueContents, UnusedSlotsReadQuestionMarkAndNoOthers) {
    const std::vector<int> unused = {7,   9,   13,  17,  18,  19,  25,  34,  38,  45,
                                     46,  47,  64,  68,  69,  74,  113, 117, 118, 119, 126, 130,
                                     131, 139, 144, 147, 148, 149};
    for (int n = 0; n < kMessageCount; ++n) {
        SCOPED_TRACE(n);
        const bool isUnused = std::find(unused.begin(), unused.end(), n) != unused.end();
        for (Language language : kBoth) EXPECT_EQ(messageText(language, n) == "?", isUnused);
    }
}

// One expected entry. The views point at string literals, which live as long as the program, so
// nothing has to own the text.
struct QuotedEntry {
    int number;
    std::string_view french;
    std::string_view english;
};

// A sample across every window, with the texts exactly as the program shows
// them: leading spaces of captions, the runs of spaces before the shortcut
// names, line breaks, quotes and the bare '%' of the zoom labels.
const QuotedEntry kQuoted[] = {
    {0, " ZANTHOREL %s - Emulateur des Proteus III", " ZANTHOREL %s - Proteus III emulator"},
    {2, "ZANTHOREL - Version %s", "ZANTHOREL - Version %s"},
    {3, "Emulateur des PROTEUS III pour ordinateurs de bureau.", "PROTEUS III emulator for desktop computers."},
    {5, "Licence", "License"},
    {10, " ZANTHOREL - Anomalie", " ZANTHOREL - Warning"},
    {11, " ZANTHOREL - Erreur fatale", " ZANTHOREL - Fatal error"},
    {12, " ZANTHOREL - Confirmation", " ZANTHOREL - Acknowledgment"},
    {15, "Redémarrage nécessaire - Voulez-vous continuer ?",
     "Reboot needed - Do you want to continue ?"},
    {16,
     "Si l'anomalie persiste, réinititialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {24, "Erreur de création de l'image de l'écran", "Screen image creation failed"},
    {28, "Erreur d'ouverture du fichier K7", "K7 file open error"},
    {35, "Code operation 6800 invalide", "Illegal 6800 operation code"},
    {40, "Fin de cassette. Rembobinage nécessaire.", "End of tape. Please rewind."},
    {42, "Fichier K7 protégé en écriture", "K7 is write protected"},
    {48, "&Fichier", "&File"},
    {53, "Copier l' écran...          F12", "Save screenshot...     F12"},
    {56, "Pause processeur       Pause", "Processor pause        Pause"},
    {57, "Initialisation prog.      Arrêt Défil", "Reset program           Scroll Lock"},
    {58, "Démarrage à froid", "Hard reset"},
    {66, "Mise au point", "Debugger"},
    {71, "A propos de ZANTHOREL...", "About ZANTHOREL..."},
    {79, "OK", "OK"},
    {82, "Français", "French"},
    {96, "Largeur", " Width"},
    {97, "% de 560 pixels", "% of 560 pixels"},
    {123,
     "Deux méthodes de simulation du clavier sont possibles :\n- Copier un texte dans le "
     "presse-papier et cliquer sur \"Simuler avec le presse-papier\".\n- Sélectionner un fichier "
     "texte dans le cadre ci-dessus et cliquer sur \"Simuler avec le fichier texte\".",
     "Two keyboard simulation ways are available :\n- Copy some text to the clipboard and click "
     "'Simulate with the clipboard'.\n- Select a text file in the box above and click 'Simulate "
     "with the text file'."},
    {124, "Rafraîchissement de l'écran après chaque caractère",
     "Refresh display after every keystroke"},
    {133, "Le nombre maximum de copies d'écrans est 99", "Maximum screenshot number is 99"},
    {140, " ZANTHOREL - Lecteur de cassette", " ZANTHOREL - Tape unit"},
    {145, "Accès au presse-papier impossible", "Clipboard access error"},
    {151, "Registres du micro-processeur 6800 (modifiables)",
     "6800 microprocessor registers (boxes are editable)"},
    {161, "A", "At"},
    {162, "Normal", "Go..."},
    {164, "Saut s/pr.", "Step over"},
    {168, "Rafraîchir", "Refresh"},
    {175, "Copier l'écran en texte", "Copy screen as text"},
    {176, "Le fichier %s n'existe pas.\nVoulez-vous le créer ?",
     "The file %s does not exist.\nDo you want to create it ?"},
    {174, "Dans les listes déroulantes : double-clic pour copier la sélection dans le presse-papier",
     "In every listboxes : double-clic to copy selected data to clipboard"},
};

TEST(CatalogueContents, QuotedEntriesAreExact) {
    // Entries are looked up by number, so the order of the table doesn't matter; 174 comes after
    // 176. The comparison is exact, and a lost leading space or a changed run of spaces fails.
    for (const QuotedEntry& q : kQuoted) {
        SCOPED_TRACE(q.number);
        EXPECT_EQ(messageText(Language::French, q.number), q.french);
        EXPECT_EQ(messageText(Language::English, q.number), q.english);
    }
}

// The credits must hold exactly one line break with text on both sides of it, and must name the
// program, as must the licence.
TEST(CatalogueContents, CreditsAreTwoLinesAndLicenceNamesTheProgram) {
    for (Language language : kBoth) {
        const std::string_view credits = messageText(language, kMsgAboutCredits);
        const std::size_t lineBreak = credits.find('\n');
        // This has to stop the test: with no break found, lineBreak + 1 would wrap to 0 and the
        // checks below would mean nothing.
        ASSERT_NE(lineBreak, std::string_view::npos);
        EXPECT_EQ(credits.find('\n', lineBreak + 1), std::string_view::npos);
        EXPECT_GT(lineBreak, 0u);
        EXPECT_LT(lineBreak + 1, credits.size());
        EXPECT_NE(credits.find("ZANTHOREL"), std::string_view::npos);
        EXPECT_NE(messageText(language, kMsgAboutLicence).find("ZANTHOREL"),
                  std::string_view::npos);
    }
    // The two licence texts must differ, which catches one language's text copied into the other's
    // slot.
    EXPECT_NE(messageText(Language::French, kMsgAboutLicence),
              messageText(Language::English, kMsgAboutLicence));
}

// Counts "%s" only. A bare '%', as in "% of 560 pixels", isn't a placeholder and gives 0.
int countPlaceholders(std::string_view text) {
    int count = 0;
    // The search resumes two characters on, past the placeholder just found; starting again at the
    // same place would never end.
    for (std::size_t at = text.find("%s"); at != std::string_view::npos;
         at = text.find("%s", at + 2))
        ++count;
    return count;
}

// A caller formats an entry the same way whatever the language, so both
// texts must agree on their argument.
TEST(CatalogueContents, BothLanguagesTakeTheSameArgument) {
    for (int n = 0; n < kMessageCount; ++n) {
        SCOPED_TRACE(n);
        const int french = countPlaceholders(messageText(Language::French, n));
        EXPECT_EQ(french, countPlaceholders(messageText(Language::English, n)));
        // No entry may take more than one argument, so a caller never has to care about argument
        // order between languages.
        EXPECT_LE(french, 1);
    }
    // Agreement alone would also hold if both languages had lost their placeholder, so two entries
    // known to need one are checked for it.
    EXPECT_EQ(countPlaceholders(messageText(Language::English, kMsgWindowTitle)), 1);
    EXPECT_EQ(countPlaceholders(messageText(Language::English, kMsgAboutVersion)), 1);
}

// Decodes one UTF-8 sequence at `at`; returns its length, or 0 when it is
// malformed (bad lead or continuation byte, overlong form, surrogate, past
// U+10FFFF or cut short).
std::size_t decodeUtf8(std::string_view s, std::size_t at, char32_t& out) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length;
    char32_t value;
    if (lead < 0x80) { out = lead; return 1; }
    // The lead byte gives the length, and the mask keeps its payload bits. 0xC0 and 0xC1 are left
    // out because they could only begin overlong forms, 0xF5 and above because they would pass
    // U+10FFFF; a stray continuation byte, 0x80 to 0xBF, also falls through to the 0.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; value = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07; }
    else return 0;
    // Must come before the loop, which reads up to length - 1 bytes past the lead. "\xC3" alone
    // needs 2 bytes, has 1, and is refused here.
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For 0xC3 0xA9 the lead leaves 3, and 3 << 6 | 0x29
        // gives 0xE9, the letter é.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length, so the first two places are only padding. A value below the limit for its
    // length was written overlong: 0xE0 0x80 0xAF decodes to 0x2F, under 0x800.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    // Written only on success; after a 0 the caller's variable still has its old value.
    out = value;
    return length;
}

// What a Windows-1252 host can show: ASCII, Latin-1 letters and signs, and
// the typographic signs of 0x80-0x9F.
bool inWestEuropeanCodePage(char32_t c) {
    static const std::u32string extras =
        U"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
    // U+0080 to U+009F are refused: in Unicode they are control characters, and the signs which
    // the code page keeps at those byte values have code points of their own, listed above.
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || extras.find(c) != std::u32string::npos;
}

TEST(CatalogueContents, TextsAreValidUtf8InTheWestEuropeanCodePage) {
    for (int n = 0; n < kMessageCount; ++n) {
        for (Language language : kBoth) {
            const std::string_view text = messageText(language, n);
            // No step in the loop header: the decoded length moves `at`, so each pass starts on
            // the first byte of a character.
            for (std::size_t at = 0; at < text.size();) {
                char32_t c = 0;
                const std::size_t length = decodeUtf8(text, at, c);
                // It has to be an ASSERT. With a length of 0 the position would never advance and
                // the loop would run for ever.
                ASSERT_NE(length, 0u) << "entry " << n << " byte " << at;
                EXPECT_TRUE(inWestEuropeanCodePage(c)) << "entry " << n << " U+" << std::hex
                                                       << static_cast<std::uint32_t>(c);
                // A line break is the only character below 0x20 a text may hold; a tab or carriage
                // return fails.
                EXPECT_TRUE(c >= 0x20 || c == '\n') << "control character in entry " << n;
                at += length;
            }
        }
    }
}

TEST(CatalogueContents, Utf8CheckerRejectsMalformedText) {
    // In order: cut short, bad continuation, overlong in two bytes, overlong in three, a surrogate
    // (U+D800), a lead past the range, and a continuation byte with no lead.
    const std::string_view bad[] = {"\xC3", "\xC3\x28", "\xC0\xAF", "\xE0\x80\xAF",
                                    "\xED\xA0\x80", "\xF5\x80\x80\x80", "\x80"};
    for (std::string_view s : bad) {
        char32_t c = 0;
        EXPECT_EQ(decodeUtf8(s, 0, c), 0u) << testing::PrintToString(std::string(s));
    }
    char32_t c = 0;
    // The counterpart to the refusals above: a decoder that returned 0 for everything would pass
    // the loop but fail here.
    EXPECT_EQ(decodeUtf8("é", 0, c), 2u);
    EXPECT_EQ(c, U'é');
}

}  // namespace
}  // namespace zan
