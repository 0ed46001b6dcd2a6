#include "Safety/Services/Traffic/TeamMateDataModel.h"

#include "Map/Services/MainMap/MainMapNotes.h"
#include "Platform/Foundation/NotificationCenter.h"

bool TeamMateDataModel::postCellClick() const
{
    if (!location)
        return false;
    platform::NotificationCenter::defaultCenter().post(kTeammateDataCellClickNote, nullptr,
                                                       {{QStringLiteral("location"), QVariant::fromValue(*location)}});
    return true;
}
