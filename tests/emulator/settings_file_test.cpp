/*
 * Checks the settings file at two levels: encodeSettings and decodeSettings on plain bytes, and
 * writeSettingsFile and readSettingsFile on a real folder. The file is a 16-byte header, numbers
 * high byte first, followed by the tape path as text up to a zero byte or the end. A bad version
 * or a short header refuses the whole file and leaves the records alone, while a bad field in a
 * sound header costs only that field, which falls back to its default. Many tests start from
 * defaultFile, change a few bytes, decode, and often encode again to compare whole headers at
 * once.
 */
#include <gtest/gtest.h>

#include <random>

#include "emulator/settings_file.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::TempDir;

// A version-2 header holding every default, with no tape path.
std::vector<std::uint8_t> defaultFile() {
    // By offset: version 0, language 1, RAM 2, flags 3, clock 4, BASIC 6, zoom width 7, zoom
    // height 9, break address 11, dump address 13, cursor 15, path from 16. The clock, for
    // example, is 0x03E8 = 1000. Tests below patch bytes by these offsets, so a change of layout
    // must be carried through to them.
    return {2, 0, 1, 0x01, 0x03, 0xE8, 1, 0x00, 0x64, 0x00, 0x64, 0x00, 0x00, 0xF0, 0x00, 1, 0};
}

void expectDefaults(const SettingsRecord& s) {
    // Compares with a freshly built record, not with numbers; the numbers themselves are pinned in
    // FirstStartValues.
    const SettingsRecord d;
    EXPECT_EQ(s.language, d.language);
    EXPECT_EQ(s.ramSetting, d.ramSetting);
    EXPECT_EQ(s.basicVariant, d.basicVariant);
    EXPECT_EQ(s.clockRateKHz, d.clockRateKHz);
    EXPECT_EQ(s.stopOnInvalidOpcode, d.stopOnInvalidOpcode);
    EXPECT_EQ(s.zoomWidthPercent, d.zoomWidthPercent);
    EXPECT_EQ(s.zoomHeightPercent, d.zoomHeightPercent);
    EXPECT_EQ(s.cursorSetting, d.cursorSetting);
    EXPECT_EQ(s.optionalRamFlag, d.optionalRamFlag);
    EXPECT_EQ(s.breakAddress, d.breakAddress);
    EXPECT_EQ(s.dumpAddress, d.dumpAddress);
}

TEST(SettingsRecordDefaults, FirstStartValues) {
    SettingsRecord s;
    EXPECT_EQ(s.language, Language::French);
    EXPECT_EQ(s.ramSetting, RamSetting::Ram32K);
    EXPECT_EQ(s.basicVariant, BasicVariant::Basic14K);
    EXPECT_EQ(s.clockRateKHz, 1000);
    EXPECT_FALSE(s.stopOnInvalidOpcode);
    EXPECT_EQ(s.zoomWidthPercent, 100);
    EXPECT_EQ(s.zoomHeightPercent, 100);
    EXPECT_EQ(s.cursorSetting, 1);
    EXPECT_FALSE(s.optionalRamFlag);
    EXPECT_EQ(s.breakAddress, 0x0000);
    EXPECT_EQ(s.dumpAddress, 0xF000);
    EXPECT_TRUE(TapeImage{}.tapeWriteProtected);
    // Ties the byte list to the default records, which lets the other tests use defaultFile as the
    // encoded form of the defaults.
    EXPECT_EQ(encodeSettings(s, TapeImage{}), defaultFile());
}

