#pragma once
// A real main window on a machine whose start directory is a fresh folder.
// Every box and file dialog is answered here, so no test waits on one.
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "emulator/settings_file.h"
#include "frontend/main_window.h"

namespace zan::test {

// Records the windows of later work instead of opening them.
class RecordingWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    void openSettingsDialog() override { opened.push_back("settings"); }
    void openAboutBox(bool firstStart) override {
        opened.push_back(firstStart ? "about first start" : "about");
        if (onAboutBox) onAboutBox();
    }
    void openHelpWindow(HelpTopic topic) override {
        MainWindow::openHelpWindow(topic);
        opened.push_back(topic == HelpTopic::Keyboard ? "keyboard help"
                         : topic == HelpTopic::BasicManual ? "basic manual"
                                                           : "help");
    }
    void openTapeWindow() override { opened.push_back("tape"); }
    void openKeyboardSimulationWindow() override { opened.push_back("simulation"); }
    void openDebuggerWindow() override { opened.push_back("debugger"); }

    std::vector<std::string> opened;
    std::function<void()> onAboutBox;
};

struct WindowFixture {
    QTemporaryDir folder;
    std::string start;
    std::unique_ptr<Emulator> emulator;
    std::vector<BoxRequest> boxes;
    std::vector<FileSelectionRequest> fileRequests;
    // What the next boxes answer; inside a box, what else happens meanwhile.
    BoxAnswer answer = BoxAnswer::Ok;
    std::function<void()> whileBoxOpen;
    // What the file dialogs give.
    std::optional<QString> chosenFile;
    // Last, so that it goes first, before what its hooks use.
    std::unique_ptr<RecordingWindow> window;

    // A settings file in the folder (so no about box greets the test) unless
    // firstStart; language 1 is English. startIn, when given, is the start
    // folder instead of a fresh one (a later start of the program), and is
    // taken as it is.
    explicit WindowFixture(int language = 1, bool firstStart = false, const std::string& startIn = {}) {
        start = startIn.empty() ? folder.path().toStdString() + "/" : startIn;
        if (!startIn.empty()) firstStart = true;
        emulator = std::make_unique<Emulator>(start);
        if (!firstStart) {
            SettingsRecord settings;
            settings.language = languageFromSetting(language);
            writeSettingsFile(settings, TapeImage{}, start);
        }
        window = std::make_unique<RecordingWindow>(*emulator);
        window->setBoxAnswerer([this](const BoxRequest& box) {
            boxes.push_back(box);
            if (whileBoxOpen) whileBoxOpen();
            return answer;
        });
        window->setFileChooser([this](const FileSelectionRequest& request) {
            fileRequests.push_back(request);
            return chosenFile;
        });
    }

    // Starts the window; the 78 ms timer is then stopped so that each test
    // runs ticks itself.
    bool open() {
        const bool ok = window->start();
        if (ok) stopTicks();
        return ok;
    }
    void stopTicks() {
        for (QTimer* t : window->findChildren<QTimer*>()) t->stop();
    }
    std::string path(const std::string& name) const { return start + name; }
};

}  // namespace zan::test
