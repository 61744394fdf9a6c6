#pragma once
// The modeless help window: the general help or the key table, as a list
// of lines in which nothing can be selected, in the program's language; or
// the BASIC manual, read from its file and shown as rendered text. Closing
// it destroys it.
#include <QStringList>
#include <QWidget>

#include "data/help_texts.h"

class QListWidget;
class QTextBrowser;

namespace zan {

class MainWindow;

class HelpWindow : public QWidget {
public:
    // The text of the topic in the language of the window's moment. The
    // manual is looked for in manualPlaces, by default those beside the
    // program (basicManualPlaces).
    HelpWindow(HelpTopic topic, MainWindow& owner, QStringList manualPlaces = {});
    HelpTopic topic() const { return topic_; }
    // The list of the help texts; none for the manual.
    QListWidget* list() const { return list_; }
    // The manual's page; none for the help texts.
    QTextBrowser* manual() const { return manual_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showText();
    void showManual();

    MainWindow& owner_;
    HelpTopic topic_;
    QStringList manualPlaces_;
    QListWidget* list_ = nullptr;
    QTextBrowser* manual_ = nullptr;
};

}  // namespace zan
