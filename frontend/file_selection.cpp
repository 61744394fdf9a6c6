#include "frontend/file_selection.h"

#include <QFileDialog>

namespace zan {

namespace {

// "All files" lists every file, with or without a dot in its name.
const QString kAllFiles = QStringLiteral("All Files (*)");

}  // namespace

FileSelectionRequest fileSelectionRequest(FileSelectionMode mode, const QString& startName,
                                          const QString& startDirectory) {
    FileSelectionRequest r;
    r.mode = mode;
    r.startName = startName;
    r.startDirectory = startDirectory;
    switch (mode) {
    case FileSelectionMode::TapeFile:
        r.filters = {QStringLiteral("K7 Files (*.k7)"), kAllFiles};
        r.defaultSuffix = QStringLiteral("k7");
        r.offerToCreate = true;
        break;
    case FileSelectionMode::Screenshot:
        r.filters = {QStringLiteral("Bitmap Files (*.bmp)")};
        r.defaultSuffix = QStringLiteral("bmp");
        r.choosesOutput = true;
        break;
    case FileSelectionMode::TextFile:
        r.filters = {QStringLiteral("Listings (*.txt)"), kAllFiles};
        r.defaultSuffix = QStringLiteral("txt");
        r.offerToCreate = true;
        break;
    case FileSelectionMode::MemoryImage:
        r.filters = {QStringLiteral("Binary files (*.bin)"), kAllFiles};
        r.defaultSuffix = QStringLiteral("bin");
        r.offerToCreate = true;
        break;
    }
    return r;
}

std::optional<QString> execFileDialog(const FileSelectionRequest& request) {
    QFileDialog dialog(nullptr);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.choosesOutput) {
        // The picture is written over the file chosen: Qt asks before replacing one.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.offerToCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
    if (!request.startDirectory.isEmpty()) dialog.setDirectory(request.startDirectory);
    if (!request.startName.isEmpty()) dialog.selectFile(request.startName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace zan
