#include "frontend/message_box.h"

#include <QMessageBox>

namespace zan {

BoxAnswer execMessageBox(const BoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (request.icon == BoxRequest::Icon::Warning) icon = QMessageBox::Warning;
    if (request.icon == BoxRequest::Icon::Error) icon = QMessageBox::Critical;
    const bool okCancel = request.buttons == BoxRequest::Buttons::OkCancel;
    QMessageBox box(icon, request.caption, request.text,
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (request.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec() == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

}  // namespace zan
