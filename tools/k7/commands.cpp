/*
 * Lists, checks, extracts from and appends to tape files, each command reporting through the two
 * streams it is given and returning an exit code. A tape is read whole into a Tape, split into
 * entries, and the commands then judge it by its counts of programs and damaged programs.
 * Extraction turns stored programs into text with listProgram, and adding goes the other way with
 * tokenizeProgram and programRecord. Both finish converting before they write a file, so a program
 * that cannot be converted leaves the disk as it was. No state is kept from one command to the
 * next.
 */
#include "tools/k7/commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "devices/file_paths.h"
#include "emulator/basic_program.h"
#include "emulator/tape_archive.h"

namespace zan::k7 {

namespace {

namespace fs = std::filesystem;

// A program text longer than this is no program for a 32K machine.
constexpr std::size_t kSourceMax = 1u << 20;

std::string inQuotes(const std::string& path) { return "'" + path + "'"; }

// Returns the exit code along with printing the message, so a command can end with "return
// refuse(...)".
int refuse(Streams io, const std::string& message) {
    io.err << "zanthorel-k7: " << message << "\n";
    return kExitRefused;
}

struct Tape {
    std::vector<std::uint8_t> bytes;
    std::vector<TapeEntry> entries;
    std::size_t programs = 0;
    // Counts only entries that are programs, so it is never above programs; blank stretches and
    // stray data do not raise it.
    std::size_t damaged = 0;
};

// Prints its own message on failure, so callers only return kExitRefused. Damaged programs do not
// make it fail: they are counted, and each command decides what they mean. The counts are added
// to, not reset, so it needs a fresh Tape.
bool loadTape(const std::string& path, Tape& tape, Streams io) {
    std::string why;
    if (!readTapeFile(path, tape.bytes, why)) {
        refuse(io, "tape " + inQuotes(path) + ": " + why);
        return false;
    }
    tape.entries = readTapeContents(tape.bytes);
    for (const TapeEntry& e : tape.entries) {
        if (e.kind != TapeEntry::Program) continue;
        ++tape.programs;
        if (!e.sound()) ++tape.damaged;
    }
    return true;
}

// A tape that is not empty but holds no program is not a tape.
bool notATape(const Tape& tape) { return !tape.bytes.empty() && tape.programs == 0; }

// Gives the header's byte offset as well as the name, because several programs on a tape may share
// a name or have none.
std::string programLabel(const TapeEntry& e) {
    return (e.name.empty() ? std::string("the program without a name") : "program " + inQuotes(e.name)) + " at byte " +
           std::to_string(e.header);
}

// Text already at or over the width comes back whole, never cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string entryLine(const TapeEntry& e) {
    const std::string where = "at byte " + std::to_string(e.start) + ", ";
    switch (e.kind) {
        case TapeEntry::Program:
            // Programs are placed by their header and show the length they declare; the other
            // kinds show where they start and the length found.
            return padded(listingText(e), 13) + "at byte " + std::to_string(e.header) + ", " +
                   std::to_string(e.declaredLength) + " bytes, " + (e.sound() ? "good" : e.problem());
        case TapeEntry::Blank: return padded("", 13) + where + std::to_string(e.length) + " bytes blank (zeros)";
        case TapeEntry::Leader: return padded("", 13) + where + std::to_string(e.length) + " bytes of leader, no program";
        // Leaves the switch for the return below it, which also serves as the result for a kind
        // not listed here.
        case TapeEntry::Data: break;
    }
    return padded("", 13) + where + std::to_string(e.length) + " bytes of data, not a program";
}

// A file name for a program of the tape: its name where it is plain
// letters and digits, never a name the host keeps for a device.
std::string fileNameFor(const TapeEntry& e, std::set<std::string>& used) {
    std::string base;
    // Everything but A-Z and 0-9 becomes an underscore, lower case included: "A.B" gives "A_B" and
    // "ab" gives "__". Different tape names can therefore end up with the same base.
    for (char c : e.name) base += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    if (base.empty()) base = "NONAME";
    static const char* const reserved[] = {"CON", "PRN", "AUX", "NUL"};
    const bool device = std::any_of(std::begin(reserved), std::end(reserved), [&](const char* r) { return base == r; }) ||
                        (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
                         base[3] >= '0' && base[3] <= '9');
    if (device) base += '_';
    std::string name = base;
    // The second "GAME" becomes "GAME-2", the third "GAME-3". A base never contains a hyphen, so a
    // numbered name cannot clash with another program's plain one.
    for (int n = 2; used.count(name); ++n) name = base + "-" + std::to_string(n);
    used.insert(name);
    return name + ".bas";
}

// Why a file could not be made or replaced at path, before anything is done.
std::optional<std::string> outputFault(const std::string& path) {
    std::error_code ec;
    // With the error code passed in, a missing path gives a "not found" status instead of an
    // exception and goes on to the folder check.
    const fs::file_status st = fs::status(hostPath(path), ec);
    if (fs::is_directory(st)) return "it is a folder";
    if (fs::exists(st)) return fs::is_regular_file(st) ? std::nullopt : std::optional<std::string>("it is not a regular file");
    const fs::path folder = hostPath(path).parent_path();
    // An empty parent means a bare file name in the current folder, which needs no check.
    if (!folder.empty() && !fs::is_directory(folder, ec)) return "its folder " + inQuotes(utf8Path(folder)) + " does not exist";
    return std::nullopt;
}

bool writeText(const std::string& path, const std::string& text, Streams io) {
    std::string why;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    if (writeFileSafely(path, std::span<const std::uint8_t>(data, text.size()), why)) return true;
    io.err << "zanthorel-k7: cannot write " << inQuotes(path) << ": " << why << "\n";
    return false;
}

}  // namespace

