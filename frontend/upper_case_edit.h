#pragma once
#include <QLineEdit>

namespace zan {

// An edit box that turns every letter typed or pasted into upper case,
// keeping the cursor where it was.
class UpperCaseEdit : public QLineEdit {
public:
    explicit UpperCaseEdit(QWidget* parent = nullptr) : QLineEdit(parent) {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            const QString upper = text.toUpper();
            if (upper == text) return;
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        });
    }
};

}  // namespace zan
