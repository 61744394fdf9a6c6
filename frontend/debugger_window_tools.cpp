/*
 * Builds two small dialogs on one common frame: a breakpoint list that edits the debugger's own
 * entries, and a memory watch that keeps its own list and reads the values again on a timer. In
 * both, a typed line goes through addTyped(), which either shows a message or changes the data and
 * then calls refresh() to bring the list up to date. Rows and entries share their index, and
 * deleting or ticking relies on it. The breakpoint window also reports when the debugger could not
 * save its list.
 */
#include "frontend/debugger_window_tools.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frontend/debugger_window_texts.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {

QString name(const char* text) { return QString::fromLatin1(text); }

// The common frame of both windows: the hint, the entry with its two
// buttons, the list and the message line.
struct ToolControls {
    // Plain pointers: the window is the parent of all five and deletes them.
    QLineEdit* entry;
    QListWidget* list;
    QPushButton* add;
    QPushButton* remove;
    QLabel* message;
};

// The texts of the frame in the language: title, hint and buttons.
void showToolTexts(QDialog* window, Language language, DebuggerToolText caption, DebuggerToolText hint) {
    window->setWindowTitle(debuggerToolText(language, caption));
    // The widgets are found by the object names buildTool() gave them, so a name changed there
    // must change here too, or the text silently stays as it was.
    if (auto* hintLabel = window->findChild<QLabel*>(name("hint"))) hintLabel->setText(debuggerToolText(language, hint));
    if (auto* add = window->findChild<QPushButton*>(name("add"))) add->setText(debuggerToolText(language, DebuggerToolText::Add));
    if (auto* remove = window->findChild<QPushButton*>(name("delete")))
        remove->setText(debuggerToolText(language, DebuggerToolText::Delete));
}

ToolControls buildTool(QDialog* window, Language language, DebuggerToolText caption, DebuggerToolText hint,
                       int listColumns) {
    window->setWindowFlags(kDialogWindowFlags);
    auto* hintLabel = new QLabel(window);
    hintLabel->setObjectName(name("hint"));
    hintLabel->setWordWrap(true);
    ToolControls c{new QLineEdit(window), new QListWidget(window), new QPushButton(window),
                   new QPushButton(window), new QLabel(window)};
    c.entry->setObjectName(name("entry"));
    c.list->setObjectName(name("list"));
    c.add->setObjectName(name("add"));
    c.remove->setObjectName(name("delete"));
    c.message->setObjectName(name("message"));
    c.add->setAutoDefault(false);
    c.remove->setAutoDefault(false);
    c.add->setDefault(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    c.list->setFont(fixed);
    c.entry->setFont(fixed);
    // Room for `listColumns` characters plus 24 pixels to spare; a minimum only, so the window can
    // be widened.
    c.list->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(listColumns, QLatin1Char('0'))) + 24);
    auto* row = new QHBoxLayout;
    row->addWidget(c.entry, 1);
    row->addWidget(c.add);
    row->addWidget(c.remove);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(hintLabel);
    layout->addLayout(row);
    layout->addWidget(c.list, 1);
    layout->addWidget(c.message);
    // Comes last, since it finds the hint and the buttons by the names set above.
    showToolTexts(window, language, caption, hint);
    return c;
}

}  // namespace

