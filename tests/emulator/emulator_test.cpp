// The Emulator as a host drives it: ticks, resets from the settings, the
// devices' failures reported through the host, and the shut-down.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/firmware_addresses.h"
#include "devices/key_loop_rom.h"
#include "emulator/emulator.h"
#include "emulator/screenshot.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::KeyLoopRom;
using test::TempDir;

struct Host : MachineHost {
    int presents = 0;
    std::vector<Notification> notes;
    void postNotification(const Notification& n) override { notes.push_back(n); }
    void frameReady() override { ++presents; }
};

// An emulator on the stand-in key-loop firmware (14K addresses), started.
struct Started {
    TempDir tmp;
    KeyLoopRom rom{kBasic14kAddresses};
    Emulator emu{tmp.dir(), FirmwareImages{rom.data(), rom.data()}};
    Host host;
    Started() {
        emu.setHost(&host);
        emu.hardReset();
    }
    std::uint64_t cycles() const { return emu.machine().totalCycles; }
};

TEST(EmulatorTick, RunsOneSliceAtTheClockOrOnlyPresentsWhenPaused) {
    Started s;
    struct Case {
        int clockKHz;
        bool paused;
        TickKind kind;
        std::uint64_t cycles;  // at least; a slice ends inside its last instruction
    };
    for (const Case& c : {Case{1000, false, TickKind::Ran, 78000}, Case{100, false, TickKind::Ran, 7800},
                          Case{9999, true, TickKind::Presented, 0}, Case{2000000000, false, TickKind::Ran, 779922},
                          Case{-5, false, TickKind::Ran, 7800}}) {
        s.emu.settings().clockRateKHz = c.clockKHz;  // taken at the next tick
        s.emu.setPaused(c.paused);
        s.host.presents = 0;
        const std::uint64_t before = s.cycles();
        EXPECT_EQ(s.emu.tick(), c.kind) << c.clockKHz;
        EXPECT_GE(s.cycles() - before, c.cycles);
        EXPECT_LE(s.cycles() - before, c.cycles + 11);
        if (c.paused) {
            EXPECT_EQ(s.host.presents, 1);
        }
    }
}

TEST(EmulatorTick, TypingTakesTheTickEvenWhenPausedTenLinesATick) {
    Started s;
    s.emu.setPaused(true);
    std::string text;
    for (int line = 0; line < 12; ++line) text += static_cast<char>('A' + line) + std::string("\r");
    ASSERT_TRUE(s.emu.typeText(text));
    EXPECT_EQ(s.emu.tick(), TickKind::Typing);
    // Ten steps of one line each; the tenth line's return waits in port 6.
    EXPECT_EQ(test::keysReceived(s.emu.machine()).size(), 19u);
    EXPECT_EQ(s.emu.machine().ports[kPortKeyCode], 0x0D);
    // The last two lines and the end of the text; then the tick goes on as
    // any tick does, and a paused machine is only presented.
    EXPECT_EQ(s.emu.tick(), TickKind::Presented);
    EXPECT_FALSE(s.emu.typing());
    s.emu.setPaused(false);
    EXPECT_EQ(s.emu.tick(), TickKind::Ran);
    const auto keys = test::keysReceived(s.emu.machine());
    EXPECT_EQ(std::string(keys.begin(), keys.end()), text);
}

TEST(EmulatorTick, NothingToTypeStartsNoTyping) {
    Started s;
    EXPECT_FALSE(s.emu.typeText(""));
    EXPECT_FALSE(s.emu.typeFile(s.tmp.file("missing.txt")));
    EXPECT_FALSE(s.emu.typing());
    test::writeBytes(s.tmp.file("empty.txt"), {});
    EXPECT_FALSE(s.emu.typeFile(s.tmp.file("empty.txt")));
    EXPECT_FALSE(s.emu.typing());
    EXPECT_EQ(s.emu.tick(), TickKind::Ran);
}

