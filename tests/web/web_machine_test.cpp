/*
 * Drives the emulator as a web page would: with settings, elapsed milliseconds, key events, pasted
 * text and tape files, and reads back the screen text, the picture and the tape bytes. The machine
 * runs only when a test calls advance, so a test that waits for the firmware hands it page time
 * tick by tick until a condition holds. Each fixture test starts from a hard reset in its own
 * temporary folder. The tape tests also follow a recording from the machine to its file and to the
 * download.
 */
#include "web/web_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/machine.h"
#include "devices/file_paths.h"
#include "temp_dir.h"

namespace zan {
namespace {

// Gives each test a freshly reset machine whose start and tape folders lie inside a temporary
// folder.
class WebMachineTest : public ::testing::Test {
protected:
    WebMachineTest() : machine(folder.file("start") + kPathSeparator, tapes()) { machine.hardReset(); }
    std::string tapes() const { return folder.file("tapes") + kPathSeparator; }

    // Runs whole ticks of page time until the condition holds; false when it
    // never does within the ticks allowed.
    bool runUntil(const std::function<bool()>& done, int ticks = 400) {
        // The condition is checked before each tick, so one that already holds costs no machine
        // time.
        for (int i = 0; i < ticks; ++i) {
            if (done()) return true;
            machine.advance(kTickMilliseconds);
        }
        // One more check, for a condition that the last tick made true.
        return done();
    }
    bool screenShows(const std::string& text) {
        // The text may stand anywhere on the screen, so text left from earlier passes at once.
        // Tests therefore look for something only the awaited step can print.
        return runUntil([&] { return machine.emulator().screenText().find(text) != std::string::npos; });
    }
    void pressKeys(const std::vector<BrowserKey>& keys) {
        // No time passes between the presses, so the firmware cannot read one before the next
        // arrives.
        for (const BrowserKey& key : keys) machine.key(key, false);
    }

