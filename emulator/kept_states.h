#pragma once
// The files kept beside the settings file for machine states: the quick
// state of F5 and F7, the state the program resumes from at its next start,
// and the choice to resume, which the fixed-format settings file has no
// room for.
#include <string>

#include "devices/file_replacement.h"

namespace zan {

inline constexpr const char* kQuickStateFileName = "zanthorel-quick.zst";
inline constexpr const char* kResumeStateFileName = "zanthorel-resume.zst";
inline constexpr const char* kSetAsideStateFileName = "zanthorel-resume-unreadable.zst";
// One line, "resume=on" or "resume=off".
inline constexpr const char* kResumeChoiceFileName = "zanthorel-resume.txt";

inline std::string quickStatePath(const std::string& startDirectory) { return startDirectory + kQuickStateFileName; }
inline std::string resumeStatePath(const std::string& startDirectory) { return startDirectory + kResumeStateFileName; }
inline std::string setAsideStatePath(const std::string& startDirectory) {
    return startDirectory + kSetAsideStateFileName;
}
inline std::string resumeChoicePath(const std::string& startDirectory) { return startDirectory + kResumeChoiceFileName; }

// The choice as its file holds it: on, unless the file says "resume=off".
// A missing or unreadable file means on, the default.
bool readResumeChoice(const std::string& startDirectory);
// Replaces the file (replaceFile).
ReplaceOutcome writeResumeChoice(FileSystem& files, const std::string& startDirectory, bool on);
ReplaceOutcome writeResumeChoice(const std::string& startDirectory, bool on);

bool resumeStateExists(const std::string& startDirectory);
// Puts a resume state that could not be loaded aside, over an older one put
// aside before, so that the next start does not meet it again but the user
// still has it. The path it now has, or "" when it could not be moved.
std::string setResumeStateAside(const std::string& startDirectory);
// Removes the resume state (the choice was turned off): a later start with
// the choice on again must not resume a machine long gone.
void removeResumeState(const std::string& startDirectory);

}  // namespace zan
