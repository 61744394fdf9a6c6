// The three boxes every part of the program uses: warning, fatal error, confirmation.
#include <cerrno>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/file_names.h"
#include "frontend/main_window.h"

namespace zan {

// Each function fills a BoxRequest and passes it to showBox, which comes back once the box is
// answered. The warningOpen_ flag stays set until the status bar has been refreshed, so warnings
// never nest. A fatal error ends in postClose, while a confirmation holds the machine paused and
// returns the answer.
void MainWindow::showWarning(const Notification& notification, const QString& detail) {
    // A box's own event loop delivers further notifications: they are dropped.
    if (warningOpen_) return;
    warningOpen_ = true;
    QString message = text(catalogueNumber(notification.code)) + detail;
    message += QStringLiteral("\n\n") + text(kMsgRepeatedWarningHint);
    BoxRequest box;
    box.caption = text(kMsgWarningCaption);
    box.text = message;
    box.icon = BoxRequest::Icon::Warning;
    box.topmost = true;
    showBox(box);
    refreshStatusBar();
    warningOpen_ = false;
}

// Each detail starts with its own newline because showWarning appends it straight to the catalogue
// text. Opcode 0x0a at address 0x1f3 gives "Code=0a" and "PC=01f3"; codes without a case add
// nothing.
QString MainWindow::warningDetail(const Notification& notification) const {
    switch (notification.code) {
    case NotificationCode::IllegalOpcode:
        return QString::asprintf("\nCode=%02x\nPC=%04x", notification.opcode, notification.address);
    case NotificationCode::TapeWriteError: {
        const TapeImage& tape = emulator_.tape();
        return QStringLiteral("\n") + fileNameFromEmulator(tape.path()) + failureText({tape.saveError, tape.saveBackup});
    }
    case NotificationCode::PrinterWriteError: {
        const PrinterState& printer = emulator_.printer();
        return QStringLiteral("\n") + fileNameFromEmulator(printer.filePath) + failureText({printer.writeError, {}});
    }
    default:
        return {};
    }
}

void MainWindow::showFatalError(int number) {
    // Read errno before anything else: looking up texts or showing the box may overwrite it.
    const int error = errno;
    BoxRequest box;
    box.caption = text(kMsgFatalErrorCaption);
    box.text = text(number) + QStringLiteral("\nError #%1").arg(error);
    box.icon = BoxRequest::Icon::Error;
    box.topmost = true;
    showBox(box);
    postClose();
}

bool MainWindow::askConfirmation(int number) { return askConfirmation(text(number)); }

QString MainWindow::lossQuestion(int number) const {
    return emulator_.holdsBasicProgram() ? text(kMsgProgramWillBeLost) + QStringLiteral("\n") + text(number)
                                         : text(number);
}

bool MainWindow::askConfirmation(const QString& question) {
    // Remembered so that a machine already paused before the question stays paused after it.
    const bool wasPaused = paused();
    setPause(true);
    BoxRequest box;
    box.caption = text(kMsgConfirmationCaption);
    box.text = question;
    box.icon = BoxRequest::Icon::Warning;
    box.buttons = BoxRequest::Buttons::OkCancel;
    box.topmost = true;
    const BoxAnswer answer = showBox(box);
    setPause(wasPaused);
    // Only OK counts as consent; any other answer returns false.
    return answer == BoxAnswer::Ok;
}

}  // namespace zan
