#include "data/help_general.h"

namespace zan {

// No line is longer than 83 characters; a line of one backslash is a rule.
const std::string_view kGeneralHelpEnglish = R"HELP(
Warning
\
This help only describes how the emulator itself is operated.
The user guides of the PROTEUS III, its BASIC and its programs are on the
documentation page of the zanthorel web site.
Please send your questions and fault reports to the author of zanthorel.

Keyboard shortcuts
\
- PAUSE to stop emulated computer processor. Press PAUSE again to restart it.
  The emulated screen stays on view while the processor is stopped.

- ESC to drop the line being typed: the machine's ESCAPE key. It does not
  reset the computer.

- SCROLL LOCK to simulate the PROTEUS 'Panic' button: the BASIC takes control
  again, the program in memory is kept.

- BACKSPACE to emulate the PROTEUS 'Break' key.

- F12 to make a fast screenshot without file dialog. The picture is saved as
  zanthorelxx.bmp, xx being the first free number from 01 to 99, in the folder
  that was current when zanthorel was started. The processor is stopped while
  the file is written. In window mode a box tells the name of the new file;
  in full-screen mode no box is shown.

- F5 to save the whole emulated computer at once (a quick state), F7 to come
  back to it. The quick state is kept beside the settings file.

- F9 to stop emulated computer processor and display 'debug' dialog box

- F11 to run the emulated computer as fast as the PC allows (warp), or at its
  clock rate again. The warp also comes on by itself while the keyboard
  simulation types or the tape moves, and goes off as soon as they stop. The
  status bar shows the speed reached, as a multiple of the clock rate (x37).

- PAGE-UP to enter full-screen mode.

- PAGE-DOWN to return to window mode.

File menu
\
Tape...
  Opens the tape unit window, which plays and records K7 tape files.
  - 'Load .k7' asks for a tape file. The default extension is k7, other
    extensions are accepted. Choose an existing file or type a new name: a
    new file gives an empty tape.
  - A tape is write-protected when loaded: BASIC can read it but not record
    on it. Untick the 'Protection' box to record.
  - The tape index is moved with the four buttons: rewind to the beginning
    (|<), fast rewind (<<), fast forward (>>) and wind to the end (>|).
    The counter shows the index in blocks of 512 bytes.
  - The list shows the files recorded on the tape with their position.
  - 'Unload .k7' removes the tape. A changed tape is written back to its file
    when it is unloaded, when another tape is loaded, at a hard reset and when
    zanthorel ends.
  The tape keeps working when its window is closed.

Simulate keyboard...
  Types a text into the emulated computer as if keyed in, much faster than by
  hand: a BASIC listing from a text file, or any text copied to the clipboard.
  The window shows how many lines have been typed out of the total, and says
  when the text is done. Typing stops at the end of the text, or at once with
  the 'Quit' button or when the window is closed; the window says so when it
  is opened again.
  The Settings command cannot be used while this window is open.

Save screenshot...
  Saves the emulated screen as a bmp file chosen in a file dialog.
  F12 does the same without the dialog.

Copy screen as text
  Puts the 16 rows of the emulated screen on the clipboard as text, to paste
  a listing or a result into another program.

Save state... / Load state...
  Saves the whole emulated computer (processor, memory, screen, tape position,
  BASIC, RAM and clock) in a state file (.zst) chosen in a file dialog, and
  brings it back. The tape itself is read again from its file. Quick save
  state (F5) and Quick load state (F7) do the same without the dialog.

Processor pause
  Stops and restarts the emulated processor, like the PAUSE key. This is not
  possible on the real computer.

Reset program
  Same as the PROTEUS 'Panic' button, or the SCROLL LOCK key.

Hard reset
  Switches the emulated computer off and on again: the memory is cleared.

Exit
  Ends zanthorel. The settings are saved for the next start.

Settings menu
\
Settings
  The language of zanthorel (French or English), the RAM size (16K or 32K),
  the BASIC ROM (8K or 14K), the processor frequency in kHz and the zoom
  factor of the display. Changing the RAM size or the BASIC ROM needs a hard
  reset: zanthorel asks before doing it.
  'Apply' puts the values in force and keeps the dialog open.
  'Resume where I left off at the next start' (ticked at first): zanthorel
  keeps the emulated computer when it ends and comes back to it at the next
  start, the program in memory and the screen as they were.

Debugger menu
\
Debugger
  Tools for specialists: processor registers, break conditions, step by step
  execution, disassembly, memory dump and patch, binary file loading.
  The contents of the lists (disassembly and memory dump) can be selected with
  the usual commands (click, SHIFT + click, CTRL + click) and copied to the
  clipboard by a double-click.

Help menu
\
About zanthorel...
  Version number, author, web site address and licence.

zanthorel help...
  This window.

zanthorel keyboard...
  The mapping of the PC keyboard onto the PROTEUS keyboard.

BASIC manual
  The manual of the PROTEUS BASIC (8K and 14K): commands, statements,
  functions, the editor, tape and printer, error messages. It opens in a
  window of its own, beside this one. Its file, basic.md, is installed with
  zanthorel; when it cannot be found, the window says where it was looked for.

Printer emulation
\
The printer is the file zanthorel-printer.txt, in the folder that was current
when zanthorel was started. Every byte sent to the printer is appended to the
file. The file is created when it is missing; zanthorel never deletes or
empties it: do it yourself when you want a fresh listing.
In BASIC, use PRINT and LIST with "#3" for screen and printer output, and with
"#2" for printer output only. With "#2" the screen and the keyboard are
inhibited; the 'Panic' button (SCROLL LOCK) gives control back.
)HELP";

}  // namespace zan
