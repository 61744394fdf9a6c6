#pragma once
// Choosing a file for one of the file selection modes: the mode's dialog in
// the folder it starts in, and, where the mode offers it, a missing file
// created once the user agrees. A file created so and still empty when the
// program ends is removed: a mistyped name leaves nothing behind.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "frontend/file_selection.h"

namespace zan {

class BoxService;
class Emulator;

class FileSelector {
public:
    // Both must outlive the selector.
    FileSelector(const Emulator& emulator, const BoxService& boxes) : emulator_(emulator), boxes_(boxes) {}

    // The file dialog of a mode; initialName is the name shown at first in
    // the tape and text-file modes. Nothing when cancelled. A missing file
    // the user does not want created, or that cannot be created (which is
    // told), brings the dialog back with its name. created, when given, says
    // whether the file was created here.
    std::optional<QString> select(FileSelectionMode mode, const QString& initialName = {},
                                  bool* created = nullptr);
    // Removes the files created by select() that are still empty (never
    // those replaced since by a link or a folder), but the tape still in the
    // unit: that one is the user's blank tape, which the next start mounts.
    void removeUnusedCreatedFiles();
    // Chooses instead of the dialog (tests).
    void setChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
    const Emulator& emulator_;
    const BoxService& boxes_;
    FileChooser chooser_;
    QStringList createdFiles_;
};

}  // namespace zan
