// Loading texts and stepping through them, on a machine without key loop
// (a BASIC setting with no firmware addresses, so keys go straight in).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/machine.h"
#include "devices/keyboard_simulation.h"

namespace zan {
namespace {

namespace fs = std::filesystem;

// Counts the frames presented, so that tests can tell a step that typed something from one that
// only found the end of the text.
class CountingHost : public MachineHost {
public:
    void frameReady() override { ++presents; }
    int presents = 0;
};

// Gives each test its own machine, simulation and folder. With BASIC setting 2 a step puts its
// keys straight into the ports without running the processor, so results depend on the text
// handling alone.
class SimulationText : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<MachineState>();
        m->config.basic = 2;  // no key loop: no waiting, PC left alone
        m->host = &host;
        // The test's name is part of the path, so tests of this suite running at the same time do
        // not share a folder, and TearDown can remove it whole.
        dir = fs::temp_directory_path() /
              ("zan-keyboard-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string writeFile(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // Binary mode keeps CR and LF bytes as given on every platform. The temporary stream
        // closes at the end of the statement, so the file is complete before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    // Types one character per step and collects what lands in port 6.
    std::vector<std::uint8_t> typeByKeys() {
        // The port holds one key at a time, so a longer step would leave just its last key to be
        // seen. The setting stays in force for later texts typed with the same simulation.
        sim.charactersPerStep = kCharactersPerKey;
        std::vector<std::uint8_t> keys;
        // The guard must stay above the number of keys in the longest text typed here, or the
        // helper reports a failure.
        for (int guard = 0; guard < 10000; ++guard) {
            if (simulationStep(sim, *m) == SimulationStepResult::Finished) return keys;
            EXPECT_EQ(m->ports[kPortKeyStatus], 0x80);
            keys.push_back(m->ports[kPortKeyCode]);
        }
        ADD_FAILURE() << "text never finished";
        return keys;
    }

    CountingHost host;
    std::unique_ptr<MachineState> m;
    KeyboardSimulation sim;
    fs::path dir;
};

// Only 0x60 to 0x7E move, each up by 0x60, so 0x7A becomes 0xDA. The cases sit on both sides of
// each edge: 0x5F and 0x7F stay as they are.
TEST(TranslateSimulatedByte, SmallLettersAndSignsMoveUp) {
    const std::pair<int, int> cases[] = {
        {0x5F, 0x5F}, {0x60, 0xC0}, {0x61, 0xC1}, {0x7A, 0xDA}, {0x7E, 0xDE},
        {0x7F, 0x7F}, {0x80, 0x80}, {0xC1, 0xC1}, {0xFF, 0xFF}, {0x0D, 0x0D}, {0x41, 0x41},
    };
    for (auto [in, out] : cases) EXPECT_EQ(translateSimulatedByte(std::uint8_t(in)), out) << in;
}

TEST_F(SimulationText, TypesEachLineOnceAndSkipsControlBytes) {
    // The tab, 0x01, 0x1F and the LF after the CR produce no key, whereas 0x7F and 0xE9 lie above
    // the control range and are typed.
    startSimulationWithText(sim, "print a\r\nAB\tC\x01\x1f\x7f\xe9\r");
    const std::vector<std::uint8_t> want = {0xD0, 0xD2, 0xC9, 0xCE, 0xD4, 0x20, 0xC1, 0x0D,
                                            0x41, 0x42, 0x43, 0x7F, 0xE9, 0x0D};
    EXPECT_EQ(typeByKeys(), want);
    EXPECT_EQ(sim.simulationState, SimulationIdle);
    EXPECT_TRUE(sim.simulationText.empty());
}

TEST_F(SimulationText, EveryByteValueIncludingZero) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(char(c));
    // The zero byte is typed as a space, the line feed (after a tab) and the
    // carriage return each as a carriage return.
    std::vector<std::uint8_t> want = {0x20, 0x0D, 0x0D};
    // Bytes 0x20 to 0xFF add 224 keys to the three above, so 227 of the 256 bytes are typed and
    // the other 29 control bytes are skipped.
    for (int c = 0x20; c < 256; ++c) want.push_back(translateSimulatedByte(std::uint8_t(c)));

