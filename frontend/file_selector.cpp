/*
 * Runs a mode's dialog again and again until it yields a path or the user cancels, creating a
 * missing file on the way when the mode offers it and the user agrees. Each file created is
 * remembered, and the later cleanup looks at these files alone, so a file that was merely chosen
 * is never removed. The language is read once per selection, while the tape in the unit is looked
 * up at cleanup time.
 */
#include "frontend/file_selector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "emulator/emulator.h"
#include "frontend/box_service.h"
#include "frontend/catalogue_text.h"

namespace zan {

std::optional<QString> FileSelector::select(FileSelectionMode mode, const QString& initialName, bool* created) {
    if (created) *created = false;
    const Language language = emulator_.settings().language;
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
    case FileSelectionMode::StateToSave:
        startName = QStringLiteral("zanthorel.zst");
        startDirectory = QString::fromStdString(emulator_.startDirectory());
        break;
    case FileSelectionMode::StateToLoad: startDirectory = QString::fromStdString(emulator_.startDirectory()); break;
    }
    // Each pass builds its request anew, since a refused or failed creation changes startName. The
    // loop ends on a cancelled dialog, an accepted path or a created file.
    for (;;) {
        const FileSelectionRequest request = fileSelectionRequest(mode, startName, startDirectory, language);
        const std::optional<QString> chosen = chooser_ ? chooser_(request) : execFileDialog(request);
        if (!chosen || chosen->isEmpty()) return std::nullopt;
        // An absolute path keeps its meaning if the current directory changes before the cleanup.
        const QString path = QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath());
        // Without offerToCreate the path is returned even when nothing exists there, as for a
        // picture still to be written.
        if (!request.offerToCreate || QFileInfo::exists(path)) return path;
        // Whatever happens next, the dialog comes back on the name typed,
        // for the user to mend it.
        startName = path;

        BoxRequest ask;
        ask.caption = catalogueText(language, kMsgConfirmationCaption);
        ask.text = catalogueText(language, kMsgCreateFileQuestion, path);
        ask.icon = BoxRequest::Icon::Warning;
        ask.buttons = BoxRequest::Buttons::OkCancel;
        // Cancelling the question does not cancel the selection: only the file dialog can do that.
        if (boxes_.show(ask) != BoxAnswer::Ok) continue;
        QFile file(path);
        // NewOnly makes the open fail if the file has appeared since the check above, so existing
        // contents are never truncated and a file made by someone else never enters createdFiles_.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            BoxRequest failed;
            failed.caption = catalogueText(language, kMsgWarningCaption);
            failed.text = catalogueText(language, kMsgCreateFileFailed) + QStringLiteral("\n") + path +
                          QStringLiteral("\n") + file.errorString();
            failed.icon = BoxRequest::Icon::Warning;
            boxes_.show(failed);
            continue;
        }
        file.close();
        createdFiles_.append(path);
        if (created) *created = true;
        return path;
    }
}

void FileSelector::removeUnusedCreatedFiles() {
    const TapeImage& tape = emulator_.tape();
    // This is empty when the unit holds no tape or its file no longer exists; then no created file
    // is spared as the mounted one.
    const QString mounted =
        tape.tapeFileName.empty() ? QString() : QFileInfo(QString::fromStdString(tape.path())).canonicalFilePath();
    for (const QString& path : std::as_const(createdFiles_)) {
        const QFileInfo info(path);
        // Canonical paths have links and dots resolved, so the mounted tape is recognised even
        // when its path is spelled differently.
        if (!mounted.isEmpty() && info.canonicalFilePath() == mounted) continue;
        // isFile() and size() follow a link to its target, hence the separate link test. A file of
        // 0 bytes goes, one of a single byte stays.
        if (info.isFile() && !info.isSymLink() && info.size() == 0) QFile::remove(path);
    }
    // The spared files are forgotten too: a second call does not look at them again.
    createdFiles_.clear();
}

}  // namespace zan
