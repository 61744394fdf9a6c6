// ZANTHOREL, the desktop program: one window with the running machine.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "emulator/emulator.h"
#include "emulator/start_directory.h"
#include "frontend/file_names.h"
#include "frontend/main_window.h"
#include "frontend/start_options.h"
#include "frontend/start_refusal.h"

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

// The arguments after the program's name, as UTF-8. On Windows they are
// taken in the system's UTF-16: argv holds them in the code page, which
// cannot hold every file name.
std::vector<std::string> commandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) arguments.push_back(zan::fileNameForEmulator(QString::fromWCharArray(wide[i])));
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i) arguments.push_back(zan::fileNameForEmulator(QString::fromLocal8Bit(argv[i])));
#endif
    return arguments;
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
    // --help and a wrong argument answer on a terminal without a display.
    const zan::StartParse parse = zan::parseStartArguments(commandLineArguments(argc, argv));
    if (!parse) {
        if (!zan::displayAvailable()) return zan::refuseArguments(parse.error, stderr, nullptr);
        QApplication app(argc, argv);
        const zan::BoxService boxes;
        return zan::refuseArguments(parse.error, stderr, &boxes);
    }
    if (parse.options.help) {
        std::fputs(zan::startUsage().c_str(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zanthorel"));
    QApplication::setDesktopFileName(QStringLiteral("zanthorel"));
    if (parse.options.dataFolder && !enterDataFolder()) return 1;

    // The settings file, the printer file and the automatic screenshots live
    // in the folder that is current now.
    zan::Emulator emulator(zan::currentStartDirectory());
    zan::MainWindow window(emulator);
    window.setStartOptions(parse.options);
    if (!window.start()) return 0;
    return app.exec();
}
