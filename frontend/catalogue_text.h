#pragma once
// Catalogue entries as Qt strings.
#include <QString>

#include "data/messages.h"

namespace zan {

inline QString catalogueText(Language language, int number) {
    return QString::fromUtf8(messageText(language, number).data());
}

// The entry with its "%s" replaced by the argument.
inline QString catalogueText(Language language, int number, const QString& argument) {
    return QString::fromStdString(formatMessage(language, number, argument.toStdString()));
}

}  // namespace zan
