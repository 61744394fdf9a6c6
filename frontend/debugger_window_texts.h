#pragma once
// The texts of the debugger's own tools (breakpoints, trace, step out, run
// to cursor, memory watch), in both languages.
#include <QString>

#include "data/messages.h"

namespace zan {

enum class DebuggerToolText {
    StepOut,
    RunToCursor,
    Trace,
    SaveTrace,
    TraceSaved,      // "%1" = the file
    TraceNotSaved,   // "%1" = the file
    Breakpoints,
    BreakpointsCaption,
    BreakpointHint,
    Add,
    Delete,
    MemoryWatch,
    MemoryWatchCaption,
    MemoryWatchHint,
    NotAWatch,
    BreakpointsNotSaved,  // "%1" = the file
};

QString debuggerToolText(Language language, DebuggerToolText text);

}  // namespace zan
