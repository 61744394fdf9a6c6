#pragma once
// The modeless help window: the general help or the key table, as a list
// of lines in which nothing can be selected, in the program's language;
// closing it destroys it.
#include <QWidget>

#include "data/help_texts.h"

class QListWidget;

namespace zan {

class MainWindow;

class HelpWindow : public QWidget {
public:
    // The text of the topic in the language of the window's moment.
    HelpWindow(HelpTopic topic, MainWindow& owner);
    HelpTopic topic() const { return topic_; }
    QListWidget* list() const { return list_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showText();

    MainWindow& owner_;
    HelpTopic topic_;
    QListWidget* list_;
};

}  // namespace zan
