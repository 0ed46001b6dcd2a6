#pragma once

#include <QList>
#include <QString>

#include <memory>

class KorvaTrackInfo;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;
class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;

// Names the track lists post, declared once here.
// The main map shows the kilometre posts of a track, or takes them off.
inline const QString kUpdateMileStoneNotification = QStringLiteral("kUpdateMileStoneNotification");
struct UpdateMileStoneNote
{
    static const QString &name() { return kUpdateMileStoneNotification; }
    KorvaTrackDataPtr trackData;
    bool isShowMileStone = false;
};
// The user asked to see tracks just loaded on the map: the main map fits their lines.
inline const QString kShowTracklineRegionNotification = QStringLiteral("showTracklineRegionNotification");
struct ShowTracklineRegionNote
{
    static const QString &name() { return kShowTracklineRegionNotification; }
    QList<KorvaTrackInfoPtr> tracks;
};
inline const QString kTrackAddOnMapStatusChangeNotification = QStringLiteral("kTrackAddOnMapStatusChangeNotification");
inline const QString kChangeSelectedTrackCount = QStringLiteral("ChangeSelectedTrackCount");
inline const QString kNeedShowSelectTrackLimitMsg = QStringLiteral("kNeedShowSelectTrackLimitMsg");
inline const QString kTrackChoiceViewControllerDidLoadNote = QStringLiteral("TrackChoiceViewControllerDidLoadNote");
// The user default holding the key of the one track whose kilometre posts the main map shows.
inline const QString kMilestoneIdentifier = QStringLiteral("milestone_identifier");
