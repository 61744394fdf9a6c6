#pragma once
// The title bar of the program's dialogs and tool windows: a title and a close
// button, without the minimise and maximise buttons some window managers add.
#include <Qt>

namespace zan {

inline constexpr Qt::WindowFlags kDialogWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace zan
