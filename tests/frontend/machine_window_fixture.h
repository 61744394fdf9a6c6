#pragma once
// The real main window, with its real windows, on a machine that runs the
// key-loop firmware (the key input at the 14K BASIC's addresses) in a fresh
// start folder. Every box and file dialog is answered here; a modal dialog
// is worked by a function that runs once it is on screen.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/firmware_addresses.h"
#include "devices/key_loop_rom.h"
#include "emulator/emulator.h"
#include "emulator/settings_file.h"
#include "frontend/main_window.h"
#include "frontend/status_bar.h"

namespace zan::test {

// How many windows of the kind W the main window holds.
template <class W>
int windowsOfKind(const QWidget& main) {
    int n = 0;
    for (QWidget* w : main.findChildren<QWidget*>())
        if (dynamic_cast<W*>(w)) ++n;
    return n;
}

struct MachineWindowFixture {
    QTemporaryDir folder;
    std::string start;
    KeyLoopRom rom{kBasic14kAddresses};
    std::unique_ptr<Emulator> emulator;
    std::vector<BoxRequest> boxes;
    BoxAnswer answer = BoxAnswer::Ok;
    std::vector<FileSelectionRequest> fileRequests;
    QStringList chosenFiles;  // what the next dialogs give; none left, or "": cancelled
    // Last, so that it goes first, before what its hooks use.
    std::unique_ptr<MainWindow> window;

    // A settings file in the language (1 English) unless firstStart.
    explicit MachineWindowFixture(int language = 1, bool firstStart = false) {
        start = folder.path().toStdString() + "/";
        emulator = std::make_unique<Emulator>(start, FirmwareImages{rom.data(), rom.data()});
        if (!firstStart) {
            SettingsRecord settings;
            settings.language = languageFromSetting(language);
            writeSettingsFile(settings, TapeImage{}, start);
        }
        window = std::make_unique<MainWindow>(*emulator);
        window->setBoxAnswerer([this](const BoxRequest& box) {
            boxes.push_back(box);
            return answer;
        });
        window->setFileChooser([this](const FileSelectionRequest& request) {
            fileRequests.push_back(request);
            return std::optional<QString>(chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst());
        });
    }

    // Starts the window and stops its timer: each test runs the ticks.
    void open() {
        QVERIFY(window->start());
        for (QTimer* t : window->findChildren<QTimer*>()) t->stop();
    }

    std::string path(const std::string& name) const { return start + name; }
    SettingsRecord& settings() { return emulator->settings(); }
    QString statusPart(StatusBar::Part part) const { return window->statusStrip()->partText(part); }

    // A byte in RAM that a cold start clears: set it, and ask later.
    void markMemory() { emulator->bus().write(kMark, 0x55); }
    bool memoryCleared() const { return emulator->machine().ram[kMark] == 0; }

    // Runs ticks until `done`, at most `ticks` of them.
    bool tickUntil(const std::function<bool()>& done, int ticks = 200) {
        for (int i = 0; i < ticks && !done(); ++i) window->timerTick();
        return done();
    }

private:
    static constexpr std::size_t kMark = 0x2345;
};

// Calls `work` with the modal dialog of type T as soon as it is on screen,
// then closes it if `work` left it open, so a test never waits on a dialog.
template <typename T>
class WhenModal {
public:
    explicit WhenModal(std::function<void(T&)> work) : work_(std::move(work)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            T* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer_.stop();
            ++seen;
            work_(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        timer_.start();
    }
    int seen = 0;

private:
    std::function<void(T&)> work_;
    QTimer timer_;
};

}  // namespace zan::test