TEST(SettingsEncode, LaysOutEveryFieldHighByteFirst) {
    SettingsRecord s;
    s.language = Language::English;
    s.ramSetting = RamSetting::Ram16K;
    s.basicVariant = BasicVariant::Basic8K;
    // The two bytes of each wide value differ, so swapped bytes or swapped fields change the
    // result.
    s.clockRateKHz = 0x1234;
    s.stopOnInvalidOpcode = true;
    s.optionalRamFlag = true;
    s.zoomWidthPercent = 0x0102;
    s.zoomHeightPercent = 0x0304;
    s.breakAddress = 0xABCD;
    s.dumpAddress = 0x8001;
    s.cursorSetting = 0;
    TapeImage tape;
    tape.tapeWriteProtected = false;
    tape.tapeDirectory = "/t/";
    tape.tapeFileName = "a.k7";
    // The flags byte is 0x18: the two flags set above, with the lowest bit clear because the tape
    // is not protected. Directory and file name are joined into one text, and a zero byte ends it.
    const std::vector<std::uint8_t> expected = {2,    1,    0,    0x18, 0x12, 0x34, 0,   0x01, 0x02, 0x03, 0x04,
                                                0xAB, 0xCD, 0x80, 0x01, 0,    '/', 't',  '/',  'a',  '.',  'k',
                                                '7',  0};
    EXPECT_EQ(encodeSettings(s, tape), expected);
}

TEST(SettingsFile, RoundTripsThroughTheFile) {
    TempDir tmp;
    SettingsRecord s;
    s.language = Language::English;
    s.clockRateKHz = 9999;
    s.zoomWidthPercent = 150;
    s.zoomHeightPercent = 1;
    s.breakAddress = 0x1234;
    s.dumpAddress = 0xF000;
    s.stopOnInvalidOpcode = true;
    TapeImage tape;
    tape.tapeWriteProtected = false;
    // This also creates the folder, which is why its name of 60 letters appears in the listing
    // below. The long path shows that the text is not cut on its way through the file.
    tape.tapeDirectory = test::longFolder(tmp);
    tape.tapeFileName = "games.k7";
    ASSERT_TRUE(writeSettingsFile(s, tape, tmp.dir()));
    // Nothing but that folder and the settings file may remain, so a leftover temporary file would
    // fail here.
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{std::string(60, 'd'), kSettingsFileName}));
    // Offset 13 is the high byte of the dump address 0xF000. Reading back alone would not notice
    // if writer and reader both used the wrong byte order.
    EXPECT_EQ(test::readBytes(tmp.file(kSettingsFileName))[13], 0xF0);

    SettingsRecord back;
    TapeImage backTape;
    ASSERT_TRUE(readSettingsFile(back, backTape, tmp.dir()));
    EXPECT_EQ(back.language, Language::English);
    EXPECT_EQ(back.clockRateKHz, 9999);
    EXPECT_EQ(back.zoomWidthPercent, 150);
    EXPECT_EQ(back.zoomHeightPercent, 1);
    EXPECT_EQ(back.breakAddress, 0x1234);
    EXPECT_EQ(back.dumpAddress, 0xF000);
    EXPECT_TRUE(back.stopOnInvalidOpcode);
    EXPECT_FALSE(backTape.tapeWriteProtected);
    EXPECT_EQ(backTape.tapeDirectory, tape.tapeDirectory);
    EXPECT_EQ(backTape.tapeFileName, "games.k7");
    EXPECT_FALSE(backTape.tapeLoaded) << "reading the settings does not mount the tape";
}

// Each field of the header as the number the file holds.
int language(const SettingsRecord& s) { return static_cast<int>(s.language); }
int ram(const SettingsRecord& s) { return static_cast<int>(s.ramSetting); }
int basic(const SettingsRecord& s) { return static_cast<int>(s.basicVariant); }
int clock(const SettingsRecord& s) { return s.clockRateKHz; }
int width(const SettingsRecord& s) { return s.zoomWidthPercent; }
int height(const SettingsRecord& s) { return s.zoomHeightPercent; }
int cursor(const SettingsRecord& s) { return s.cursorSetting; }