BreakpointsWindow::BreakpointsWindow(QWidget* parent, Debugger& debugger, Language language)
    : QDialog(parent), debugger_(debugger), language_(language) {
    setObjectName(name("breakpointsWindow"));
    const ToolControls c =
        buildTool(this, language, DebuggerToolText::BreakpointsCaption, DebuggerToolText::BreakpointHint, 44);
    entry_ = c.entry;
    list_ = c.list;
    add_ = c.add;
    delete_ = c.remove;
    message_ = c.message;
    connect(add_, &QPushButton::clicked, this, [this] { addTyped(); });
    connect(entry_, &QLineEdit::returnPressed, this, [this] { addTyped(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { itemChanged(item); });
    // The list is filled once here; later changes made elsewhere show only when refresh() is
    // called again.
    refresh();
}

void BreakpointsWindow::setLanguage(Language language) {
    language_ = language;
    showToolTexts(this, language, DebuggerToolText::BreakpointsCaption, DebuggerToolText::BreakpointHint);
    // Writes the warning again in the new language if the breakpoints are still unsaved.
    tellIfNotSaved();
}

void BreakpointsWindow::refresh() {
    // Setting an item's flags or tick emits itemChanged once it is in the list. Without this mark,
    // filling the list would send every breakpoint's state back to the debugger.
    filling_ = true;
    const int row = list_->currentRow();
    list_->clear();
    // Row i must stay entry i: deleteSelected() and itemChanged() pass the row to the debugger as
    // the index.
    for (const Breakpoint& b : debugger_.breakpoints().entries()) {
        auto* item = new QListWidgetItem(QString::fromStdString(breakpointLine(b)), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(b.enabled ? Qt::Checked : Qt::Unchecked);
    }
    // Keeps the current row where it can. After deleting the last of three, row 2 becomes 1; with
    // an empty list it becomes -1, which means none.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
    filling_ = false;
}

void BreakpointsWindow::addTyped() {
    std::string why;
    // A refused line stays in the entry to be corrected, with the debugger's reason below it.
    if (!debugger_.addBreakpoint(entry_->text().toStdString(), &why)) {
        message_->setText(QString::fromStdString(why));
        return;
    }
    message_->clear();
    entry_->clear();
    refresh();
    list_->setCurrentRow(list_->count() - 1);
    // After the message is cleared, or the warning would be wiped at once.
    tellIfNotSaved();
}

void BreakpointsWindow::tellIfNotSaved() {
    // Leaves the message line untouched when the breakpoints are saved.
    if (debugger_.breakpointsSaved()) return;
    const QString path = QString::fromStdString(debugger_.breakpointPath().string());
    message_->setText(debuggerToolText(language_, DebuggerToolText::BreakpointsNotSaved).arg(path));
}

void BreakpointsWindow::deleteSelected() {
    const int row = list_->currentRow();
    if (row < 0) return;
    debugger_.removeBreakpoint(static_cast<std::size_t>(row));
    refresh();
    tellIfNotSaved();
}

void BreakpointsWindow::itemChanged(QListWidgetItem* item) {
    // Only a tick made by the user goes on to the debugger, not those refresh() sets.
    if (filling_) return;
    const int row = list_->row(item);
    if (row < 0) return;
    debugger_.setBreakpointEnabled(static_cast<std::size_t>(row), item->checkState() == Qt::Checked);
    tellIfNotSaved();
}

MemoryWatchWindow::MemoryWatchWindow(QWidget* parent, Emulator& emulator, const Debugger& debugger, Language language)
    : QDialog(parent), emu_(emulator), debugger_(debugger), language_(language) {
    setObjectName(name("memoryWatchWindow"));
    const ToolControls c =
        buildTool(this, language, DebuggerToolText::MemoryWatchCaption, DebuggerToolText::MemoryWatchHint, 52);
    entry_ = c.entry;
    list_ = c.list;
    add_ = c.add;
    delete_ = c.remove;
    message_ = c.message;
    connect(add_, &QPushButton::clicked, this, [this] { addTyped(); });
    connect(entry_, &QLineEdit::returnPressed, this, [this] { addTyped(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteSelected(); });
    timer_ = new QTimer(this);
    timer_->setInterval(kMemoryWatchMilliseconds);
    connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
    // Runs from construction on, whether or not the window is visible.
    timer_->start();
}

void MemoryWatchWindow::setLanguage(Language language) {
    language_ = language;
    showToolTexts(this, language, DebuggerToolText::MemoryWatchCaption, DebuggerToolText::MemoryWatchHint);
    // The message may be in the former language, and is shown again at the next refused line.
    message_->clear();
}

// Updates the rows in place instead of clearing the list, so the selection and scroll position
// survive the timer. With the second of three watches gone, the last row is dropped and row 1
// takes the text of the former third.
void MemoryWatchWindow::refresh() {
    while (list_->count() > static_cast<int>(watches_.size())) delete list_->takeItem(list_->count() - 1);
    for (std::size_t i = 0; i < watches_.size(); ++i) {
        const QString line = QString::fromStdString(memoryWatchLine(watches_[i], emu_.bus()));
        const int row = static_cast<int>(i);
        if (row < list_->count()) {
            // Unchanged lines are left alone, which avoids needless repaints five times a second.
            if (list_->item(row)->text() != line) list_->item(row)->setText(line);
        } else {
            list_->addItem(line);
        }
    }
}

void MemoryWatchWindow::addTyped() {
    // The symbols are used while parsing, so that a label can stand for an address.
    const auto watch = parseMemoryWatch(entry_->text().toStdString(), debugger_.symbols());
    if (!watch) {
        message_->setText(debuggerToolText(language_, DebuggerToolText::NotAWatch));
        return;
    }
    message_->clear();
    entry_->clear();
    // No check for duplicates: the same address can be watched twice, for instance as a byte and
    // as a word.
    watches_.push_back(*watch);
    refresh();
}

void MemoryWatchWindow::deleteSelected() {
    const int row = list_->currentRow();
    // The row is tested against watches_ as well, because it is used as an index into that vector
    // and not into the list.
    if (row < 0 || row >= static_cast<int>(watches_.size())) return;
    watches_.erase(watches_.begin() + row);
    refresh();
}

}  // namespace zan
