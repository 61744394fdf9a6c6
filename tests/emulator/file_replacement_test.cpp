/*
 * Checks on a real file system how a file's whole content is swapped for new bytes, and what is
 * left behind when that is refused. The tests set up files, links and permissions in a temporary
 * folder, go through replace() and then read the folder back, so that stray side files show up in
 * the list of names as well as wrong content. The last test replaces nothing: it puts side files
 * in place by hand and looks at how a kept backup is found and worded in a message.
 */
#include <gtest/gtest.h>

#include "devices/file_replacement.h"
#include "emulator/host_file_system.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zan {
namespace {

using test::TempDir;

// Each call gets its own HostFileSystem, so nothing carries over from one replacement to the next
// except what is on the disk. The outcome tests as true on success and holds the error code
// otherwise.
ReplaceOutcome replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    HostFileSystem files;
    return replaceFile(files, path, bytes);
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ReplaceFile, ReplacesWholeAndKeepsPermissions) {
    TempDir tmp;
    const std::string file = tmp.file("data.bin");
    test::writeBytes(file, bytesOf("an old and longer content"));
    namespace fs = std::filesystem;
    // fs::permissions sets exactly these bits by default, whatever the umask gave the new file, so
    // the comparison below has a known starting point.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(replace(file, bytesOf("new")));
    EXPECT_EQ(test::readBytes(file), bytesOf("new"));
#ifndef _WIN32  // Windows keeps a read-only mark only
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // Empty content must leave an empty file, not remove it.
    EXPECT_TRUE(replace(file, {}));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_TRUE(replace(tmp.file("fresh.bin"), bytesOf("x")));
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{"data.bin", "fresh.bin"}));
}

TEST(ReplaceFile, WritesThroughALinkAndKeepsTheLink) {
    TempDir tmp;
    // An empty reason means links can be made; otherwise the test ends here as skipped.
    if (const std::string why = test::cannotMakeLinks(tmp); !why.empty()) GTEST_SKIP() << why;
    namespace fs = std::filesystem;
    fs::create_directory(tmp.file("real"));
    const std::string target = tmp.dir() + "real" + kPathSeparator + "tape.k7";
    test::writeBytes(target, bytesOf("old"));
    // Link and target lie in different folders. Renaming a new file over the link's own path would
    // turn the link into a plain file and leave the target old; the two checks after the
    // replacement catch both.
    fs::create_symlink(target, tmp.file("link.k7"));
    EXPECT_TRUE(replace(tmp.file("link.k7"), bytesOf("new")));
    EXPECT_TRUE(fs::is_symlink(tmp.file("link.k7")));
    EXPECT_EQ(test::readBytes(target), bytesOf("new"));

    // A link to nothing is refused, and its missing target must not be created on the way.
    fs::create_symlink(tmp.file("nowhere"), tmp.file("dangling.k7"));
    EXPECT_FALSE(replace(tmp.file("dangling.k7"), bytesOf("x")));
    EXPECT_FALSE(fs::exists(tmp.file("nowhere")));
}

TEST(ReplaceFile, RefusesWhatItCannotReplaceSafely) {
    TempDir tmp;
    namespace fs = std::filesystem;
    fs::create_directory(tmp.file("folder"));
    test::writeBytes(tmp.dir() + "folder" + kPathSeparator + "inside", bytesOf("keep"));
    EXPECT_FALSE(replace(tmp.file("folder"), bytesOf("x")));
    EXPECT_EQ(test::readBytes(tmp.dir() + "folder" + kPathSeparator + "inside"), bytesOf("keep"));
    EXPECT_FALSE(replace(tmp.dir() + "missing" + kPathSeparator + "f", bytesOf("x")));
    EXPECT_FALSE(replace("", bytesOf("x")));
    // The folder alone remains: the refused calls made neither the missing folder nor a side file.
    EXPECT_EQ(test::namesIn(tmp.root()), std::vector<std::string>{"folder"});

    // A file the user made read-only stays as it is, also behind a link.
    const std::string locked = tmp.file("locked.ini");
    test::writeBytes(locked, bytesOf("keep"));
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const bool links = test::cannotMakeLinks(tmp).empty();
    if (links) fs::create_symlink(locked, tmp.file("link.ini"));
    // Root can open a file for writing despite its mode bits, so when run as root this holds only
    // if the refusal comes from the permissions themselves, not from a failed open.
    EXPECT_FALSE(replace(locked, bytesOf("x")));
    if (links) {
        EXPECT_FALSE(replace(tmp.file("link.ini"), bytesOf("x")));
    }
    EXPECT_EQ(test::readBytes(locked), bytesOf("keep"));
    EXPECT_EQ(test::namesIn(tmp.root()), links ? (std::vector<std::string>{"folder", "link.ini", "locked.ini"})
                                               : (std::vector<std::string>{"folder", "locked.ini"}));
}