    // Must be declared before the machine: members are built in this order, and the machine's
    // constructor takes paths from the folder.
    test::TempDir folder;
    WebMachine machine;
};

// Both kinds of slash end a folder name and a line break is dropped. A name with nothing usable
// left, such as a folder or dots alone, becomes tape.k7.
TEST(WebTapeNames, KeepOnlyTheLastComponentOfAChosenName) {
    const struct {
        const char* chosen;
        const char* kept;
    } cases[] = {
        {"demo.k7", "demo.k7"},
        {"../../etc/passwd", "passwd"},
        {"C:\\tapes\\games.k7", "games.k7"},
        {"line\nbreak.k7", "linebreak.k7"},
        {"..", "tape.k7"},
        {".", "tape.k7"},
        {"", "tape.k7"},
        {"folder/", "tape.k7"},
    };
    for (const auto& c : cases) EXPECT_EQ(tapeFileNameFor(c.chosen), c.kept) << c.chosen;
}

TEST_F(WebMachineTest, SettingsAreBroughtIntoRangeAndSayWhenARestartIsNeeded) {
    // The values are BASIC, RAM, clock in kHz and language. The clock of 50 is below the range and
    // is raised to the minimum.
    EXPECT_TRUE(machine.applySettings({0, 0, 50, 1}));
    WebSettings s = machine.settings();
    EXPECT_EQ(s.basicVariant, 0);
    EXPECT_EQ(s.ramSetting, 0);
    EXPECT_EQ(s.clockRateKHz, kMinClockKHz);
    EXPECT_EQ(s.language, 1);
    // Only the clock and the language changed: no restart.
    EXPECT_FALSE(machine.applySettings({0, 0, 2500, 0}));
    EXPECT_EQ(machine.settings().clockRateKHz, 2500);
    // RAM 7 and language 3 both come back as 1 and the clock as its maximum: values out of range
    // are moved to the nearest limit, not refused.
    EXPECT_TRUE(machine.applySettings({1, 7, 20000, 3}));
    s = machine.settings();
    EXPECT_EQ(s.basicVariant, 1);
    EXPECT_EQ(s.ramSetting, 1);
    EXPECT_EQ(s.clockRateKHz, kMaxClockKHz);
    EXPECT_EQ(s.language, 1);
}

TEST_F(WebMachineTest, PageTimeRunsSlicesAtTheClockRateAndDropsALongAbsence) {
    // At 1000 kHz a slice of 13 ms is 13000 cycles.
    machine.applySettings({1, 1, 1000, 0});
    const auto cycles = [&] { return machine.emulator().totalCycles(); };
    const std::uint64_t start = cycles();
    // Ten milliseconds do not fill a slice, so nothing runs, but they are kept and count towards
    // the next call.
    EXPECT_EQ(machine.advance(10), 0);
    EXPECT_EQ(cycles(), start);
    EXPECT_EQ(machine.advance(3), 1);  // 13 ms: one slice
    EXPECT_DOUBLE_EQ(machine.millisecondsToNextSlice(), kSliceMilliseconds);
    EXPECT_EQ(machine.advance(66), 5);  // the rest of the tick, 1 ms left over
    const std::uint64_t oneTick = cycles() - start;
    // Six slices of 13000 cycles make 78000. A slice ends on a whole instruction, so the total may
    // run over a little, but by less than 16 for the whole tick.
    EXPECT_GE(oneTick, 78000u);
    EXPECT_LT(oneTick, 78000u + 16);
    // A tab hidden for a minute catches up two ticks, not 769.
    EXPECT_EQ(machine.advance(60000), 2 * kSlicesPerTick);
    // Nothing of the minute is left over: time beyond the two ticks is dropped and not saved for
    // later calls.
    EXPECT_EQ(machine.advance(0), 0);
}

TEST_F(WebMachineTest, KeysTypedFasterThanTheFirmwareReadsThemAllArrive) {
    ASSERT_TRUE(screenShows("READY"));
    pressKeys({{"KeyP", "P"}, {"KeyR", "R"}, {"KeyI", "I"}, {"KeyN", "N"}, {"KeyT", "T"}, {"Space", " "},
               {"Digit1", "1"}, {"Digit2", "2"}, {"Enter", "Enter"}});
    // Some of the nine keys must still wait here, or the test would not show that waiting keys
    // survive.
    EXPECT_GT(machine.emulator().queuedKeys(), 0u);
    // BASIC prints a number with a space before it, so this matches the typed line followed by its
    // answer.
    EXPECT_TRUE(screenShows("PRINT 12\n 12\n"));
    EXPECT_EQ(machine.emulator().queuedKeys(), 0u);
}

TEST_F(WebMachineTest, ARepeatOfAHeldKeyIsNotKeptWhileAKeyWaits) {
    ASSERT_TRUE(screenShows("READY"));
    machine.key({"KeyA", "A"}, false);
    // Taken as the base to compare with, so the test does not depend on how many keys the machine
    // holds after one press.
    const std::size_t waiting = machine.emulator().queuedKeys();
    for (int i = 0; i < 5; ++i) machine.key({"KeyA", "A"}, true);
    EXPECT_EQ(machine.emulator().queuedKeys(), waiting);
    // A new press is kept even while others wait; only the repeats are dropped.
    machine.key({"KeyB", "B"}, false);
    EXPECT_EQ(machine.emulator().queuedKeys(), waiting + 1);
}

TEST_F(WebMachineTest, BackspaceBreaksAndPauseStopsTheRun) {
    ASSERT_TRUE(machine.typeText(u"10 GOTO 10\r\nRUN\n"));
    ASSERT_TRUE(screenShows("RUN\n"));
    // Gives the program a tick to get into its loop, so that there is a running line to break.
    machine.advance(kTickMilliseconds);
    EXPECT_EQ(machine.key({"Backspace", "Backspace"}, false).action, KeyAction::Break);
    EXPECT_TRUE(screenShows("BREAK IN 10"));

    EXPECT_EQ(machine.key({"Pause", "Pause"}, false).action, KeyAction::Pause);
    EXPECT_TRUE(machine.paused());
    const std::uint64_t cycles = machine.emulator().totalCycles();
    machine.advance(kTickMilliseconds);
    EXPECT_EQ(machine.emulator().totalCycles(), cycles);
    // The same key pauses and resumes.
    machine.key({"Pause", "Pause"}, false);
    EXPECT_FALSE(machine.paused());
}

TEST_F(WebMachineTest, APastedTextIsTypedAndAnEmptyOneIsNot) {
    EXPECT_FALSE(machine.typeText(u""));
    ASSERT_TRUE(machine.typeText(u"PRINT 7*6\n"));
    // The space before 42 is part of the answer, and the typed line contains no 42 at all.
    EXPECT_TRUE(screenShows(" 42\n"));
}

TEST_F(WebMachineTest, AFrameIsHandedOverOnlyWhenItsPictureChanged) {
    ASSERT_TRUE(machine.takeFrame());  // the first is always drawn
    ASSERT_TRUE(screenShows("READY"));
    // Takes whatever picture the wait left pending, so that the next call has nothing new to give.
    machine.takeFrame();
    EXPECT_FALSE(machine.takeFrame());  // nothing presented since
    // A copy, because the picture is read again after the next frame has been taken.
    const std::vector<std::uint8_t> before(machine.rgba().begin(), machine.rgba().end());
    machine.key({"KeyX", "X"}, false);
    EXPECT_TRUE(runUntil([&] { return machine.takeFrame(); }));
    EXPECT_NE(std::vector<std::uint8_t>(machine.rgba().begin(), machine.rgba().end()), before);
    EXPECT_EQ(machine.rgba()[3], 0xFF);  // opaque
}

TEST_F(WebMachineTest, TheFrameHandedOverIsTheScreenAfterItScrolled) {
    ASSERT_TRUE(machine.typeText(u"FOR I=1 TO 40:PRINT I:NEXT I\n"));
    ASSERT_TRUE(screenShows(" 40\nREADY\n"));
    machine.advance(kTickMilliseconds);
    machine.takeFrame();
    const FrameBuffer& frame = machine.emulator().frame();
    // Counts the wrong pixels so that a bad picture gives one failure, not one for each pixel.
    std::size_t wrong = 0;
    for (int y = 0; y < FrameBuffer::kHeight; ++y)
        for (int x = 0; x < FrameBuffer::kWidth; ++x) {
            const std::uint8_t* out = &machine.rgba()[(static_cast<std::size_t>(y) * FrameBuffer::kWidth + x) * 4];
            // Packs the red, green and blue bytes as 0xRRGGBB, the form the frame buffer holds.
            // The fourth byte, the opacity, is left out.
            const std::uint32_t shown = (std::uint32_t{out[0]} << 16) | (std::uint32_t{out[1]} << 8) | out[2];
            if (shown != frame.at(x, y)) ++wrong;
        }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(WebMachineTest, ATapeRecordedOnStaysToDownloadUntilItIsDownloaded) {
    ASSERT_EQ(machine.newTape(), TapeResult::Ok);
    EXPECT_EQ(machine.emulator().tape().tapeFileName, kNewTapeName);
    EXPECT_FALSE(machine.emulator().tape().tapeWriteProtected);
    EXPECT_FALSE(machine.tapeChanged());
    ASSERT_TRUE(machine.typeText(u"10 PRINT 5\nSAVE \"DEMO\"\n"));
    // The tape counts as changed as soon as recording starts, so the test also waits until the
    // whole text has been typed.
    ASSERT_TRUE(runUntil([&] { return !machine.emulator().typing() && machine.tapeChanged(); }));
    ASSERT_TRUE(screenShows("READY\n\n"));
    EXPECT_EQ(machine.emulator().tapeListingText(), std::vector<std::string>{"0000 : DEMO"});
    // Copied because opening a tape below replaces the bytes in the machine.
    const std::vector<std::uint8_t> recorded(machine.tapeBytes().begin(), machine.tapeBytes().end());
    EXPECT_GT(recorded.size(), 20u);
    // A restart writes the tape back into its file, and it still waits to be downloaded.
    machine.hardReset();
    // Two separate marks: this one says the file on disk is behind the tape, and the restart
    // clears it by writing. The mark for the download is cleared only by tapeDownloaded.
    EXPECT_FALSE(machine.emulator().tape().tapeModified);
    EXPECT_TRUE(machine.tapeChanged());
    machine.tapeDownloaded();
    EXPECT_FALSE(machine.tapeChanged());

    // Opened again under a name that tries to leave the tape folder.
    ASSERT_EQ(machine.openTape("../../outside.k7", recorded), TapeResult::Ok);
    EXPECT_EQ(machine.emulator().tape().path(), tapes() + "outside.k7");
    // From the tape folder, two levels up is the parent of the temporary folder, where the name as
    // given would have landed.
    EXPECT_FALSE(std::filesystem::exists(folder.root().parent_path() / "outside.k7"));
    // A tape opened from a file starts write-protected, unlike the new one above.
    EXPECT_TRUE(machine.emulator().tape().tapeWriteProtected);
    EXPECT_EQ(machine.emulator().tapeListingText(), std::vector<std::string>{"0000 : DEMO"});
    // NEW clears the program from memory first, so the 5 can only come from the program loaded off
    // the tape.
    ASSERT_TRUE(machine.typeText(u"NEW\nLOAD \"DEMO\"\nRUN\n"));
    EXPECT_TRUE(screenShows("RUN\n 5\n"));
}

TEST_F(WebMachineTest, AFileChosenUnderTheNameOfTheTapeInTheUnitIsNotOverwrittenByIt) {
    ASSERT_EQ(machine.newTape(), TapeResult::Ok);
    ASSERT_TRUE(machine.typeText(u"10 PRINT 5\nSAVE\n"));
    ASSERT_TRUE(runUntil([&] { return !machine.emulator().typing() && machine.tapeChanged(); }));
    const std::vector<std::uint8_t> chosen(100, 0x55);
    // The recorded tape and the chosen file share one path. If the old tape were written back
    // after the new bytes were stored, it would replace them, and the tape would not hold the
    // hundred 0x55 bytes.
    ASSERT_EQ(machine.openTape(kNewTapeName, chosen), TapeResult::Ok);
    EXPECT_EQ(std::vector<std::uint8_t>(machine.tapeBytes().begin(), machine.tapeBytes().end()), chosen);
    EXPECT_FALSE(machine.tapeChanged());
}

}  // namespace
}  // namespace zan
