/*
 * Copies the held location into the note it posts, or reports false when there is none.
 */
#include "Safety/Services/Traffic/TeamMateDataModel.h"

#include "Platform/Foundation/NotificationCenter.h"

bool TeamMateDataModel::postCellClick() const
{
    if (!location)
        return false;
    platform::NotificationCenter::defaultCenter().post(TeammateDataCellClickNote{*location});
    return true;
}
