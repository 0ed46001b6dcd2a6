/*
 * Reads and writes one date in the application defaults, both functions going through the same
 * key.
 */
#include "Shop/Services/Home/EquipmentRefreshStore.h"

#include "Platform/Foundation/UserDefaults.h"

namespace EquipmentRefreshStore {

QDateTime lastRefreshTime()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kLastRefreshTimeKey);
    // The type is tested first because toDateTime() would also parse a text that looks like a
    // date.
    return stored.typeId() == QMetaType::QDateTime ? stored.toDateTime() : QDateTime();
}

void setLastRefreshTime(const QDateTime &time)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(time, kLastRefreshTimeKey);
    defaults.synchronize();
}

} // namespace EquipmentRefreshStore
