#pragma once

#include "Messaging/Services/Messages/AprsData.h"
#include "Platform/Device/Location.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// The user tapped a team mate: the main map centres on the mate.
inline const QString kTeammateDataCellClickNote = QStringLiteral("teammateDataCellClickNotification");
struct TeammateDataCellClickNote
{
    static const QString &name() { return kTeammateDataCellClickNote; }
    platform::Location location;
};

// One row of a list of team mates whose positions the phone holds. The screen that fills it
// decides where the values come from; the model computes nothing.
class TeamMateDataModel
{
public:
    // Takes the main map to the mate: posts a TeammateDataCellClickNote of the location.
    // Nothing happens while the mate has no position.
    bool postCellClick() const;

    QString nickName;
    qint64 pointsNum = 0;
    QDateTime lastDate;
    std::optional<platform::Location> location;
    std::shared_ptr<AprsPosition> posData;
};
