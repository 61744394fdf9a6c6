#pragma once
// The program's main window: the machine's screen between the menu bar and
// the status bar, the timer that drives the machine, the host keys and
// menu commands, and the message boxes every window of the program uses.
//
// For the windows that hang off the menu (settings, about, help, tape unit,
// keyboard simulation, debugger):
// - change the machine only through emulator();
// - give dialogs kDialogWindowFlags (a close button only); make a modeless
//   window a child of this window (kDialogWindowFlags, or Qt::Window for one
//   that may be maximised) with Qt::WA_DeleteOnClose, and keep it in its
//   handle below (tapeWindow, simulationWindow, helpWindow, manualWindow,
//   debuggerWindow):
//   the handle empties itself when the window is deleted, and "open"
//   commands do nothing while it is set;
// - show boxes with showBox() (or the helpers built on it) and choose files
//   with selectFile(), never with QMessageBox or QFileDialog directly: tests
//   answer both through their hooks, so no test waits on a box;
// - texts come from text(kMsg...), the catalogue in the current language.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "data/help_texts.h"
#include "devices/file_replacement.h"
#include "emulator/emulator.h"
#include "frontend/commands.h"
#include "frontend/box_service.h"
#include "frontend/file_selection.h"
#include "frontend/file_selector.h"
#include "frontend/key_translation.h"
#include "frontend/message_box.h"
#include "frontend/qt_texts.h"
#include "frontend/start_options.h"

class QAction;
class QTimer;

namespace zan {

class CommandMenus;
class DisplayWidget;
class TerminationSignals;
class Emulator;
class StatusBar;

// Frame and bar sizes around the display area, measured on the real window.
struct WindowInsets {
    int sideInset = 0;    // window frame, left or right
    int topInset = 0;     // window frame, title and menu bar
    int bottomInset = 0;  // window frame and status bar
    int screenWidth = 0;
    int screenHeight = 0;
};

// The language of a first start on a system of that locale ("fr_CA"):
// French for French, English otherwise.
Language languageOfLocale(const QString& localeName);

// The display area for the zoom settings: at 100 % / 100 %, 560 x 432.
QSize displaySizeForZoom(int zoomWidthPercent, int zoomHeightPercent);

class MainWindow : public QMainWindow, public MachineHost {
public:
    explicit MainWindow(Emulator& emulator);
    ~MainWindow() override;

    // What the command line asked for, given before start(): the BASIC and
    // RAM of this run, and the files opened once the machine runs.
    void setStartOptions(const StartOptions& options) { startOptions_ = options; }

    // The start-up after construction: menus, status bar, settings file (and
    // the about box at the first start), language, display, window size,
    // tick, hard reset; the window is shown. False when the display could not
    // be set up: the user has been told and the program should end.
    bool start();

    Emulator& emulator() { return emulator_; }
    const QString& versionText() const { return versionText_; }
    // What the program ends with: 0, or 1 when the shut-down could not save
    // the settings file or write the tape back.
    int exitStatus() const { return exitStatus_; }
    // Catalogue entry n in the current language.
    QString text(int number) const;
    // The same with its "%s" replaced by the argument.
    QString text(int number, const QString& argument) const;

    // --- MachineHost: a frame is ready, a notification ----------------------
    // Presents the frame and refreshes the status bar.
    void frameReady() override;
    // Shows the warning box for the notification once this window's event
    // loop gets to it; returns at once.
    void postNotification(const Notification& notification) override;

    // --- The machine's pause, the screen and the status bar -----------------
    // Does nothing while the debugger window is open (it drives the
    // processor then); otherwise sets the emulator's pause and its menu
    // check mark.
    void setPause(bool on);
    bool paused() const;
    // "Paused" in the title bar and the status bar while the machine is.
    void showPause();
    // The warp of the menu and F11 (the emulator's manual warp) and its
    // check mark; the automatic warp runs by itself. While either warps, the
    // status bar shows the speed reached ("x37").
    void setWarp(bool on);
    bool warp() const;
    void presentFrame();
    // The tape counter and file name; nothing while full screen.
    void refreshStatusBar();

