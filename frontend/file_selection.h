#pragma once
// The file dialog's modes: what each starts with, what it lists and
// whether it offers to create a file that does not exist.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "data/messages.h"

namespace zan {

enum class FileSelectionMode {
    TapeFile,     // a .k7 tape image, in the tape's folder
    Screenshot,   // a .bmp picture to write, in the start folder
    TextFile,     // a text for the keyboard simulation
    MemoryImage,  // a binary file for the debugger to load
    StateToSave,  // a .zst machine state to write, in the start folder
    StateToLoad,  // an existing machine state, in the start folder
};

struct FileSelectionRequest {
    FileSelectionMode mode = FileSelectionMode::TapeFile;
    QStringList filters;       // "description (patterns)" each
    QString startName;         // the name shown at first; may be a whole path
    QString startDirectory;    // empty: the dialog's own default
    QString defaultSuffix;     // added to a name typed without one
    bool offerToCreate = false;  // a missing file: ask, then create it
    bool choosesOutput = false;  // the file is written: replacing one is confirmed
};

// The request of a mode with its starting name and folder filled in by the
// caller, its filters in the language.
FileSelectionRequest fileSelectionRequest(FileSelectionMode mode, const QString& startName,
                                          const QString& startDirectory, Language language);

// The path chosen, or nothing when cancelled.
using FileChooser = std::function<std::optional<QString>(const FileSelectionRequest&)>;

// The host's file dialog for the request, without owner.
std::optional<QString> execFileDialog(const FileSelectionRequest& request);

}  // namespace zan
