// State files: a machine saved and loaded runs on exactly as the one that
// was saved, on both BASICs and RAM sizes, with typing and a tape under
// way; a file that is not a whole state of ours is refused and the running
// machine stays as it was; a tape changed since is said to be.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator/emulator.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Everything the machine and its devices hold that a run can show.
std::string everything(const Emulator& emu) {
    const MachineState& m = emu.machine();
    char text[300];
    std::snprintf(text, sizeof text,
                  "A=%02X B=%02X X=%04X S=%04X PC=%04X CC=%02X cycles=%llu blink=%d/%d refresh=%d/%d keys=%zu "
                  "typing=%d@%zu tape=%zu/%zu%s%s paused=%d\n",
                  m.A, m.B, m.X, m.S, m.PC, m.CC, static_cast<unsigned long long>(m.totalCycles), m.blinkAccumulator,
                  m.blinkPeriod, m.refreshAccumulator, m.refreshCount, emu.queuedKeys(),
                  static_cast<int>(emu.simulation().simulationState), emu.simulation().readIndex,
                  emu.tape().tapePosition, emu.tape().tapeLength, emu.tape().tapeModified ? " modified" : "",
                  emu.tape().tapeWriteProtected ? " protected" : "", emu.paused() ? 1 : 0);
    std::string seen = text;
    seen.append(m.ram.begin(), m.ram.end());
    seen.append(m.ports.begin(), m.ports.end());
    for (int y = 0; y < FrameBuffer::kHeight; ++y) {
        const auto* line = reinterpret_cast<const char*>(emu.frame().line(y));
        seen.append(line, line + FrameBuffer::kWidth * sizeof(std::uint32_t));
    }
    seen.append(emu.tape().tapeData.begin(),
                emu.tape().tapeData.begin() + static_cast<std::ptrdiff_t>(emu.tape().tapeLength));
    return seen + emu.screenText();
}

// The machine's view after each of n ticks (and a few slices first, so the
// run starts inside a tick).
std::vector<std::string> record(Emulator& emu, int ticks) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) emu.slice();
    seen.push_back(everything(emu));
    for (int i = 0; i < ticks; ++i) {
        emu.tick();
        seen.push_back(everything(emu));
    }
    return seen;
}

// A program typed key by key, SAVEd to the tape, run, listed and typed on:
// the typing outlasts the save of the state, and the tape has moved.
const std::string kSession = std::string("10 FOR I=1 TO 40\r20 PRINT I;I*I;\r30 NEXT\rSAVE \"P\"\rRUN\r") +
                             "40 PRINT \"MORE\"\rLIST\r50 REM AND MORE TO TYPE\rRUN\r";

struct Variant {
    BasicVariant basic;
    RamSetting ram;
};

class StateRoundTrip : public ::testing::TestWithParam<Variant> {};