    ASSERT_TRUE(startSimulationWithText(sim, all));
    EXPECT_EQ(typeByKeys(), want);
    // The file must pass through the same rules as the text, without being cut at the zero byte it
    // starts with.
    ASSERT_TRUE(startSimulationWithFile(sim, writeFile("all.txt", all)));
    EXPECT_EQ(typeByKeys(), want);
}

TEST_F(SimulationText, ZeroBytesInsideTheTextDoNotEndIt) {
    // The explicit length is needed, because a plain literal would be cut at its first zero byte.
    const std::string text("A\0\0B", 4);
    startSimulationWithText(sim, text);
    EXPECT_EQ(typeByKeys(), (std::vector<std::uint8_t>{0x41, 0x20, 0x20, 0x42}));
    startSimulationWithFile(sim, writeFile("zeros.txt", text));
    EXPECT_EQ(typeByKeys(), (std::vector<std::uint8_t>{0x41, 0x20, 0x20, 0x42}));
}

TEST_F(SimulationText, StepsEndAtFortyCharactersOrACarriageReturn) {
    startSimulationWithText(sim, std::string(100, 'X') + "\r\nNEXT\r\n");
    std::vector<std::size_t> indexAfterStep;
    // The LF at index 107 is still left after NEXT and its CR. The step that skips it finds
    // nothing to type and returns Finished, so it adds no fifth entry.
    while (simulationStep(sim, *m) != SimulationStepResult::Finished) {
        indexAfterStep.push_back(sim.readIndex);
    }
    // 40, 40, 20 plus the CR; then the LF is skipped and NEXT plus CR.
    EXPECT_EQ(indexAfterStep, (std::vector<std::size_t>{40, 80, 101, 107}));
    EXPECT_EQ(host.presents, 4) << "one present per step, none when the text ends";
}

// A LF directly after a CR belongs to that CR and is dropped; any other LF ends a line itself. In
// "A\r\n\nB" the first LF is dropped and the second typed as a CR, which gives the empty line.
TEST_F(SimulationText, EveryKindOfLineEndTypesOneLinePerLine) {
    const struct {
        const char* what;
        std::string text;
        std::string typed;
    } cases[] = {
        {"CR LF", "10 A\r\n20 B\r\n", "10 A\r20 B\r"},
        {"LF only", "10 A\n20 B\n", "10 A\r20 B\r"},
        {"CR only", "10 A\r20 B\r", "10 A\r20 B\r"},
        {"mixed", "10 A\r\n20 B\n30 C\r40 D", "10 A\r20 B\r30 C\r40 D"},
        {"LF LF gives an empty line", "A\n\nB", "A\r\rB"},
        {"CR LF LF gives an empty line", "A\r\n\nB", "A\r\rB"},
        {"CR CR LF gives an empty line", "A\r\r\nB", "A\r\rB"},
        {"a leading LF", "\nA", "\rA"},
        {"a LF after a zero byte", std::string("A\0\nB", 4), "A \rB"},
    };
    // Each case runs from memory and from a file, since both ways of starting must treat line ends
    // alike.
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> want(c.typed.begin(), c.typed.end());
        ASSERT_TRUE(startSimulationWithText(sim, c.text)) << c.what;
        EXPECT_EQ(typeByKeys(), want) << c.what << " (text)";
        ASSERT_TRUE(startSimulationWithFile(sim, writeFile("lines.txt", c.text))) << c.what;
        EXPECT_EQ(typeByKeys(), want) << c.what << " (file)";
    }
}

TEST_F(SimulationText, LineFeedsOnlyEndAStepAtEachLine) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "ABCDE\n";
    startSimulationWithText(sim, text);
    std::vector<std::size_t> indexAfterStep;
    while (simulationStep(sim, *m) != SimulationStepResult::Finished) indexAfterStep.push_back(sim.readIndex);
    // Each line is five letters and a LF, six bytes. If a LF did not end a step, the first one
    // would run on to index 40.
    const std::vector<std::size_t> want = {6, 12, 18, 24, 30, 36, 42, 48, 54, 60};
    EXPECT_EQ(indexAfterStep, want) << "each line and its carriage return in a step of its own";
}

TEST_F(SimulationText, WithoutKeyLoopTheProcessorDoesNotRun) {
    // An arbitrary address, so that any change to the program counter would show.
    m->PC = 0x1234;
    startSimulationWithText(sim, "RUN\r");
    simulationStep(sim, *m);
    EXPECT_EQ(m->PC, 0x1234);
    EXPECT_EQ(m->totalCycles, 0u);
}

