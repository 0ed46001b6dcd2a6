#pragma once

#include <QString>

#include <memory>

class KorvaTrackInfo;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;

// Names the track detail screens post and observe, and their keys, declared once here.
// A stored track was edited (its name, points, heights...) and saved.
inline const QString kTrackDataHasBeenChangeNotification = QStringLiteral("kTrackDataHasBeenChangeNotification");
struct TrackDataHasBeenChangeNote
{
    static const QString &name() { return kTrackDataHasBeenChangeNotification; }
    KorvaTrackInfoPtr trackInfo;
};
// The user praised a cloud track.
inline const QString kPraiseTrackNotification = QStringLiteral("PraiseTrackNotification");
struct PraiseTrackNote
{
    static const QString &name() { return kPraiseTrackNotification; }
    qint64 trackId = 0;
};
// The user default set once the analysis button has been tapped.
inline const QString kAnalysisItemNewFunction = QStringLiteral("AnalysisItemNewFunction");