TEST(ReplaceFile, AnExistingFileStaysTheSameFile) {
    TempDir tmp;
    namespace fs = std::filesystem;
    const std::string file = tmp.file("tape.k7");
    test::writeBytes(file, bytesOf("old"));
    // Two names now share one file. Renaming a new file into place would leave the other name with
    // the old bytes, so the content has to be written into the existing file.
    fs::create_hard_link(file, tmp.file("other-name.k7"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    // Owned by somebody else, as a tape of another user written by root.
#ifndef _WIN32
    const bool chowned = ::geteuid() == 0 && ::chown(file.c_str(), 65534, 65534) == 0;
#endif

    const ReplaceOutcome outcome = replace(file, bytesOf("new content"));
    EXPECT_TRUE(outcome) << outcome.error.message();
    EXPECT_EQ(test::readBytes(tmp.file("other-name.k7")), bytesOf("new content")) << "the hard link is kept";
    EXPECT_TRUE(fs::equivalent(file, tmp.file("other-name.k7")));
#ifndef _WIN32  // Windows keeps a read-only mark only, and no owner of this kind
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    // An ordinary user cannot give a file away, so the owner is compared only where the chown
    // above succeeded.
    if (chowned) {
        struct ::stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
#endif
    EXPECT_EQ(test::namesIn(tmp.root()), (std::vector<std::string>{"other-name.k7", "tape.k7"}))
        << "no backup is left behind";
}

TEST(ReplaceFile, AFailureGivesTheReasonOfTheCallThatFailed) {
    TempDir tmp;
    namespace fs = std::filesystem;
    const std::string locked = tmp.file("locked.k7");
    test::writeBytes(locked, bytesOf("keep"));
    fs::permissions(locked, fs::perms::owner_read);
    struct Case {
        std::string path;
        std::errc reason;
    };
    fs::create_directory(tmp.file("folder.k7"));
    // Each path fails for a different reason, and the exact code is compared, so a general error
    // or one from a later cleanup would not pass. The 300-character name is over the 255 that
    // common file systems allow.
    for (const Case& c : {Case{locked, std::errc::permission_denied},
                          Case{tmp.file("folder.k7"), std::errc::is_a_directory},
                          Case{tmp.dir() + "missing" + kPathSeparator + "f", std::errc::no_such_file_or_directory},
                          Case{tmp.dir() + std::string(300, 'n'), std::errc::filename_too_long}}) {
        const ReplaceOutcome outcome = replace(c.path, bytesOf("x"));
        EXPECT_EQ(outcome.error, std::make_error_code(c.reason)) << c.path << ": " << outcome.error.message();
    }
    EXPECT_EQ(test::readBytes(locked), bytesOf("keep"));
}

TEST(ReplaceFile, NamesUpToTheLongestAFolderTakesAreReplaced) {
    namespace fs = std::filesystem;
    // The lengths count the ".k7". With a limit of 255, a 12-character suffix like ".~zanbackup1"
    // still fits after 200 but not after 244 (256), where the 9 of ".~zannew0" do (253); at 250
    // neither fits, and at 255 there is no room for even one more character.
    for (std::size_t length : {std::size_t{200}, std::size_t{244}, std::size_t{250}, std::size_t{255}}) {
        TempDir tmp;
        const std::string file = tmp.file(std::string(length - 3, 'n') + ".k7");
        EXPECT_TRUE(replace(file, bytesOf("first"))) << length;
        EXPECT_TRUE(replace(file, bytesOf("second"))) << length;
        fs::create_hard_link(file, tmp.file("other.k7"));  // rewritten in place, with a backup
        EXPECT_TRUE(replace(file, bytesOf("third"))) << length;
        EXPECT_EQ(test::readBytes(file), bytesOf("third")) << length;
        // The two names are the file and its hard link.
        EXPECT_EQ(test::namesIn(tmp.root()).size(), 2u) << length << ": no side file is left";
    }
}

TEST(ReplaceFile, TheBackupOfAFailedRewriteIsFoundBesideTheFile) {
    TempDir tmp;
    const std::string file = tmp.file("t.k7");
    test::writeBytes(file, bytesOf("now"));
    EXPECT_EQ(backupBeside(file), "");
    test::writeBytes(file + ".~zannew0", bytesOf("a side file, not a backup"));
    EXPECT_EQ(backupBeside(file), "");
    // Number 1 is found although there is no number 0, so the search must not stop at the first
    // gap.
    test::writeBytes(file + ".~zanbackup1", bytesOf("old"));
    EXPECT_EQ(backupBeside(file), file + ".~zanbackup1");
    // The expected text is built from the error code's own message, since its wording differs
    // between platforms.
    EXPECT_EQ(describeFailure({std::make_error_code(std::errc::no_space_on_device), file + ".~zanbackup1"}),
              std::make_error_code(std::errc::no_space_on_device).message() + "; its old content is kept in '" +
                  file + ".~zanbackup1'");
}

}  // namespace
}  // namespace zan
