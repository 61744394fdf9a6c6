/*
 * Checks the help texts and the keyboard table in French and English. Most checks of layout first
 * pass the text through helpListEntries, which turns lines into list entries, so its four-space
 * indent and its rules of dashes appear in the expected values. The table tests go a step further:
 * tableRows cuts the entries into a key and five cells, which are then compared with listed rows
 * or with the key map itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/help_texts.h"
#include "data/keyboard_map.h"

namespace zan {
namespace {

const std::string kRule = "    " + std::string(120, '-');

// Counts UTF-8 characters by leaving out continuation bytes, whose top two bits are 10: "é" is C3
// A9, and only C3 counts. With size() accented French lines would look longer than they are.
std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

TEST(HelpListEntries, IndentsLinesAndTurnsBackslashLinesIntoRules) {
    const std::vector<std::string> entries = helpListEntries("\nTitle\n\\\ntext \\ here\n\\ trailing\nlast");
    const std::vector<std::string> expected = {"    ", "    Title", kRule, "    text \\ here", kRule, "    last"};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(helpListEntries("").empty());
}

struct HelpCase {
    HelpTopic topic;
    Language language;
    std::vector<std::string> headings;
};

const HelpCase kHelpCases[] = {
    {HelpTopic::General, Language::English,
     {"Warning", "Keyboard shortcuts", "File menu", "Settings menu", "Debugger menu", "Help menu",
      "Printer emulation"}},
    {HelpTopic::General, Language::French,
     {"Avertissement", "Raccourcis clavier", "Le menu Fichier", "Le menu Paramètres",
      "Le menu Mise au point", "Le menu Aide", "Emulation de l'imprimante"}},
    {HelpTopic::Keyboard, Language::French,
     {"Colonnes des tableaux :", "Touches des chiffres", "Touches des lettres", "Autres touches",
      "Touches spéciales :"}},
    {HelpTopic::Keyboard, Language::English,
     {"Columns of the tables:", "Digit keys", "Letter keys", "Other keys", "Special keys:"}},
};

TEST(HelpTexts, StartEmptyPutARuleUnderEveryHeadingAndKeepLinesShort) {
    for (const HelpCase& c : kHelpCases) {
        const std::string_view text = helpText(c.topic, c.language);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const std::vector<std::string> entries = helpListEntries(text);
        ASSERT_GT(entries.size(), 50u);
        EXPECT_EQ(entries.front(), "    ");
        std::size_t found = 0;
        // Stops one short of the end so that entries[i + 1] exists. A heading in the very last
        // entry is therefore not counted, and the total below comes out too low.
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            for (const std::string& heading : c.headings) {
                if (entries[i] == "    " + heading) {
                    ++found;
                    EXPECT_EQ(entries[i + 1], kRule) << heading;
                }
            }
        }
        EXPECT_EQ(found, c.headings.size());
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line(text.substr(start, end - start));
            EXPECT_LE(characters(line), 83u) << line;
            // Steps past the newline; after the closing newline of the text, start equals
            // text.size() and the loop ends.
            start = end + 1;
        }
    }
}

TEST(HelpTexts, EachLanguageHasItsOwnTexts) {
    EXPECT_NE(helpText(HelpTopic::Keyboard, Language::English), helpText(HelpTopic::Keyboard, Language::French));
    EXPECT_NE(helpText(HelpTopic::General, Language::English), helpText(HelpTopic::General, Language::French));
    EXPECT_NE(keyboardTableText(Language::French).find(" Action des touches du clavier PC AZERTY français\n"),
              std::string::npos);
    EXPECT_NE(keyboardTableText(Language::English).find(" What the PC keys give the PROTEUS\n"), std::string::npos);
    // Escape drops the line being typed; it resets nothing.
    for (Language language : {Language::French, Language::English}) {
        const std::string_view general = helpText(HelpTopic::General, language);
        EXPECT_EQ(general.find("'reset'"), std::string_view::npos);
        EXPECT_NE(general.find("ESCAPE"), std::string_view::npos);
    }
    EXPECT_NE(helpText(HelpTopic::General, Language::English).find("\nCopy screen as text\n"), std::string_view::npos);
    EXPECT_NE(helpText(HelpTopic::General, Language::French).find("\nCopier l'écran en texte\n"), std::string_view::npos);
    // The BASIC manual's menu entry, by its name in the menu, and its file.
    for (Language language : {Language::French, Language::English}) {
        const std::string_view general = helpText(HelpTopic::General, language);
        // The newlines on both sides make the name match a whole line, not a mention inside a
        // sentence.
        const std::string entry = "\n" + std::string(messageText(language, kMsgBasicManualCommand)) + "\n";
        EXPECT_NE(general.find(entry), std::string_view::npos) << entry;
        EXPECT_NE(general.find("basic.md"), std::string_view::npos);
    }
    EXPECT_TRUE(helpText(HelpTopic::BasicManual, Language::English).empty());
}

// Rows read from the table: the key's label and its five cells, trimmed.
struct TableRow {
    std::string key;
    std::vector<std::string> cells;
};

std::vector<TableRow> tableRows(Language language) {
    std::vector<TableRow> rows;
    for (const std::string& entry : helpListEntries(keyboardTableText(language))) {
        // Index 4 is the first character after the indent. Table rows have '|' there, and '=' or
        // '-' right after it marks a line drawn between rows. The size test comes first so that
        // entry[5] can be read.
        if (entry.size() < 6 || entry[4] != '|' || entry[5] == '=' || entry[5] == '-') continue;
        std::vector<std::string> fields;
        std::size_t at = 5;
        while (at < entry.size()) {
            const std::size_t bar = entry.find('|', at);
            std::string field = entry.substr(at, bar - at);
            // In a blank field find_first_not_of gives npos, so the whole field is erased. On the
            // next line npos + 1 wraps to 0, and erasing the already empty string changes nothing.
            field.erase(0, field.find_first_not_of(' '));
            field.erase(field.find_last_not_of(' ') + 1);
            fields.push_back(field);
            at = bar + 1;
        }
        // One key label and five cells. A row that splits otherwise is reported and left out, so
        // callers can index cells 0 to 4.
        if (fields.size() != 6) {
            ADD_FAILURE() << "malformed row: " << entry;
            continue;
        }
        if (fields[0].empty() || fields[0] == "Touche" || fields[0] == "Key") continue;  // the two header lines
        rows.push_back({fields[0], {fields.begin() + 1, fields.end()}});
    }
    return rows;
}

struct Expected {
    std::string key;
    std::vector<std::string> cells;
};

// Looks only for the listed keys, so the table may hold more rows. The search goes on after a
// match, so a label that occurs twice must have the expected cells both times.
void expectRows(Language language, const std::vector<Expected>& expected) {
    const std::vector<TableRow> rows = tableRows(language);
    for (const Expected& e : expected) {
        bool seen = false;
        for (const TableRow& r : rows) {
            if (r.key != e.key) continue;
            seen = true;
            EXPECT_EQ(r.cells, e.cells) << "key " << e.key;
        }
        EXPECT_TRUE(seen) << "no row for " << e.key;
    }
}

TEST(KeyboardTable, RowsSayWhatTheKeyMapGives) {
    expectRows(Language::French, {
        {"0", {"0", "", "©", "©", ""}},
        {"1", {"1", "!", "©", "©", ""}},
        {"A", {"A", "", "a", "", "^A"}},
        {"H", {"H", "", "h", "", "BS"}},
        {"K", {"K", "[", "k", "racine", "VT"}},
        {"L", {"L", "\\", "l", "¦", "FF"}},
        {"M", {"M", "]", "m", "diff.", "CR"}},
        {"N", {"N", "^", "n", "~", "^N"}},
        {"O", {"O", "_", "o", "infini", "^O"}},
        {"P", {"P", "@", "p", "", "^P"}},
        {"Z", {"Z", "", "z", "", "RAZline"}},
        {"=", {"=", "+", "©", "©", ""}},
        {"ESPACE", {"espace", "", "©", "©", ""}},
        {"←", {"BS", "BS", "BS", "BS", "BS"}},
        {"Echap", {"ESCAPE", "ESCAPE", "ESCAPE", "ESCAPE", "ESCAPE"}},
        {"Retour", {"BREAK", "BREAK", "BREAK", "BREAK", "BREAK"}},
        {"Tab", {"RUBOUT", "RUBOUT", "RUBOUT", "RUBOUT", "RUBOUT"}},
        {"Entrée", {"CR", "CR", "CR", "CR", "CR"}},
    });
    // The English table names the sign keys by where they sit on a US or UK
    // keyboard, and the codes in English words.
    expectRows(Language::English, {
        {"K", {"K", "[", "k", "root", "VT"}},
        {"O", {"O", "_", "o", "infin.", "^O"}},
        {"M", {"M", "]", "m", "diff.", "CR"}},  // the letter M
        {"US M", {",", "?", "©", "©", ""}},     // the key right of N
        {"SPACE", {"space", "", "©", "©", ""}},
        {"Esc", {"ESCAPE", "ESCAPE", "ESCAPE", "ESCAPE", "ESCAPE"}},
        {"Backsp.", {"BREAK", "BREAK", "BREAK", "BREAK", "BREAK"}},
        {"US \\", {"*", "-", "©", "", ""}},
        {"ISO <", {"<", ">", "©", "©", ""}},
    });
}

TEST(KeyboardTable, HasOneRowPerKeyOfTheMapPlusBackspace) {
  for (Language language : {Language::French, Language::English}) {
    const std::vector<TableRow> rows = tableRows(language);
    // The extra row is the one for Backspace, which the table describes beyond the records of the
    // map.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kKeyboardMapSize) + 1);
    // Every cell that is not blank names a key the map really gives: a row
    // never shows a character where the map has none, and the other way round.
    for (const TableRow& r : rows) {
        // Only a one-byte label can be compared with hostKey. Names such as "Echap" are passed
        // over, and so is "←", which takes three bytes in UTF-8.
        if (r.key.size() != 1 || r.key[0] < '0' || r.key[0] > 'Z') continue;
        for (const KeyboardMapRecord& record : keyboardMap()) {
            if (record.hostKey != r.key[0]) continue;
            // Compares blankness, not content. In the H row, cells 1 and 3 are blank, so the map
            // must have code 0 in those columns.
            for (int col = 0; col < kModifierColumns; ++col)
                EXPECT_EQ(r.cells[col].empty(), record.codes[col] == 0) << r.key << " column " << col;
        }
    }
  }
}

}  // namespace
}  // namespace zan
