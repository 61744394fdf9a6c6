/*
 * Builds the ordered list of candidate paths for the manual, then picks the first that is a
 * readable file.
 */
#include "frontend/basic_manual.h"

#include <QDir>
#include <QFileInfo>

#ifndef ZAN_INSTALLED_DOC_FOLDER
// Relative to the program's folder: /opt/bin gives /opt/share/doc/zanthorel/basic.md.
#define ZAN_INSTALLED_DOC_FOLDER "../share/doc/zanthorel"
#endif

namespace zan {

QStringList basicManualPlaces(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString name = QString::fromLatin1(kBasicManualFileName);
    QStringList places;
    for (const QString& relative : {name, QStringLiteral("docs/") + name,
                                    QStringLiteral(ZAN_INSTALLED_DOC_FOLDER "/") + name})
        places.append(QDir::cleanPath(folder.absoluteFilePath(relative)));
    // Works on cleaned paths, so two spellings of one place count as equal; the first stays.
    places.removeDuplicates();
    return places;
}

std::optional<QString> findBasicManual(const QStringList& places) {
    for (const QString& place : places) {
        const QFileInfo info(place);
        if (info.isFile() && info.isReadable()) return place;
    }
    return std::nullopt;
}

}  // namespace zan