TEST_P(StateRoundTrip, ALoadedMachineRunsOnBitForBitAsTheSavedOne) {
    TempDir tmp, other;
    Emulator saved(tmp.dir());
    saved.settings().basicVariant = GetParam().basic;
    saved.settings().ramSetting = GetParam().ram;
    saved.settings().clockRateKHz = 997;
    saved.hardReset();
    ASSERT_EQ(saved.loadTape(tmp.file("session.k7")), TapeResult::Ok);
    saved.setTapeWriteProtected(false);
    ASSERT_TRUE(saved.typeText(kSession, kCharactersPerKey));
    for (int i = 0; i < 9; ++i) saved.tick();
    for (int i = 0; i < 2; ++i) saved.slice();
    ASSERT_TRUE(saved.typing());
    ASSERT_GT(saved.tape().tapePosition, 0u) << "the SAVE has not run yet";
    saved.pressKey('Q', 0);  // a key typed ahead, waiting in the queue

    const std::string path = tmp.file("machine.zst");
    ASSERT_TRUE(saved.saveState(path));
    const std::vector<std::string> expected = record(saved, 60);

    // Into a new program with other settings, and back into the same one.
    Emulator fresh(other.dir());
    fresh.settings().basicVariant = GetParam().basic == BasicVariant::Basic8K ? BasicVariant::Basic14K
                                                                              : BasicVariant::Basic8K;
    fresh.hardReset();
    for (Emulator* emu : {&fresh, &saved}) {
        const StateOutcome loaded = emu->loadState(path);
        ASSERT_TRUE(loaded) << describeStateOutcome(loaded, path);
        EXPECT_FALSE(loaded.tapeChanged || loaded.tapeMissing);
        EXPECT_EQ(emu->settings().basicVariant, GetParam().basic);
        EXPECT_EQ(emu->settings().clockRateKHz, 997);
        const std::vector<std::string> seen = record(*emu, 60);
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_TRUE(seen[i] == expected[i]) << "differs after tick " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothBasicsBothRamSizes, StateRoundTrip,
                         ::testing::Values(Variant{BasicVariant::Basic8K, RamSetting::Ram16K},
                                           Variant{BasicVariant::Basic8K, RamSetting::Ram32K},
                                           Variant{BasicVariant::Basic14K, RamSetting::Ram16K},
                                           Variant{BasicVariant::Basic14K, RamSetting::Ram32K}));

// A running machine with a program on its screen, to be left alone.
void startBusy(Emulator& emu) {
    emu.hardReset();
    ASSERT_TRUE(emu.typeText("10 PRINT \"KEEP ME\"\rRUN\r"));
    for (int i = 0; i < 20; ++i) emu.tick();
}

std::vector<std::uint8_t> withVersion(std::vector<std::uint8_t> file, std::uint32_t version) {
    for (int i = 0; i < 4; ++i) file[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(version >> (8 * i));
    const std::size_t end = file.size() - 4;
    const std::uint32_t crc = crc32(std::span(file).first(end));
    for (int i = 0; i < 4; ++i) file[end + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return file;
}

TEST(StateRefusal, AFileThatIsNotAWholeStateOfOursLeavesTheMachineAsItWas) {
    TempDir tmp;
    Emulator source(tmp.dir());
    source.settings().basicVariant = BasicVariant::Basic8K;
    startBusy(source);
    const std::vector<std::uint8_t> good = source.saveStateBytes();
    std::span<const std::uint8_t> records;
    std::uint32_t version = 0;
    ASSERT_EQ(unwrapState(good, records, version), StateError::None);
    const std::vector<std::uint8_t> recordBytes(records.begin(), records.end());

    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x01;
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> extraRecord = recordBytes;
    extraRecord.push_back(0);
    // A record out of range under a sound checksum: the first setting.
    std::vector<std::uint8_t> badSetting = recordBytes;
    badSetting[0] = 0x7F;
    const std::string text = "10 PRINT \"NOT A STATE\"\n";
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        StateError error;
    } cases[] = {
        {"empty", {}, StateError::NotAState},
        {"a text file", {text.begin(), text.end()}, StateError::NotAState},
        {"the magic only, cut short", {good.begin(), good.begin() + 6}, StateError::Truncated},
        {"the header only", {good.begin(), good.begin() + 16}, StateError::Truncated},
        {"cut in the middle", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)},
         StateError::Truncated},
        {"its last byte missing", {good.begin(), good.end() - 1}, StateError::Truncated},
        {"one bit flipped", flipped, StateError::Damaged},
        {"a byte too many", longer, StateError::Damaged},
        {"a newer version", withVersion(good, kStateVersion + 1), StateError::NewerVersion},
        {"version zero", withVersion(good, 0), StateError::Damaged},
        {"records cut short", wrapState(std::span(recordBytes).first(recordBytes.size() / 2)), StateError::Damaged},
        {"a record too many", wrapState(extraRecord), StateError::Damaged},
        {"a setting out of range", wrapState(badSetting), StateError::Damaged},
    };

    Emulator target(tmp.dir());
    startBusy(target);  // the 14K BASIC: a load would change it all
    const std::string before = everything(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StateOutcome outcome = target.loadStateBytes(c.file);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_FALSE(describeStateOutcome(outcome, "x.zst").empty());
        EXPECT_TRUE(everything(target) == before);
        EXPECT_EQ(target.settings().basicVariant, BasicVariant::Basic14K);
    }
    // Written as a file: the same refusal, and a file that is not there.
    writeBytes(tmp.file("cut.zst"), {good.begin(), good.begin() + 100});
    EXPECT_EQ(target.loadState(tmp.file("cut.zst")).error, StateError::Truncated);
    EXPECT_EQ(target.loadState(tmp.file("missing.zst")).error, StateError::ReadFailed);
    EXPECT_EQ(target.loadState(tmp.dir()).error, StateError::ReadFailed);
    EXPECT_TRUE(everything(target) == before);
    // And the sound file still loads after all that.
    EXPECT_TRUE(target.loadStateBytes(good));
    EXPECT_EQ(target.settings().basicVariant, BasicVariant::Basic8K);
    EXPECT_NE(target.screenText().find("KEEP ME"), std::string::npos);
}

