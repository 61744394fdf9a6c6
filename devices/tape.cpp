/*
 * Keeps a tape image in memory between a load from its file and a write-back, and plays or records
 * it byte by byte at one shared position. Loading, unloading and reloading begin with saveTape(),
 * because each of them may discard the buffer; a failed save stops them while the recording is
 * still held. A load reads into a separate buffer and moves it into the tape only when complete.
 * The view callbacks run after the state has changed, so they see the new values.
 */
#include "devices/tape.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <span>
#include <system_error>

#include "devices/file_paths.h"
#include "devices/file_replacement.h"

namespace zan {

namespace fs = std::filesystem;

namespace {

void notify(const std::function<void()>& f) {
    if (f) f();
}

void positionShown(MachineHost& host, const TapeView& view) {
    (void)host;
    notify(view.counterChanged);
}

void contentsShown(MachineHost& host, const TapeView& view) {
    (void)host;
    notify(view.counterChanged);
    notify(view.contentsChanged);
}

// Discards the buffer without saving, so callers must have run saveTape() first. The name,
// directory and write protection are left for the caller to settle.
void emptyUnit(TapeImage& tape) {
    tape.tapeLoaded = false;
    tape.tapeModified = false;
    tape.tapeData = {};
    tape.tapeLength = tape.tapeCapacity = tape.tapePosition = 0;
}

// Reads a regular file of at most kTapeMaxBytes whole into a buffer of its
// size plus the load slack. Says why not.
std::error_code readTapeFile(const std::string& name, std::vector<std::uint8_t>& data, std::size_t& length) {
    const fs::path path = hostPath(name);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return ec;
    if (fs::is_directory(status)) return std::make_error_code(std::errc::is_a_directory);
    if (!fs::is_regular_file(status)) return std::make_error_code(std::errc::invalid_argument);
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return ec;
    if (size > kTapeMaxBytes) return std::make_error_code(std::errc::file_too_large);
    // The stream gives no error code of its own, so errno is cleared here; a value found after a
    // failed open then belongs to that open.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno != 0 ? std::error_code(errno, std::generic_category())
                               : std::make_error_code(std::errc::permission_denied);
    try {
        // A file of 10000 bytes gets a buffer of 14096, so recording past its end can start
        // without growing the buffer. The slack is not part of the reported length.
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size) + kTapeLoadSlack, 0);
        if (size > 0) {
            in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
            // Fewer bytes than the size taken earlier means a failed read or a file that has since
            // shrunk. The caller's data and length are still untouched.
            if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::make_error_code(std::errc::io_error);
        }
        data = std::move(buffer);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    length = static_cast<std::size_t>(size);
    return {};
}

// A chosen name that does not exist yet becomes a blank tape; true when it
// was made here. An existing file is never truncated here, even if we
// cannot read it.
bool createIfMissing(const std::string& name) {
    const fs::path path = hostPath(name);
    std::error_code ec;
    if (path.empty()) return false;
    // symlink_status does not follow links, so a link to a missing target counts as existing and
    // nothing is created through it.
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) return false;
    // Append mode keeps the content of a file that appears between the check above and this open.
    std::ofstream create(path, std::ios::binary | std::ios::app);
    return static_cast<bool>(create);
}