TEST_F(SimulationText, FileThatCannotBeReadGivesNoText) {
    const std::string missing = (dir / "missing.txt").string();
    // The part before the zero byte names a file that exists. Opening "a" would mean the path had
    // been cut at the zero byte, so the whole path has to be refused.
    const std::string withNul = writeFile("a", "A") + std::string("\0.txt", 5);
    for (const std::string& path : {missing, dir.string(), withNul, std::string()}) {
        // A text is loaded first in every round to prove that a failed start does not leave the
        // previous one to be typed.
        startSimulationWithText(sim, "OLD TEXT");
        EXPECT_FALSE(startSimulationWithFile(sim, path)) << path;
        EXPECT_TRUE(sim.simulationText.empty()) << "the old text is released";
        EXPECT_EQ(sim.simulationFilePath, path);
        // A failed start still leaves a step due. That next step finds no text, returns Finished
        // and sets the state to idle.
        EXPECT_EQ(sim.simulationState, SimulationStepDue);
        EXPECT_EQ(simulationStep(sim, *m), SimulationStepResult::Finished);
        EXPECT_EQ(sim.simulationState, SimulationIdle);
    }
    EXPECT_EQ(host.presents, 0);
}

TEST_F(SimulationText, EmptyFileAndEmptyTextTypeNothing) {
    // An empty file was read successfully and gives true, while an empty text gives false. Either
    // way the next step finishes without typing.
    EXPECT_TRUE(startSimulationWithFile(sim, writeFile("empty.txt", "")));
    EXPECT_EQ(simulationStep(sim, *m), SimulationStepResult::Finished);
    EXPECT_FALSE(startSimulationWithText(sim, ""));
    EXPECT_EQ(simulationStep(sim, *m), SimulationStepResult::Finished);
    EXPECT_EQ(sim.simulationState, SimulationIdle);
}

TEST_F(SimulationText, StartingAgainReplacesTheTextBeingTyped) {
    startSimulationWithText(sim, "FIRST TEXT");
    // Stops the first text after one key, so the second has to restart the read index as well as
    // replace the bytes.
    sim.charactersPerStep = 1;
    simulationStep(sim, *m);
    startSimulationWithFile(sim, writeFile("second.txt", "Z"));
    EXPECT_EQ(typeByKeys(), (std::vector<std::uint8_t>{0x5A}));
}

TEST_F(SimulationText, QuitStopsTypingAndGivesTheTickBack) {
    startSimulationWithText(sim, std::string(1000, 'A'));
    EXPECT_TRUE(simulationTick(sim, *m));
    // One tick makes ten steps and each takes 40 characters of this unbroken text, so 400 of the
    // 1000 are gone.
    EXPECT_EQ(sim.readIndex, 400u) << "ten steps of forty";
    stopSimulation(sim);
    EXPECT_EQ(sim.simulationState, SimulationIdle);
    EXPECT_TRUE(sim.simulationText.empty());
    EXPECT_FALSE(simulationTick(sim, *m));
}

TEST_F(SimulationText, TickEndsWhenTheTextDoes) {
    startSimulationWithText(sim, "AB\rCD\r");
    // Each CR ends a step, so two steps type and a third finds the end, all within the ten steps
    // of a tick. The two presents belong to the typing steps.
    EXPECT_FALSE(simulationTick(sim, *m)) << "two lines and the end fit in one tick";
    EXPECT_EQ(host.presents, 2);
}

// Lines typed after each key of the text, and the text's line count, for
// every kind of line end, blank lines, skipped bytes and a last line left open.
TEST_F(SimulationText, ProgressCountsTheLinesTypedWhole) {
    // The vector holds one entry per key typed, not per byte of text, so skipped bytes have no
    // entry.
    struct Case {
        const char* text;
        std::size_t lineCount;
        std::vector<std::size_t> typedAfterEachKey;
    };
    // A line counts as typed once its line end is typed, or with its last character if the text
    // ends there. For "A\n\nB" the keys A, CR, CR, B give 0, 1, 2, 3. The tab after the last CR in
    // "\tA\r\t" opens no second line, as it types nothing.
    const Case cases[] = {
        {"AB\rC\r", 2, {0, 0, 1, 1, 2}},
        {"AB\r\nC\n", 2, {0, 0, 1, 1, 2}},
        {"A\n\nB", 3, {0, 1, 2, 3}},
        {"\tA\r\t", 1, {0, 1}},
        {"AB", 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(startSimulationWithText(sim, c.text));
        // The line count must be known before the first key is typed.
        EXPECT_EQ(typingProgress(sim), (TypingProgress{0, c.lineCount}));
        // Progress is sampled after each step, so a step must be one key for the samples to match
        // the table.
        sim.charactersPerStep = kCharactersPerKey;
        std::vector<std::size_t> typed;
        while (simulationStep(sim, *m) == SimulationStepResult::Typed) {
            EXPECT_EQ(typingProgress(sim).lineCount, c.lineCount);
            typed.push_back(typingProgress(sim).linesTyped);
        }
        EXPECT_EQ(typed, c.typedAfterEachKey);
        EXPECT_EQ(typingProgress(sim), (TypingProgress{0, 0}));  // released
    }
}

}  // namespace
}  // namespace zan
