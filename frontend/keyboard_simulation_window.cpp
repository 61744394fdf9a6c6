/*
 * Builds the dialog in code, then passes its buttons' requests to the emulator that the main
 * window holds. A file is handed over by name and clipboard text as converted bytes, both with the
 * current characters per step. The emulator does the typing, and the dialog learns how far it is
 * only by asking for a report, on a timer and after each request. The texts are filled in
 * separately from the widgets, so a change of language can run that part again.
 */
#include "frontend/keyboard_simulation_window.h"
#include "frontend/file_names.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QEvent>

#include "data/messages.h"
#include "data/windows1252.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"
#include "frontend/message_box.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {

// No value means that the clipboard or its data could not be had, and leads to a warning box. Data
// without text, such as a picture, gives an empty string instead, and no box.
std::optional<QString> hostClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) return std::nullopt;
    return data->hasText() ? data->text() : QString();
}

}  // namespace

// The starting characters per step must agree with the radio button that build() checks, as no
// signal reports that first choice.
KeyboardSimulationWindow::KeyboardSimulationWindow(MainWindow& owner)
    : QDialog(&owner, kDialogWindowFlags), window_(owner), readClipboard_(hostClipboard), charactersPerStep_(kCharactersPerLine) {
    setObjectName(QStringLiteral("keyboardSimulationWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Undone in done(), which quitting goes through.
    setSettingsCommandEnabled(false);
    build();
}

void KeyboardSimulationWindow::setSettingsCommandEnabled(bool enabled) {
    if (QAction* settings = window_.commandAction(Command::Settings)) settings->setEnabled(enabled);
}

void KeyboardSimulationWindow::build() {
    auto named = [](QWidget* widget, const char* name) { widget->setObjectName(QString::fromLatin1(name)); };
    fileGroup_ = new QGroupBox(this);
    path_ = new QLineEdit(fileNameFromEmulator(window_.emulator().simulation().simulationFilePath), fileGroup_);
    named(path_, "textFilePath");
    browse_ = new QPushButton(fileGroup_);
    named(browse_, "browse");
    // Push buttons in a dialog are auto-default unless told otherwise, and would take Enter when
    // focused. With this off here and on the other two, Enter in the path field presses the file
    // button.
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &KeyboardSimulationWindow::browse);
    auto* fileRow = new QHBoxLayout(fileGroup_);
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(browse_);

    explanation_ = new QLabel(this);
    explanation_->setWordWrap(true);
    explanation_->setTextFormat(Qt::PlainText);

    everyKey_ = new QRadioButton(this);
    named(everyKey_, "refreshEveryKey");
    everyLine_ = new QRadioButton(this);
    named(everyLine_, "refreshEveryLine");
    // Checked before the connections below exist, so opening the window does not call
    // setCharactersPerStep().
    everyLine_->setChecked(true);
    // The two radio buttons share a parent and so exclude each other: one click toggles both. Only
    // the one switched on acts.
    connect(everyKey_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setCharactersPerStep(kCharactersPerKey);
    });
    connect(everyLine_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setCharactersPerStep(kCharactersPerLine);
    });

    progress_ = new QLabel(this);
    named(progress_, "typingProgress");
    progress_->setTextFormat(Qt::PlainText);
    // Keeps room for one line while the label is empty; the dialog's size is fixed, so it could
    // not grow when the first progress text appears.
    progress_->setMinimumHeight(progress_->fontMetrics().height());

    quit_ = new QPushButton(this);
    named(quit_, "quit");
    quit_->setAutoDefault(false);
    clipboard_ = new QPushButton(this);
    named(clipboard_, "simulateClipboard");
    clipboard_->setAutoDefault(false);
    file_ = new QPushButton(this);
    named(file_, "simulateFile");
    file_->setDefault(true);
    connect(quit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(clipboard_, &QPushButton::clicked, this, &KeyboardSimulationWindow::simulateWithClipboard);
    connect(file_, &QPushButton::clicked, this, &KeyboardSimulationWindow::simulateWithFile);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(quit_);
    buttons->addStretch();
    buttons->addWidget(clipboard_);
    buttons->addWidget(file_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup_);
    layout->addWidget(explanation_);
    layout->addWidget(everyKey_);
    layout->addWidget(everyLine_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressMilliseconds);
    connect(progressTimer_, &QTimer::timeout, this, &KeyboardSimulationWindow::showProgress);
    progressTimer_->start();
    // Comes last because it writes to the widgets made above and measures the finished layout.
    showTexts();
}