int listTape(const std::string& path, Streams io) {
    Tape tape;
    if (!loadTape(path, tape, io)) return kExitRefused;
    io.out << path << ": " << tape.bytes.size() << " bytes, " << tape.programs
           << (tape.programs == 1 ? " program\n" : " programs\n");
    // The entries are printed before the tape is judged, so a refused tape still shows what was
    // found on it.
    for (const TapeEntry& e : tape.entries) io.out << entryLine(e) << "\n";
    if (notATape(tape)) return refuse(io, "tape " + inQuotes(path) + ": no program on it; it is not a tape");
    if (tape.damaged) return refuse(io, "tape " + inQuotes(path) + ": " + std::to_string(tape.damaged) + " damaged program(s)");
    return kExitDone;
}

int checkTape(const std::string& path, Streams io) {
    Tape tape;
    if (!loadTape(path, tape, io)) return kExitRefused;
    if (notATape(tape)) return refuse(io, "tape " + inQuotes(path) + ": no program on it; it is not a tape");
    for (const TapeEntry& e : tape.entries) {
        if (e.kind == TapeEntry::Program && !e.sound()) io.out << path << ": " << programLabel(e) << ": " << e.problem() << "\n";
    }
    // Damage found by a check is a result, reported on the output stream with kExitFaults, whereas
    // listTape refuses such a tape.
    if (tape.damaged) return kExitFaults;
    // No programs at this point means an empty file, since notATape has already turned away the
    // rest.
    io.out << path << ": " << (tape.programs ? std::to_string(tape.programs) + " program(s), all good" : "blank tape")
           << "\n";
    return kExitDone;
}

int extractPrograms(const ExtractRequest& r, Streams io) {
    std::optional<std::string> wanted;
    if (r.name) {
        wanted = tapeName(*r.name);
        if (!wanted) return refuse(io, "the name " + inQuotes(*r.name) + " is not a tape name (at most 5 bytes, no control codes, no quotes)");
    }
    if (r.output && sameFile(*r.output, r.tape)) return refuse(io, "the output " + inQuotes(*r.output) + " is the tape itself");
    // With all set, the output must be a folder, which outputFault would reject; that case is
    // checked further down.
    if (r.output && !r.all) {
        if (auto why = outputFault(*r.output)) return refuse(io, "the output " + inQuotes(*r.output) + ": " + *why);
    }
    Tape tape;
    if (!loadTape(r.tape, tape, io)) return kExitRefused;
    if (tape.programs == 0) return refuse(io, "tape " + inQuotes(r.tape) + ": no program on it");
    std::vector<const TapeEntry*> chosen;
    for (const TapeEntry& e : tape.entries) {
        if (e.kind != TapeEntry::Program || (wanted && e.name != *wanted)) continue;
        chosen.push_back(&e);
        // Without all, the first match in tape order wins, even if a later program has the same
        // name.
        if (!r.all) break;
    }
    // wanted holds a value here: the tape has at least one program, and without a name to match
    // the loop would have chosen it.
    if (chosen.empty()) return refuse(io, "tape " + inQuotes(r.tape) + ": no program named " + inQuotes(*wanted));
    // Every chosen program is converted before anything is output, so one damaged program among
    // ten stops the whole extraction with nothing written.
    std::vector<std::string> texts;
    for (const TapeEntry* e : chosen) {
        if (!e->sound()) return refuse(io, "tape " + inQuotes(r.tape) + ": " + programLabel(*e) + ": " + e->problem());
        Listed listed = listProgram(e->program, r.variant);
        if (listed.fault) return refuse(io, "tape " + inQuotes(r.tape) + ": " + programLabel(*e) + ": " + *listed.fault);
        texts.push_back(hostText(listed.text));
    }
    if (!r.all) {
        if (!r.output) {
            io.out << texts.front();
            // The stream's state is tested after writing, so output that could not be delivered
            // gives kExitFaults rather than success.
            return io.out ? kExitDone : kExitFaults;
        }
        return writeText(*r.output, texts.front(), io) ? kExitDone : kExitFaults;
    }
    if (!r.output) {
        for (std::size_t i = 0; i < chosen.size(); ++i) io.out << "--- " << listingText(*chosen[i]) << "\n" << texts[i];
        return io.out ? kExitDone : kExitFaults;
    }
    std::error_code ec;
    const fs::path folder = hostPath(*r.output);
    if (!fs::is_directory(folder, ec)) return refuse(io, "the output " + inQuotes(*r.output) + " is not a folder (--all writes one file per program)");
    // Shared by the whole loop, because fileNameFor can only keep names apart if it sees those
    // already given.
    std::set<std::string> used;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::string file = utf8Path(folder / hostPath(fileNameFor(*chosen[i], used)));
        // The earlier comparison covered only the folder's path; the tape may lie inside that
        // folder under a name produced here.
        if (sameFile(file, r.tape)) return refuse(io, "the output " + inQuotes(file) + " is the tape itself");
        if (!writeText(file, texts[i], io)) return kExitFaults;
        // Printed only after the write succeeds, so the output names the files really made even if
        // a later one fails.
        io.out << file << "\n";
    }
    return kExitDone;
}

