// Files dropped on the main window: a tape, a text to type or a state file,
// each opened as the same file on the command line is.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "data/messages.h"
#include "frontend/file_names.h"
#include "frontend/main_window.h"

namespace zan {

namespace {

// The dropped local files; none when anything else is in the drop.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // The debugger drives the machine while it is open.
    if (!debuggerWindow && !localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (debuggerWindow || paths.isEmpty()) return;
    event->acceptProposedAction();
    // The box below must not hold the drag's source waiting.
    QMetaObject::invokeMethod(this, [this, paths] { openDroppedFiles(paths); }, Qt::QueuedConnection);
}

void MainWindow::openDroppedFiles(const QStringList& paths) {
    StartFiles files;
    QStringList unknown;
    QStringList twice;
    for (const QString& path : paths) {
        const std::string name = fileNameForEmulator(path);
        const std::optional<StartFileKind> kind = startFileKind(name);
        if (!kind)
            unknown << path;
        else if (!addStartFile(files, *kind, name))
            twice << fileNameFromEmulator(files.of(*kind)) << path;
    }
    if (unknown.isEmpty() && twice.isEmpty()) {
        openFiles(files);
        return;
    }
    twice.removeDuplicates();
    BoxRequest box;
    box.caption = text(kMsgWarningCaption);
    box.text = unknown.isEmpty() ? text(kMsgDropSeveralOfAKind, twice.join(QLatin1Char('\n')))
                                 : text(kMsgDropUnknownKind, unknown.join(QLatin1Char('\n')));
    box.icon = BoxRequest::Icon::Warning;
    showBox(box);
}

}  // namespace zan