// The typing report: lines typed out of the total while a text is typed, all
// of them once it has finished, those typed when it was stopped or replaced
// by nothing; reading it changes nothing.
TEST(EmulatorTick, TypingReportFollowsTheTextToItsEnd) {
    using State = Emulator::TypingState;
    using Report = Emulator::TypingReport;
    Started s;
    EXPECT_EQ(s.emu.typingReport(), Report{});
    std::string text;
    for (int line = 0; line < 12; ++line) text += "L" + std::to_string(line) + "\r";
    ASSERT_TRUE(s.emu.typeText(text));
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Typing, {0, 12}}));
    s.emu.tick();
    // Ten lines typed, the tenth's return placed.
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Typing, {10, 12}}));
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Typing, {10, 12}}));
    EXPECT_TRUE(s.emu.typing());
    s.emu.tick();
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Finished, {12, 12}}));

    ASSERT_TRUE(s.emu.typeText(text));
    s.emu.tick();
    s.emu.stopTyping();
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Stopped, {10, 12}}));
    s.emu.stopTyping();  // nothing typed: the report stays
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Stopped, {10, 12}}));

    ASSERT_TRUE(s.emu.typeText("A\rB\rC"));
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Typing, {0, 3}}));
    EXPECT_FALSE(s.emu.typeText(""));
    EXPECT_EQ(s.emu.typingReport(), (Report{State::Stopped, {0, 3}}));
}

TEST(EmulatorReset, HardResetAppliesTheChangedSettings) {
    TempDir tmp;
    std::vector<std::uint8_t> image8(kRomImageSize, 0), image14(kRomImageSize, 0);
    image8[0x3FFE] = 0xD1;  // 8K reset vector 0xD123 (0xFFFE lies in the 8K window)
    image8[0x3FFF] = 0x23;
    image14[0x3FFE] = 0xE4;
    image14[0x3FFF] = 0x56;
    Emulator emu(tmp.dir(), FirmwareImages{image8.data(), image14.data()});
    emu.hardReset();
    EXPECT_EQ(emu.registers().PC, 0xE456);
    EXPECT_EQ(emu.machine().ramLimit, 0x8000);

    emu.settings().basicVariant = BasicVariant::Basic8K;
    emu.settings().ramSetting = RamSetting::Ram16K;
    emu.bus().write(0x0100, 0x55);
    emu.tick();  // RAM and BASIC wait for the hard reset
    EXPECT_EQ(emu.machine().ramLimit, 0x8000);
    emu.hardReset();
    EXPECT_EQ(emu.registers().PC, 0xD123);
    EXPECT_EQ(emu.registers().CC, 0xD0);
    EXPECT_EQ(emu.machine().ramLimit, 0x4000);
    EXPECT_EQ(emu.peek(0x0100), 0x00);
    EXPECT_EQ(emu.peek(0x4000), 0x00) << "no RAM above 16K";
}

TEST(EmulatorReset, ProgramResetAndBreakGoThroughTheirVectors) {
    TempDir tmp;
    std::vector<std::uint8_t> image(kRomImageSize, 0);
    image[0x3FF8] = 0xC8;  // break 0xC811 (the 14K window starts at 0xC800)
    image[0x3FF9] = 0x11;
    image[0x3FFC] = 0xC8;  // program reset 0xC822
    image[0x3FFD] = 0x22;
    Emulator emu(tmp.dir(), FirmwareImages{image.data(), image.data()});
    emu.hardReset();
    Registers r = emu.registers();
    r.S = 0x01FF;
    r.PC = 0x0100;
    emu.setRegisters(r);
    emu.breakKey();
    EXPECT_EQ(emu.registers().PC, 0x0100) << "masked: CC.I is set after the hard reset";
    r.CC = 0xC0;
    emu.setRegisters(r);
    emu.breakKey();
    EXPECT_EQ(emu.registers().PC, 0xC811);
    EXPECT_EQ(emu.registers().S, 0x01FF - 7);
    emu.programReset();
    EXPECT_EQ(emu.registers().PC, 0xC822);
}

TEST(EmulatorDevices, APrinterThatCannotWriteIsReportedOnce) {
    TempDir tmp;
    Emulator emu(tmp.dir() + "no-such-folder" + kPathSeparator);
    Host host;
    emu.setHost(&host);
    emu.hardReset();
    for (char c : std::string("AB\rCD\r")) emu.bus().write(0x8011, static_cast<std::uint8_t>(c));
    EXPECT_EQ(host.notes, std::vector<Notification>{NotificationCode::PrinterWriteError});
}

