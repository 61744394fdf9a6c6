#include "frontend/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "frontend/window_flags.h"

namespace zan {

BoxAnswer execMessageBox(const BoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (request.icon == BoxRequest::Icon::Warning) icon = QMessageBox::Warning;
    if (request.icon == BoxRequest::Icon::Error) icon = QMessageBox::Critical;
    const bool okCancel = request.buttons == BoxRequest::Buttons::OkCancel;
    QMessageBox box(icon, request.caption, request.text,
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, nullptr,
                    kDialogWindowFlags | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::PlainText);
    // A box is only as wide as its text, and the window manager cuts a longer
    // caption ("New scr... saved"): keep room for the caption and the title
    // bar's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(request.caption) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    if (request.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec() == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

}  // namespace zan
