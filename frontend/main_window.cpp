#include "frontend/main_window.h"
#include "frontend/file_names.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/catalogue_text.h"
#include "frontend/display_widget.h"
#include "frontend/status_bar.h"
#include "frontend/termination_signals.h"
#include "frontend/version_text.h"

namespace zan {

Language languageOfLocale(const QString& localeName) {
    return localeName.startsWith(QLatin1String("fr"), Qt::CaseInsensitive) ? Language::French : Language::English;
}

QSize displaySizeForZoom(int zoomWidthPercent, int zoomHeightPercent) {
    return {(zoomWidthPercent * FrameBuffer::kWidth + 50) / 100, (zoomHeightPercent * FrameBuffer::kHeight + 25) / 50};
}

MainWindow::MainWindow(Emulator& emulator) : emulator_(emulator), modifiers_(hostNativeKeyScheme()) {
    setWindowIcon(QIcon(QStringLiteral(":/zanthorelicon.png")));
    setAttribute(Qt::WA_QuitOnClose, true);
    setAcceptDrops(true);
}

MainWindow::~MainWindow() {
    // The machine outlives this window: it must not call into it any more.
    emulator_.setHost(nullptr);
}

QString MainWindow::text(int number) const { return catalogueText(emulator_.settings().language, number); }

QString MainWindow::text(int number, const QString& argument) const {
    return catalogueText(emulator_.settings().language, number, argument);
}

bool MainWindow::start() {
    buildMenus();
    statusBar_ = new StatusBar(this);
    setStatusBar(statusBar_);
    versionText_ = QString::fromStdString(buildVersionText());
    // Settings; a first-time user meets the about box before anything runs,
    // in the language of the system until the settings file says otherwise.
    if (!emulator_.readSettings()) {
        emulator_.settings().language = languageOfLocale(QLocale().name());
        openAboutBox(true);
    }
    applyStartMachine();
    applyLanguage();
    if (!initDisplay()) return false;
    giveKeysBackAfterMenus();
    emulator_.setHost(this);
    emulator_.setAutomaticWarp(true);
    applyWindowSize();
    show();
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kSliceMilliseconds);
    connect(timer_, &QTimer::timeout, this, &MainWindow::timerSlice);
    timer_->start();
    emulator_.hardReset();
    refreshStatusBar();
    resumeMachine();
    started_ = true;
    // From here on, a request of the system to stop ends the program as
    // Exit does; before, there is nothing to lose.
    terminationSignals_ = new TerminationSignals([this](int) { endOnRequest(); }, this);
    openFiles(startOptions_.files);
    return true;
}

bool MainWindow::initDisplay() {
    if (!QGuiApplication::primaryScreen()) {
        BoxRequest box;
        box.caption = QStringLiteral("Display error");
        box.text = QStringLiteral("Screen\nNo screen is available");
        showBox(box);
        return false;
    }
    display_ = new DisplayWidget(emulator_.frame(), this);
    if (!display_->ready()) {
        showFatalError(kMsgFrameBufferFailed);
        return false;
    }
    display_->keyPressed = [this](QKeyEvent* e) { keyPressed(e); };
    display_->keyReleased = [this](QKeyEvent* e) { keyReleased(e); };
    display_->focusLost = [this] { modifiers_.clear(); };
    setCentralWidget(display_);
    setFocusProxy(display_);
    display_->setFocus();
    return true;
}

void MainWindow::timerSlice() {
    const bool warped = emulator_.warping();
    emulator_.slice();
    if (warped || emulator_.warping()) showRestPart();
}

void MainWindow::timerTick() {
    emulator_.tick();
    showRestPart();
}

bool MainWindow::tickRunning() const { return timer_ && timer_->isActive(); }

void MainWindow::setPause(bool on) {
    if (debuggerWindow) return;
    emulator_.setPaused(on);
    if (QAction* pause = commandAction(Command::Pause)) pause->setChecked(on);
    showPause();
}

bool MainWindow::paused() const { return emulator_.paused(); }

void MainWindow::setWarp(bool on) {
    emulator_.setWarp(on);
    if (QAction* warp = commandAction(Command::Warp)) warp->setChecked(on);
    showRestPart();
}

bool MainWindow::warp() const { return emulator_.warp(); }

void MainWindow::postNotification(const Notification& notification) {
    // The machine may have paused itself (an illegal opcode): the menu shows it.
    if (QAction* pause = commandAction(Command::Pause)) pause->setChecked(emulator_.paused());
    showPause();
    // The detail is taken now: by the time the box shows, the machine may
    // have moved on (a write-back tried again).
    QMetaObject::invokeMethod(
        this, [this, notification, detail = warningDetail(notification)] { showWarning(notification, detail); },
        Qt::QueuedConnection);
}

void MainWindow::frameReady() {
    presentFrame();
    refreshStatusBar();
}

void MainWindow::presentFrame() {
    if (display_) display_->present();
}

void MainWindow::showPause() {
    const bool on = emulator_.paused();
    QString title = text(kMsgWindowTitle, versionText_);
    if (on) title += QStringLiteral(" - ") + text(kMsgPaused);
    setWindowTitle(title);
    showRestPart();
}

