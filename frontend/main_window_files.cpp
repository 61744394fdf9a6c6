// The two screenshot commands and the screen as text.
#include <QClipboard>
#include <QGuiApplication>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"

namespace zan {

namespace {

// The box after a screenshot: the file's path, or why nothing was written.
BoxRequest screenshotBox(const MainWindow& window, const ScreenshotResult& result) {
    BoxRequest box;
    switch (result.kind) {
    case ScreenshotResult::Saved:
        box.caption = window.text(kMsgScreenshotSaved);
        box.text = QString::fromStdString(result.path);
        break;
    case ScreenshotResult::NoFreeName:
        box.caption = window.text(kMsgScreenshotError);
        box.text = window.text(kMsgScreenshotLimit);
        break;
    case ScreenshotResult::WriteFailed:
        box.caption = window.text(kMsgScreenshotError);
        box.text = window.text(kMsgScreenshotWriteFailed) + QStringLiteral("\n") +
                   QString::fromStdString(result.path);
        if (result.error) box.text += QStringLiteral("\n") + QString::fromLocal8Bit(result.error.message().c_str());
        box.icon = BoxRequest::Icon::Warning;
        break;
    }
    return box;
}

}  // namespace

void MainWindow::quickScreenshot() {
    const bool wasPaused = paused();
    setPause(true);
    const ScreenshotResult result = emulator_.quickScreenshot();
    // Full screen shows no box, but a picture that was not written is always told.
    if (!fullScreen_ || result.kind == ScreenshotResult::WriteFailed) showBox(screenshotBox(*this, result));
    setPause(wasPaused);
}

void MainWindow::screenshotWithDialog() {
    const std::optional<QString> path = selectFile(FileSelectionMode::Screenshot);
    if (!path) return;
    showBox(screenshotBox(*this, emulator_.saveScreenshot(path->toStdString())));
}

void MainWindow::copyScreenText() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(emulator_.screenText()));
}

}  // namespace zan
