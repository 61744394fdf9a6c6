// The debugger's boxes and commands: whatever is typed into the register,
// address and value boxes, and in whatever order its buttons are pressed, on
// a machine running its BASIC.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "debugger/debugger.h"
#include "watched_machine.h"

namespace {

using namespace zan;

// The window's boxes as the fuzzer types them; what is shown is dropped.
struct TypedPanel : DebuggerPanel {
    // The boxes keep their contents from one step to the next, as on screen, so a command may meet
    // an entry typed long before it.
    RegisterTexts typed;
    std::string breakEntry, dumpEntry, valueEntry;
    BreakType breakChoice = BreakType::NextStep;
    BreakChecks checks;

    RegisterTexts typedRegisters() const override { return typed; }
    std::string typedBreakAddress() const override { return breakEntry; }
    BreakType chosenBreakType() const override { return breakChoice; }
    BreakChecks breakChecks() const override { return checks; }
    std::string typedDumpAddress() const override { return dumpEntry; }
    std::string typedValue() const override { return valueEntry; }
    void showRegisters(const RegisterTexts&, const std::string&) override {}
    void showPorts(const std::vector<std::string>&) override {}
    void showPcListing(const std::vector<std::string>& lines) override {
        // The one result checked here: the listing must have 20 lines wherever PC points, even at
        // the ends of memory.
        if (lines.size() != 20) fuzz::finding("the PC listing has " + std::to_string(lines.size()) + " lines");
    }
    void showBreakSettings(const std::string&, BreakType) override {}
    void showMemoryPanel(const MemoryPanelView&) override {}
    void showStopReason(const std::string&) override {}
    void showTrace(const std::vector<std::string>&) override {}
    // No timer runs: ticks come only from the fuzzer, so they also arrive before a start or after
    // a stop.
    void startRunTimer() override {}
    void stopRunTimer() override {}
    void presentFrame() override {}
};

// At most 12 characters, and possibly none, so empty boxes are tried too.
std::string box(FuzzedDataProvider& in) { return in.ConsumeRandomLengthString(12); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static Emulator emu(fuzz::scratchFolder());  // a cold start for each input, one machine
    emu.settings().basicVariant = in.ConsumeBool() ? BasicVariant::Basic14K : BasicVariant::Basic8K;
    emu.hardReset();
    DebuggerState state;
    TypedPanel panel;
    Debugger debugger(emu, state, panel);
    debugger.open();
    // Each pass uses up at least one byte for its choice, so the loop ends. A choice byte of 25
    // gives 25 % 12 = 1, confirmChange.
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 11)) {
        // Braces evaluate from left to right, so the same input always fills the same boxes.
        case 0: panel.typed = {box(in), box(in), box(in), box(in), box(in), box(in)}; break;
        case 1: debugger.confirmChange(); break;
        case 2: debugger.cancelChange(); break;
        case 3:
            panel.breakEntry = box(in);
            // Held to 1 to 3 before the cast, which checks nothing itself.
            panel.breakChoice = static_cast<BreakType>(in.ConsumeIntegralInRange(1, 3));
            panel.checks = {in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool()};
            debugger.exec();
            break;
        case 4: debugger.runTick(); break;
        case 5: debugger.stop(); break;
        case 6: panel.dumpEntry = box(in); debugger.refreshMemory(); break;
        case 7: panel.valueEntry = box(in); debugger.modifyByte(); break;
        // Types without pressing a button: a following modifyByte then meets an address that
        // refreshMemory has not yet seen.
        case 8: panel.dumpEntry = box(in); panel.valueEntry = box(in); break;
        case 9: debugger.showMemoryPanel(); break;
        case 10: debugger.close(); debugger.open(); break;
        // Moves PC to any of the 65536 addresses, then opens the debugger again without closing it
        // first.
        default: test::inside(emu).PC = in.ConsumeIntegral<std::uint16_t>(); debugger.open(); break;
        }
    }
    // The machine is static and outlives this debugger, its state and its panel, so the session is
    // closed before they go.
    debugger.close();
    return 0;
}
