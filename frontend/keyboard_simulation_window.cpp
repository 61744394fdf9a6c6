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
#include <QVBoxLayout>

#include "data/messages.h"
#include "data/windows1252.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"
#include "frontend/message_box.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {

std::optional<QString> hostClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) return std::nullopt;
    return data->hasText() ? data->text() : QString();
}

}  // namespace

KeyboardSimulationWindow::KeyboardSimulationWindow(MainWindow& owner)
    : QDialog(&owner, kDialogWindowFlags), window_(owner), readClipboard_(hostClipboard), charactersPerStep_(kCharactersPerLine) {
    setObjectName(QStringLiteral("keyboardSimulationWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSettingsCommandEnabled(false);
    build();
}

void KeyboardSimulationWindow::setSettingsCommandEnabled(bool enabled) {
    if (QAction* settings = window_.commandAction(Command::Settings)) settings->setEnabled(enabled);
}

void KeyboardSimulationWindow::build() {
    auto text = [this](int number) { return window_.text(number); };
    setWindowTitle(text(kMsgSimulationCaption));

    auto* fileGroup = new QGroupBox(text(kMsgSimulationFileGroup), this);
    path_ = new QLineEdit(fileNameFromEmulator(window_.emulator().simulation().simulationFilePath),
                          fileGroup);
    path_->setObjectName(QStringLiteral("textFilePath"));
    auto* browse = new QPushButton(text(kMsgBrowse), fileGroup);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &KeyboardSimulationWindow::browse);
    auto* fileRow = new QHBoxLayout(fileGroup);
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(browse);

    auto* explanation = new QLabel(text(kMsgSimulationExplanation), this);
    explanation->setWordWrap(true);
    explanation->setTextFormat(Qt::PlainText);

    everyKey_ = new QRadioButton(text(kMsgRefreshEveryKey), this);
    everyKey_->setObjectName(QStringLiteral("refreshEveryKey"));
    everyLine_ = new QRadioButton(text(kMsgRefreshEveryLine), this);
    everyLine_->setObjectName(QStringLiteral("refreshEveryLine"));
    everyLine_->setChecked(true);
    connect(everyKey_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setCharactersPerStep(kCharactersPerKey);
    });
    connect(everyLine_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setCharactersPerStep(kCharactersPerLine);
    });

    auto* quit = new QPushButton(text(kMsgSimulationQuit), this);
    quit->setObjectName(QStringLiteral("quit"));
    quit->setAutoDefault(false);
    auto* clipboard = new QPushButton(text(kMsgSimulateClipboard), this);
    clipboard->setObjectName(QStringLiteral("simulateClipboard"));
    clipboard->setAutoDefault(false);
    auto* file = new QPushButton(text(kMsgSimulateFile), this);
    file->setObjectName(QStringLiteral("simulateFile"));
    file->setDefault(true);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(clipboard, &QPushButton::clicked, this, &KeyboardSimulationWindow::simulateWithClipboard);
    connect(file, &QPushButton::clicked, this, &KeyboardSimulationWindow::simulateWithFile);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(quit);
    buttons->addStretch();
    buttons->addWidget(clipboard);
    buttons->addWidget(file);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(explanation);
    layout->addWidget(everyKey_);
    layout->addWidget(everyLine_);
    layout->addLayout(buttons);
    // A dialog of a fixed size, as wide as the explanation reads well.
    constexpr int kWidth = 560;
    setFixedSize(kWidth, hasHeightForWidth() ? heightForWidth(kWidth) : sizeHint().height());
}

void KeyboardSimulationWindow::done(int result) {
    window_.emulator().stopTyping();
    setSettingsCommandEnabled(true);
    QDialog::done(result);
}

void KeyboardSimulationWindow::setCharactersPerStep(int characters) {
    charactersPerStep_ = characters;
    window_.emulator().setTypingCharactersPerStep(characters);
}

void KeyboardSimulationWindow::browse() {
    const std::optional<QString> chosen = window_.selectFile(FileSelectionMode::TextFile, path_->text());
    if (!chosen) return;
    path_->setText(*chosen);
    window_.emulator().setSimulationFilePath(fileNameForEmulator(*chosen));
}

// A file that types nothing is told, with the reason.
void KeyboardSimulationWindow::simulateWithFile() {
    if (window_.emulator().typeFile(fileNameForEmulator(path_->text()), charactersPerStep_)) return;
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
    if (!text) {
        BoxRequest box;
        box.caption = window_.text(kMsgWarningCaption);
        box.text = window_.text(kMsgClipboardAccessError);
        window_.showBox(box);
    }
    // Nothing readable types nothing, and stops a text still being typed.
    // Its lines may end with CR LF, LF or CR: the typing takes each as a line.
    const QString content = text.value_or(QString());
    const std::string bytes =
        windows1252FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(content.utf16()),
                                                 static_cast<std::size_t>(content.size())));
    window_.emulator().typeText(bytes, charactersPerStep_);
}

}  // namespace zan
