// ZANTHOREL, the desktop program: one window with the running machine.
#include <QApplication>

#include "emulator/start_directory.h"
#include "emulator/emulator.h"
#include "frontend/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zanthorel"));
    QApplication::setDesktopFileName(QStringLiteral("zanthorel"));
    // The settings file, the printer file and the automatic screenshots live
    // in the folder that is current now.
    zan::Emulator emulator(zan::currentStartDirectory());
    zan::MainWindow window(emulator);
    if (!window.start()) return 0;
    return app.exec();
}
