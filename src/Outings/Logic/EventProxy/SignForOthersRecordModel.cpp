/*
 * Makes the record ids and builds the map that the uploader turns into one element of its JSON
 * batch.
 */
#include "Outings/Logic/EventProxy/SignForOthersRecordModel.h"

#include "Core/Network/NSParameterHelper.h"

#include <QUuid>

QString SignForOthersRecordModel::makeRecordId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// An invalid time gives 0, so "gmtTime" is still sent as a number.
qint64 SignForOthersRecordModel::gmtTimeMilliseconds() const
{
    // QDateTime keeps whole milliseconds, so the part below one is already cut off.
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

QVariantMap SignForOthersRecordModel::getSignInReqParams() const
{
    QVariantMap params;
    // A scanned card sets targetUserId, typed text sets a phone or a personal number. An
    // identifier left at 0 or empty stays out of the map.
    if (targetUserId != 0)
        NSParameterHelper::zuzSetObject(params, qint64(targetUserId), QStringLiteral("targetUserId"));
    if (!phoneNumberStr.isEmpty())
        NSParameterHelper::zuzSetObject(params, phoneNumberStr, QStringLiteral("phoneNumber"));
    if (!personalIdStr.isEmpty())
        NSParameterHelper::zuzSetObject(params, personalIdStr, QStringLiteral("personalId"));
    NSParameterHelper::zuzSetObject(params, qint64(groupId), QStringLiteral("groupId"));
    NSParameterHelper::zuzSetObject(params, qint64(pointId), QStringLiteral("signPointId"));
    NSParameterHelper::zuzSetObject(params, gmtTimeMilliseconds(), QStringLiteral("gmtTime"));
    return params;
}
