/*
 * Checks a tape image from mounting a file to writing it back, using real files in temporary
 * folders. A load copies the file into a memory buffer; reads and writes then move a position
 * through that buffer, and the file changes only when a modified tape is saved. Unloading,
 * choosing another tape and reloading all save first, so a failed save has to stop them from
 * dropping the recording. Warnings are collected by a host object and display refreshes by
 * counting callbacks. The listing tests need no file and build their images in memory.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "devices/tape.h"
#include "emulator/host_file_system.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::NoteHost;
using test::TempDir;

// The bytes run 1, 8, 15 and so on, modulo 256. As 7 is odd the pattern repeats only after 256
// bytes, so a shift by a few positions shows up in a comparison.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return v;
}

// A tape file on disk, mounted the way the hard reset mounts it.
struct MountedTape {
    // Declared first and therefore destroyed last, after the file system and the tape that work in
    // this folder.
    TempDir tmp;
    HostFileSystem files;
    TapeImage tape;
    NoteHost host;
    int counterRefreshes = 0;
    int contentRefreshes = 0;
    // The callbacks hold this, and the tape points to the files member, so a MountedTape must stay
    // where it was built and not be copied.
    TapeView view{[this] { ++counterRefreshes; }, [this] { ++contentRefreshes; }};

    explicit MountedTape(const std::vector<std::uint8_t>& bytes, bool writable = true) {
        tape.files = &files;
        test::writeBytes(tmp.file("t.k7"), bytes);
        tape.tapeDirectory = tmp.dir();
        tape.tapeFileName = "t.k7";
        // A constructor cannot use ASSERT, so a failed mount is reported here and the test goes
        // on.
        EXPECT_EQ(loadTape(tape, false, tmp.dir(), host, {}, view), TapeResult::Ok);
        // Set after mounting because a load keeps whatever protection the image already had.
        tape.tapeWriteProtected = !writable;
        host.notes.clear();
        // Mounting may itself notify and refresh, so everything is cleared to let a test count
        // only what it causes.
        counterRefreshes = contentRefreshes = 0;
    }
    std::vector<std::uint8_t> onDisk() const { return test::readBytes(tmp.file("t.k7")); }
    // The buffer is larger than the recording, so only the first tapeLength bytes are the tape's
    // contents.
    std::vector<std::uint8_t> inMemory() const {
        return {tape.tapeData.begin(), tape.tapeData.begin() + static_cast<std::ptrdiff_t>(tape.tapeLength)};
    }
};

TEST(TapeLoad, MountsTheWholeFileAtPositionZero) {
    MountedTape m(counting(1000));
    EXPECT_TRUE(m.tape.tapeLoaded);
    EXPECT_FALSE(m.tape.tapeModified);
    EXPECT_EQ(m.tape.tapeLength, 1000u);
    // A load leaves 4096 spare bytes behind the contents, and the vector's size always has to
    // equal the stated capacity.
    EXPECT_EQ(m.tape.tapeCapacity, 1000u + 4096u);
    EXPECT_EQ(m.tape.tapeData.size(), m.tape.tapeCapacity);
    EXPECT_EQ(m.tape.tapePosition, 0u);
    EXPECT_EQ(m.inMemory(), counting(1000));
}

TEST(TapeRead, EndOfTapeWarnsOnceUntilThePositionMoves) {
    MountedTape m(counting(1000));
    setTapePosition(m.tape, 998, m.host);
    // Bytes 998 and 999 are 75 and 82, so neither can be mistaken for the 0 that a read past the
    // end returns.
    EXPECT_EQ(readTapeByte(m.tape, m.host), counting(1000)[998]);
    EXPECT_EQ(readTapeByte(m.tape, m.host), counting(1000)[999]);
    EXPECT_TRUE(m.host.notes.empty());

    EXPECT_EQ(readTapeByte(m.tape, m.host), 0);
    EXPECT_EQ(m.host.notes, std::vector<Notification>{NotificationCode::EndOfTape});
    EXPECT_EQ(readTapeByte(m.tape, m.host), 0);
    EXPECT_EQ(readTapeByte(m.tape, m.host), 0);
    // The second and third read past the end return 0 as well but add no warning.
    EXPECT_EQ(m.host.notes.size(), 1u);

    // The reads past the end have moved the position beyond 1000, and the clamp brings it back to
    // the end of the tape rather than 512 further on.
    setTapePosition(m.tape, static_cast<std::int64_t>(m.tape.tapePosition) + 512, m.host);  // ">>"
    EXPECT_EQ(m.tape.tapePosition, 1000u);
    setTapePosition(m.tape, 0, m.host);  // "|<"
    EXPECT_EQ(readTapeByte(m.tape, m.host), counting(1000)[0]);
    // Moving the position arms the warning again, even when it moves straight to the end.
    setTapePosition(m.tape, 1000, m.host);
    EXPECT_EQ(readTapeByte(m.tape, m.host), 0);
    EXPECT_EQ(m.host.notes.size(), 2u) << "a moved position warns again";
}

TEST(TapeRead, CounterIsRefreshedOnlyAtBlockBoundaries) {
    MountedTape m(counting(2000));
    setTapePosition(m.tape, 511, m.host, m.view);
    EXPECT_EQ(tapeCounterText(m.tape), "0000");
    // Setting the position refreshes the counter itself, so that refresh is removed from the
    // count.
    m.counterRefreshes = 0;
    // This read moves the position from 511 to 512, the first byte of block 1.
    readTapeByte(m.tape, m.host, m.view);
    EXPECT_EQ(tapeCounterText(m.tape), "0001");
    EXPECT_EQ(m.counterRefreshes, 1);
    // The 511 reads go from 512 to 1023, all within block 1. The next one reaches 1024 and causes
    // the second refresh.
    for (int i = 0; i < 511; ++i) readTapeByte(m.tape, m.host, m.view);
    EXPECT_EQ(m.counterRefreshes, 1);
    readTapeByte(m.tape, m.host, m.view);
    EXPECT_EQ(tapeCounterText(m.tape), "0002");
    EXPECT_EQ(m.counterRefreshes, 2);
}

TEST(TapeWrite, RecordsOverAndBeyondTheOldContents) {
    struct Case {
        std::size_t length, position, count, expectLength;
    };
    // The last case starts with a capacity of 10 + 4096 = 4106, so 9000 bytes force the buffer to
    // grow while recording.
    const Case cases[] = {
        {100, 10, 3, 100},     // replaces bytes 10..12
        {100, 100, 1, 101},    // at the end: extends
        {100, 98, 5, 103},     // across the end
        {0, 0, 3, 3},          // blank tape
        {10, 0, 9000, 9000},   // past the first capacity: the buffer doubles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " at " << c.position << " x" << c.count);
        MountedTape m(counting(c.length));
        setTapePosition(m.tape, static_cast<std::int64_t>(c.position), m.host);
        for (std::size_t i = 0; i < c.count; ++i) writeTapeByte(m.tape, 0xEE, m.host);

        std::vector<std::uint8_t> expected = counting(c.length);
        // Writing only ever lengthens the tape. For length 100, position 98 and five bytes, 98 to
        // 102 are replaced and the length becomes 103.
        expected.resize(c.expectLength);
        for (std::size_t i = c.position; i < c.position + c.count; ++i) expected[i] = 0xEE;
        EXPECT_EQ(m.inMemory(), expected);
        EXPECT_EQ(m.tape.tapePosition, c.position + c.count);
        EXPECT_TRUE(m.tape.tapeModified);
        EXPECT_GE(m.tape.tapeCapacity, m.tape.tapeLength);
        // Growing must keep the vector's size and the stated capacity equal, just as a load does.
        EXPECT_EQ(m.tape.tapeData.size(), m.tape.tapeCapacity);
        EXPECT_TRUE(m.host.notes.empty());
        EXPECT_EQ(m.onDisk(), counting(c.length)) << "nothing reaches the file before a save";
    }
}

TEST(TapeWrite, AfterAReadPastTheEndTheSkippedByteIsZero) {
    // Also when the tape fills its buffer exactly, so the write lands one
    // beyond the capacity.
    for (std::size_t fill : {std::size_t{0}, std::size_t{4096}}) {
        SCOPED_TRACE(fill);
        MountedTape m(counting(20));
        setTapePosition(m.tape, 20, m.host);
        for (std::size_t i = 0; i < fill; ++i) writeTapeByte(m.tape, 0x11, m.host);
        // Makes sure each round starts from the intended state: a full buffer for 4096 and spare
        // room for 0.
        ASSERT_EQ(m.tape.tapeLength == m.tape.tapeCapacity, fill == 4096);
        // Leave stale data behind the end to be sure the gap is cleared.
        if (m.tape.tapeData.size() > m.tape.tapeLength) m.tape.tapeData[m.tape.tapeLength] = 0x99;

        const std::size_t end = m.tape.tapeLength;
        // A read past the end still steps the position on by one, so the next write leaves a gap
        // of one byte.
        EXPECT_EQ(readTapeByte(m.tape, m.host), 0);
        writeTapeByte(m.tape, 0xAB, m.host);
        // With the full buffer the end is 4116: the gap is at 4116, the written byte at 4117 and
        // the new length is 4118.
        EXPECT_EQ(m.tape.tapeLength, end + 2);
        EXPECT_EQ(m.tape.tapeData[end], 0x00);
        EXPECT_EQ(m.tape.tapeData[end + 1], 0xAB);
    }
}

TEST(TapeWrite, ProtectedTapeDropsEveryByteAndWarnsEachTime) {
    MountedTape m(counting(50), /*writable=*/false);
    for (int i = 0; i < 3; ++i) writeTapeByte(m.tape, 0x55, m.host);
    // Unlike the end-of-tape warning for reads, this one is repeated for every refused byte. The
    // position does not move either.
    EXPECT_EQ(m.host.notes, (std::vector<Notification>{NotificationCode::TapeWriteProtected, NotificationCode::TapeWriteProtected, NotificationCode::TapeWriteProtected}));
    EXPECT_FALSE(m.tape.tapeModified);
    EXPECT_EQ(m.tape.tapePosition, 0u);
    EXPECT_EQ(m.inMemory(), counting(50));
    EXPECT_EQ(saveTape(m.tape), TapeResult::Ok);
    EXPECT_EQ(m.onDisk(), counting(50));
}

