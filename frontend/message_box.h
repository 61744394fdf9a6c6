#pragma once
// Message boxes as plain requests, so that one helper shows them all and a
// test can answer them without any box on screen.
#include <QString>
#include <functional>

class QWidget;

namespace zan {

struct BoxRequest {
    enum class Icon { None, Warning, Error };
    enum class Buttons { Ok, OkCancel };
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    bool topmost = false;
};

enum class BoxAnswer { Ok, Cancel };

using BoxAnswerer = std::function<BoxAnswer(const BoxRequest&)>;

// Shows the box, without owner, and waits for the user's answer.
BoxAnswer execMessageBox(const BoxRequest& request);

}  // namespace zan
