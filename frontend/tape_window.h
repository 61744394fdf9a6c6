#pragma once
// The modeless tape unit window: the tape's file, the programs on it, the
// counter, the position buttons, the write protection, Load and Unload. The
// tape itself lives in the emulator and works whether this window is open
// or not; the window only shows and controls it.
#include <QWidget>

#include "emulator/emulator.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zan {

class MainWindow;

class TapeWindow : public QWidget {
public:
    explicit TapeWindow(MainWindow& owner);

    // Shows the counter, and the name, listing and protection box.
    void showCounter();
    void showContents();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The texts follow the program's language.
    void changeEvent(QEvent* event) override;

private:
    void build();
    void showTexts();
    void moveTape(long long position);
    void loadTape();
    void tapeDone(TapeResult result);
    void unloadTape();

    MainWindow& window_;
    QLineEdit* fileName_ = nullptr;
    QListWidget* listing_ = nullptr;
    QLineEdit* counter_ = nullptr;
    QCheckBox* protection_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* unload_ = nullptr;
};

}  // namespace zan