// Room for a write at the position; false if memory ran out.
bool makeRoom(TapeImage& tape) {
    if (tape.tapePosition < tape.tapeCapacity) return true;
    // Doubling keeps reallocations rare: capacity 14096 with the position at 14096 grows to 28192.
    // If the resize throws, the buffer and tapeCapacity stay as they were.
    std::size_t wanted = tape.tapeCapacity == 0 ? kTapeLoadSlack : tape.tapeCapacity;
    while (wanted <= tape.tapePosition) wanted *= 2;
    try {
        tape.tapeData.resize(wanted, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    tape.tapeCapacity = wanted;
    return true;
}

// 7 becomes "0007"; numbers of more than four digits are kept whole.
std::string padded(std::size_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

}  // namespace

std::uint8_t readTapeByte(TapeImage& tape, MachineHost& host, const TapeView& view) {
    if (!tape.tapeLoaded) return 0;
    // Only the read that meets the end exactly posts the notification. It leaves the position at
    // tapeLength + 1, so later reads return 0 quietly and move no further.
    if (tape.tapePosition == tape.tapeLength) {
        ++tape.tapePosition;
        host.postNotification(NotificationCode::EndOfTape);
    }
    if (tape.tapePosition > tape.tapeLength) return 0;
    std::uint8_t value = tape.tapeData[tape.tapePosition++];
    // The counter shows whole blocks, so listeners are called when a boundary is reached, such as
    // from 511 to 512, and not for each byte.
    if (tape.tapePosition % kTapeBlock == 0) positionShown(host, view);
    return value;
}

void writeTapeByte(TapeImage& tape, std::uint8_t value, MachineHost& host, const TapeView& view) {
    if (!tape.tapeLoaded) return;
    if (tape.tapeWriteProtected) {
        ++tape.refusedWrites;
        host.postNotification(NotificationCode::TapeWriteProtected);
        return;
    }
    // Checked before makeRoom(), so the limit also bounds how far the buffer is made to grow.
    if (tape.tapePosition >= kTapeMaxBytes) {
        ++tape.overflowWrites;
        host.postNotification(NotificationCode::EndOfTape);
        return;
    }
    if (!makeRoom(tape)) return;
    // After a read past the end the position is one beyond the old end: the
    // byte skipped that way is recorded as zero.
    for (std::size_t i = tape.tapeLength; i < tape.tapePosition; ++i) tape.tapeData[i] = 0;
    // With tapeLength 100 and the position at 101, byte 100 has just been zeroed, the value goes
    // to 101 and the length becomes 102. Recording over the middle of a tape leaves its length
    // alone.
    tape.tapeData[tape.tapePosition++] = value;
    if (tape.tapePosition > tape.tapeLength) tape.tapeLength = tape.tapePosition;
    tape.tapeModified = true;
    if (tape.tapePosition % kTapeBlock == 0) positionShown(host, view);
}

void setTapePosition(TapeImage& tape, std::int64_t p, MachineHost& host, const TapeView& view) {
    // Negative values must go first: cast to unsigned, -1 would be huge and end up at the end of
    // the tape instead of the start.
    if (p < 0) p = 0;
    if (static_cast<std::uint64_t>(p) > tape.tapeLength) p = static_cast<std::int64_t>(tape.tapeLength);
    tape.tapePosition = static_cast<std::size_t>(p);
    positionShown(host, view);
}

TapeResult saveTape(TapeImage& tape) {
    if (!tape.tapeLoaded || !tape.tapeModified) return TapeResult::Ok;
    // Only the valid bytes are written; the spare capacity behind them stays out of the file.
    std::span<const std::uint8_t> bytes(tape.tapeData.data(), tape.tapeLength);
    const ReplaceOutcome outcome = tape.files ? replaceFile(*tape.files, tape.path(), bytes)
                                              : ReplaceOutcome{std::make_error_code(std::errc::not_supported), {}};
    tape.saveError = outcome.error;
    tape.saveBackup = outcome.backupPath;
    // The failure has named its backup already.
    if (!outcome.backupPath.empty()) tape.backupFound = outcome.backupPath;
    if (!outcome) return TapeResult::SaveFailed;
    // Cleared only after success, so a failed write-back is tried again by the next save.
    tape.tapeModified = false;
    return TapeResult::Ok;
}

TapeResult unloadTape(TapeImage& tape, MachineHost& host, const TapeView& view) {
    if (saveTape(tape) == TapeResult::SaveFailed) return TapeResult::SaveFailed;
    // The name goes only after the save, which needs it to build the path.
    tape.tapeFileName.clear();
    tape.tapeWriteProtected = true;
    emptyUnit(tape);
    contentsShown(host, view);
    return TapeResult::Ok;
}

TapeResult loadTape(TapeImage& tape, bool interactive, const std::string& startDirectory, MachineHost& host,
                    const TapeFileChooser& choose, const TapeView& view) {
    if (saveTape(tape) == TapeResult::SaveFailed) return TapeResult::SaveFailed;
    bool created = false;
    if (interactive) {
        if (!tape.tapeFileName.empty() && unloadTape(tape, host, view) == TapeResult::SaveFailed)
            return TapeResult::SaveFailed;
        std::optional<std::string> chosen = choose ? choose(tape.tapeDirectory) : std::nullopt;
        // The previous tape has already been unloaded, so cancelling leaves the unit empty.
        if (!chosen) return TapeResult::Cancelled;
        TapePathParts parts = splitTapePath(*chosen, startDirectory);
        tape.tapeDirectory = parts.directory;
        tape.tapeFileName = parts.fileName;
        // Made before the read below, which then finds a regular file of length 0 and mounts it as
        // a blank tape.
        created = !tape.tapeFileName.empty() && createIfMissing(tape.path());
    } else if (tape.tapeFileName.empty()) {
        return TapeResult::Ok;
    }

    std::vector<std::uint8_t> data;
    std::size_t length = 0;
    tape.openError = tape.tapeFileName.empty() ? std::make_error_code(std::errc::no_such_file_or_directory)
                                               : readTapeFile(tape.path(), data, length);
    if (!tape.openError) {
        tape.tapeData = std::move(data);
        tape.tapeLength = length;
        tape.tapeCapacity = tape.tapeData.size();
        tape.tapePosition = 0;
        tape.tapeModified = false;
        tape.tapeLoaded = true;
        // A tape made for recording starts writable.
        if (created) tape.tapeWriteProtected = false;
        // A backup beside the file is told once per mount: reloading the
        // same tape (a hard reset, a state) finds the one already known.
        const std::string found = backupBeside(tape.path());
        if (!found.empty() && (interactive || found != tape.backupFound))
            host.postNotification(NotificationCode::TapeBackupFound);
        tape.backupFound = found;
        contentsShown(host, view);
        return TapeResult::Ok;
    }

    // The old image was saved or unmodified at this point, so dropping it loses no recording. A
    // failure that is not interactive posts nothing and shows only in openError and the result.
    emptyUnit(tape);
    tape.tapeDirectory = startDirectory;
    tape.tapeFileName.clear();
    tape.backupFound.clear();
    if (interactive)
        host.postNotification(tape.openError == std::errc::file_too_large ? NotificationCode::TapeTooLarge
                                                                          : NotificationCode::TapeOpenError);
    contentsShown(host, view);
    return TapeResult::OpenFailed;
}

TapeResult reloadTape(TapeImage& tape, const std::string& startDirectory, MachineHost& host, const TapeView& view) {
    // Loading now would replace the unsaved recording with the file's older content, so the image
    // is only rewound. After a successful save, the one inside loadTape() finds nothing to write.
    if (saveTape(tape) == TapeResult::SaveFailed) {
        setTapePosition(tape, 0, host, view);
        return TapeResult::SaveFailed;
    }
    return loadTape(tape, false, startDirectory, host, {}, view);
}

std::vector<std::string> tapeListing(const TapeImage& tape) {
    std::vector<std::string> lines;
    const std::size_t length = std::min(tape.tapeLength, tape.tapeData.size());
    if (length < kListingMinimumLength) return lines;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        // The scan goes on from the next byte even after a match, so this byte pair inside a name
        // gives a line of its own.
        if (tape.tapeData[i] != 0x54 || tape.tapeData[i + 1] != 0x5A) continue;
        // The name ends at a carriage return; a zero byte ends the text of
        // the line as well, so it never carries one.
        std::string name;
        for (std::size_t j = i + 2; j < length && name.size() < kTapeNameMax; ++j) {
            const std::uint8_t c = tape.tapeData[j];
            if (c == 0x0D || c == 0x00) break;
            name += static_cast<char>(c);
        }
        // A header at offset 1250 is listed as "0002 : " and its name, which may be empty.
        lines.push_back(padded(i / kListingStride) + " : " + name);
    }
    return lines;
}

// A partly filled block is not counted: 1300 bytes give "0002".
std::string tapeBlocksText(std::size_t bytes) { return padded(bytes / kTapeBlock); }

}  // namespace zan