TEST(SettingsDecode, EachRefusedValueKeepsTheDefaultAndTheRestIsTaken) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        int (*field)(const SettingsRecord&);
        int value;  // what the record holds afterwards: the default when refused
    };
    // Cases sit on both sides of each limit. One-byte numbers are read as signed: 0xFF becomes -1,
    // which is under the upper limit and is taken, while 0x7F is 127 and is refused as a RAM
    // setting. Clock bytes 0x27, 0x0F make 9999, the last value taken, and 0x27, 0x10 make 10000,
    // which gives the default 1000 and not the 2000 of the base file.
    const Case cases[] = {
        {"language 1", 1, {1}, &language, 1},
        {"language 2", 1, {2}, &language, 0},
        {"ram 0", 2, {0}, &ram, 0},
        {"ram 48", 2, {48}, &ram, 48},
        {"ram 49", 2, {49}, &ram, 1},
        {"ram 0x7F", 2, {0x7F}, &ram, 1},
        {"ram 0xFF is -1", 2, {0xFF}, &ram, -1},
        {"clock 99", 4, {0x00, 0x63}, &clock, 1000},
        {"clock 100", 4, {0x00, 0x64}, &clock, 100},
        {"clock 9999", 4, {0x27, 0x0F}, &clock, 9999},
        {"clock 10000", 4, {0x27, 0x10}, &clock, 1000},
        {"clock 0xFFFF", 4, {0xFF, 0xFF}, &clock, 1000},
        {"basic 0", 6, {0}, &basic, 0},
        {"basic 2 shows no ROM", 6, {2}, &basic, 2},
        {"basic 14", 6, {14}, &basic, 14},
        {"basic 15", 6, {15}, &basic, 1},
        {"basic 0xFF is -1", 6, {0xFF}, &basic, -1},
        {"width 0", 7, {0x00, 0x00}, &width, 100},
        {"width 1", 7, {0x00, 0x01}, &width, 1},
        {"width 999", 7, {0x03, 0xE7}, &width, 999},
        {"width 1000", 7, {0x03, 0xE8}, &width, 100},
        {"height 0", 9, {0x00, 0x00}, &height, 100},
        {"height 200", 9, {0x00, 0xC8}, &height, 200},
        {"height 1000", 9, {0x03, 0xE8}, &height, 100},
        {"cursor 0", 15, {0}, &cursor, 0},
        {"cursor 2", 15, {2}, &cursor, 1},
        {"cursor 0xFF is -1", 15, {0xFF}, &cursor, -1},
    };
    // Every other field holds a non-default value, to show it is still taken.
    const std::vector<std::uint8_t> base = {2, 1, 0, 0x19, 0x07, 0xD0, 0, 0x00, 0x32, 0x00, 0x96,
                                            0x12, 0x34, 0x00, 0x10, 0, 0};
    SettingsRecord fromBase;
    TapeImage baseTape;
    ASSERT_TRUE(decodeSettings(base, fromBase, baseTape, "/start/"));
    const std::vector<std::uint8_t> reference = encodeSettings(fromBase, baseTape);
    // Only the 16 header bytes are compared, because the empty path of the base decodes to the
    // start directory and not to an empty one.
    EXPECT_TRUE(std::equal(base.begin(), base.begin() + 16, reference.begin()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> file = base;
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.offset));
        SettingsRecord s;
        TapeImage tape;
        ASSERT_TRUE(decodeSettings(file, s, tape, "/start/"));
        // A refused value must give the default of a new record, not the value of the base file,
        // so the two differ wherever a refusal is tested.
        EXPECT_EQ(c.field(s), c.value);
        // All the other fields are those of the base file.
        std::vector<std::uint8_t> again = encodeSettings(s, tape);
        ASSERT_EQ(again.size(), reference.size());
        // The tested bytes are overwritten with those of the reference, so that only the other
        // fields can make a difference. For "clock 99" the new header has 0x03, 0xE8 at offset 4
        // and the reference 0x07, 0xD0; after the copy they agree.
        std::copy(reference.begin() + static_cast<std::ptrdiff_t>(c.offset),
                  reference.begin() + static_cast<std::ptrdiff_t>(c.offset + c.bytes.size()),
                  again.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(again, reference);
    }
}

