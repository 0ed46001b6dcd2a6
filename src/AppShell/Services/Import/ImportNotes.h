#pragma once

#include <QByteArray>
#include <QString>

// The sibling community application handed over a track; object the link router.
inline const QString kSiblingApplicationSaveTrackNote = QStringLiteral("siblingApplicationSaveTrackNotification");
struct SiblingApplicationSaveTrackNote
{
    static const QString &name() { return kSiblingApplicationSaveTrackNote; }
    QByteArray kml; // checked to be a KML document of bounded size
};
