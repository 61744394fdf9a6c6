#pragma once
// The debugger: a modeless window over the main window that shows and edits
// the processor's registers, shows the ports, lists the instructions at PC,
// steps and runs the processor itself under its own 100 ms timer, and shows,
// patches and loads memory. While it is open the machine's own run stays
// paused and the main window refuses every pause change.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

#include "debugger/debugger.h"
#include "debugger/debugger_panel.h"
#include "debugger/debugger_state.h"
#include "frontend/debugger_window_texts.h"
#include "frontend/debugger_window_tools.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zan {

class MainWindow;

class DebuggerWindow : public QDialog, public DebuggerPanel {
public:
    // Takes the main window's pause and pauses the machine; the caller then
    // stores the window in the main window's handle and shows it.
    explicit DebuggerWindow(MainWindow& owner);
    ~DebuggerWindow() override;

    bool running() const { return debugger_.running(); }
    // The text of a list's line as the debugger built it (TABs kept). Every
    // control has an object name (pc, exec, dumpList...) for the tests.
    static QString lineText(const QListWidget* list, int row);

    // The file the trace is saved to, in the start folder.
    static constexpr const char* kTraceFileName = "zanthorel-trace.txt";

    // --- DebuggerPanel ------------------------------------------------------
    RegisterTexts typedRegisters() const override;
    std::string typedBreakAddress() const override;
    BreakType chosenBreakType() const override;
    BreakChecks breakChecks() const override;
    std::string typedDumpAddress() const override;
    std::string typedValue() const override;
    void showRegisters(const RegisterTexts& registers, const std::string& flags) override;
    void showPorts(const std::vector<std::string>& lines) override;
    void showPcListing(const std::vector<std::string>& lines) override;
    void showBreakSettings(const std::string& address, BreakType type) override;
    void showMemoryPanel(const MemoryPanelView& view) override;
    void showStopReason(const std::string& text) override;
    void showTrace(const std::vector<std::string>& lines) override;
    void startRunTimer() override;
    void stopRunTimer() override;
    void presentFrame() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A language change rewrites every text, its tool windows' too.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Escape: the window closes, as with its close box.
    void reject() override;

private:
    void buildControls();
    void setTexts();
    void connectCommands();
    void copySelection(QListWidget* list);
    void loadBinary();
    void keepAddressesInSettings();
    void saveTrace();
    void openBreakpoints();
    void openMemoryWatch();
    QString toolText(DebuggerToolText text) const;

    MainWindow& owner_;
    // Its two addresses come from the settings at every opening and go back
    // there at every change, so the settings file keeps them between runs.
    DebuggerState state_;
    Debugger debugger_;
    QTimer* runTimer_ = nullptr;

    // Registers.
    QGroupBox* registersGroup_ = nullptr;
    QLineEdit* pc_ = nullptr;
    QLineEdit* a_ = nullptr;
    QLineEdit* b_ = nullptr;
    QLineEdit* x_ = nullptr;
    QLineEdit* s_ = nullptr;
    QLineEdit* cc_ = nullptr;
    QLineEdit* flags_ = nullptr;
    QPushButton* confirmChange_ = nullptr;
    QPushButton* cancelChange_ = nullptr;
    // Ports and the instructions at PC.
    QGroupBox* portsGroup_ = nullptr;
    QListWidget* ports_ = nullptr;
    QGroupBox* pcListingGroup_ = nullptr;
    QListWidget* pcListing_ = nullptr;
    // Execution.
    QGroupBox* executionGroup_ = nullptr;
    QLabel* breakTypeLabel_ = nullptr;
    QCheckBox* execCheck_ = nullptr;
    QCheckBox* readCheck_ = nullptr;
    QCheckBox* writeCheck_ = nullptr;
    QLabel* breakAddressLabel_ = nullptr;
    QLineEdit* breakAddress_ = nullptr;
    QButtonGroup* breakTypes_ = nullptr;  // the radio buttons, by BreakType
    QRadioButton* go_ = nullptr;
    QRadioButton* nextStep_ = nullptr;
    QRadioButton* stepOver_ = nullptr;
    QPushButton* exec_ = nullptr;
    QPushButton* stop_ = nullptr;
    // Memory.
    QGroupBox* memoryGroup_ = nullptr;
    QListWidget* disassembly_ = nullptr;
    QLabel* dumpAddressLabel_ = nullptr;
    QLineEdit* dumpAddress_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* loadBinary_ = nullptr;
    QListWidget* dump_ = nullptr;
    QLabel* copyHint_ = nullptr;
    // Tools, and why the last run stopped.
    QPushButton* stepOut_ = nullptr;
    QPushButton* runToCursor_ = nullptr;
    QCheckBox* traceCheck_ = nullptr;
    QPushButton* saveTrace_ = nullptr;
    QPushButton* breakpointsButton_ = nullptr;
    QPushButton* watchButton_ = nullptr;
    QLabel* stopReason_ = nullptr;
    QListWidget* traceList_ = nullptr;
    QPointer<BreakpointsWindow> breakpointsWindow_;
    QPointer<MemoryWatchWindow> memoryWatchWindow_;
};

}  // namespace zan