// The typed record keeps whatever a file holds where the file format takes
// it, meaningful or not, so that a file read and written again is the same.
TEST(SettingsDecode, EveryAcceptedByteIsWrittenBackAsRead) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // RAM setting, BASIC variant and cursor: the fields held as one signed byte with only an
        // upper limit.
        for (const std::size_t offset : {std::size_t{2}, std::size_t{6}, std::size_t{15}}) {
            std::vector<std::uint8_t> file = defaultFile();
            file[offset] = byte;
            SettingsRecord s;
            TapeImage tape;
            ASSERT_TRUE(decodeSettings(file, s, tape, "/start/"));
            const int limit = offset == 2 ? 48 : offset == 6 ? 14 : 1;
            // Bytes 0x80 to 0xFF are negative here and pass each limit. For the BASIC at offset 6,
            // 0x00 to 0x0E and 0x80 to 0xFF must come back unchanged; 0x0F to 0x7F are replaced by
            // the default, so they are not compared.
            if (static_cast<std::int8_t>(byte) <= limit) {
                const std::vector<std::uint8_t> again = encodeSettings(s, tape);
                EXPECT_TRUE(std::equal(file.begin(), file.begin() + 16, again.begin())) << offset << ": " << value;
            }
        }
    }
}

TEST(SettingsDecode, FlagsAndAddressesAreAlwaysTaken) {
    std::vector<std::uint8_t> file = defaultFile();
    file[3] = 0xFE;  // every flag but the protection, and the unused bits
    // Addresses have no refused range: both ends of the 16 bits are taken as they are.
    file[11] = 0xFF, file[12] = 0xFF, file[13] = 0x00, file[14] = 0x00;
    SettingsRecord s;
    TapeImage tape;
    ASSERT_TRUE(decodeSettings(file, s, tape, "/start/"));
    EXPECT_FALSE(tape.tapeWriteProtected);
    EXPECT_TRUE(s.stopOnInvalidOpcode);
    EXPECT_TRUE(s.optionalRamFlag);
    EXPECT_EQ(s.breakAddress, 0xFFFF);
    EXPECT_EQ(s.dumpAddress, 0x0000);
    EXPECT_EQ(encodeSettings(s, tape)[3], 0x18) << "unused bits are written as zero";
}

TEST(SettingsDecode, TapePathIsTheFirstTextOnly) {
    struct Case {
        std::string text;
        std::string directory, fileName;
    };
    // The separator of the platform, since the path is split at that character.
    const std::string sep(1, kPathSeparator);
    // The text is split after its last separator, and without one it is no path at all: "plain.k7"
    // gives the start directory and no name. Text behind a zero byte is ignored. That zero is
    // added as a counted string, because a plain literal would end at it.
    const Case cases[] = {
        {"", "/start/", ""},
        {"plain.k7", "/start/", ""},
        {sep + "tapes" + sep + "a.k7", sep + "tapes" + sep, "a.k7"},
        {sep + "tapes" + sep, sep + "tapes" + sep, ""},
        {sep + "a.k7" + std::string(1, '\0') + sep + "b" + sep + "c.k7", sep, "a.k7"},
        {sep + std::string(1000, 'x') + sep + "n.k7", sep + std::string(1000, 'x') + sep, "n.k7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::vector<std::uint8_t> file = defaultFile();
        // Drops the closing zero byte, so the decoder has to stop at the end of the data.
        file.pop_back();
        file.insert(file.end(), c.text.begin(), c.text.end());  // ended by the end of the file
        TapeImage tape;
        // A name from before must be replaced even when the text holds none, or the old tape name
        // would be joined to the new directory.
        tape.tapeFileName = "old.k7";
        SettingsRecord s;
        ASSERT_TRUE(decodeSettings(file, s, tape, "/start/"));
        EXPECT_EQ(tape.tapeDirectory, c.directory);
        EXPECT_EQ(tape.tapeFileName, c.fileName);
    }
}

TEST(SettingsFile, UnusableFilesLeaveTheDefaults) {
    TempDir tmp;
    std::vector<std::uint8_t> wrongVersion = defaultFile();
    wrongVersion[0] = 1;
    // A decoder that took fields before checking the version would show up as English in
    // expectDefaults.
    wrongVersion[1] = 1;  // would be English
    std::vector<std::uint8_t> oversized = defaultFile();
    oversized[1] = 1;
    oversized.pop_back();
    oversized.insert(oversized.end(), 200000, 'p');  // no zero byte anywhere
    // With a separator in it, the text could be split into a directory and a name, so only its
    // length can be the reason for turning it down.
    oversized[1000] = kPathSeparator;
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> file;  // nothing: no file at all
        bool accepted;
    };
    const std::vector<std::uint8_t> full = defaultFile();
    // The header needs all 16 bytes: 15 are refused, and 16 are accepted even with no path text
    // behind them.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", std::vector<std::uint8_t>{}, false},
        {"truncated header", std::vector<std::uint8_t>(full.begin(), full.begin() + 15), false},
        {"version 1", wrongVersion, false},
        {"header alone", std::vector<std::uint8_t>(full.begin(), full.begin() + 16), true},
        {"oversized text", oversized, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the case before; removing a file that is not there is no error.
        std::filesystem::remove(tmp.file(kSettingsFileName));
        if (c.file) test::writeBytes(tmp.file(kSettingsFileName), *c.file);
        SettingsRecord s;
        TapeImage tape;
        // A marker that must survive a refused file, which shows that the tape record is not
        // touched before the file is accepted.
        tape.tapeDirectory = "kept";
        EXPECT_EQ(readSettingsFile(s, tape, tmp.dir()), c.accepted);
        // This case is accepted with a language that is not the default, so it has its own checks
        // and skips the common ones.
        if (std::string(c.what) == "oversized text") {
            EXPECT_EQ(s.language, Language::English) << "the header is still taken";
            EXPECT_EQ(tape.tapeDirectory, tmp.dir()) << "an overlong text is no tape path";
            EXPECT_TRUE(tape.tapeFileName.empty());
            continue;
        }
        expectDefaults(s);
        EXPECT_TRUE(tape.tapeWriteProtected);
        if (!c.accepted) {
            EXPECT_EQ(tape.tapeDirectory, "kept");
        }
        if (c.file) {
            EXPECT_EQ(test::readBytes(tmp.file(kSettingsFileName)), *c.file) << "reading changes nothing";
        }
    }
}

