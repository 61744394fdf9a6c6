/*
 * Puts Qt's French translation in or takes it out, remembering the last language asked for.
 */
#include "frontend/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace zan {

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QtTexts::~QtTexts() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

bool QtTexts::apply(Language language) {
    // A failed load is remembered too: asking for French again returns false without another try
    // at the file.
    if (applied_ && language == language_) return installed_;
    applied_ = true;
    language_ = language;
    if (installed_) {
        QCoreApplication::removeTranslator(&translator_);
        installed_ = false;
    }
    // "qtbase" holds the texts of the widgets and dialogs the program uses.
    if (language == Language::French && translator_.load(QStringLiteral("qtbase_fr"), folder_))
        installed_ = QCoreApplication::installTranslator(&translator_);
    return installed_;
}

}  // namespace zan
