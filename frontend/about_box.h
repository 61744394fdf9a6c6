#pragma once
// The modal about box: version, description, credits and licence, in the
// language of the settings at the moment it opens.
#include <QDialog>

namespace zan {

class MainWindow;

class AboutBox : public QDialog {
public:
    explicit AboutBox(MainWindow& window);
};

}  // namespace zan