TEST(SettingsDecode, RandomBytesNeverGiveOutOfRangeValues) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20150418);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 63, so empty data and cut headers come up as well as headers with
        // text behind them.
        std::vector<std::uint8_t> bytes(random() % 64);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        // Left to chance, one file in 256 would have version 2; forcing it about half the time
        // makes many rounds reach the field checks.
        if (!bytes.empty() && random() % 2) bytes[0] = 2;
        SettingsRecord s;
        TapeImage tape;
        // The result does not matter here: a refused file leaves the defaults, which are within
        // the ranges too.
        decodeSettings(bytes, s, tape, "/start/");
        ASSERT_TRUE(s.language == Language::French || s.language == Language::English);
        // Only the upper limit is checked, as negative bytes are accepted and kept.
        ASSERT_LE(basic(s), 14);
        ASSERT_TRUE(s.cursorSetting >= -128 && s.cursorSetting <= 1);
        ASSERT_TRUE(s.clockRateKHz >= 100 && s.clockRateKHz <= 9999);
        ASSERT_TRUE(s.zoomWidthPercent >= 1 && s.zoomWidthPercent <= 999);
        ASSERT_TRUE(s.zoomHeightPercent >= 1 && s.zoomHeightPercent <= 999);
        ASSERT_LE(ram(s), 48);
    }
}

TEST(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
    TempDir tmp;
    const std::vector<std::uint8_t> old = defaultFile();
    test::writeBytes(tmp.file(kSettingsFileName), old);
    SettingsRecord s;
    // The target folder does not exist, and the write must report that by returning false.
    EXPECT_FALSE(writeSettingsFile(s, TapeImage{}, tmp.dir() + "missing" + kPathSeparator));
    // A folder where the file should be: refused, and the folder is left alone.
    std::filesystem::create_directory(tmp.file("blocked"));
    // A folder takes the very name the settings file needs, so the failure comes from the name and
    // not from a missing parent folder.
    std::filesystem::create_directory(tmp.dir() + "blocked" + kPathSeparator + kSettingsFileName);
    EXPECT_FALSE(writeSettingsFile(s, TapeImage{}, tmp.dir() + "blocked" + kPathSeparator));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.dir() + "blocked" + kPathSeparator + kSettingsFileName));
    EXPECT_EQ(test::readBytes(tmp.file(kSettingsFileName)), old);
}

}  // namespace
}  // namespace zan
