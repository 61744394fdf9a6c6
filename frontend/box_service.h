#pragma once
// The one way the program shows a message box: on screen, or answered by a
// test's hook without anything shown.
#include <utility>

#include "frontend/message_box.h"

namespace zan {

class BoxService {
public:
    BoxAnswer show(const BoxRequest& request) const { return answerer_ ? answerer_(request) : execMessageBox(request); }
    // Answers every box instead of showing it (tests).
    void setAnswerer(BoxAnswerer answerer) { answerer_ = std::move(answerer); }

private:
    BoxAnswerer answerer_;
};

}  // namespace zan
