// File selection, the two screenshot commands and the screen as text.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"

namespace zan {

std::optional<QString> MainWindow::selectFile(FileSelectionMode mode, const QString& initialName) {
    QString startName;
    QString startDirectory;
    switch (mode) {
    case FileSelectionMode::TapeFile:
        startName = initialName;
        startDirectory = QString::fromStdString(emulator_.tape().tapeDirectory);
        break;
    case FileSelectionMode::Screenshot:
        startName = QStringLiteral("quembor.bmp");
        startDirectory = QString::fromStdString(emulator_.startDirectory());
        break;
    case FileSelectionMode::TextFile: startName = initialName; break;
    case FileSelectionMode::MemoryImage: break;
    }
    const FileSelectionRequest request = fileSelectionRequest(mode, startName, startDirectory);
    const std::optional<QString> chosen = fileChooser_ ? fileChooser_(request) : execFileDialog(request);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    const QString path = QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath());
    if (!request.offerToCreate || QFileInfo::exists(path)) return path;

    BoxRequest ask;
    ask.caption = text(kMsgConfirmationCaption);
    ask.text = text(kMsgCreateFileQuestion, path);
    ask.icon = BoxRequest::Icon::Warning;
    ask.buttons = BoxRequest::Buttons::OkCancel;
    if (showBox(ask) != BoxAnswer::Ok) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        BoxRequest failed;
        failed.caption = text(kMsgWarningCaption);
        failed.text = text(kMsgCreateFileFailed) + QStringLiteral("\n") + path + QStringLiteral("\n") +
                      file.errorString();
        failed.icon = BoxRequest::Icon::Warning;
        showBox(failed);
        return std::nullopt;
    }
    return path;
}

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
