#pragma once

#include "Points/Services/Model/InterestPointData.h"

#include <QString>

// The texts the point detail screens build from a point: the share link and message, the
// address row, durations, and which links may carry the user's credentials.
class PointDetailTexts
{
public:
    // "mm:ss", or "h:mm:ss" once there are hours; negative or unreadable lengths count as 0.
    static QString durationText(double seconds);
    // The web page of a backed-up point: the web base, "share/share_interest.htm?", the type
    // and the enciphered server id, percent-encoded so that "+", "/" and "=" survive.
    static QString shareUrl(const QString &webBase, qint64 pointType, qint64 serverId);
    static QString shareUrl(const InterestPointData &point);
    static QString shareText(const QString &pointName);
    // "address(longitude, latitude)" in the user's coordinate style; "未知" without address.
    static QString addressRowText(const InterestPointData &point, int coordinateStyle);
    // A link opens with the user's credentials only on an https page whose host is exactly
    // the application's web host.
    static bool opensWithCredentials(const QString &link);
};