void KeyboardSimulationWindow::showTexts() {
    auto text = [this](int number) { return window_.text(number); };
    setWindowTitle(text(kMsgSimulationCaption));
    fileGroup_->setTitle(text(kMsgSimulationFileGroup));
    browse_->setText(text(kMsgBrowse));
    explanation_->setText(text(kMsgSimulationExplanation));
    everyKey_->setText(text(kMsgRefreshEveryKey));
    everyLine_->setText(text(kMsgRefreshEveryLine));
    quit_->setText(text(kMsgSimulationQuit));
    clipboard_->setText(text(kMsgSimulateClipboard));
    file_->setText(text(kMsgSimulateFile));
    showProgress();
    // A dialog of a fixed size, as wide as the explanation reads well; its
    // height follows the texts of the language.
    constexpr int kWidth = 560;
    // Lifts the fixed size left by an earlier call, then has the layout take in the new texts at
    // once, so that the measurement below is not made on old ones.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (layout()) layout()->activate();
    // The word-wrapped explanation makes the height depend on the width: a longer translation
    // wraps onto more lines at 560 pixels and gives a taller dialog.
    setFixedSize(kWidth, hasHeightForWidth() ? heightForWidth(kWidth) : sizeHint().height());
}

void KeyboardSimulationWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) showTexts();
}

// Runs on each timer tick, after each request to type, and when the texts are set.
void KeyboardSimulationWindow::showProgress() {
    using State = Emulator::TypingState;
    const Emulator::TypingReport report = window_.emulator().typingReport();
    int message = -1;
    switch (report.state) {
    case State::None: break;
    case State::Typing: message = kMsgTypingProgress; break;
    case State::Finished: message = kMsgTypingDone; break;
    case State::Stopped: message = kMsgTypingStopped; break;
    }
    const QString lines =
        QStringLiteral("%1 / %2").arg(report.progress.linesTyped).arg(report.progress.lineCount);
    // With 3 of 12 lines typed, the argument is "3 / 12", put into the message for the state.
    // State None leaves message at -1, which empties the line.
    const QString shown = message < 0 ? QString() : window_.text(message, lines);
    if (progress_->text() != shown) progress_->setText(shown);
}

void KeyboardSimulationWindow::done(int result) {
    // Stops the typing and frees the Settings command before the base class closes the dialog,
    // which is deleted on close.
    window_.emulator().stopTyping();
    setSettingsCommandEnabled(true);
    QDialog::done(result);
}

// Keeps the number for the next text and also gives it to the emulator at once, without waiting
// for a new request.
void KeyboardSimulationWindow::setCharactersPerStep(int characters) {
    charactersPerStep_ = characters;
    window_.emulator().setTypingCharactersPerStep(characters);
}

void KeyboardSimulationWindow::browse() {
    const std::optional<QString> chosen = window_.selectFile(FileSelectionMode::TextFile, path_->text());
    // A cancelled selection leaves both the field and the emulator's path as they were.
    if (!chosen) return;
    path_->setText(*chosen);
    window_.emulator().setSimulationFilePath(fileNameForEmulator(*chosen));
}

// A file that types nothing is told, with the reason.
void KeyboardSimulationWindow::simulateWithFile() {
    // Takes the field as it stands, so a path typed by hand works without going through browse().
    const bool typing = window_.emulator().typeFile(fileNameForEmulator(path_->text()), charactersPerStep_);
    showProgress();
    if (typing) return;
    // Opened only to learn the system's reason for the box; nothing is read from it here.
    QFile file(path_->text());
    // An empty file opens: then the line above says enough.
    const QString reason = file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
    BoxRequest box;
    box.caption = window_.text(kMsgWarningCaption);
    box.text = window_.text(kMsgTextFileUnreadable) + QStringLiteral("\n") + path_->text();
    if (!reason.isEmpty()) box.text += QStringLiteral("\n") + reason;
    box.icon = BoxRequest::Icon::Warning;
    window_.showBox(box);
}

void KeyboardSimulationWindow::simulateWithClipboard() {
    const std::optional<QString> text = readClipboard_();
    // There is no return after the box: the code goes on with an empty text.
    if (!text) {
        BoxRequest box;
        box.caption = window_.text(kMsgWarningCaption);
        box.text = window_.text(kMsgClipboardAccessError);
        window_.showBox(box);
    }
    // Nothing readable types nothing, and stops a text still being typed.
    // Its lines may end with CR LF, LF or CR: the typing takes each as a line.
    const QString content = text.value_or(QString());
    // The view only points into content, which therefore has to stay alive until the conversion is
    // done. Its length is in UTF-16 units, as size() counts them: a character outside the basic
    // plane counts as two.
    const std::string bytes =
        windows1252FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(content.utf16()),
                                                 static_cast<std::size_t>(content.size())));
    window_.emulator().typeText(bytes, charactersPerStep_);
    showProgress();
}

}  // namespace zan