TEST(StateTape, ATapeChangedOrGoneSinceIsSaidToBeAndTheRestLoads) {
    TempDir tmp;
    const std::string tapePath = tmp.file("prog.k7");
    writeBytes(tapePath, std::vector<std::uint8_t>(1500, 0x55));
    Emulator emu(tmp.dir());
    emu.hardReset();
    ASSERT_EQ(emu.loadTape(tapePath), TapeResult::Ok);
    emu.setTapePosition(1000);
    const std::string path = tmp.file("machine.zst");
    ASSERT_TRUE(emu.saveState(path));
    const Registers saved = emu.registers();

    // Unchanged: the position comes back, nothing said.
    emu.unloadTape();
    StateOutcome outcome = emu.loadState(path);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome.tapeChanged || outcome.tapeMissing);
    EXPECT_EQ(emu.tape().tapePosition, 1000u);

    // Shortened on disk: said, and the position kept within the tape.
    writeBytes(tapePath, std::vector<std::uint8_t>(600, 0x55));
    outcome = emu.loadState(path);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome.tapeChanged);
    EXPECT_EQ(emu.tape().tapeLength, 600u);
    EXPECT_EQ(emu.tape().tapePosition, 600u);
    EXPECT_NE(describeStateOutcome(outcome, path).find("changed"), std::string::npos);

    // Gone: said, no tape, the machine loaded all the same.
    std::filesystem::remove(tapePath);
    emu.unloadTape();
    emu.step();
    outcome = emu.loadState(path);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome.tapeMissing);
    EXPECT_FALSE(emu.tape().tapeLoaded);
    EXPECT_EQ(emu.registers(), saved);
}

TEST(StateTape, SavingWritesAModifiedTapeBackSoTheStateMatchesTheDisk) {
    TempDir tmp;
    const std::string tapePath = tmp.file("rec.k7");
    Emulator emu(tmp.dir());
    emu.hardReset();
    ASSERT_EQ(emu.loadTape(tapePath), TapeResult::Ok);
    emu.setTapeWriteProtected(false);
    ASSERT_TRUE(emu.typeText("10 REM KEPT\rSAVE\r"));
    // Saved while the recording is still unwritten.
    for (int i = 0; i < 40 && !emu.tape().tapeModified; ++i) emu.tick();
    ASSERT_TRUE(emu.tape().tapeModified);
    ASSERT_TRUE(emu.saveState(tmp.file("machine.zst")));
    EXPECT_FALSE(emu.tape().tapeModified);
    EXPECT_EQ(readBytes(tapePath).size(), emu.tape().tapeLength);
    const StateOutcome outcome = emu.loadState(tmp.file("machine.zst"));
    EXPECT_TRUE(outcome && !outcome.tapeChanged);
}

}  // namespace
}  // namespace zan