    // --- Boxes -----------------------------------------------------------
    BoxAnswer showBox(const BoxRequest& request) { return boxes_.show(request); }
    // The warning box of a notification, with its detail; one arriving
    // while a warning is on screen is dropped.
    void showWarning(const Notification& notification) { showWarning(notification, warningDetail(notification)); }
    void showWarning(const Notification& notification, const QString& detail);
    // What a warning tells beyond its catalogue text, as the machine stands
    // now: an illegal opcode and its address; for a failed write, the file,
    // the reason, and where a backup keeps the old content.
    QString warningDetail(const Notification& notification) const;
    // Catalogue text, "Error #" and the system's last error; then the window closes.
    void showFatalError(int number);
    // OK / Cancel for catalogue entry n, the machine paused meanwhile. True for OK.
    bool askConfirmation(int number);
    bool askConfirmation(const QString& question);
    // The question of catalogue entry n, after the warning that the BASIC
    // program in memory will be lost when it holds one.
    QString lossQuestion(int number) const;
    // Answers every box instead of showing it (tests).
    void setBoxAnswerer(BoxAnswerer answerer) { boxes_.setAnswerer(std::move(answerer)); }

    // --- Files -----------------------------------------------------------
    // The file dialog of a mode; initialName is the name shown at first in
    // the text-file mode. Where the mode offers it, a missing file is created
    // after the user agrees (created, when given, says so), and removed at the
    // end if it is still empty; declining brings the dialog back. Nothing when
    // cancelled.
    std::optional<QString> selectFile(FileSelectionMode mode, const QString& initialName = {},
                                      bool* created = nullptr) {
        return files_.select(mode, initialName, created);
    }
    // Chooses instead of the dialog (tests).
    void setFileChooser(FileChooser chooser) { files_.setChooser(std::move(chooser)); }

    // A state, then a tape, then a text to type, from the command line or
    // dropped on the window: the state loaded, the tape mounted
    // write-protected (as the tape window mounts an existing file), the text
    // typed once the firmware waits for keys (as the keyboard simulation
    // types it). Each failure is told in a box; the others still open.
    void openFiles(const StartFiles& files);
    // The files of a drop, one of each kind, or the box that refuses them
    // all (a file of no known kind, two of one kind).
    void openDroppedFiles(const QStringList& paths);
    // The Settings dialog applied its values: the BASIC and RAM in force are
    // the user's settings from now on, written at the end like the others.
    void keepMachineSettings() { fileMachine_.reset(); }

    // --- Machine states ----------------------------------------------------
    // Loads a state file, as Load state does: the status bar confirms; a
    // refused file gives a box with the reason and leaves the machine as it
    // was; a state whose tape changed on disk, or cannot be mounted, loads
    // and a box says so. Refused, with a box, while the debugger window is
    // open (it drives the processor and holds the watches then). True when
    // the state was loaded.
    bool loadStateFile(const QString& path);
    // Saves the machine in the file; the status bar confirms, or a box
    // says why nothing was written.
    bool saveStateFile(const QString& path);
    // The menu's Save state and Load state, through the file dialog.
    void saveStateWithDialog();
    void loadStateWithDialog();
    // F5 and F7: the quick state beside the settings file.
    void quickSaveState();
    void quickLoadState();
    // Resuming at the next start where the program ended. Kept in a file of
    // its own beside the settings file, read at start(); setting it writes
    // that file when the choice changes (false, after a box, when it cannot).
    bool resumeAtStart() const { return resume_; }
    bool setResumeAtStart(bool on);