void MainWindow::showRestPart() {
    if (!statusBar_) return;
    QString rest;
    if (emulator_.paused()) {
        rest = text(kMsgPaused);
    } else if (emulator_.warping()) {
        rest = warpSpeedText(emulator_.warpSpeed());
    }
    if (statusBar_->partText(StatusBar::Part::Rest) != rest) statusBar_->setPartText(StatusBar::Part::Rest, rest);
}

void MainWindow::refreshStatusBar() {
    if (fullScreen_ || !statusBar_) return;
    const TapeImage& tape = emulator_.tape();
    statusBar_->setPartText(StatusBar::Part::Machine, QStringLiteral("Proteus III B"));
    if (tape.tapeFileName.empty()) {
        statusBar_->setPartText(StatusBar::Part::TapeCounter, {});
        statusBar_->setPartText(StatusBar::Part::TapeFile, {});
        return;
    }
    statusBar_->setPartText(StatusBar::Part::TapeCounter, QString::fromStdString(emulator_.tapePositionText()));
    statusBar_->setPartText(StatusBar::Part::TapeFile, QString::fromUtf8(tape.tapeWriteProtected ? "(R) " : "(W) ") +
                                   QString::fromStdString(tape.tapeFileName));
}

WindowInsets MainWindow::windowInsets() const {
    WindowInsets insets;
    const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(),
                                                  geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : QMargins();
    insets.sideInset = frame.left();
    const int menuHeight = menuBar()->isHidden() ? 0 : menuBar()->height();
    const int statusHeight = statusBar_ && !statusBar_->isHidden() ? statusBar_->height() : 0;
    insets.topInset = frame.top() + menuHeight;
    insets.bottomInset = frame.bottom() + statusHeight;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        insets.screenWidth = screen->geometry().width();
        insets.screenHeight = screen->geometry().height();
    }
    return insets;
}

void MainWindow::applyWindowSize() {
    if (fullScreen_) return;
    const SettingsRecord& s = emulator_.settings();
    const QSize area = displaySizeForZoom(s.zoomWidthPercent, s.zoomHeightPercent);
    // Qt sizes the window inside its frame, so the frame's own insets drop
    // out: the inside is the area, the menu bar above it (which may wrap onto
    // a second row in a narrow window) and the status bar below.
    const int menuHeight = !menuBar()->isHidden() ? std::max(0, menuBar()->heightForWidth(area.width())) : 0;
    const int statusHeight = statusBar_ ? statusBar_->sizeHint().height() : 0;
    resize(area.width(), menuHeight + area.height() + statusHeight);
    if (layout()) layout()->activate();
    // Whatever the layout gave the display area beyond that, put right in one step.
    if (display_ && display_->size() != area) {
        resize(size() + (area - display_->size()));
        if (layout()) layout()->activate();
    }
}

void MainWindow::postClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // Only a program in memory is lost at the end: the tape and the
    // settings are written, and so is the whole machine when the next
    // start resumes it (also when the system asks the program to end).
    if (!shutDownDone_ && started_ && !keepStateForResume() && askBeforeClosing_ && emulator_.holdsBasicProgram() &&
        !askConfirmation(lossQuestion(kMsgQuitQuestion))) {
        event->ignore();
        return;
    }
    if (!shutDownDone_) {
        if (fullScreen_) setFullScreen(false);
        if (isMinimized() || isMaximized()) showNormal();
        shutDown();
    }
    event->accept();
}

void MainWindow::endOnRequest() {
    askBeforeClosing_ = false;
    close();
}

void MainWindow::shutDown() {
    shutDownDone_ = true;
    // No tick may run while the boxes below wait for the user.
    if (timer_) timer_->stop();
    restoreFileMachine();
    const ShutDownResult result = emulator_.shutDown();
    // The tape is written back by now: a file made on request and still
    // empty was never used.
    files_.removeUnusedCreatedFiles();
    if (!result.settingsWritten) {
        BoxRequest box;
        box.caption = text(kMsgWarningCaption);
        box.text = text(kMsgSettingsNotSaved) + QStringLiteral("\n") +
                   QString::fromStdString(settingsFilePath(emulator_.startDirectory())) + failureText(result.settings);
        box.icon = BoxRequest::Icon::Warning;
        showBox(box);
        exitStatus_ = 1;
    }
    if (result.tape == TapeResult::SaveFailed) {
        BoxRequest box;
        box.caption = text(kMsgWarningCaption);
        box.text = text(kMsgTapeWriteError) + warningDetail(NotificationCode::TapeWriteError);
        box.icon = BoxRequest::Icon::Warning;
        showBox(box);
        exitStatus_ = 1;
    }
    emulator_.setHost(nullptr);
    QCoreApplication::exit(exitStatus_);
}

// The reason of a failed write, and where the old content is kept if a
// backup holds it, each on a line of its own.
QString MainWindow::failureText(const ReplaceOutcome& outcome) const {
    QString lines;
    if (outcome.error) lines += QStringLiteral("\n") + QString::fromLocal8Bit(outcome.error.message().c_str());
    if (!outcome.backupPath.empty())
        lines += QStringLiteral("\n") + text(kMsgOldContentKept, fileNameFromEmulator(outcome.backupPath));
    return lines;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) modifiers_.clear();
}

}  // namespace zan
