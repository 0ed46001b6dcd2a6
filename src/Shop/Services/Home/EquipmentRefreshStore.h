#pragma once

#include <QDateTime>
#include <QString>

// When the shop home page last started its hourly refresh, kept in the application's defaults
// (shared by every user of the device) so a new launch within the hour keeps the cached page.
namespace EquipmentRefreshStore {

inline const QString kLastRefreshTimeKey = QStringLiteral("equipmentPageDataLastRefreshTime");

// Invalid when none is stored or the stored value is no date.
QDateTime lastRefreshTime();
// Stores the time and writes the defaults out.
void setLastRefreshTime(const QDateTime &time);

} // namespace EquipmentRefreshStore