    // --- Window ----------------------------------------------------------
    // Title, every menu text and Qt's own texts (file dialog, standard
    // buttons) in the language of the settings.
    void applyLanguage();
    // Outer size from the zoom settings and the real insets, position kept.
    void applyWindowSize();
    WindowInsets windowInsets() const;
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    DisplayWidget* display() const { return display_; }
    StatusBar* statusStrip() const { return statusBar_; }
    QAction* commandAction(Command command) const;
    // Performs a menu command, as its menu item does.
    void runCommand(Command command);
    // Ends the program as Exit does, but asks nothing: the system wants it
    // to stop (the session ends, its terminal is gone, Ctrl-C).
    void endOnRequest();

    // --- Later windows: each lives in its own file --------------------------
    virtual void openSettingsDialog();
    virtual void openAboutBox(bool firstStart);
    virtual void openHelpWindow(HelpTopic topic);
    virtual void openTapeWindow();
    virtual void openKeyboardSimulationWindow();
    virtual void openDebuggerWindow();

    // Moves a tool window, before it is shown, beside this window on its
    // screen (toolWindowPosition). Full screen is left first: a tool window
    // never covers the machine's screen.
    void placeToolWindow(QWidget& tool);

    // The open modeless windows; empty while closed.
    QPointer<QWidget> tapeWindow;
    QPointer<QWidget> simulationWindow;
    QPointer<QWidget> helpWindow;
    QPointer<QWidget> manualWindow;  // the BASIC manual, beside the help
    QPointer<QWidget> debuggerWindow;
    HelpTopic helpTopic = HelpTopic::General;  // of the last help command

    // The screenshot commands (F12 and the menu's), and the screen as text.
    void quickScreenshot();
    void screenshotWithDialog();
    void copyScreenText();

    // The timer's call every 13 ms: the next slice of the machine's tick, or
    // in warp the slices that most of those 13 ms allow.
    void timerSlice();
    // A whole 78 ms tick: the slices left in it, as the timer would run them.
    void timerTick();
    bool tickRunning() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Local files dropped on the window open as openDroppedFiles() says.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    bool initDisplay();
    void shutDown();
    QString failureText(const ReplaceOutcome& outcome) const;
    void keyPressed(QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    // Once a menu of the menu bar closes, keys go to the machine again.
    void giveKeysBackAfterMenus();
    // The status bar's last part: the pause, or the warp's speed.
    void showRestPart();
    void postClose();
    // The command line's BASIC and RAM in place of the settings file's, and
    // the file's values back before the settings are written at the end.
    void applyStartMachine();
    void restoreFileMachine();
    // Whether the machine is still the one the command line gave for this
    // run only (no Settings applied, no state of another shape loaded).
    bool oneRunMachine() const;
    // At start: the machine where the last run ended, when resuming is on.
    void resumeMachine();
    // At exit: the state for the next start. True when it was written.
    bool keepStateForResume();
    QString stateFailureText(const StateOutcome& outcome, const QString& path) const;
    // The boxes of a loaded state's tape and the menu's pause mark.
    void stateLoaded(const StateOutcome& outcome);

    Emulator& emulator_;
    QString versionText_;
    bool warningOpen_ = false;
    bool fullScreen_ = false;
    bool started_ = false;
    bool shutDownDone_ = false;
    bool askBeforeClosing_ = true;
    bool resume_ = true;
    int exitStatus_ = 0;
    QByteArray windowedGeometry_;
    // The tool windows full screen hid, shown again when it ends.
    std::vector<QPointer<QWidget>> hiddenForFullScreen_;

    DisplayWidget* display_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    CommandMenus* menus_ = nullptr;
    QTimer* timer_ = nullptr;
    TerminationSignals* terminationSignals_ = nullptr;
    ModifierTracker modifiers_;
    KeyRepeats repeats_;
    BoxService boxes_;
    FileSelector files_{emulator_, boxes_};
    QtTexts qtTexts_;
    StartOptions startOptions_;
    // The settings file's BASIC and RAM, while the command line's are in force.
    struct MachineChoice {
        BasicVariant basic;
        RamSetting ram;
    };
    std::optional<MachineChoice> fileMachine_;
    std::optional<MachineChoice> runMachine_;
};

}  // namespace zan
