// Writes that fail half-way, as on a full disk or a failing drive: every
// file we replace holds its old content or its new one, whole, or the old
// content is kept in a backup that the failure names.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "devices/file_replacement.h"
#include "emulator/emulator.h"
#include "emulator/host_file_system.h"
#include "emulator/screenshot.h"
#include "emulator/settings_file.h"
#include "temp_dir.h"

namespace zan {
namespace {

using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The host's calls, but the writes from the failAt-th on (`failures` of them)
// put half of their bytes in the file and then fail.
class FailingFileSystem : public FileSystem {
public:
    FailingFileSystem(int failAt, int failures, std::errc error) : failAt_(failAt), failures_(failures), error_(error) {}

    // Counts each write, whatever its path, so failAt and failures are positions in the whole
    // sequence of writes made through this object.
    std::error_code writeFile(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                              const std::string& model) override {
        ++writes_;
        // The failing range is half-open: with failAt 2 and failures 2, write 1 passes, writes 2
        // and 3 fail, and write 4 passes again.
        if (writes_ < failAt_ || writes_ >= failAt_ + failures_) return host_.writeFile(path, bytes, mode, model);
        (void)host_.writeFile(path, bytes.first(bytes.size() / 2), mode, model);
        // The host's own result for the half write is dropped; the caller sees the chosen error,
        // which the tests then look for in the outcome.
        return std::make_error_code(error_);
    }
    // Syncing, renaming, removing and the identity query go straight to the host, so a fault here
    // is always a failed write.
    std::error_code syncFolder(const std::string& folder) override { return host_.syncFolder(folder); }
    std::error_code renameOver(const std::string& from, const std::string& to) override {
        return host_.renameOver(from, to);
    }
    void remove(const std::string& path) override { host_.remove(path); }
    bool identityBound(const std::string& path) override { return host_.identityBound(path); }

private:
    HostFileSystem host_;
    int failAt_;
    int failures_;
    std::errc error_;
    // Never reset, so each scenario needs its own object for its write numbers to start at 1.
    int writes_ = 0;
};

// Bytes step by 13 modulo 256: pattern(3, 1) is 1, 14, 27. Two different seeds give different
// bytes at every index, so old and new content cannot be mistaken for each other.
Bytes pattern(std::size_t n, std::uint8_t seed) {
    Bytes v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return v;
}

// One kind of file we replace: its name, and how the program writes new
// content over the old.
struct FileKind {
    const char* name;
    const char* fileName;
    Bytes oldContent;
    Bytes newContent;
    // The outcome tests true when the new content was written; otherwise it carries the error and,
    // if one was kept, the backup's path.
    std::function<ReplaceOutcome(FileSystem&, const TempDir&)> write;
};

// The writers outlive this function's locals, so they capture what they write by value.
std::vector<FileKind> fileKinds() {
    std::vector<FileKind> kinds;

    // Longer than the 2000 bytes of the old tape, so recording it leaves none of the old bytes
    // behind and the saved file must equal it exactly.
    const Bytes recorded = pattern(3000, 5);
    kinds.push_back({"tape", "t.k7", pattern(2000, 1), recorded, [recorded](FileSystem& files, const TempDir& tmp) {
                         test::NoteHost host;
                         TapeImage tape;
                         tape.files = &files;
                         tape.tapeDirectory = tmp.dir();
                         tape.tapeFileName = "t.k7";
                         EXPECT_EQ(loadTape(tape, false, tmp.dir(), host), TapeResult::Ok);
                         // A protected tape refuses bytes, so protection is lifted after the mount
                         // and before the recording.
                         tape.tapeWriteProtected = false;
                         for (std::uint8_t b : recorded) writeTapeByte(tape, b, host);
                         // The tape reports its result in three places: the return value,
                         // saveError and tapeModified. They must agree whether or not the save
                         // fails.
                         const bool saved = saveTape(tape) == TapeResult::Ok;
                         EXPECT_EQ(saved, !tape.saveError);
                         EXPECT_EQ(tape.tapeModified, !saved) << "a tape not written back stays modified";
                         // The tape keeps its error and backup path in its own fields; packed this
                         // way, they go through the same checks as the other kinds.
                         return ReplaceOutcome{tape.saveError, tape.saveBackup};
                     }});

    SettingsRecord before;
    SettingsRecord after;
    after.language = Language::English;
    after.clockRateKHz = 2500;
    TapeImage noTape;
    // The expected bytes are encoded with a default TapeImage because the writer below is given
    // one too; a different tape on either side could make the contents differ.
    kinds.push_back({"settings", "zanthorel.ini", encodeSettings(before, noTape), encodeSettings(after, noTape),
                     [after](FileSystem& files, const TempDir& tmp) {
                         return writeSettingsFile(files, after, TapeImage{}, tmp.dir());
                     }});

    FrameBuffer frame;
    // A diagonal line; the modulo brings it back to row 0 when x reaches the height, so the row
    // stays in range.
    for (int x = 0; x < FrameBuffer::kWidth; ++x) frame.at(x, x % FrameBuffer::kHeight) = 0x00FFFFFF;
    kinds.push_back({"screenshot", "shot.bmp", pattern(5000, 9), encodeScreenshotBmp(frame),
                     [frame](FileSystem& files, const TempDir& tmp) {
                         return writeScreenshotBmp(files, frame, tmp.file("shot.bmp"));
                     }});
    return kinds;
}

TEST(WriteFaults, EveryReplacedFileIsOldOrNewAndWholeOrItsBackupIsNamed) {
    struct Fault {
        int failAt;
        int failures;
    };
    // With other names (a hard link) the file is rewritten in place: write 1
    // is the backup, 2 the new content, 3 the restore of the old one.
    const Fault faults[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}};
    // If a replacement needs fewer writes than failAt, the fault never strikes and the outcome is
    // a success. For a linked file {3, 1} is such a case, as write 3 happens only after write 2
    // has failed. {2, 1} lets the restore through, while {2, 2} fails it too, so that the old
    // content is left only in the backup.
    for (const FileKind& kind : fileKinds()) {
        for (bool linked : {false, true}) {
            for (const Fault fault : faults) {
                for (std::errc error : {std::errc::no_space_on_device, std::errc::io_error}) {
                    TempDir tmp;
                    const std::string file = tmp.file(kind.fileName);
                    test::writeBytes(file, kind.oldContent);
                    // A second name for the same file. Renaming a new file over the first name
                    // would separate the two, which the comparison of both names below would show.
                    if (linked) std::filesystem::create_hard_link(file, tmp.file("other-name"));
                    FailingFileSystem files(fault.failAt, fault.failures, error);
                    const std::string label = std::string(kind.name) + (linked ? " linked" : "") + ", write " +
                                              std::to_string(fault.failAt) + " fails " +
                                              std::to_string(fault.failures) + "x, " +
                                              std::make_error_code(error).message();

                    const ReplaceOutcome outcome = kind.write(files, tmp);
                    const Bytes onDisk = test::readBytes(file);
                    // Collects every name that may be in the folder at the end; anything beyond
                    // these is a leftover.
                    std::vector<std::string> expectedNames{kind.fileName};
                    if (linked) {
                        expectedNames.push_back("other-name");
                        EXPECT_EQ(test::readBytes(tmp.file("other-name")), onDisk) << label << ": the same file";
                    }
                    if (outcome) {
                        EXPECT_EQ(onDisk, kind.newContent) << label;
                    } else {
                        EXPECT_EQ(outcome.error, std::make_error_code(error)) << label;
                        EXPECT_NE(describeFailure(outcome).find(std::make_error_code(error).message()),
                                  std::string::npos)
                            << label;
                        // An empty path claims that the old content is still in place or was put
                        // back, so the file itself must prove it.
                        if (outcome.backupPath.empty()) {
                            EXPECT_EQ(onDisk, kind.oldContent) << label;
                        } else {
                            // Here the file may hold only part of a content, so the backup is what
                            // gets compared with the old bytes.
                            EXPECT_EQ(test::readBytes(outcome.backupPath), kind.oldContent) << label;
                            EXPECT_NE(describeFailure(outcome).find(outcome.backupPath), std::string::npos) << label;
                            // The backup must also be found from the file's name alone, as a later
                            // mount has no outcome to read it from.
                            EXPECT_EQ(backupBeside(file), outcome.backupPath) << label;
                            expectedNames.push_back(std::filesystem::path(outcome.backupPath).filename().string());
                        }
                    }
                    // The lists are compared position by position, and the backup's name may sort
                    // anywhere among the others.
                    std::sort(expectedNames.begin(), expectedNames.end());
                    EXPECT_EQ(test::namesIn(tmp.root()), expectedNames) << label << ": no other side file is left";
                }
            }
        }
    }
}

TEST(WriteFaults, ANewFileThatFailsLeavesNothing) {
    for (const FileKind& kind : fileKinds()) {
        if (std::string(kind.name) == "tape") continue;  // a tape file exists before it is mounted
        TempDir tmp;
        // The first write puts half of the content on disk before it fails, so there is something
        // to clean up.
        FailingFileSystem files(1, 1, std::errc::no_space_on_device);
        const ReplaceOutcome outcome = kind.write(files, tmp);
        EXPECT_EQ(outcome.error, std::errc::no_space_on_device) << kind.name;
        EXPECT_TRUE(test::namesIn(tmp.root()).empty()) << kind.name;
    }
}

TEST(WriteFaults, TheNextMountOfATapeWhoseBackupWasKeptSaysSo) {
    TempDir tmp;
    const std::string file = tmp.file("t.k7");
    test::writeBytes(file, pattern(100, 3));
    std::filesystem::create_hard_link(file, tmp.file("other-name"));
    // Write 1, the backup, succeeds; the new content and the restore both fail, so the backup has
    // to be kept.
    FailingFileSystem files(2, 2, std::errc::io_error);
    test::NoteHost host;
    TapeImage tape;
    tape.files = &files;
    tape.tapeDirectory = tmp.dir();
    tape.tapeFileName = "t.k7";
    ASSERT_EQ(loadTape(tape, false, tmp.dir(), host), TapeResult::Ok);
    EXPECT_TRUE(tape.backupFound.empty());
    tape.tapeWriteProtected = false;
    // One changed byte gives the save something to write.
    writeTapeByte(tape, 0x55, host);
    ASSERT_EQ(saveTape(tape), TapeResult::SaveFailed);
    ASSERT_FALSE(tape.saveBackup.empty());
    EXPECT_EQ(test::readBytes(tape.saveBackup), pattern(100, 3));

    // A fresh image without the failing file system, so it can learn of the backup only from the
    // folder.
    TapeImage next;
    next.tapeDirectory = tmp.dir();
    next.tapeFileName = "t.k7";
    // Leaves only the second mount's notes for the exact comparison below.
    host.notes.clear();
    ASSERT_EQ(loadTape(next, false, tmp.dir(), host), TapeResult::Ok);
    EXPECT_EQ(next.backupFound, tape.saveBackup);
    EXPECT_EQ(host.notes, std::vector<Notification>{NotificationCode::TapeBackupFound});
}

// The printer appends a line at each carriage return. A line whose append
// fails is reported once, with its reason, is lost, and leaves what the
// file held before whole; the next line is appended after it.
struct PrinterFault {
    const char* name;
    std::errc error;
    // Makes the next append fail, until what it returns is gone.
    std::function<std::shared_ptr<void>(PrinterState& printer, const std::string& file)> arrange;
    // Decides whether the test expects the file to be unchanged or allows it to grow by less than
    // the line.
    bool partLeft;  // part of the failed line is left in the file
};

std::vector<PrinterFault> printerFaults() {
    std::vector<PrinterFault> faults;
    for (std::errc error : {std::errc::no_space_on_device, std::errc::io_error}) {
        faults.push_back({"half a line written", error,
                          [error](PrinterState& printer, const std::string&) {
                              // Write 1 finds the file for the line, 2 appends it.
                              auto files = std::make_shared<FailingFileSystem>(2, 1, error);
                              // The printer holds a plain pointer, so the returned owner must live
                              // through the append, and the test must put the printer's own
                              // pointer back before printing again.
                              printer.files = files.get();
                              return std::shared_ptr<void>(files);
                          },
                          true});
    }
#ifndef _WIN32
    // The host's own append, stopped by the file size limit after the first
    // byte of the line: what it wrote is cut off again.
    faults.push_back({"file size limit", std::errc::file_too_large,
                      [](PrinterState&, const std::string& file) {
                          struct Limit {
                              rlimit before{};
                              void (*handler)(int) = nullptr;
                              // Runs when the last shared_ptr goes, even through shared_ptr<void>,
                              // which remembers how to destroy the real type.
                              ~Limit() {
                                  ::setrlimit(RLIMIT_FSIZE, &before);
                                  std::signal(SIGXFSZ, handler);
                              }
                          };
                          auto limit = std::make_shared<Limit>();
                          ::getrlimit(RLIMIT_FSIZE, &limit->before);
                          // By default this signal ends the process; ignored, it lets the write
                          // return the "file too large" error instead.
                          limit->handler = std::signal(SIGXFSZ, SIG_IGN);
                          rlimit small = limit->before;
                          // Only the soft limit is lowered, so it can be raised again without
                          // privileges. With 3003 bytes in the file the limit is 3004: one byte of
                          // the line fits. It holds for the whole process until undone.
                          small.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(file) + 1);
                          ::setrlimit(RLIMIT_FSIZE, &small);
                          return std::shared_ptr<void>(limit);
                      },
                      false});
#endif
    return faults;
}

