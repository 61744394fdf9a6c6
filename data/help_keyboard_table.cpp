#include <array>
#include <string>
#include <string_view>

#include "data/help_texts.h"
#include "data/keyboard_map.h"

// The key table of the help window, written from the keyboard map itself:
// whatever the map gives a key under each modifier is what its row shows.

namespace zan {

namespace {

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
    const std::size_t free = width < kCellWidth ? kCellWidth - width : 0;
    const std::size_t left = free / 2;
    return std::string(left, ' ') + std::string(text) + std::string(free - left, ' ');
}

// What a machine key code is called in the table.
std::string codeName(int code) {
    switch (code) {
    case 0x00: return "";
    case 0x08: return "BS";
    case 0x09: return "HT";
    case 0x0A: return "LF";
    case 0x0B: return "VT";
    case 0x0C: return "FF";
    case 0x0D: return "CR";
    case 0x1A: return "RAZline";
    case 0x1B: return "ESCAPE";
    case 0x20: return "espace";
    case 0x7F: return "RUBOUT";
    // The machine's signs beside its small letters.
    case 0xDB: case 0xFB: return "racine";
    case 0xDC: case 0xFC: return "¦";  // a vertical bar, told apart from the table's
    case 0xDD: case 0xFD: return "diff.";
    case 0xDE: case 0xFE: return "~";
    case 0xDF: case 0xFF: return "infini";
    default: break;
    }
    if (code < 0x20) return std::string("^") + static_cast<char>(0x40 + code);
    if (code < 0x7F) return std::string(1, static_cast<char>(code));
    const int low = code & 0x1F;
    // 0xC1..0xDA and 0xE1..0xFA: the machine's small letters.
    if (code >= 0xC0 && low >= 1 && low <= 26) return std::string(1, static_cast<char>('a' + low - 1));
    return "©";  // graphic characters
}

std::string row(std::string_view key, const std::array<int, kModifierColumns>& codes) {
    std::string line = "|" + cell(key) + "|";
    for (int code : codes) line += cell(codeName(code)) + "|";
    return line;
}

const KeyboardMapRecord* findKey(int hostKey) {
    for (const KeyboardMapRecord& record : keyboardMap())
        if (record.hostKey == hostKey) return &record;
    return nullptr;
}

constexpr std::string_view kTableRule = "|=======|=======|=======|=======|=======|=======|";
constexpr std::string_view kTableBottom = "|-------|-------|-------|-------|-------|-------|";

void tableHeader(std::string& text) {
    text += kTableRule;
    text += "\n|Touche | Seule | SHIFT | RCTRL | SHIFT | LCTRL |\n";
    text += "|       |       |       |       | RCTRL |       |\n";
    text += kTableRule;
    text += '\n';
}

void keyRows(std::string& text, int firstKey, int lastKey) {
    for (int key = firstKey; key <= lastKey; ++key) {
        const KeyboardMapRecord* record = findKey(key);
        if (!record) continue;
        text += row(std::string(1, static_cast<char>(key)), record->codes);
        text += '\n';
    }
}

// The keys of the third table, with the name each has on a French keyboard.
struct NamedKey {
    int hostKey;
    std::string_view name;
};
constexpr NamedKey kOtherKeys[] = {
    {kHostKeyOemPlus, "="},   {kHostKeyOemComma, ","},  {kHostKeyOemPeriod, ";"},
    {kHostKeyOem2, ":"},      {kHostKeyOem102, "<"},    {kHostKeyOem5, "*"},
    {kHostKeySpace, "ESPACE"}, {kHostKeyLeft, "←"},      {kHostKeyRight, "→"},
    {kHostKeyUp, "↑"},        {kHostKeyDown, "↓"},      {kHostKeyEscape, "Echap"},
    {kHostKeyTab, "Tab"},     {kHostKeyEnter, "Entrée"},
};

std::string buildKeyboardTable() {
    std::string text = "\n";
    const std::string_view title = " Action des touches du clavier PC AZERTY français";
    const std::string frame(displayWidth(title) + 1, '=');
    text += frame + "\n" + std::string(title) + "\n" + frame + "\n\n";

    text += "Colonnes des tableaux :\n\\\n";
    text += "- Seule : sans touche de contrôle\n";
    text += "- SHIFT : avec touche Majuscule\n";
    text += "- RCTRL : avec touche CTRL-droit (émule touche HERE IS)\n";
    text += "- SHIFT RCTRL : avec touches Majuscule et CTRL-droit\n";
    text += "- LCTRL : avec touche CTRL-gauche\n";
    text += "Le signe © représente un caractère graphique (voir le manuel du PROTEUS).\n";
    text += "Une case vide : la combinaison ne donne aucune touche.\n\n";

    text += "Touches des chiffres\n\\\n";
    tableHeader(text);
    keyRows(text, kHostKeyDigit0, kHostKeyDigit0 + 9);
    text += std::string(kTableBottom) + "\n\n";

    text += "Touches des lettres\n\\\n";
    tableHeader(text);
    keyRows(text, kHostKeyLetterA, kHostKeyLetterA + 25);
    text += std::string(kTableBottom) + "\n\n";

    text += "Autres touches\n\\\n";
    tableHeader(text);
    for (const NamedKey& key : kOtherKeys) {
        if (const KeyboardMapRecord* record = findKey(key.hostKey)) text += row(key.name, record->codes) + "\n";
        if (key.hostKey == kHostKeyEscape) {
            // Backspace is no key of the map: whatever the modifiers, it
            // raises the machine's interrupt, its BREAK key.
            text += "|Retour |" + cell("BREAK") + "|" + cell("BREAK") + "|" + cell("BREAK") + "|" +
                    cell("BREAK") + "|" + cell("BREAK") + "|\n";
        }
    }
    text += std::string(kTableBottom) + "\n\n";

    text += "Touches spéciales :\n\\\n";
    text += "- Retour arrière (ligne Retour) : touche BREAK du PROTEUS.\n";
    text += "- Pause : arrête le processeur émulé, ou le relance.\n";
    text += "- Arrêt défilement : bouton 'Panic' du PROTEUS (relance du BASIC).\n";
    text += "- F12 : copie d'écran rapide, sans boîte de dialogue (zanthorelxx.bmp).\n";
    text += "- F9 : arrête le processeur émulé et ouvre la fenêtre de mise au point.\n";
    text += "- PAGE-UP : passage en mode plein écran.\n";
    text += "- PAGE-DOWN : retour en mode fenêtre.\n";
    return text;
}

}  // namespace

const std::string& keyboardTableText() {
    static const std::string text = buildKeyboardTable();
    return text;
}

}  // namespace zan