TEST(EmulatorDevices, AFailedTapeWriteBackAtResetKeepsTheRecording) {
    TempDir tmp;
    Emulator emu(tmp.dir());
    Host host;
    emu.setHost(&host);
    emu.hardReset();
    ASSERT_EQ(emu.loadTape(tmp.file("t.k7")), TapeResult::Ok);
    emu.setTapeWriteProtected(false);
    for (std::uint8_t b : {0x54, 0x5A, 0x41}) emu.bus().write(0x8009, b);
    // A file nobody may write is never replaced, not even by root.
    std::filesystem::permissions(tmp.file("t.k7"), std::filesystem::perms::owner_read);

    EXPECT_EQ(emu.hardReset(), TapeResult::SaveFailed);
    EXPECT_EQ(host.notes, std::vector<Notification>{NotificationCode::TapeWriteError});
    EXPECT_TRUE(emu.tape().tapeLoaded);
    EXPECT_TRUE(emu.tape().tapeModified);
    EXPECT_EQ(emu.tape().tapeLength, 3u);
    EXPECT_EQ(emu.tape().tapePosition, 0u) << "rewound all the same";
    EXPECT_TRUE(test::readBytes(tmp.file("t.k7")).empty());
}

// A recording reaches the file once the tape has been still for a second of
// slices, and the tape view hears of it while it is made and once it stops.
TEST(EmulatorDevices, ARecordingIsWrittenBackOnceTheTapeIsStill) {
    TempDir tmp;
    Emulator emu(tmp.dir());
    Host host;
    emu.setHost(&host);
    emu.hardReset();
    emu.setPaused(true);  // the slices still watch the tape
    ASSERT_EQ(emu.loadTape(tmp.file("t.k7")), TapeResult::Ok);
    int listings = 0;
    emu.setTapeView({{}, [&listings] { ++listings; }});
    const int quietSlices = (Emulator::kTapeQuietMilliseconds + kSliceMilliseconds - 1) / kSliceMilliseconds;

    emu.bus().write(0x8009, 0x54);
    emu.slice();
    EXPECT_EQ(listings, 1) << "the listing follows the recording";
    emu.bus().write(0x8009, 0x5A);
    emu.slice();
    emu.bus().write(0x8009, 0x41);
    emu.slice();
    EXPECT_EQ(listings, 1) << "at most once a tick";
    for (int i = 1; i < quietSlices; ++i) emu.slice();
    EXPECT_EQ(listings, 2) << "and once more when the tape stops";
    EXPECT_TRUE(test::readBytes(tmp.file("t.k7")).empty()) << "not before the tape has been still a second";
    emu.slice();
    EXPECT_EQ(test::readBytes(tmp.file("t.k7")), (std::vector<std::uint8_t>{0x54, 0x5A, 0x41}));
    EXPECT_FALSE(emu.tape().tapeModified);

    // Reading or winding a written-back tape writes nothing.
    emu.setTapePosition(0);
    emu.bus().read(0x8009);
    for (int i = 0; i < 2 * quietSlices; ++i) emu.slice();
    EXPECT_EQ(listings, 2);
    EXPECT_TRUE(host.notes.empty());

    // A write-back that fails is reported once, and tried again after the next recording.
    emu.bus().write(0x8009, 0x42);
    std::filesystem::permissions(tmp.file("t.k7"), std::filesystem::perms::owner_read);
    for (int i = 0; i < 3 * quietSlices; ++i) emu.slice();
    EXPECT_EQ(host.notes, std::vector<Notification>{NotificationCode::TapeWriteError});
    EXPECT_TRUE(emu.tape().tapeModified);
    std::filesystem::permissions(tmp.file("t.k7"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    emu.bus().write(0x8009, 0x43);
    for (int i = 0; i <= quietSlices; ++i) emu.slice();
    EXPECT_EQ(test::readBytes(tmp.file("t.k7")), (std::vector<std::uint8_t>{0x54, 0x42, 0x43}));
    EXPECT_EQ(host.notes.size(), 1u);
}

TEST(EmulatorDevices, ATapeMadeForANewFileStartsWritableAnExistingOneProtected) {
    TempDir tmp;
    Emulator emu(tmp.dir());
    emu.hardReset();
    ASSERT_EQ(emu.loadTape(tmp.file("new.k7")), TapeResult::Ok);
    EXPECT_FALSE(emu.tape().tapeWriteProtected);
    ASSERT_EQ(emu.unloadTape(), TapeResult::Ok);
    ASSERT_EQ(emu.loadTape(tmp.file("new.k7")), TapeResult::Ok);
    EXPECT_TRUE(emu.tape().tapeWriteProtected);
}

// A backup kept beside a tape by an earlier failed write-back is told of
// when the tape is mounted, not again at each hard reset that reloads it.
TEST(EmulatorDevices, ATapesKeptBackupIsToldOncePerMount) {
    TempDir tmp;
    Emulator emu(tmp.dir());
    Host host;
    emu.setHost(&host);
    emu.hardReset();
    test::writeBytes(tmp.file("t.k7"), {0x54, 0x5A});
    test::writeBytes(tmp.file("t.k7.~zanbackup0"), {0x54});
    const std::vector<Notification> once{NotificationCode::TapeBackupFound};

    ASSERT_EQ(emu.loadTape(tmp.file("t.k7")), TapeResult::Ok);
    EXPECT_EQ(host.notes, once);
    EXPECT_EQ(emu.tape().backupFound, tmp.file("t.k7.~zanbackup0"));
    for (int reset = 0; reset < 3; ++reset) ASSERT_EQ(emu.hardReset(), TapeResult::Ok);
    EXPECT_EQ(host.notes, once) << "the hard resets reload the same tape";
    EXPECT_EQ(emu.tape().backupFound, tmp.file("t.k7.~zanbackup0"));

    host.notes.clear();
    ASSERT_EQ(emu.loadTape(tmp.file("t.k7")), TapeResult::Ok);
    EXPECT_EQ(host.notes, once) << "mounting it again is a new mount";
}

TEST(EmulatorInspection, PeekHasNoEffect) {
    TempDir tmp;
    test::writeBytes(tmp.file("t.k7"), {0x11, 0x22});
    Emulator emu(tmp.dir());
    emu.hardReset();
    ASSERT_EQ(emu.loadTape(tmp.file("t.k7")), TapeResult::Ok);
    emu.addWatch(0x8009);
    EXPECT_EQ(emu.peek(0x8009), 0x11);
    EXPECT_EQ(emu.peek(0x8009), 0x11);
    EXPECT_EQ(emu.tape().tapePosition, 0u);
    EXPECT_EQ(emu.machine().watchHit, WatchHit{});
    EXPECT_EQ(emu.peek(0x8008), 3) << "tape status";
    EXPECT_EQ(emu.peek(0x8010), 2) << "printer status";
    Registers r = emu.registers();
    r.PC = 0xCBA0;
    emu.setRegisters(r);
    EXPECT_EQ(emu.peek(0x8007), 0xC0);
    EXPECT_EQ(emu.bus().read(0x8009), 0xC0) << "a real read consumes the byte";
    EXPECT_EQ(emu.tape().tapePosition, 1u);
}

TEST(EmulatorScreenshots, QuickOnesTakeTheNextFreeNameAndFailuresSayWhy) {
    TempDir tmp;
    Emulator emu(tmp.dir());
    emu.hardReset();
    EXPECT_EQ(emu.quickScreenshot().path, tmp.file("zanthorel01.bmp"));
    const ScreenshotResult second = emu.quickScreenshot();
    EXPECT_EQ(second.kind, ScreenshotResult::Saved);
    EXPECT_EQ(second.path, tmp.file("zanthorel02.bmp"));
    EXPECT_EQ(test::readBytes(second.path).size(), kScreenshotFileSize);

    Emulator lost(tmp.dir() + "gone" + kPathSeparator);
    const ScreenshotResult failed = lost.quickScreenshot();
    EXPECT_EQ(failed.kind, ScreenshotResult::WriteFailed);
    EXPECT_EQ(failed.error, std::make_error_code(std::errc::no_such_file_or_directory));
}

TEST(EmulatorShutDown, WritesSettingsTapeAndThePrintersUnfinishedLine) {
    TempDir tmp;
    {
        Emulator emu(tmp.dir());
        emu.hardReset();
        emu.settings().clockRateKHz = 2000;
        ASSERT_EQ(emu.loadTape(tmp.file("t.k7")), TapeResult::Ok);
        emu.setTapeWriteProtected(false);
        emu.bus().write(0x8009, 0x42);
        for (char c : std::string("LINE\rHALF")) emu.bus().write(0x8011, static_cast<std::uint8_t>(c));
        const ShutDownResult done = emu.shutDown();
        EXPECT_TRUE(done.settingsWritten);
        EXPECT_EQ(done.tape, TapeResult::Ok);
        const auto printed = test::readBytes(tmp.file("zanthorel-printer.txt"));
        EXPECT_EQ(std::string(printed.begin(), printed.end()), "LINE\rHALF");
    }
    EXPECT_EQ(test::readBytes(tmp.file("t.k7")), std::vector<std::uint8_t>{0x42});
    Emulator next(tmp.dir());
    EXPECT_TRUE(next.readSettings());
    EXPECT_EQ(next.settings().clockRateKHz, 2000);
    EXPECT_EQ(next.tape().path(), tmp.file("t.k7"));
    EXPECT_FALSE(next.tape().tapeWriteProtected);
}

}  // namespace
}  // namespace zan
