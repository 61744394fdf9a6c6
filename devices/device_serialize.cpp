/*
 * Passes each device's fields through a StateArchive in a fixed order, the same code serving
 * saving and loading. The order of the calls is the layout of the record, so moving, adding or
 * dropping one changes that layout. Checks carry a text that names what is wrong when a value does
 * not fit.
 */
#include "devices/device_serialize.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zan {

namespace {
// Longer than any text a user types in one go; a damaged count stops here.
constexpr std::size_t kTypedTextMax = 64u << 20;
}  // namespace

void serialize(StateArchive& a, FrameBuffer& frame) {
    std::uint32_t width = FrameBuffer::kWidth;
    std::uint32_t height = FrameBuffer::kHeight;
    a.value(width);
    a.value(height);
    a.require(width == FrameBuffer::kWidth && height == FrameBuffer::kHeight, "the screen has another size");
    // Stops before the pixels, so a state of another size leaves the frame's lines as they were.
    if (!a.ok()) return;
    const std::uint64_t change = a.isLoading() ? frame.newRevision() : 0;
    for (int y = 0; y < FrameBuffer::kHeight; ++y) {
        // Saving takes the const overload of line(), which is given no revision; the cast only
        // lets both directions share one pointer type.
        std::uint32_t* line = a.isLoading() ? frame.line(y, change) : const_cast<std::uint32_t*>(std::as_const(frame).line(y));
        for (int x = 0; x < FrameBuffer::kWidth; ++x) a.value(line[x]);
    }
}

void serialize(StateArchive& a, VideoTerminal& t) {
    a.ranged(t.cursorPosition, 0, kScreenCells - 1, "the cursor position");
    a.ranged(t.cursorCell, 0, kScreenCells - 1, "the cursor cell");
    for (auto& row : t.savedCell) a.array(row);
    a.ranged(t.blinkPhase, 0, 1, "the cursor blink phase");
    a.ranged(t.shows, CursorCellShows::Unknown, CursorCellShows::Cursor, "the cursor cell's picture");
    a.array(t.cellGlyphs);
    a.value(t.bottomMarginBlank);
}

void serialize(StateArchive& a, KeyboardSimulation& s) {
    a.bytes(s.simulationText, kTypedTextMax);
    a.require(s.simulationText.empty() || s.simulationText.back() == 0, "the text being typed has no end");
    a.value(s.readIndex);
    // An index equal to the size is accepted: it stands just past the final byte.
    a.require(s.readIndex <= s.simulationText.size(), "the typing position is past its text");
    // A state is taken between steps: a step is never running in one.
    a.ranged(s.simulationState, SimulationIdle, SimulationStepDue, "the typing state");
    a.ranged(s.charactersPerStep, 1, 1 << 20, "the typing refresh");
    a.text(s.simulationFilePath);
    a.value(s.waitingCycles);
}

void serialize(StateArchive& a, PrinterState& p) {
    // Done on loading alone, so saving a state leaves an open print file open.
    if (a.isLoading()) closePrinter(p);
    a.value(p.lostBytes);
}

}  // namespace zan
