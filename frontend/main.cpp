// ZANTHOREL, the desktop program: one window with the running machine.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

#include "emulator/emulator.h"
#include "emulator/start_directory.h"
#include "frontend/main_window.h"

namespace {

// The desktop entry starts the program in a folder of its own, so that its
// settings, printer file and screenshots do not land in the user's home
// folder; a start from a terminal keeps the folder it is started from.
bool enterDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "zanthorel: cannot use the folder '%s'\n", qPrintable(QDir::toNativeSeparators(folder)));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // A program without a console of its own: started from a command prompt,
    // it answers --help and wrong options there.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
    // The command line is read before the window system is reached, so that
    // --help and a wrong option answer on a terminal without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Proteus III computer and its BASIC."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption dataFolder(
        QStringLiteral("data-folder"),
        QStringLiteral("Keep the settings, printer file and screenshots in the program's own data folder "
                       "instead of the current folder."));
    parser.addOption(help);
    parser.addOption(dataFolder);
    // Without an application object yet, Qt does not know the program's name.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("zanthorel"));
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "zanthorel: %s\n%s", qPrintable(parser.errorText()), qPrintable(usage));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "zanthorel: unexpected argument '%s'\n%s", qPrintable(parser.positionalArguments().first()),
                     qPrintable(usage));
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zanthorel"));
    QApplication::setDesktopFileName(QStringLiteral("zanthorel"));
    if (parser.isSet(dataFolder) && !enterDataFolder()) return 1;

    // The settings file, the printer file and the automatic screenshots live
    // in the folder that is current now.
    zan::Emulator emulator(zan::currentStartDirectory());
    zan::MainWindow window(emulator);
    if (!window.start()) return 0;
    return app.exec();
}
