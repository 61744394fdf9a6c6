/*
 * Connects the widgets of the debugger window to a Debugger object that does the actual work.
 * Button clicks call the debugger, which reads the typed values and shows its results through the
 * panel methods implemented here; while it runs, a timer owned by the window drives it tick by
 * tick. Both sides share state_, whose addresses are copied to the settings record. Opening pauses
 * the machine and closing restores the earlier pause, so the constructor and closeEvent() must
 * stay a matched pair.
 */
#include "frontend/debugger_window.h"
#include "frontend/file_names.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "data/messages.h"
#include "debugger/list_copy.h"
#include "emulator/emulator.h"
#include "frontend/debugger_window_texts.h"
#include "frontend/main_window.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {

constexpr int kTabColumns = 3;  // a TAB moves to the next multiple of this

// A line as the list shows it: TABs expanded to columns of the fixed font.
QString displayed(const std::string& line) {
    QString out;
    for (char c : line) {
        if (c == '\t') {
            // Adds at least one space, then goes on to the next multiple of three: "A" and a TAB
            // end at column 3, while a TAB already at column 3 ends at 6.
            do out += QLatin1Char(' ');
            while (out.size() % kTabColumns != 0);
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

// Fills a list and selects its first line; each item keeps the line as
// built, for the copy.
void fill(QListWidget* list, const std::vector<std::string>& lines) {
    // Keeps the list from repainting for each added line; it must be switched on again at the end.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const std::string& line : lines) {
        auto* item = new QListWidgetItem(displayed(line), list);
        // The displayed text has lost its TABs, so the original line travels with the item for
        // lineText() to return.
        item->setData(Qt::UserRole, QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }
    if (list->count() > 0) list->setCurrentRow(0);
    list->setUpdatesEnabled(true);
}

// Characters outside Latin-1 do not survive this conversion.
std::string latin1(const QLineEdit* box) { return box->text().toLatin1().toStdString(); }

}  // namespace

DebuggerWindow::DebuggerWindow(MainWindow& owner)
    : QDialog(&owner), owner_(owner), debugger_(owner.emulator(), state_, *this) {
    // Closing also destroys the window, so whatever must outlive it has to be handed back in
    // closeEvent().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(kDialogWindowFlags);
    // The pause of this moment comes back at the closing. Asked for before
    // the main window holds this window, so it is honoured.
    state_.savedPause = owner.paused();
    owner.setPause(true);
    state_.breakAddress = owner.emulator().settings().breakAddress;
    state_.dumpAddress = owner.emulator().settings().dumpAddress;

    // The control pointers start as null, and both setTexts() and connectCommands() dereference
    // them, so the controls have to be built first.
    buildControls();
    setTexts();
    runTimer_ = new QTimer(this);
    runTimer_->setInterval(kRunTimerMilliseconds);
    connect(runTimer_, &QTimer::timeout, this, [this] { debugger_.runTick(); });
    connectCommands();
    // Called once the controls, texts and timer exist, because the debugger can call back into
    // this panel. The break checks are read from the state only after it.
    debugger_.open();
    // The checks of the break address, as the breakpoint file keeps them.
    execCheck_->setChecked(state_.breakChecks & kBreakExecute);
    readCheck_->setChecked(state_.breakChecks & kBreakRead);
    writeCheck_->setChecked(state_.breakChecks & kBreakWrite);
    keepAddressesInSettings();
    pc_->setFocus();
}

DebuggerWindow::~DebuggerWindow() = default;

// Runs at construction and again at every language change, so it sets texts only and leaves values
// and selections alone. The main window supplies most texts; those of the tools come from
// toolText().
void DebuggerWindow::setTexts() {
    auto text = [this](int number) { return owner_.text(number); };
    setWindowTitle(text(kMsgDebuggerCaption));
    registersGroup_->setTitle(text(kMsgRegistersGroup));
    confirmChange_->setText(text(kMsgConfirmChange));
    cancelChange_->setText(text(kMsgCancelChange));
    portsGroup_->setTitle(text(kMsgPortsGroup));
    pcListingGroup_->setTitle(text(kMsgPcListingGroup));
    executionGroup_->setTitle(text(kMsgExecutionGroup));
    breakTypeLabel_->setText(text(kMsgBreakType));
    breakAddressLabel_->setText(text(kMsgBreakAt));
    go_->setText(text(kMsgGo));
    nextStep_->setText(text(kMsgNextStep));
    stepOver_->setText(text(kMsgStepOver));
    exec_->setText(text(kMsgExec));
    stop_->setText(text(kMsgStop));
    memoryGroup_->setTitle(text(kMsgMemoryGroup));
    dumpAddressLabel_->setText(text(kMsgAddress));
    valueLabel_->setText(text(kMsgValue));
    refresh_->setText(text(kMsgRefresh));
    modify_->setText(text(kMsgModify));
    loadBinary_->setText(text(kMsgLoadBinaryFile));
    copyHint_->setText(text(kMsgListCopyHint));
    stepOut_->setText(toolText(DebuggerToolText::StepOut));
    runToCursor_->setText(toolText(DebuggerToolText::RunToCursor));
    traceCheck_->setText(toolText(DebuggerToolText::Trace));
    saveTrace_->setText(toolText(DebuggerToolText::SaveTrace));
    breakpointsButton_->setText(toolText(DebuggerToolText::Breakpoints));
    watchButton_->setText(toolText(DebuggerToolText::MemoryWatch));
}

void DebuggerWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    setTexts();
    // The tool windows are told directly. Their guarded pointers are null when they are closed,
    // and a window opened later gets the current language when it is created.
    const Language language = owner_.emulator().settings().language;
    if (breakpointsWindow_) breakpointsWindow_->setLanguage(language);
    if (memoryWatchWindow_) memoryWatchWindow_->setLanguage(language);
}

QString DebuggerWindow::toolText(DebuggerToolText text) const {
    return debuggerToolText(owner_.emulator().settings().language, text);
}

void DebuggerWindow::connectCommands() {
    connect(confirmChange_, &QPushButton::clicked, this, [this] { debugger_.confirmChange(); });
    connect(cancelChange_, &QPushButton::clicked, this, [this] { debugger_.cancelChange(); });
    // Exec, Refresh and Modify copy the addresses to the settings right after the command, so the
    // record is up to date without waiting for the window to close.
    connect(exec_, &QPushButton::clicked, this, [this] {
        debugger_.exec();
        keepAddressesInSettings();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { debugger_.stop(); });
    connect(refresh_, &QPushButton::clicked, this, [this] {
        debugger_.refreshMemory();
        keepAddressesInSettings();
    });
    connect(modify_, &QPushButton::clicked, this, [this] {
        debugger_.modifyByte();
        keepAddressesInSettings();
    });
    connect(loadBinary_, &QPushButton::clicked, this, [this] { loadBinary(); });
    connect(stepOut_, &QPushButton::clicked, this, [this] { debugger_.stepOut(); });
    // The row is -1 when the listing has no current line.
    connect(runToCursor_, &QPushButton::clicked, this, [this] { debugger_.runToLine(pcListing_->currentRow()); });
    // The list is emptied on both switches, so lines of an earlier trace do not reappear when
    // tracing is turned on again.
    connect(traceCheck_, &QCheckBox::toggled, this, [this](bool on) {
        debugger_.setTracing(on);
        traceList_->clear();
        traceList_->setVisible(on);
    });
    connect(saveTrace_, &QPushButton::clicked, this, [this] { saveTrace(); });
    connect(breakpointsButton_, &QPushButton::clicked, this, [this] { openBreakpoints(); });
    connect(watchButton_, &QPushButton::clicked, this, [this] { openMemoryWatch(); });
}

void DebuggerWindow::saveTrace() {
    // The file name is appended directly to the start directory; no separator is added here.
    const QString path = QString::fromStdString(owner_.emulator().startDirectory()) + QLatin1String(kTraceFileName);
    const bool saved = debugger_.saveTrace(std::filesystem::path(QFile::encodeName(path).toStdString()));
    // Success and failure both appear in the stop reason label, with the path put into the text,
    // and replace what it showed before.
    stopReason_->setText(toolText(saved ? DebuggerToolText::TraceSaved : DebuggerToolText::TraceNotSaved).arg(path));
}

void DebuggerWindow::openBreakpoints() {
    // The window deletes itself on closing, which empties the guarded pointer; the next call then
    // creates a new one. If it is still open, the same window is brought to the front.
    if (!breakpointsWindow_) {
        breakpointsWindow_ = new BreakpointsWindow(this, debugger_, owner_.emulator().settings().language);
        breakpointsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    breakpointsWindow_->show();
    breakpointsWindow_->raise();
}

void DebuggerWindow::openMemoryWatch() {
    // Follows the same pattern as openBreakpoints(): one window at a time, created anew after it
    // was closed.
    if (!memoryWatchWindow_) {
        memoryWatchWindow_ =
            new MemoryWatchWindow(this, owner_.emulator(), debugger_, owner_.emulator().settings().language);
        memoryWatchWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    memoryWatchWindow_->show();
    memoryWatchWindow_->raise();
}

// The settings record is the addresses' home between openings; it is written
// to the settings file when the program ends, even with this window open.
void DebuggerWindow::keepAddressesInSettings() {
    // The casts keep the low 16 bits, so 0x12345 would be stored as 0x2345.
    SettingsRecord& settings = owner_.emulator().settings();
    settings.breakAddress = static_cast<std::uint16_t>(state_.breakAddress);
    settings.dumpAddress = static_cast<std::uint16_t>(state_.dumpAddress);
}

QString DebuggerWindow::lineText(const QListWidget* list, int row) {
    // A row outside the list, such as -1, has no item and gives an empty string.
    const QListWidgetItem* item = list->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// --- What the commands read ------------------------------------------------

RegisterTexts DebuggerWindow::typedRegisters() const {
    return {latin1(pc_), latin1(a_), latin1(b_), latin1(x_), latin1(s_), latin1(cc_)};
}

std::string DebuggerWindow::typedBreakAddress() const { return latin1(breakAddress_); }

BreakType DebuggerWindow::chosenBreakType() const {
    // The button ids are the BreakType values 1 to 3. With no button checked the id is -1, and
    // NextStep is used.
    const int id = breakTypes_->checkedId();
    return id >= 1 && id <= 3 ? static_cast<BreakType>(id) : BreakType::NextStep;
}

BreakChecks DebuggerWindow::breakChecks() const {
    return {execCheck_->isChecked(), readCheck_->isChecked(), writeCheck_->isChecked()};
}

std::string DebuggerWindow::typedDumpAddress() const { return latin1(dumpAddress_); }
std::string DebuggerWindow::typedValue() const { return latin1(value_); }

// --- What the commands show ------------------------------------------------

void DebuggerWindow::showRegisters(const RegisterTexts& r, const std::string& flags) {
    pc_->setText(QString::fromStdString(r.pc));
    a_->setText(QString::fromStdString(r.a));
    b_->setText(QString::fromStdString(r.b));
    x_->setText(QString::fromStdString(r.x));
    s_->setText(QString::fromStdString(r.s));
    cc_->setText(QString::fromStdString(r.cc));
    flags_->setText(QString::fromStdString(flags));
}

void DebuggerWindow::showPorts(const std::vector<std::string>& lines) { fill(ports_, lines); }
// Refilling makes the first line current again, so a line chosen earlier for running to the cursor
// is lost with each new listing.
void DebuggerWindow::showPcListing(const std::vector<std::string>& lines) { fill(pcListing_, lines); }

void DebuggerWindow::showBreakSettings(const std::string& address, BreakType type) {
    breakAddress_->setText(QString::fromStdString(address));
    // A type without a button gives null here, and the previous choice then stays checked.
    if (QAbstractButton* radio = breakTypes_->button(static_cast<int>(type))) radio->setChecked(true);
}

void DebuggerWindow::showMemoryPanel(const MemoryPanelView& view) {
    value_->setText(QString::fromStdString(view.value));
    dumpAddress_->setText(QString::fromStdString(view.address));
    fill(disassembly_, view.disassembly);
    fill(dump_, view.dump);
}

void DebuggerWindow::showStopReason(const std::string& text) { stopReason_->setText(QString::fromStdString(text)); }
void DebuggerWindow::showTrace(const std::vector<std::string>& lines) {
    fill(traceList_, lines);
    // fill() has selected the first line; moving to the last one scrolls the list to the end of
    // the trace.
    if (traceList_->count() > 0) traceList_->setCurrentRow(traceList_->count() - 1);
}

// Each timeout calls runTick() through the connection made in the constructor, so a run advances
// only while this timer is active and the event loop is turning.
void DebuggerWindow::startRunTimer() { runTimer_->start(); }
void DebuggerWindow::stopRunTimer() { runTimer_->stop(); }
void DebuggerWindow::presentFrame() { owner_.presentFrame(); }

// --- Events ------------------------------------------------------------------

void DebuggerWindow::reject() { close(); }

// Escape ends here too, because reject() calls close(); the default reject() would only hide the
// dialog and leave the machine paused.
void DebuggerWindow::closeEvent(QCloseEvent* event) {
    // The debugger is closed before the addresses are stored, so the settings receive the state as
    // it stands after that call.
    debugger_.close();
    keepAddressesInSettings();
    // The handle is emptied first, so the main window honours the pause.
    if (owner_.debuggerWindow == this) owner_.debuggerWindow = nullptr;
    // Puts back the pause found at opening: a machine that was already paused stays paused.
    owner_.setPause(state_.savedPause);
    event->accept();
}

// Enter presses the button that has the focus; in a register box it
// confirms the change, anywhere else it is Exec.
void DebuggerWindow::keyPressEvent(QKeyEvent* event) {
    // Other keys go to QDialog, which turns Escape into reject(). Enter is kept from it, since it
    // would press the dialog's default button instead.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    // Check boxes, radio buttons and lists are not push buttons, so Enter on them falls through to
    // Exec. A click() on a disabled button does nothing.
    if (auto* b = qobject_cast<QPushButton*>(focus)) b->click();
    else if (focus == pc_ || focus == a_ || focus == b_ || focus == x_ || focus == s_ || focus == cc_) confirmChange_->click();
    else exec_->click();
}

bool DebuggerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QListWidget* list : {pcListing_, disassembly_, dump_}) {
            // Mouse events in a list arrive at its viewport and not at the list widget, so the
            // viewport is what has to be compared.
            if (watched != list->viewport()) continue;
            // After the list has taken the click into its selection.
            QTimer::singleShot(0, this, [this, list] { copySelection(list); });
        }
    }
    // The double click is not consumed, so the list still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

// Asks first, then copies the selected lines as the debugger built them, with their TABs. Any
// answer other than Ok leaves the clipboard untouched.
void DebuggerWindow::copySelection(QListWidget* list) {
    BoxRequest ask;
    ask.caption = owner_.text(kMsgConfirmationCaption);
    ask.text = owner_.text(kMsgCopyToClipboard);
    ask.icon = BoxRequest::Icon::Warning;
    ask.buttons = BoxRequest::Buttons::OkCancel;
    ask.topmost = true;
    if (owner_.showBox(ask) != BoxAnswer::Ok) return;

    // Two parallel vectors, one entry per row: listSelectionText() gets all the lines together
    // with the flags that say which are selected.
    std::vector<std::string> lines;
    std::vector<bool> selected;
    for (int row = 0; row < list->count(); ++row) {
        lines.push_back(lineText(list, row).toLatin1().toStdString());
        selected.push_back(list->item(row)->isSelected());
    }
    const std::string text = listSelectionText(lines, selected);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        BoxRequest failed;
        failed.caption = owner_.text(kMsgWarningCaption);
        failed.text = owner_.text(kMsgClipboardAccessError);
        failed.icon = BoxRequest::Icon::Warning;
        owner_.showBox(failed);
        return;
    }
    // The explicit length and the Latin-1 conversion turn each byte back into one character,
    // matching the way the lines were taken from the list.
    clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void DebuggerWindow::loadBinary() {
    const std::optional<QString> path = owner_.selectFile(FileSelectionMode::MemoryImage);
    // No path means that no file was chosen; the memory panel is then just shown again and nothing
    // is loaded.
    if (!path) {
        debugger_.showMemoryPanel();
        return;
    }
    // Only an unreadable file brings up a message here, with the path on its own line; other
    // results pass without a box from this method.
    if (debugger_.loadBinary(filePathForEmulator(*path)) ==
        BinaryLoadResult::CannotRead) {
        BoxRequest failed;
        failed.caption = owner_.text(kMsgWarningCaption);
        failed.text = owner_.text(kMsgBinaryFileUnreadable) + QLatin1Char('\n') + *path;
        failed.icon = BoxRequest::Icon::Warning;
        owner_.showBox(failed);
    }
}

}  // namespace zan
