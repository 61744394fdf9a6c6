/*
 * Tells the user why a command line was refused: the reason and usage go to the given stream, the
 * reason again to a box if a box service is passed. The refusal does not check for a display
 * itself, so the caller decides that beforehand.
 */
#include "frontend/start_refusal.h"

#include <cstdlib>
#include <string_view>

#include "frontend/start_options.h"

namespace zan {

namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool displayAvailable() {
    // Asked before the system check, so a headless platform counts on Windows and macOS too.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) {
        const std::string_view p(platform);
        if (p.starts_with("offscreen") || p.starts_with("minimal") || p.starts_with("vnc")) return false;
    }
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
#endif
}

int refuseArguments(const std::string& error, std::FILE* errors, const BoxService* boxes) {
    std::fprintf(errors, "zanthorel: %s\n\n%s", error.c_str(), startUsage().c_str());
    std::fflush(errors);
    if (boxes) {
        BoxRequest box;
        box.caption = QStringLiteral("ZANTHOREL");
        box.text = QString::fromUtf8(error.c_str()) + QStringLiteral("\n\nzanthorel --help lists the options.");
        box.icon = BoxRequest::Icon::Error;
        boxes->show(box);
    }
    return kRefusedArguments;
}

}  // namespace zan
