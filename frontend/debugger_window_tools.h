#pragma once
// The debugger's two tool windows, each opened from the debugger window and
// closed with it: the breakpoint list, and the memory watch whose values
// follow the machine while it runs.
#include <QDialog>
#include <vector>

#include "data/messages.h"
#include "debugger/debugger.h"
#include "debugger/memory_watch.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace zan {

// Each line a breakpoint, ticked while it is enabled; a new one is typed as
// a line ("X key_wait", "W 0400-07FF if A=0D count 3") and added.
class BreakpointsWindow : public QDialog {
public:
    BreakpointsWindow(QWidget* parent, Debugger& debugger, Language language);
    // Its texts again in another language.
    void setLanguage(Language language);
    // The list again, from the debugger's.
    void refresh();
    // For the tests.
    QLineEdit* entry() const { return entry_; }
    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QLabel* message() const { return message_; }

private:
    void addTyped();
    void deleteSelected();
    void itemChanged(QListWidgetItem* item);
    void tellIfNotSaved();

    Debugger& debugger_;
    Language language_;
    QLineEdit* entry_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* message_ = nullptr;
    bool filling_ = false;
};

inline constexpr int kMemoryWatchMilliseconds = 200;

// Addresses or labels, each shown as a byte, a word or a BASIC number,
// read again every 200 ms (memory is only peeked).
class MemoryWatchWindow : public QDialog {
public:
    MemoryWatchWindow(QWidget* parent, Emulator& emulator, const Debugger& debugger, Language language);
    // Its texts again in another language.
    void setLanguage(Language language);
    void refresh();
    QLineEdit* entry() const { return entry_; }
    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QLabel* message() const { return message_; }

private:
    void addTyped();
    void deleteSelected();

    Emulator& emu_;
    const Debugger& debugger_;
    Language language_;
    std::vector<MemoryWatch> watches_;
    QLineEdit* entry_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* message_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace zan
