#pragma once
// Where the program finds the BASIC manual (basic.md) at run time.
#include <QString>
#include <QStringList>
#include <optional>

namespace zan {

inline constexpr const char* kBasicManualFileName = "basic.md";

// The places looked at, in order, for a program in programFolder: beside it
// (the build folder, where the build puts a copy, or a folder the program
// was unpacked into, also in its docs folder), then the documentation folder
// of an installation.
QStringList basicManualPlaces(const QString& programFolder);

// The first of the places that holds a readable file.
std::optional<QString> findBasicManual(const QStringList& places);

}  // namespace zan
