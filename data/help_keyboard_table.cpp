/*
 * Builds the keyboard page of the help as plain text, once in French and once in English. The page
 * is a single string that grows in order: framed title, column notes, tables of digits, letters
 * and other keys, then the special keys. For a table row, findKey fetches the key's record,
 * codeName turns its codes into short names and cell pads them to a common width. The rules and
 * headings are fixed strings, so they line up only while the cells keep that width.
 */
#include <array>
#include <string>
#include <string_view>

#include "data/help_texts.h"
#include "data/keyboard_map.h"

// The key table of the help window, written from the keyboard map itself:
// whatever the map gives a key under each modifier is what its row shows.

namespace zan {

namespace {

// The rules and the SHIFT and CTRL headings below are typed out for this width, so a change here
// must be made in them too.
constexpr std::size_t kCellWidth = 7;

// A column of the table is seven characters wide; a text is centred in it.
// Widths count characters, not bytes, so "©" and "é" take one place.
std::size_t displayWidth(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string cell(std::string_view text) {
    const std::size_t width = displayWidth(text);
    // The test comes before the subtraction because the widths are unsigned: a text of 8 would
    // otherwise wrap to a huge padding. A longer text is not cut, so it pushes the bars after it
    // to the right.
    const std::size_t free = width < kCellWidth ? kCellWidth - width : 0;
    // An odd blank goes to the right: "CR" leaves 5, so 2 before it and 3 after.
    const std::size_t left = free / 2;
    return std::string(left, ' ') + std::string(text) + std::string(free - left, ' ');
}

// The words of the table in one language.
struct TableWords {
    std::string_view space;  // the machine's space code
    std::string_view root, different, infinity;
    std::string_view keyColumn, aloneColumn;
};
// Each word has to fit in seven characters, as cell does not shorten it; "infinity" would need
// eight.
constexpr TableWords kFrenchWords{"espace", "racine", "diff.", "infini", "Touche", "Seule"};
constexpr TableWords kEnglishWords{"space", "root", "diff.", "infin.", "Key", "Alone"};

// What a machine key code is called in the table.
std::string codeName(int code, const TableWords& words) {
    // The named codes must be taken out first, since the range tests below would also accept them:
    // 0x0D would come out as "^M" and 0x20 as a blank cell.
    switch (code) {
    // Code 0 means the combination gives no key, which the page explains as an empty cell.
    case 0x00: return "";
    case 0x08: return "BS";
    case 0x09: return "HT";
    case 0x0A: return "LF";
    case 0x0B: return "VT";
    case 0x0C: return "FF";
    case 0x0D: return "CR";
    case 0x1A: return "RAZline";
    case 0x1B: return "ESCAPE";
    case 0x20: return std::string(words.space);
    case 0x7F: return "RUBOUT";
    // The machine's signs beside its small letters.
    case 0xDB: case 0xFB: return std::string(words.root);
    case 0xDC: case 0xFC: return "¦";  // a vertical bar, told apart from the table's
    case 0xDD: case 0xFD: return std::string(words.different);
    case 0xDE: case 0xFE: return "~";
    case 0xDF: case 0xFF: return std::string(words.infinity);
    default: break;
    }
    // A control code without a name of its own is shown with its letter: 0x03 gives 0x43, so "^C".
    if (code < 0x20) return std::string("^") + static_cast<char>(0x40 + code);
    if (code < 0x7F) return std::string(1, static_cast<char>(code));
    // The low five bits number the letter in both ranges, so 0xC1 and 0xE1 both give 1 and are
    // shown as "a".
    const int low = code & 0x1F;
    // 0xC1..0xDA and 0xE1..0xFA: the machine's small letters.
    if (code >= 0xC0 && low >= 1 && low <= 26) return std::string(1, static_cast<char>('a' + low - 1));
    // Reached by 0x80 to 0xC0 and by 0xE0, whose low bits are 0.
    return "©";  // graphic characters
}

std::string row(std::string_view key, const std::array<int, kModifierColumns>& codes, const TableWords& words) {
    std::string line = "|" + cell(key) + "|";
    // The codes are written in the order of the record, which must be that of the headings: alone,
    // SHIFT, right CTRL, SHIFT with right CTRL, left CTRL.
    for (int code : codes) line += cell(codeName(code, words)) + "|";
    return line;
}

const KeyboardMapRecord* findKey(int hostKey) {
    // The first record with this host key wins; a key the map lacks gives null, which callers must
    // test.
    for (const KeyboardMapRecord& record : keyboardMap())
        if (record.hostKey == hostKey) return &record;
    return nullptr;
}

constexpr std::string_view kTableRule = "|=======|=======|=======|=======|=======|=======|";
constexpr std::string_view kTableBottom = "|-------|-------|-------|-------|-------|-------|";

void tableHeader(std::string& text, const TableWords& words) {
    text += kTableRule;
    // The fourth modifier heading takes two lines, SHIFT above RCTRL, hence the nearly empty line
    // that follows.
    text += "\n|" + cell(words.keyColumn) + "|" + cell(words.aloneColumn) + "| SHIFT | RCTRL | SHIFT | LCTRL |\n";
    text += "|       |       |       |       | RCTRL |       |\n";
    text += kTableRule;
    text += '\n';
}

void keyRows(std::string& text, int firstKey, int lastKey, const TableWords& words) {
    // Both ends are included. The host key code itself is printed as the row's label, so this
    // suits only ranges where the code equals the character, as for digits and capital letters.
    for (int key = firstKey; key <= lastKey; ++key) {
        const KeyboardMapRecord* record = findKey(key);
        // A key without a record gets no row, not an empty one.
        if (!record) continue;
        text += row(std::string(1, static_cast<char>(key)), record->codes, words);
        text += '\n';
    }
}

// The keys of the third table, with the name each has on a French keyboard
// and, in English, where it sits on a US or UK keyboard.
struct NamedKey {
    int hostKey;
    std::string_view french;
    std::string_view english;
};
// Rows appear in this order. The first six entries are the sign keys that the English column notes
// call "the six sign keys of the third table", so the two must agree.
constexpr NamedKey kOtherKeys[] = {
    {kHostKeyOemPlus, "=", "US ="},   {kHostKeyOemComma, ",", "US M"},    {kHostKeyOemPeriod, ";", "US ,"},
    {kHostKeyOem2, ":", "US ."},      {kHostKeyOem102, "<", "ISO <"},     {kHostKeyOem5, "*", "US \\"},
    {kHostKeySpace, "ESPACE", "SPACE"}, {kHostKeyLeft, "←", "←"},         {kHostKeyRight, "→", "→"},
    {kHostKeyUp, "↑", "↑"},           {kHostKeyDown, "↓", "↓"},           {kHostKeyEscape, "Echap", "Esc"},
    {kHostKeyTab, "Tab", "Tab"},      {kHostKeyEnter, "Entrée", "Enter"},
};

// The texts around the tables, one set per language.
struct TableTexts {
    std::string_view title;
    std::string_view columns;  // the explanation of the columns, whole lines
    std::string_view digits, letters, others;
    std::string_view backspace;
    std::string_view special;  // the special keys, whole lines
};

// Adjacent literals join into one string and only the commas separate the fields. A lost comma
// would merge two fields, shift the later ones and leave the last one empty, with no error from
// the compiler.
constexpr TableTexts kFrenchTexts{
    " Action des touches du clavier PC AZERTY français",
    "Colonnes des tableaux :\n\\\n"
    "- Seule : sans touche de contrôle\n"
    "- SHIFT : avec touche Majuscule\n"
    "- RCTRL : avec touche CTRL-droit (émule touche HERE IS)\n"
    "- SHIFT RCTRL : avec touches Majuscule et CTRL-droit\n"
    "- LCTRL : avec touche CTRL-gauche\n"
    "Le signe © représente un caractère graphique (voir le manuel du PROTEUS).\n"
    "Une case vide : la combinaison ne donne aucune touche.\n\n",
    "Touches des chiffres",
    "Touches des lettres",
    "Autres touches",
    "Retour",
    "Touches spéciales :\n\\\n"
    "- Retour arrière (ligne Retour) : touche BREAK du PROTEUS.\n"
    "- Echap : touche ESCAPE du PROTEUS, abandonne la ligne en cours de frappe.\n"
    "- Pause : arrête le processeur émulé, ou le relance.\n"
    "- Arrêt défilement : bouton 'Panic' du PROTEUS (relance du BASIC).\n"
    "- F12 : copie d'écran rapide, sans boîte de dialogue (zanthorelxx.bmp).\n"
    "- F5 / F7 : enregistrement / chargement rapide de l'état de la machine.\n"
    "- F9 : arrête le processeur émulé et ouvre la fenêtre de mise au point.\n"
    "- F11 : vitesse maximale, ou retour à la vitesse de l'horloge.\n"
    "- PAGE-UP : passage en mode plein écran.\n"
    "- PAGE-DOWN : retour en mode fenêtre.\n",
};

constexpr TableTexts kEnglishTexts{
    " What the PC keys give the PROTEUS",
    "The PROTEUS keyboard is laid out as a French AZERTY keyboard. On any layout:\n"
    "- the letters A to Z are the letters your layout types, wherever they sit;\n"
    "- a sign your layout types is the PROTEUS's same sign, if it has it;\n"
    "- the digit row is read by position: its first ten keys are 1 to 9 and 0;\n"
    "- with a CTRL key held, the digit row and the six sign keys of the third\n"
    "  table are read by position; their column 'Key' says where they sit: US M\n"
    "  is the key that types M on a US keyboard, ISO < the key left of Z on ISO\n"
    "  keyboards.\n"
    "\n"
    "Columns of the tables:\n\\\n"
    "- Alone: without a modifier key\n"
    "- SHIFT: with the Shift key\n"
    "- RCTRL: with the right CTRL key (the PROTEUS's HERE IS key)\n"
    "- SHIFT RCTRL: with Shift and right CTRL\n"
    "- LCTRL: with the left CTRL key\n"
    "The sign © stands for a graphic character (see the PROTEUS manual).\n"
    "An empty cell: the combination gives no key.\n\n",
    "Digit keys",
    "Letter keys",
    "Other keys",
    "Backsp.",
    "Special keys:\n\\\n"
    "- Backspace: the PROTEUS's BREAK key.\n"
    "- Esc: the PROTEUS's ESCAPE key, which drops the line being typed.\n"
    "- Pause: stops the emulated processor, or starts it again.\n"
    "- Scroll Lock: the PROTEUS's 'Panic' button (BASIC takes over again).\n"
    "- F12: a fast screenshot without file dialog (zanthorelxx.bmp).\n"
    "- F5 / F7: quick save / quick load of the machine's state.\n"
    "- F9: stops the emulated processor and opens the debugger.\n"
    "- F11: warp (as fast as the PC allows), or back to the clock rate.\n"
    "- PAGE-UP: full-screen mode.\n"
    "- PAGE-DOWN: back to window mode.\n",
};

std::string buildKeyboardTable(Language language) {
    // Any language other than English gets the French page.
    const bool english = language == Language::English;
    const TableTexts& texts = english ? kEnglishTexts : kFrenchTexts;
    const TableWords& words = english ? kEnglishWords : kFrenchWords;
    std::string text = "\n";
    // The title starts with a space, so one extra sign makes the frame stand out by one on both
    // sides: the English title is 34 wide and its frame 35. Counting bytes would make the French
    // frame too long because of the "ç".
    const std::string frame(displayWidth(texts.title) + 1, '=');
    text += frame + "\n" + std::string(texts.title) + "\n" + frame + "\n\n";
    text += texts.columns;

    // A line of one backslash is a rule, as in the general help texts.
    text += std::string(texts.digits) + "\n\\\n";
    tableHeader(text, words);
    keyRows(text, kHostKeyDigit0, kHostKeyDigit0 + 9, words);
    text += std::string(kTableBottom) + "\n\n";

    text += std::string(texts.letters) + "\n\\\n";
    tableHeader(text, words);
    keyRows(text, kHostKeyLetterA, kHostKeyLetterA + 25, words);
    text += std::string(kTableBottom) + "\n\n";

    text += std::string(texts.others) + "\n\\\n";
    tableHeader(text, words);
    for (const NamedKey& key : kOtherKeys) {
        if (const KeyboardMapRecord* record = findKey(key.hostKey))
            text += row(english ? key.english : key.french, record->codes, words) + "\n";
        // This test stands outside the one above, so the Backspace row follows the place of Escape
        // even if the map has no record for Escape. Its five BREAK cells match the five modifier
        // columns.
        if (key.hostKey == kHostKeyEscape) {
            // Backspace is no key of the map: whatever the modifiers, it
            // raises the machine's interrupt, its BREAK key.
            text += "|" + cell(texts.backspace) + "|" + cell("BREAK") + "|" + cell("BREAK") + "|" + cell("BREAK") + "|" +
                    cell("BREAK") + "|" + cell("BREAK") + "|\n";
        }
    }
    text += std::string(kTableBottom) + "\n\n";
    text += texts.special;
    return text;
}

}  // namespace

const std::string& keyboardTableText(Language language) {
    // Both pages are built on the first call, whichever language is asked for, and kept until the
    // program ends. The returned reference therefore stays valid when the language changes, but a
    // later change to the map would not show.
    static const std::string french = buildKeyboardTable(Language::French);
    static const std::string english = buildKeyboardTable(Language::English);
    return language == Language::English ? english : french;
}

}  // namespace zan
