#pragma once
// The modeless keyboard simulation window: types a text file or the
// clipboard's text into the machine, and shows how many lines it has typed
// and when it is done. The Settings command is greyed while it is open; Quit
// (or closing it) stops the typing at once, which the window says when it
// opens again.
#include <QDialog>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zan {

class MainWindow;

class KeyboardSimulationWindow : public QDialog {
public:
    explicit KeyboardSimulationWindow(MainWindow& owner);

    // What reading the clipboard gave: nothing when it could not be read,
    // else its text (empty when it holds none).
    using ClipboardReader = std::function<std::optional<QString>()>;
    // The host's clipboard by default; a test puts its own in place.
    void setClipboardReader(ClipboardReader reader) { readClipboard_ = std::move(reader); }

    int charactersPerStep() const { return charactersPerStep_; }
    // Every this often the progress line is read again.
    static constexpr int kProgressMilliseconds = 100;
    // The progress line, as the emulator's typing report gives it now.
    void showProgress();

protected:
    // Quit, Escape and the close box all end here: the typing stops at once.
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void browse();
    void simulateWithFile();
    void simulateWithClipboard();
    void setCharactersPerStep(int characters);

    void setSettingsCommandEnabled(bool enabled);
    void showTexts();

    MainWindow& window_;
    ClipboardReader readClipboard_;
    int charactersPerStep_;
    QGroupBox* fileGroup_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLabel* explanation_ = nullptr;
    QRadioButton* everyKey_ = nullptr;
    QRadioButton* everyLine_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* quit_ = nullptr;
    QPushButton* clipboard_ = nullptr;
    QPushButton* file_ = nullptr;
    QTimer* progressTimer_ = nullptr;
};

}  // namespace zan
