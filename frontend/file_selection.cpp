/*
 * Turns a file selection mode into a plain description of a dialog, and such a description into a
 * Qt file dialog that is run until the user answers. The two halves share nothing but the request,
 * so a caller can hand the same request to another chooser. Nothing here creates or writes a file:
 * offerToCreate travels with the request for the caller to act on.
 */
#include "frontend/file_selection.h"

#include <QFileDialog>

#include "frontend/catalogue_text.h"

namespace zan {

FileSelectionRequest fileSelectionRequest(FileSelectionMode mode, const QString& startName,
                                          const QString& startDirectory, Language language) {
    const auto filter = [language](int number) { return catalogueText(language, number); };
    // "All files" lists every file, with or without a dot in its name.
    const QString allFiles = filter(kMsgAllFilesFilter);
    FileSelectionRequest r;
    r.mode = mode;
    r.startName = startName;
    r.startDirectory = startDirectory;
    switch (mode) {
    case FileSelectionMode::TapeFile:
        r.filters = {filter(kMsgTapeFilesFilter), allFiles};
        r.defaultSuffix = QStringLiteral("k7");
        r.offerToCreate = true;
        break;
    case FileSelectionMode::Screenshot:
        r.filters = {filter(kMsgPicturesFilter)};
        r.defaultSuffix = QStringLiteral("bmp");
        r.choosesOutput = true;
        break;
    case FileSelectionMode::TextFile:
        r.filters = {filter(kMsgBasicTextsFilter), allFiles};
        r.defaultSuffix = QStringLiteral("txt");
        r.offerToCreate = true;
        break;
    case FileSelectionMode::MemoryImage:
        r.filters = {filter(kMsgBinaryFilesFilter), allFiles};
        r.defaultSuffix = QStringLiteral("bin");
        r.offerToCreate = true;
        break;
    case FileSelectionMode::StateToSave:
        r.filters = {filter(kMsgStateFilesFilter), allFiles};
        r.defaultSuffix = QStringLiteral("zst");
        r.choosesOutput = true;
        break;
    // Neither flag is set here, so both stay false and the dialog takes only a file that exists.
    case FileSelectionMode::StateToLoad:
        r.filters = {filter(kMsgStateFilesFilter), allFiles};
        r.defaultSuffix = QStringLiteral("zst");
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
        // AnyFile lets the user accept a name that does not exist yet, so with offerToCreate the
        // caller must check the path that comes back.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.offerToCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
    // The folder goes first because the name may be a whole path, which moves the dialog to its
    // own folder. With folder /a and name /b/x.k7 the dialog opens in /b; the other order would
    // take it back to /a.
    if (!request.startDirectory.isEmpty()) dialog.setDirectory(request.startDirectory);
    if (!request.startName.isEmpty()) dialog.selectFile(request.startName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog without a usable name counts as cancelled, so a returned path is never
    // empty.
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace zan
