#pragma once
// The devices' records in a state file, one function each that both saves
// and loads (see StateArchive).
#include "core/frame_buffer.h"
#include "core/state_archive.h"
#include "devices/keyboard_simulation.h"
#include "devices/printer.h"
#include "devices/video_terminal.h"

namespace zan {

// The 216 lines' pixels in screen order. Loading stamps every line with a
// new revision, so a display redraws the whole screen.
void serialize(StateArchive& archive, FrameBuffer& frame);
void serialize(StateArchive& archive, VideoTerminal& terminal);
// The text being typed and where the typing stands.
void serialize(StateArchive& archive, KeyboardSimulation& simulation);
// The count of lost bytes. The file itself is the user's: a line still open
// is closed on load, and the next byte printed opens the file again.
void serialize(StateArchive& archive, PrinterState& printer);

}  // namespace zan
