// The two screenshot commands and the screen as text.
#include <QClipboard>
#include <cerrno>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "emulator/screenshot.h"
#include "frontend/file_names.h"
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

// The screen as a PNG file, written whole or not at all.
ScreenshotResult savePngScreenshot(const FrameBuffer& frame, const QString& path) {
    const std::vector<std::uint8_t> bmp = encodeScreenshotBmp(frame);
    QImage image;
    image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const std::error_code why = errno != 0 ? std::error_code(errno, std::generic_category())
                                               : std::make_error_code(std::errc::permission_denied);
        return {ScreenshotResult::WriteFailed, fileNameForEmulator(path), why};
    }
    if (!image.isNull() && image.save(&file, "PNG") && file.commit())
        return {ScreenshotResult::Saved, fileNameForEmulator(path), {}};
    return {ScreenshotResult::WriteFailed, fileNameForEmulator(path), std::make_error_code(std::errc::io_error)};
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
    // The format the name asks for: PNG, or BMP for any other name.
    const bool png = path->endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    showBox(screenshotBox(*this, png ? savePngScreenshot(emulator_.frame(), *path)
                                     : emulator_.saveScreenshot(fileNameForEmulator(*path))));
}

void MainWindow::copyScreenText() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(emulator_.screenText()));
}

}  // namespace zan
