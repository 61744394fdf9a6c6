/*
 * Gives names to indexes into messageCatalogue(), to be passed with a language to messageText or
 * formatMessage. The number is used directly as the array index, so changing one silently shows
 * another entry's text. Some constants take their value from a NotificationCode through
 * catalogueNumber, so the notification and the name lead to the same entry. The names reach up to
 * 216, the last index that kMessageCount (217) admits; a higher one gives an empty text until the
 * count and the catalogue grow with it. An entry marked "%s" needs formatMessage, as messageText
 * leaves the placeholder in.
 */
#pragma once
// The catalogue's entry numbers, by name. The numbers are the catalogue's own
// and never change: the texts belong to the machine's program, not to us.
// Entries that read "?" have no name.
#include "core/notifications.h"

namespace zan {

// --- Window, boxes and their captions ------------------------------------
inline constexpr int kMsgWindowTitle = 0;  // "%s" = version text
inline constexpr int kMsgAboutCaption = 1;
// With an entry "x %s" and the argument "2", formatMessage gives "x 2". It edits a copy, so the
// catalogue entry can be filled again with another argument.
inline constexpr int kMsgAboutVersion = 2;  // "%s" = version text
inline constexpr int kMsgAboutDescription = 3;
inline constexpr int kMsgAboutCredits = 4;
inline constexpr int kMsgAboutLicenceTitle = 5;
inline constexpr int kMsgAboutLicence = 6;
// Numbers 7 and 9, on either side, have no name here. They are still valid indexes: messageText
// returns what the catalogue holds there, not an empty text.
inline constexpr int kMsgHelpCaption = 8;
inline constexpr int kMsgWarningCaption = 10;
inline constexpr int kMsgFatalErrorCaption = 11;
inline constexpr int kMsgConfirmationCaption = 12;
inline constexpr int kMsgQuitQuestion = 14;
inline constexpr int kMsgRebootNeeded = 15;
inline constexpr int kMsgRepeatedWarningHint = 16;
// The jump from 16 to 20 has to stay. Closing it by renumbering this entry to 17 would fetch the
// text at index 17 instead.
inline constexpr int kMsgNotEnoughMemory = 20;
inline constexpr int kMsgTimerCreationFailed = 21;
inline constexpr int kMsgWindowRegistrationFailed = 22;
inline constexpr int kMsgWindowCreationFailed = 23;
inline constexpr int kMsgFrameBufferFailed = 24;
inline constexpr int kMsgCopyToClipboard = 26;
inline constexpr int kMsgClipboardEmpty = 27;

// --- Tape, processor and printer warnings --------------------------------
inline constexpr int kMsgTapeOpenError = catalogueNumber(NotificationCode::TapeOpenError);  // 28
// A plain number, unlike 28, 30 and 31 around it: it does not follow NotificationCode, so a change
// to that enum leaves it where it is.
inline constexpr int kMsgTapeReadError = 29;
// Computed at compile time, so catalogueNumber has to stay constexpr. messageText gives the same
// text for this constant as for NotificationCode::TapeWriteError.
inline constexpr int kMsgTapeWriteError = catalogueNumber(NotificationCode::TapeWriteError);  // 30
inline constexpr int kMsgTapeTooLarge = catalogueNumber(NotificationCode::TapeTooLarge);  // 31
inline constexpr int kMsgNoTapeLoaded = 32;
inline constexpr int kMsgBeginningOfTape = 33;
// The value comes from the enum; the number in the trailing comment is a note that the compiler
// does not check, so update it by hand if the enum changes.
inline constexpr int kMsgIllegalOpcode = catalogueNumber(NotificationCode::IllegalOpcode);  // 35
inline constexpr int kMsgPrinterOpenError = 36;
inline constexpr int kMsgPrinterWriteError = catalogueNumber(NotificationCode::PrinterWriteError);  // 37
inline constexpr int kMsgTapeEmpty = 39;
inline constexpr int kMsgEndOfTape = catalogueNumber(NotificationCode::EndOfTape);  // 40
inline constexpr int kMsgTapeRewound = 41;
inline constexpr int kMsgTapeWriteProtected = catalogueNumber(NotificationCode::TapeWriteProtected);  // 42
inline constexpr int kMsgTapeBackupFound = catalogueNumber(NotificationCode::TapeBackupFound);  // 43
// The path is inserted after the search for "%s" is over, so a path that itself contains "%s"
// appears exactly as it is.
inline constexpr int kMsgOldContentKept = 44;  // "%s" = the backup's path

// --- Menus -----------------------------------------------------------------
inline constexpr int kMsgFileMenu = 48;
// Number order is not menu order. Further commands sit at 175, 193, 195 to 198 and 216, so a menu
// has to be built from the names, not by counting up from 49.
inline constexpr int kMsgTapeCommand = 49;
// A separate entry from kMsgLoadTape (142) in the tape unit window, just as 51 is separate from
// 143. Rewording one leaves the other as it was.
inline constexpr int kMsgLoadTapeCommand = 50;
inline constexpr int kMsgUnloadTapeCommand = 51;
inline constexpr int kMsgRewindTapeCommand = 52;
inline constexpr int kMsgScreenshotCommand = 53;
inline constexpr int kMsgOpenPrinterFileCommand = 54;
inline constexpr int kMsgPrinterCommand = 55;
inline constexpr int kMsgPauseCommand = 56;
inline constexpr int kMsgResetProgramCommand = 57;
inline constexpr int kMsgHardResetCommand = 58;
inline constexpr int kMsgExitCommand = 59;
inline constexpr int kMsgOptionsMenu = 60;
inline constexpr int kMsgSettingsCommand = 61;
inline constexpr int kMsgLanguageCommand = 62;
inline constexpr int kMsgSimulateKeyboardCommand = 63;
// 64 is skipped before this entry, and 68 and 69 before the Help menu. A loop over the whole range
// would also pick up those unnamed entries.
inline constexpr int kMsgToolsMenu = 65;
inline constexpr int kMsgDebuggerCommand = 66;
inline constexpr int kMsgMemoryDumpCommand = 67;
inline constexpr int kMsgHelpMenu = 70;
inline constexpr int kMsgAboutCommand = 71;
inline constexpr int kMsgHelpCommand = 72;
inline constexpr int kMsgKeyboardHelpCommand = 73;

// --- Standard buttons --------------------------------------------------------
inline constexpr int kMsgClose = 75;
inline constexpr int kMsgApply = 76;
inline constexpr int kMsgRestoreDefaults = 77;
// The debugger has its own kMsgCancelChange (153), so a new wording here does not reach that
// entry.
inline constexpr int kMsgCancel = 78;
inline constexpr int kMsgOk = 79;

// --- Settings dialog ---------------------------------------------------------
inline constexpr int kMsgSettingsCaption = 80;
inline constexpr int kMsgLanguageGroup = 81;
// The names of the languages, not values of the language setting. French and English are stored as
// 0 and 1; passing 83 to languageFromSetting would give French, since only 1 selects English.
inline constexpr int kMsgFrench = 82;
inline constexpr int kMsgEnglish = 83;
inline constexpr int kMsgRamSizeGroup = 84;
inline constexpr int kMsgBasicVersionGroup = 85;
inline constexpr int kMsgClockFrequency = 86;
inline constexpr int kMsgNormalSpeed = 87;
inline constexpr int kMsgProcessorGroup = 88;
inline constexpr int kMsgStopOnInvalidOpcode = 89;
inline constexpr int kMsgCursor = 90;
inline constexpr int kMsgBlinkingCursor = 91;
inline constexpr int kMsgDisplayGroup = 92;
inline constexpr int kMsgFullScreen = 93;
inline constexpr int kMsgWindowed = 94;
inline constexpr int kMsgZoomGroup = 95;
inline constexpr int kMsgZoomWidth = 96;
inline constexpr int kMsgZoomWidthUnit = 97;
inline constexpr int kMsgZoomHeight = 98;
inline constexpr int kMsgZoomHeightUnit = 99;
inline constexpr int kMsgDisplayColoursGroup = 100;
inline constexpr int kMsgCharacters = 101;
inline constexpr int kMsgBackground = 102;
inline constexpr int kMsgWhite = 103;
inline constexpr int kMsgGreen = 104;
inline constexpr int kMsgAmber = 105;
inline constexpr int kMsgBlack = 106;
inline constexpr int kMsgSound = 107;
inline constexpr int kMsgPrinterGroup = 108;
inline constexpr int kMsgPrinterFile = 109;
inline constexpr int kMsgAppendToFile = 110;
inline constexpr int kMsgEmptyFile = 111;
inline constexpr int kMsgFoldersGroup = 112;
inline constexpr int kMsgKeyboardGroup = 114;
inline constexpr int kMsgAzertyKeyboard = 115;
inline constexpr int kMsgQwertyKeyboard = 116;

// --- Keyboard simulation window ------------------------------------------------
inline constexpr int kMsgSimulationCaption = 120;
inline constexpr int kMsgSimulationFileGroup = 121;
inline constexpr int kMsgBrowse = 122;
inline constexpr int kMsgSimulationExplanation = 123;
inline constexpr int kMsgRefreshEveryKey = 124;
inline constexpr int kMsgRefreshEveryLine = 125;
// 126 has no name, so this entry does not directly follow kMsgRefreshEveryLine (125).
inline constexpr int kMsgSimulationQuit = 127;
inline constexpr int kMsgSimulateClipboard = 128;
inline constexpr int kMsgSimulateFile = 129;

// --- Screenshots, clipboard and files -------------------------------------------
inline constexpr int kMsgScreenshotSaved = 132;
inline constexpr int kMsgScreenshotLimit = 133;
inline constexpr int kMsgScreenshotError = 134;
inline constexpr int kMsgScreenshotFile = 135;
inline constexpr int kMsgScreenshotCancelled = 136;
inline constexpr int kMsgScreenshotExists = 137;
inline constexpr int kMsgScreenshotWriteFailed = 138;

// --- Tape unit window ------------------------------------------------------------
inline constexpr int kMsgTapeUnitCaption = 140;
inline constexpr int kMsgWriteProtection = 141;
inline constexpr int kMsgLoadTape = 142;
inline constexpr int kMsgUnloadTape = 143;

// 144 is unnamed and separates this entry from the tape unit's; 147 to 149 are likewise unnamed
// before the debugger's block starts at 150.
inline constexpr int kMsgClipboardAccessError = 145;
inline constexpr int kMsgBinaryFileUnreadable = 146;

// --- Debugger window ---------------------------------------------------------------
inline constexpr int kMsgDebuggerCaption = 150;
inline constexpr int kMsgRegistersGroup = 151;
inline constexpr int kMsgConfirmChange = 152;
inline constexpr int kMsgCancelChange = 153;
inline constexpr int kMsgFlagsGroup = 154;
inline constexpr int kMsgPortsGroup = 155;
inline constexpr int kMsgPcListingGroup = 156;
inline constexpr int kMsgExecutionGroup = 157;
inline constexpr int kMsgBreakType = 158;
inline constexpr int kMsgExec = 159;
inline constexpr int kMsgStop = 160;
inline constexpr int kMsgBreakAt = 161;
inline constexpr int kMsgGo = 162;
inline constexpr int kMsgNextStep = 163;
inline constexpr int kMsgStepOver = 164;
inline constexpr int kMsgMemoryGroup = 165;
inline constexpr int kMsgAddress = 166;
inline constexpr int kMsgValue = 167;
inline constexpr int kMsgRefresh = 168;
inline constexpr int kMsgModify = 169;
inline constexpr int kMsgDump = 170;
inline constexpr int kMsgPatch = 171;
inline constexpr int kMsgNext = 172;
inline constexpr int kMsgLoadBinaryFile = 173;
inline constexpr int kMsgListCopyHint = 174;

// --- Later entries -------------------------------------------------------------------
inline constexpr int kMsgCopyScreenTextCommand = 175;
// The path is the single argument of formatMessage. A '%' elsewhere in the entry is kept, because
// only the exact pair "%s" is searched for.
inline constexpr int kMsgCreateFileQuestion = 176;  // "%s" = the file's path
inline constexpr int kMsgCreateFileFailed = 177;
inline constexpr int kMsgSettingsNotSaved = 178;
inline constexpr int kMsgPaused = 179;
inline constexpr int kMsgProgramWillBeLost = 180;
inline constexpr int kMsgHardResetQuestion = 181;
// The file dialogs' filters.
inline constexpr int kMsgTapeFilesFilter = 182;
// The filters run from 182 to 186. 187, which follows them directly, is a message and not a
// filter.
inline constexpr int kMsgAllFilesFilter = 183;
inline constexpr int kMsgPicturesFilter = 184;
inline constexpr int kMsgBasicTextsFilter = 185;
inline constexpr int kMsgBinaryFilesFilter = 186;
inline constexpr int kMsgTextFileUnreadable = 187;
// Files dropped on the main window; "%s" = the files' names.
inline constexpr int kMsgDropUnknownKind = 188;
// Several names have to be joined into one string before the call, because formatMessage fills one
// placeholder and takes one argument.
inline constexpr int kMsgDropSeveralOfAKind = 189;
// The keyboard simulation's progress; "%s" = "lines typed / lines".
inline constexpr int kMsgTypingProgress = 190;
inline constexpr int kMsgTypingDone = 191;
inline constexpr int kMsgTypingStopped = 192;
inline constexpr int kMsgBasicManualCommand = 193;
inline constexpr int kMsgBasicManualMissing = 194;

// Machine states: the File menu, the quick keys, what loading and saving say.
inline constexpr int kMsgSaveStateCommand = 195;
inline constexpr int kMsgLoadStateCommand = 196;
inline constexpr int kMsgQuickSaveStateCommand = 197;
inline constexpr int kMsgQuickLoadStateCommand = 198;
inline constexpr int kMsgStateFilesFilter = 199;
inline constexpr int kMsgStateSaved = 200;
inline constexpr int kMsgStateLoaded = 201;
inline constexpr int kMsgStateReadFailed = 202;
inline constexpr int kMsgStateWriteFailed = 203;
inline constexpr int kMsgStateNotAState = 204;
inline constexpr int kMsgStateNewerVersion = 205;
inline constexpr int kMsgStateTruncated = 206;
inline constexpr int kMsgStateDamaged = 207;
inline constexpr int kMsgStateTapeChanged = 208;  // "%s" = the tape's path
// Takes the same argument as 208, so a caller can choose between the two numbers first and then
// format either with the same call.
inline constexpr int kMsgStateTapeMissing = 209;  // "%s" = the tape's path
inline constexpr int kMsgStateErrorCaption = 210;
inline constexpr int kMsgNoQuickState = 211;
// Resuming at the next start.
inline constexpr int kMsgResumeAtStart = 212;
inline constexpr int kMsgResumeFailed = 213;  // "%s" = where the state was put aside
// Distinct from the general kMsgSettingsNotSaved (178): the two entries can be worded
// independently.
inline constexpr int kMsgResumeSettingNotSaved = 214;
inline constexpr int kMsgCloseDebuggerFirst = 215;
// The warp.
inline constexpr int kMsgWarpCommand = 216;

}  // namespace zan
