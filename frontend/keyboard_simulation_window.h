#pragma once
// The modeless keyboard simulation window: types a text file or the
// clipboard's text into the machine. The Settings command is greyed while
// it is open; Quit (or closing it) stops the typing at once.
#include <QDialog>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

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

protected:
    // Quit, Escape and the close box all end here: the typing stops at once.
    void done(int result) override;

private:
    void build();
    void browse();
    void simulateWithFile();
    void simulateWithClipboard();
    void setCharactersPerStep(int characters);

    void setSettingsCommandEnabled(bool enabled);

    MainWindow& window_;
    ClipboardReader readClipboard_;
    int charactersPerStep_;
    QLineEdit* path_ = nullptr;
    QRadioButton* everyKey_ = nullptr;
    QRadioButton* everyLine_ = nullptr;
};

}  // namespace zan