int addProgram(const AddRequest& r, Streams io) {
    const auto name = tapeName(r.name);
    if (!name) return refuse(io, "the name " + inQuotes(r.name) + " is not a tape name (at most 5 bytes, no control codes, no quotes)");
    if (sameFile(r.tape, r.source)) return refuse(io, "the tape " + inQuotes(r.tape) + " is the program file itself");
    std::string text, why;
    if (!readTextFile(r.source, kSourceMax, text, why)) return refuse(io, "program " + inQuotes(r.source) + ": " + why);
    // The source is tokenized before the tape is looked at, so a faulty program is refused without
    // reading the tape.
    const Tokenized program = tokenizeProgram(text, r.variant);
    if (program.fault)
        return refuse(io, r.source + ":" + std::to_string(program.fault->textLine) + ": " +
                              (program.fault->lineNumber.empty() ? "" : "line " + program.fault->lineNumber + " ") +
                              "refused: " + program.fault->message);

    Tape tape;
    std::error_code ec;
    const fs::path tapeFile = hostPath(r.tape);
    // symlink_status does not follow links, so a link whose target is missing counts as existing
    // and goes to loadTape instead of being taken for a new tape.
    const bool exists = fs::exists(fs::symlink_status(tapeFile, ec)) || fs::exists(tapeFile, ec);
    if (!exists) {
        if (auto fault = outputFault(r.tape)) return refuse(io, "tape " + inQuotes(r.tape) + ": " + *fault);
    }
    if (exists) {
        if (!loadTape(r.tape, tape, io)) return kExitRefused;
        if (notATape(tape)) return refuse(io, "tape " + inQuotes(r.tape) + ": no program on it; it is not a tape, nothing written");
        // One damaged program anywhere on the tape blocks the addition, even though the new record
        // would only follow it.
        for (const TapeEntry& e : tape.entries) {
            if (e.kind == TapeEntry::Program && !e.sound())
                return refuse(io, "tape " + inQuotes(r.tape) + ": " + programLabel(e) + ": " + e.problem() + "; nothing written");
        }
    }
    // The old length is where the new record begins: 0 for a new or empty tape, which puts the
    // reported header at kSaveLeader.
    const std::size_t at = tape.bytes.size();
    const std::vector<std::uint8_t> record = programRecord(*name, program.program);
    tape.bytes.insert(tape.bytes.end(), record.begin(), record.end());
    if (!writeFileSafely(r.tape, tape.bytes, why)) {
        io.err << "zanthorel-k7: cannot write the tape " << inQuotes(r.tape) << ": " << why << "\n";
        return kExitFaults;
    }
    // The finished bytes are read again so that the line printed shows the program as the tape
    // reader sees it; back() relies on the appended record being the last entry.
    const TapeEntry added = readTapeContents(std::span<const std::uint8_t>(tape.bytes).subspan(0)).back();
    io.out << r.tape << ": " << listingText(added) << "  at byte " << at + kSaveLeader << ", "
           << program.program.size() << " bytes\n";
    return kExitDone;
}

}  // namespace zan::k7
