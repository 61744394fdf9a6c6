#pragma once
// File names between Qt and the emulator. The emulator keeps every path as
// UTF-8 and turns it into the host's own form where it opens a file, so the
// window hands it UTF-8 too: the locale's 8-bit code page (what
// QFile::encodeName gives on Windows) cannot hold every name a user can give.
#include <QString>

#include <filesystem>
#include <string>

namespace zan {

inline std::string fileNameForEmulator(const QString& name) { return name.toUtf8().toStdString(); }

inline QString fileNameFromEmulator(const std::string& name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

inline std::filesystem::path filePathForEmulator(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size())));
}

}  // namespace zan