TEST(TapeWrite, WithoutATapeReadsGiveZeroAndWritesVanishSilently) {
    TapeImage tape;
    NoteHost host;
    // With protection off, the missing tape is the only reason left for the byte to be dropped.
    tape.tapeWriteProtected = false;
    writeTapeByte(tape, 0x42, host);
    EXPECT_EQ(readTapeByte(tape, host), 0);
    EXPECT_TRUE(host.notes.empty());
    EXPECT_EQ(tape.tapeLength, 0u);
    EXPECT_FALSE(tape.tapeModified);
}

TEST(TapePosition, ClampsToTheTape) {
    MountedTape m(counting(1000));
    // The request is signed so that rewinding past the start can be expressed. The extreme values
    // check that clamping does not overflow.
    const std::pair<std::int64_t, std::size_t> cases[] = {
        {0, 0}, {-512, 0}, {700, 700}, {1000, 1000}, {1512, 1000}, {INT64_MAX, 1000}, {INT64_MIN, 0},
    };
    for (auto [asked, got] : cases) {
        m.counterRefreshes = 0;
        setTapePosition(m.tape, asked, m.host, m.view);
        EXPECT_EQ(m.tape.tapePosition, got) << asked;
        // One refresh per call, even if the position stays the same, as in the first case where
        // the tape is already at 0.
        EXPECT_EQ(m.counterRefreshes, 1);
    }
}