TEST(WriteFaults, AFailedPrinterAppendIsReportedWithItsReasonAndKeepsTheEarlierContent) {
    const auto print = [](Emulator& emu, std::string_view text) {
        for (char c : text) emu.bus().write(0x8011, static_cast<std::uint8_t>(c));
    };
    const auto append = [](Bytes& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); };
    for (const PrinterFault& fault : printerFaults()) {
        const std::string label = std::string(fault.name) + ", " + std::make_error_code(fault.error).message();
        TempDir tmp;
        const std::string file = tmp.file(kPrinterFileName);
        Bytes expected = pattern(3000, 7);
        test::writeBytes(file, expected);
        Emulator emu(tmp.dir());
        test::NoteHost host;
        emu.setHost(&host);
        emu.hardReset();
        // A good line first, so that the failure meets a file that already holds printed output:
        // 3000 bytes plus 3.
        print(emu, "AB\r");
        append(expected, "AB\r");
        // The emulator hands out its printer as const; the test needs to change its file system.
        PrinterState& printer = const_cast<PrinterState&>(emu.printer());
        FileSystem* const own = printer.files;
        {
            // The fault lasts for this block only; leaving it destroys undo and lifts the fault.
            const std::shared_ptr<void> undo = fault.arrange(printer, file);
            print(emu, "CD\r");
        }
        printer.files = own;
        EXPECT_EQ(host.notes, std::vector<Notification>{NotificationCode::PrinterWriteError}) << label;
        EXPECT_EQ(emu.printer().writeError, std::make_error_code(fault.error)) << label;
        // The whole line counts as lost, C, D and the return, even if part of it reached the disk.
        EXPECT_EQ(emu.printer().lostBytes, 3u) << label;
        const Bytes onDisk = test::readBytes(file);
        // Must stop the test if the file is shorter, since std::equal below would read past its
        // end.
        ASSERT_GE(onDisk.size(), expected.size()) << label;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), onDisk.begin())) << label << ": the earlier content is whole";
        if (fault.partLeft) {
            EXPECT_LT(onDisk.size(), expected.size() + 3) << label;
            // How much of the line was left is not fixed, so what is on disk becomes the base for
            // the next line.
            expected = onDisk;
        } else {
            EXPECT_EQ(onDisk, expected) << label << ": the failed line is taken back whole";
        }
        print(emu, "EF\r");
        append(expected, "EF\r");
        EXPECT_EQ(test::readBytes(file), expected) << label << ": the next line comes after";
        // Still one note: the successful line adds none and the old failure is not reported again.
        EXPECT_EQ(host.notes.size(), 1u) << label;
    }
}

}  // namespace
}  // namespace zan
