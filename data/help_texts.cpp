/*
 * Picks the text of a help topic by language and cuts such a text into list entries;
 * helpListEntries copies each line into a string of its own, so its result does not depend on the
 * view it was given.
 */
#include "data/help_texts.h"

#include "data/help_general.h"

namespace zan {

std::string_view generalHelpText(Language language) {
    return language == Language::English ? kGeneralHelpEnglish : kGeneralHelpFrench;
}

std::string_view helpText(HelpTopic topic, Language language) {
    if (topic == HelpTopic::Keyboard) return keyboardTableText(language);
    if (topic == HelpTopic::BasicManual) return {};
    return generalHelpText(language);
}

std::vector<std::string> helpListEntries(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        std::string entry(kHelpEntryIndent);
        // The empty test comes first because front() on an empty view is undefined. In "a\n\nb"
        // the middle line gives an entry holding only the indent.
        if (!line.empty() && line.front() == '\\')
            entry.append(kHelpRuleLength, '-');
        else
            entry.append(line);
        entries.push_back(std::move(entry));
        // Steps over the line feed. After a last line without one, start becomes size + 1 and the
        // loop ends; a final line feed adds no extra entry.
        start = end + 1;
    }
    return entries;
}

}  // namespace zan