// Builds a loaded image without a file behind it, for functions that only look at memory. There
// are no spare bytes after the contents.
TapeImage tapeOf(std::vector<std::uint8_t> bytes) {
    TapeImage t;
    // The size has to be read before the vector is moved from.
    t.tapeLength = bytes.size();
    t.tapeCapacity = bytes.size();
    t.tapeData = std::move(bytes);
    t.tapeLoaded = true;
    return t;
}

// Fills the tape with spaces and places the mark "TZ", the name and an optional CR at the given
// offset.
std::vector<std::uint8_t> withHeader(std::size_t length, std::size_t at, const std::string& name, bool cr) {
    std::vector<std::uint8_t> v(length, 0x20);
    std::string header = "TZ" + name + (cr ? "\r" : "");
    for (std::size_t i = 0; i < header.size() && at + i < length; ++i) v[at + i] = static_cast<std::uint8_t>(header[i]);
    return v;  // a header that does not fit is cut by the end of the tape
}

TEST(TapeListing, NamesEveryHeaderByItsOffsetInFiveHundreds) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> lines;
    };
    // The number is the offset divided by 500, not by the counter's 512: a header at 1000 is
    // listed as 0002, although the counter would show 0001 there. A name ends at a CR, a zero
    // byte, five characters or the end of the tape. With length 100 and the mark at 96, only A and
    // B fit at 98 and 99.
    const Case cases[] = {
        {"name ended by CR", withHeader(2000, 1000, "HELLO", true), {"0002 : HELLO"}},
        {"short name at 0", withHeader(200, 0, "AB", true), {"0000 : AB"}},
        {"long name is cut", withHeader(200, 150, "TOOLONG", false), {"0000 : TOOLO"}},
        {"offset 500", withHeader(600, 500, "X", true), {"0001 : X"}},
        {"44 bytes: no listing", withHeader(44, 0, "AB", true), {}},
        {"45 bytes: listed", withHeader(45, 0, "AB", true), {"0000 : AB"}},
        {"name cut by the end", withHeader(100, 96, "ABCD", false), {"0000 : AB"}},
        {"header at the very end", withHeader(100, 98, "", false), {"0000 : "}},
        {"lone T at the end", withHeader(100, 99, "", false), {}},
        {"zero byte ends the name", withHeader(100, 20, std::string("AB\0CD", 5), false), {"0000 : AB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tapeListing(tapeOf(c.bytes)), c.lines);
    }
}

TEST(TapeListing, NeverLooksBeyondTheRecordedLength) {
    // The last valid byte is "T" and the buffer holds "Z" just after it, as
    // it may after a load: that is no header.
    TapeImage t = tapeOf(withHeader(100, 99, "", false));
    // The T is at index 99 and this Z at 100, one past the length. A search bounded by the
    // buffer's size instead of tapeLength would report a header.
    t.tapeData.push_back('Z');
    t.tapeData.push_back('Q');
    // Keeps the capacity equal to the buffer's size, as for a loaded tape.
    t.tapeCapacity = t.tapeData.size();
    EXPECT_TRUE(tapeListing(t).empty());
    EXPECT_EQ(tapeListing(tapeOf({})), std::vector<std::string>{});
}

TEST(TapeListing, EveryOccurrenceCountsAndBlockTextsArePadded) {
    std::vector<std::uint8_t> bytes = withHeader(3000, 10, "ONE", true);
    std::string second = "TZTWO\r";
    // Offset 2600 divided by 500 gives the 0005 expected below.
    std::copy(second.begin(), second.end(), bytes.begin() + 2600);
    EXPECT_EQ(tapeListing(tapeOf(bytes)), (std::vector<std::string>{"0000 : ONE", "0005 : TWO"}));
    EXPECT_EQ(tapeBlocksText(0), "0000");
    EXPECT_EQ(tapeBlocksText(511), "0000");
    EXPECT_EQ(tapeBlocksText(512 * 37), "0037");
    // Four digits are a minimum width, so a larger block number is shown in full instead of being
    // cut.
    EXPECT_EQ(tapeBlocksText(512u * 12345u), "12345");
}

TEST(TapeSave, WritesBackOnlyWhenModifiedAndLeavesNoTemporaryFile) {
    MountedTape m(counting(300));
    // With the file deleted, a save that wrote an unmodified tape would give itself away by
    // creating it again.
    std::filesystem::remove(m.tmp.file("t.k7"));
    EXPECT_EQ(saveTape(m.tape), TapeResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(m.tmp.file("t.k7"))) << "an unmodified tape is not written";

    writeTapeByte(m.tape, 0x77, m.host);
    EXPECT_EQ(saveTape(m.tape), TapeResult::Ok);
    EXPECT_FALSE(m.tape.tapeModified);
    EXPECT_EQ(m.onDisk(), m.inMemory());
    // The folder must hold the tape alone, so no temporary file may outlast the save.
    EXPECT_EQ(test::namesIn(m.tmp.root()), std::vector<std::string>{"t.k7"});
}

TEST(TapeSave, AFailedWriteBackIsReportedAndLosesNothing) {
    MountedTape m(counting(300));
    setTapePosition(m.tape, 300, m.host);
    writeTapeByte(m.tape, 0x77, m.host);
    // Kept for comparison, because every failed attempt below must leave these 301 bytes in
    // memory.
    const std::vector<std::uint8_t> recorded = m.inMemory();
    m.tape.tapeDirectory = m.tmp.dir() + "gone" + kPathSeparator;  // the folder vanished

    // The modified flag has to survive a failed save, or the next attempt would skip writing and
    // the recording would be lost.
    EXPECT_EQ(saveTape(m.tape), TapeResult::SaveFailed);
    EXPECT_TRUE(m.tape.tapeModified);
    EXPECT_EQ(unloadTape(m.tape, m.host), TapeResult::SaveFailed);
    // The save comes before the change of tape, so the chosen x.k7 does not replace the one that
    // could not be saved.
    EXPECT_EQ(loadTape(m.tape, true, m.tmp.dir(), m.host, [](const std::string&) { return std::string("x.k7"); }),
              TapeResult::SaveFailed);
    // A reload gives up at the failed save too, but it still rewinds and keeps the image in memory
    // instead of reading the file again.
    EXPECT_EQ(reloadTape(m.tape, m.tmp.dir(), m.host), TapeResult::SaveFailed);
    EXPECT_TRUE(m.tape.tapeLoaded);
    EXPECT_TRUE(m.tape.tapeModified);
    EXPECT_EQ(m.tape.tapePosition, 0u) << "the reset still rewinds";
    EXPECT_EQ(m.inMemory(), recorded);

    std::filesystem::create_directory(m.tmp.dir() + "gone");  // the folder is back: the next save works
    // The retry succeeds only because the image kept its contents, its folder name and its
    // modified flag through all the failures.
    EXPECT_EQ(unloadTape(m.tape, m.host), TapeResult::Ok);
    EXPECT_EQ(test::readBytes(m.tmp.dir() + "gone" + kPathSeparator + "t.k7"), recorded);
}

TEST(TapeSave, AReadOnlyTapeFileIsNotReplaced) {
    MountedTape m(counting(40));
    namespace fs = std::filesystem;
    // On POSIX systems renaming another file over this one depends on the folder's permissions,
    // not the file's own, so the save itself has to respect the read-only mark.
    fs::permissions(m.tmp.file("t.k7"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    writeTapeByte(m.tape, 0x01, m.host);
    EXPECT_EQ(saveTape(m.tape), TapeResult::SaveFailed);
    EXPECT_TRUE(m.tape.tapeModified) << "what was recorded is still held";
    EXPECT_EQ(m.onDisk(), counting(40));
    EXPECT_EQ(test::namesIn(m.tmp.root()), std::vector<std::string>{"t.k7"});
}

TEST(TapeSave, ReplacesTheFileInOnePiece) {
    // A file that merely looks like our temporary name is not ours to touch.
    MountedTape m(counting(10));
    // The save has to get by without overwriting or deleting this file, even though its name is
    // taken.
    test::writeBytes(m.tmp.file("t.k7.~zan0"), {1, 2, 3});
    writeTapeByte(m.tape, 0x01, m.host);
    EXPECT_EQ(saveTape(m.tape), TapeResult::Ok);
    EXPECT_EQ(test::readBytes(m.tmp.file("t.k7.~zan0")), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(test::namesIn(m.tmp.root()), (std::vector<std::string>{"t.k7", "t.k7.~zan0"}));
}

TEST(TapeLoadInteractive, NewNameGivesABlankTapeAndCancelLeavesNone) {
    TempDir tmp;
    HostFileSystem files;
    TapeImage tape;
    tape.files = &files;
    NoteHost host;
    int asked = 0;
    std::string startFolderSeen;
    // Stands in for the file dialog: it records the folder it was offered and returns a path,
    // where an empty optional would mean cancelled.
    auto choose = [&](const std::string& folder) -> std::optional<std::string> {
        ++asked;
        startFolderSeen = folder;
        return tmp.file("new.k7");
    };
    tape.tapeDirectory = tmp.dir();
    // The chosen file does not exist yet, so the load creates it and mounts a tape of length 0.
    EXPECT_EQ(loadTape(tape, true, tmp.dir(), host, choose), TapeResult::Ok);
    EXPECT_EQ(startFolderSeen, tmp.dir());
    EXPECT_TRUE(tape.tapeLoaded);
    EXPECT_EQ(tape.tapeLength, 0u);
    EXPECT_EQ(tape.tapeDirectory, tmp.dir());
    EXPECT_EQ(tape.tapeFileName, "new.k7");
    EXPECT_TRUE(std::filesystem::exists(tmp.file("new.k7")));

    tape.tapeWriteProtected = false;
    writeTapeByte(tape, 0x31, host);
    auto cancel = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    // The tape in place is saved and unloaded even though the user then cancels, which leaves no
    // tape mounted.
    EXPECT_EQ(loadTape(tape, true, tmp.dir(), host, cancel), TapeResult::Cancelled);
    EXPECT_FALSE(tape.tapeLoaded);
    EXPECT_TRUE(tape.tapeFileName.empty());
    EXPECT_TRUE(tape.tapeWriteProtected) << "an unload protects the tape again";
    EXPECT_EQ(test::readBytes(tmp.file("new.k7")), std::vector<std::uint8_t>{0x31}) << "saved before unloading";

    // The same choice now finds the file written by the save above, so its one recorded byte is
    // loaded.
    EXPECT_EQ(loadTape(tape, true, tmp.dir(), host, choose), TapeResult::Ok);
    EXPECT_TRUE(tape.tapeWriteProtected) << "a load keeps the protection as it is";
    EXPECT_EQ(tape.tapeLength, 1u);
    EXPECT_TRUE(host.notes.empty());
}

TEST(TapeLoadInteractive, UnopenableChoiceWarnsAndLeavesNoTape) {
    TempDir tmp;
    std::filesystem::create_directory(tmp.file("folder.k7"));
    // An existing folder, a file inside a folder that does not exist, a name without a separator
    // and an empty string.
    const std::string choices[] = {tmp.file("folder.k7"), tmp.file("missing") + kPathSeparator + "x.k7",
                                   "no-separator", ""};
    for (const std::string& choice : choices) {
        SCOPED_TRACE(choice);
        TapeImage tape;
        NoteHost host;
        auto choose = [&](const std::string&) -> std::optional<std::string> { return choice; };
        EXPECT_EQ(loadTape(tape, true, tmp.dir(), host, choose), TapeResult::OpenFailed);
        EXPECT_FALSE(tape.tapeLoaded);
        // The image's folder was not set beforehand, so this value comes from the default folder
        // passed to the load.
        EXPECT_EQ(tape.tapeDirectory, tmp.dir());
        EXPECT_TRUE(tape.tapeFileName.empty());
        EXPECT_EQ(host.notes, std::vector<Notification>{NotificationCode::TapeOpenError});
    }
    // The folder that was chosen as a tape must not be replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("folder.k7")));
}

TEST(TapeReload, HardResetSavesRewindsAndForgetsAVanishedFile) {
    MountedTape m(counting(6000));
    setTapePosition(m.tape, 5000, m.host);
    // The byte here was 0xB9 before, so finding 0xFE in the file proves that the reload saved
    // first.
    writeTapeByte(m.tape, 0xFE, m.host);
    EXPECT_EQ(reloadTape(m.tape, m.tmp.dir(), m.host), TapeResult::Ok);
    EXPECT_EQ(m.tape.tapePosition, 0u);
    EXPECT_FALSE(m.tape.tapeModified);
    EXPECT_EQ(m.onDisk()[5000], 0xFE);
    EXPECT_EQ(m.tape.tapeData[5000], 0xFE);

    // The tape is unmodified at this point, so the reload's save writes nothing and cannot bring
    // the file back.
    std::filesystem::remove(m.tmp.file("t.k7"));
    EXPECT_EQ(reloadTape(m.tape, m.tmp.dir(), m.host), TapeResult::OpenFailed);
    EXPECT_FALSE(m.tape.tapeLoaded);
    EXPECT_TRUE(m.tape.tapeFileName.empty());
    EXPECT_TRUE(m.host.notes.empty()) << "a reset reports a vanished tape silently";

    // Reloading with no tape mounted counts as success and leaves it that way.
    TapeImage none;
    EXPECT_EQ(reloadTape(none, m.tmp.dir(), m.host), TapeResult::Ok);
    EXPECT_FALSE(none.tapeLoaded);
}

TEST(TapeBadInput, EmptyHugeAndDeeplyPlacedTapes) {
    TempDir tmp;
    HostFileSystem files;
    const std::string deep = test::longFolder(tmp);
    // Confirms that the folder is longer than the traditional Windows path limit of 260
    // characters, or the third case would prove nothing.
    ASSERT_GT(deep.size(), 260u);
    struct Case {
        std::string folder;
        std::size_t size;
    };
    // The second size leaves room for exactly two bytes, the skipped one and the written one, so
    // that tape ends up at the largest size allowed.
    const Case cases[] = {{tmp.dir(), 0}, {tmp.dir(), kTapeMaxBytes - 2}, {deep, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<std::uint8_t> bytes = counting(c.size);
        test::writeBytes(c.folder + "big.k7", bytes);
        TapeImage tape;
        tape.files = &files;
        NoteHost host;
        tape.tapeDirectory = c.folder;
        tape.tapeFileName = "big.k7";
        ASSERT_EQ(loadTape(tape, false, tmp.dir(), host), TapeResult::Ok);
        EXPECT_EQ(tape.tapeLength, c.size);
        setTapePosition(tape, static_cast<std::int64_t>(c.size), host);
        // Steps over one byte at the end, which is the 0x00 expected in the saved file before
        // 0x5A.
        EXPECT_EQ(readTapeByte(tape, host), 0);
        tape.tapeWriteProtected = false;
        writeTapeByte(tape, 0x5A, host);
        EXPECT_EQ(unloadTape(tape, host), TapeResult::Ok);
        bytes.push_back(0x00);
        bytes.push_back(0x5A);
        EXPECT_EQ(test::readBytes(c.folder + "big.k7"), bytes);
    }
}

TEST(TapeBadInput, AFileBeyondTheLargestTapeIsRefusedWithItsReason) {
    TempDir tmp;
    HostFileSystem files;
    {
        // Seeking to the limit and writing one byte gives a file of kTapeMaxBytes + 1 without
        // writing all its contents. The enclosing block closes the stream before the file is
        // loaded.
        std::ofstream sparse(tmp.file("huge.k7"), std::ios::binary);
        sparse.seekp(static_cast<std::streamoff>(kTapeMaxBytes));
        sparse.put(1);  // one byte too many
    }
    std::filesystem::create_directory(tmp.file("folder.k7"));
    struct Case {
        const char* name;
        std::errc reason;
        Notification note;
    };
    // Both loads fail with the same result, so only the stored error and the notification tell the
    // user's two situations apart.
    for (const Case& c : {Case{"huge.k7", std::errc::file_too_large, NotificationCode::TapeTooLarge},
                          Case{"folder.k7", std::errc::is_a_directory, NotificationCode::TapeOpenError}}) {
        SCOPED_TRACE(c.name);
        TapeImage tape;
        tape.files = &files;
        NoteHost host;
        auto choose = [&](const std::string&) -> std::optional<std::string> { return tmp.file(c.name); };
        EXPECT_EQ(loadTape(tape, true, tmp.dir(), host, choose), TapeResult::OpenFailed);
        // Two error codes are equal only if their categories match too, so the image has to hold
        // the generic code and not a system-specific one.
        EXPECT_EQ(tape.openError, std::make_error_code(c.reason));
        EXPECT_FALSE(tape.tapeLoaded);
        EXPECT_EQ(host.notes, std::vector<Notification>{c.note});
    }
    EXPECT_EQ(std::filesystem::file_size(tmp.file("huge.k7")), kTapeMaxBytes + 1) << "the file is left alone";
}

TEST(TapeWrite, ARecordingStopsAtTheLargestTape) {
    MountedTape m(counting(10));
    setTapePosition(m.tape, 10, m.host);
    // Position and length are set by hand to avoid recording the whole tape. The buffer still has
    // its 10 + 4096 bytes, so the next write also has to grow it to fit the new position.
    m.tape.tapePosition = kTapeMaxBytes - 1;  // as after a long recording
    m.tape.tapeLength = kTapeMaxBytes - 1;
    // Takes the last free place, so the length reaches the limit exactly and nothing is reported
    // yet.
    writeTapeByte(m.tape, 0x11, m.host);
    EXPECT_EQ(m.tape.tapeLength, kTapeMaxBytes);
    EXPECT_TRUE(m.host.notes.empty());
    writeTapeByte(m.tape, 0x22, m.host);
    writeTapeByte(m.tape, 0x33, m.host);
    EXPECT_EQ(m.tape.tapeLength, kTapeMaxBytes);
    // Both further bytes are dropped and counted, and each gives its own warning, unlike repeated
    // reads past the end.
    EXPECT_EQ(m.tape.overflowWrites, 2u);
    EXPECT_EQ(m.host.notes, (std::vector<Notification>{NotificationCode::EndOfTape, NotificationCode::EndOfTape}));
}

}  // namespace
}  // namespace zan
