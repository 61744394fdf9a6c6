#pragma once
#include <string>
#include <vector>

#include "debugger/debugger_state.h"
#include "debugger/memory_panel.h"
#include "debugger/register_texts.h"

namespace zan {

// The three break conditions, as checked in the window at this moment.
struct BreakChecks {
    bool exec = false;   // PC reaches the address
    bool read = false;   // an instruction reads it
    bool write = false;  // an instruction writes it
};

// What the debugger's commands need of the window that shows them: the
// boxes as the user typed them, the lists to fill, the run timer, and the
// presentation of the machine's screen. The desktop window implements it;
// the tests implement it with plain fields.
class DebuggerPanel {
public:
    virtual ~DebuggerPanel() = default;

    virtual RegisterTexts typedRegisters() const = 0;
    virtual std::string typedBreakAddress() const = 0;
    virtual BreakType chosenBreakType() const = 0;
    virtual BreakChecks breakChecks() const = 0;
    virtual std::string typedDumpAddress() const = 0;
    virtual std::string typedValue() const = 0;

    virtual void showRegisters(const RegisterTexts& registers, const std::string& flags) = 0;
    virtual void showPorts(const std::vector<std::string>& lines) = 0;
    virtual void showPcListing(const std::vector<std::string>& lines) = 0;
    virtual void showBreakSettings(const std::string& address, BreakType type) = 0;
    virtual void showMemoryPanel(const MemoryPanelView& view) = 0;

    // Why a run stopped ("Breakpoint 2: X key_wait"), or an empty text when
    // a new command starts.
    virtual void showStopReason(const std::string& text) = 0;
    // The last instructions traced, shown on a stop while tracing.
    virtual void showTrace(const std::vector<std::string>& lines) = 0;

    virtual void startRunTimer() = 0;  // restarts it when it runs
    virtual void stopRunTimer() = 0;
    virtual void presentFrame() = 0;
};

}  // namespace zan
