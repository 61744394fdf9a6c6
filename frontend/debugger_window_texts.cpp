/*
 * Looks up a text of the debugger's tools by its enumerator and the language, in a constant table
 * of French and English pairs. Some results still hold a %1, which the caller fills with a file
 * path through arg().
 */
#include "frontend/debugger_window_texts.h"

#include <array>
#include <utility>

namespace zan {

QString debuggerToolText(Language language, DebuggerToolText text) {
    // French, then English, in the order of the enumeration.
    static constexpr std::array<std::pair<const char*, const char*>, 16> kTexts{{
        {"Sortir", "Step out"},
        {"Jusqu'au curseur", "Run to cursor"},
        {"Trace", "Trace"},
        {"Enregistrer la trace", "Save trace"},
        {"Trace enregistrée dans %1", "Trace saved to %1"},
        {"Impossible d'écrire la trace dans %1", "The trace cannot be written to %1"},
        {"Points d'arrêt...", "Breakpoints..."},
        {" Points d'arrêt", " Breakpoints"},
        {"X, R ou W, adresse ou étiquette [-fin] [if A=0D] [count 3] ; cocher pour activer",
         "X, R or W, address or label [-end] [if A=0D] [count 3]; tick to enable"},
        {"Ajouter", "Add"},
        {"Supprimer", "Delete"},
        {"Surveillance...", "Watch..."},
        {" Surveillance de la mémoire", " Memory watch"},
        {"Adresse ou étiquette, puis b (octet), w (mot) ou n (nombre BASIC)",
         "Address or label, then b (byte), w (word) or n (BASIC number)"},
        {"Ce n'est ni une adresse ni une étiquette connue", "Neither an address nor a known label"},
        {"Impossible d'écrire les points d'arrêt dans %1", "The breakpoints cannot be written to %1"},
    }};
    // The enumerator is the index, with no range check: Add is 9 and finds "Ajouter" and "Add". A
    // new enumerator needs its row at the same place and a larger array.
    const auto& entry = kTexts[static_cast<std::size_t>(text)];
    return QString::fromUtf8(language == Language::English ? entry.second : entry.first);
}

}  // namespace zan
