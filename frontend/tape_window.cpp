/*
 * Builds the tape unit's window and keeps it in step with the emulator, which owns the tape.
 * Buttons send a command to the emulator, then read its state back into the controls; nothing
 * about the tape is stored here. Changes from the emulator's side arrive through two callbacks,
 * one for the counter and one for the whole contents. Loading and unloading both end in tapeDone,
 * which refreshes the window and the main window's status bar.
 */
#include "frontend/tape_window.h"
#include "frontend/file_names.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {

QLineEdit* oneLine(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The window has no keyboard navigation: its controls work with the mouse.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TapeWindow::TapeWindow(MainWindow& owner) : QWidget(&owner, kDialogWindowFlags), window_(owner) {
    setObjectName(QStringLiteral("tapeWindow"));
    // Closing the window also deletes it, so a plain pointer to it kept elsewhere would dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls must exist before showTexts and showContents, which write into them without a
    // null check.
    build();
    showTexts();
    // The tape tells the window when it moves or changes; a window already
    // gone is simply not told.
    const QPointer<TapeWindow> self(this);
    window_.emulator().setTapeView({[self] {
                                          if (self) self->showCounter();
                                      },
                                      [self] {
                                          if (self) self->showContents();
                                      }});
    showContents();
}

void TapeWindow::closeEvent(QCloseEvent* event) {
    // Unhooks both callbacks at once, as the deletion itself comes later from the event loop. A
    // window destroyed along with its parent gets no close event; then the guarded pointer in the
    // callbacks does the work.
    window_.emulator().setTapeView({});
    QWidget::closeEvent(event);
}

void TapeWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) showTexts();
}

void TapeWindow::showTexts() {
    setWindowTitle(window_.text(kMsgTapeUnitCaption));
    load_->setText(window_.text(kMsgLoadTape));
    unload_->setText(window_.text(kMsgUnloadTape));
}

void TapeWindow::build() {
    fileName_ = oneLine("tapeFileName", this);
    listing_ = new QListWidget(this);
    listing_->setObjectName(QStringLiteral("tapeListing"));
    listing_->setSelectionMode(QAbstractItemView::NoSelection);
    listing_->setFocusPolicy(Qt::NoFocus);
    counter_ = oneLine("tapeCounter", this);
    counter_->setAlignment(Qt::AlignCenter);
    counter_->setFixedWidth(counter_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);

    QPushButton* rewind = button(QStringLiteral("|<"), "rewind", this);
    QPushButton* back = button(QStringLiteral("<<"), "blockBack", this);
    QPushButton* forward = button(QStringLiteral(">>"), "blockForward", this);
    QPushButton* end = button(QStringLiteral(">|"), "windToEnd", this);
    // The click handlers keep a reference to this image, not a copy, so they see the position at
    // the time of the click. The image must stay in place for as long as the buttons exist.
    const TapeImage& tape = window_.emulator().tape();
    connect(rewind, &QPushButton::clicked, this, [this] { moveTape(0); });
    // The cast comes before the subtraction, so less than one block from the start the result is
    // negative. moveTape passes such a value on as it is, and likewise one past the end from the
    // forward button.
    connect(back, &QPushButton::clicked, this,
            [this, &tape] { moveTape(static_cast<long long>(tape.tapePosition) - static_cast<long long>(kTapeBlock)); });
    connect(forward, &QPushButton::clicked, this,
            [this, &tape] { moveTape(static_cast<long long>(tape.tapePosition + kTapeBlock)); });
    connect(end, &QPushButton::clicked, this, [this, &tape] { moveTape(static_cast<long long>(tape.tapeLength)); });

    protection_ = new QCheckBox(QStringLiteral("Protection"), this);
    protection_->setObjectName(QStringLiteral("protection"));
    protection_->setFocusPolicy(Qt::NoFocus);
    // Qt emits clicked for the user's action but not for setChecked, so showContents can update
    // the box without sending the value back to the emulator.
    connect(protection_, &QCheckBox::clicked, this, [this](bool on) {
        window_.emulator().setTapeWriteProtected(on);
        window_.refreshStatusBar();
    });

    load_ = button(QString(), "loadTape", this);
    unload_ = button(QString(), "unloadTape", this);
    connect(load_, &QPushButton::clicked, this, &TapeWindow::loadTape);
    connect(unload_, &QPushButton::clicked, this, &TapeWindow::unloadTape);

    auto* positions = new QHBoxLayout;
    positions->addWidget(counter_);
    positions->addWidget(rewind);
    positions->addWidget(back);
    positions->addWidget(forward);
    positions->addWidget(end);
    auto* files = new QHBoxLayout;
    files->addWidget(protection_);
    files->addStretch();
    files->addWidget(load_);
    files->addWidget(unload_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileName_);
    layout->addWidget(listing_, 1);
    layout->addLayout(positions);
    layout->addLayout(files);
    // A dialog of a fixed size.
    setFixedSize(QSize(380, 300).expandedTo(minimumSizeHint()));
}

void TapeWindow::showCounter() { counter_->setText(QString::fromStdString(window_.emulator().tapeCounterText())); }

void TapeWindow::showContents() {
    Emulator& emulator = window_.emulator();
    fileName_->setText(fileNameFromEmulator(emulator.tape().tapeFileName));
    listing_->clear();
    for (const std::string& line : emulator.tapeListingText()) listing_->addItem(QString::fromStdString(line));
    protection_->setChecked(emulator.tape().tapeWriteProtected);
    showCounter();
}

void TapeWindow::moveTape(long long position) {
    window_.emulator().setTapePosition(position);
    // Read back from the emulator, so the counter shows the position it took, not the one asked
    // for.
    showCounter();
    window_.refreshStatusBar();
}

// A changed tape that cannot be written back stays loaded, with what was
// recorded on it; the user is told, and may try again.
void TapeWindow::tapeDone(TapeResult result) {
    if (result == TapeResult::SaveFailed) window_.showWarning(NotificationCode::TapeWriteError);
    // Done whatever the result, so that after a failure the window still shows what the emulator
    // holds.
    showContents();
    window_.refreshStatusBar();
}

// A tape file created here is meant for recording: it starts writable. An
// existing one keeps the protection the unit has.
void TapeWindow::loadTape() {
    // Filled in by selectFile inside the callback, which holds it by reference and so must not
    // outlive this call.
    bool created = false;
    const TapeResult result = window_.emulator().loadTape([this, &created](const std::string& startFolder) {
        (void)startFolder;  // the file selection starts in the tape's folder itself
        const std::optional<QString> chosen = window_.selectFile(FileSelectionMode::TapeFile, {}, &created);
        return chosen ? std::optional<std::string>(fileNameForEmulator(*chosen)) : std::nullopt;
    });
    // Comes before tapeDone, whose showContents copies the protection into the check box.
    if (result == TapeResult::Ok && created) window_.emulator().setTapeWriteProtected(false);
    tapeDone(result);
}

void TapeWindow::unloadTape() { tapeDone(window_.emulator().unloadTape()); }

}  // namespace zan
