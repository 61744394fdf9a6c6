#pragma once
// Qt's own texts (the file dialog's labels, standard buttons such as those of
// the message boxes, the edit boxes' context menus) in the program's language.
// Our own texts never pass through it: they come from the catalogue.
#include <QString>
#include <QTranslator>
#include <utility>

#include "data/messages.h"

namespace zan {

// The folder where Qt's translations are installed.
QString qtTranslationsFolder();

class QtTexts {
public:
    explicit QtTexts(QString folder = qtTranslationsFolder()) : folder_(std::move(folder)) {}
    QtTexts(const QtTexts&) = delete;
    QtTexts& operator=(const QtTexts&) = delete;
    ~QtTexts();

    // Puts Qt's texts into the language; nothing happens while it stays the
    // same. Qt's texts are English to begin with: English needs no file, and
    // a missing or unreadable file leaves them English without a word.
    // True when a translation is in use.
    bool apply(Language language);
    bool translating() const { return installed_; }

private:
    QString folder_;
    QTranslator translator_;
    bool installed_ = false;
    bool applied_ = false;
    Language language_ = Language::English;
};

}  // namespace zan
