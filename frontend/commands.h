#pragma once
// The commands of the menu bar: what each is called in code and in the
// widget tree, and the catalogue entry that names it on screen.
#include <array>

#include "data/message_numbers.h"

namespace zan {

enum class Command {
    Tape,
    Screenshot,
    CopyScreenText,
    SimulateKeyboard,
    SaveState,
    LoadState,
    QuickSaveState,
    QuickLoadState,
    Pause,
    Warp,
    ResetProgram,
    HardReset,
    Exit,
    Settings,
    Debugger,
    About,
    Help,
    KeyboardHelp,
    BasicManual,
};

struct CommandInfo {
    Command command;
    int message;             // its text in the menu
    const char* objectName;  // its QAction's object name
};

// Every command, in the order of the menus.
inline constexpr std::array<CommandInfo, 19> kCommands{{
    {Command::Tape, kMsgTapeCommand, "tapeCommand"},
    {Command::Screenshot, kMsgScreenshotCommand, "screenshotCommand"},
    {Command::CopyScreenText, kMsgCopyScreenTextCommand, "copyScreenTextCommand"},
    {Command::SimulateKeyboard, kMsgSimulateKeyboardCommand, "simulateKeyboardCommand"},
    {Command::SaveState, kMsgSaveStateCommand, "saveStateCommand"},
    {Command::LoadState, kMsgLoadStateCommand, "loadStateCommand"},
    {Command::QuickSaveState, kMsgQuickSaveStateCommand, "quickSaveStateCommand"},
    {Command::QuickLoadState, kMsgQuickLoadStateCommand, "quickLoadStateCommand"},
    {Command::Pause, kMsgPauseCommand, "pauseCommand"},
    {Command::Warp, kMsgWarpCommand, "warpCommand"},
    {Command::ResetProgram, kMsgResetProgramCommand, "resetProgramCommand"},
    {Command::HardReset, kMsgHardResetCommand, "hardResetCommand"},
    {Command::Exit, kMsgExitCommand, "exitCommand"},
    {Command::Settings, kMsgSettingsCommand, "settingsCommand"},
    {Command::Debugger, kMsgDebuggerCommand, "debuggerCommand"},
    {Command::About, kMsgAboutCommand, "aboutCommand"},
    {Command::Help, kMsgHelpCommand, "helpCommand"},
    {Command::KeyboardHelp, kMsgKeyboardHelpCommand, "keyboardHelpCommand"},
    {Command::BasicManual, kMsgBasicManualCommand, "basicManualCommand"},
}};

constexpr const CommandInfo& commandInfo(Command command) { return kCommands[static_cast<std::size_t>(command)]; }

constexpr bool commandsInOrder() {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (static_cast<std::size_t>(kCommands[i].command) != i) return false;
    return true;
}
static_assert(commandsInOrder(), "kCommands lists the commands in the order of the enum");

}  // namespace zan
