/*
 * Decides which members a positions map shows, whether a received position replaces the shown one,
 * and which area to display. The functions are static and keep no state: a reply goes through
 * positionsOfReply, each record can be weighed with isNewer, and placeable picks the annotations
 * to draw. The geometry functions work from coordinates alone.
 */
#include "Teams/Logic/Positions/MemberPositionLogic.h"

#include <algorithm>
#include <cmath>

bool MemberPositionLogic::isPlaceable(const TeamMemberAnnotation &annotation)
{
    return annotation.memberInfo && annotation.memberInfo->sharePosition && annotation.userPosInfo
           && annotation.userPosInfo->userID != 0;
}

QList<TeamMemberAnnotationPtr> MemberPositionLogic::placeable(const QList<TeamMemberAnnotationPtr> &annotations)
{
    QList<TeamMemberAnnotationPtr> kept;
    for (const TeamMemberAnnotationPtr &annotation : annotations) {
        if (annotation && isPlaceable(*annotation))
            kept.append(annotation);
    }
    return kept;
}

std::optional<platform::CoordinateRegion>
MemberPositionLogic::fittedRegion(const QList<platform::LocationCoordinate2D> &coordinates)
{
    if (coordinates.isEmpty())
        return std::nullopt;
    // Each limit starts at the opposite end of its range, so the first coordinate sets all four.
    // Starting from 0 would pull the equator and the prime meridian into every region.
    double maxLatitude = -90, maxLongitude = -180, minLatitude = 90, minLongitude = 180;
    for (const platform::LocationCoordinate2D &c : coordinates) {
        maxLatitude = std::max(maxLatitude, c.latitude);
        minLatitude = std::min(minLatitude, c.latitude);
        maxLongitude = std::max(maxLongitude, c.longitude);
        minLongitude = std::min(minLongitude, c.longitude);
    }
    platform::CoordinateRegion region;
    // Latitudes 30 and 31 give the centre 30.5 and a span of 2, leaving half a degree free on
    // either side. A single coordinate has a span of 0 and gets kMinimumSpan.
    region.center.latitude = minLatitude + (maxLatitude - minLatitude) * 0.5;
    region.center.longitude = minLongitude + (maxLongitude - minLongitude) * 0.5;
    region.span.latitudeDelta = std::max(2 * (maxLatitude - minLatitude), kMinimumSpan);
    region.span.longitudeDelta = std::max(2 * (maxLongitude - minLongitude), kMinimumSpan);
    return region;
}

bool MemberPositionLogic::isNewer(const KorvaIMUserPosInfo &position, const TeamMemberAnnotation &annotation)
{
    if (!annotation.userPosInfo || !annotation.userPosInfo->timeStamp.isValid())
        return true;
    // A position without a valid time cannot replace one that has a time.
    return position.timeStamp.isValid() && position.timeStamp > annotation.userPosInfo->timeStamp;
}

platform::MapRect MemberPositionLogic::sameSpotBox(const platform::LocationCoordinate2D &member, double visibleLatitudeSpan)
{
    // Half the box's side: a visible span of 0.2 degrees gives h = 0.01, so the box is 0.02
    // degrees wide and high.
    const double h = visibleLatitudeSpan / 10 * 0.5;
    const platform::MapPoint a = platform::MapPointForCoordinate({member.latitude + h, member.longitude - h});
    const platform::MapPoint b = platform::MapPointForCoordinate({member.latitude - h, member.longitude + h});
    // Taking the smaller corner and absolute differences keeps the size from going negative,
    // whichever way the map's axes run.
    return platform::MapRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

QList<KorvaIMUserPosInfo> MemberPositionLogic::positionsOfReply(const QVariantList &reply)
{
    QList<KorvaIMUserPosInfo> positions;
    positions.reserve(reply.size());
    // An element that is not a map becomes an empty one, so the result has as many records as the
    // reply has elements.
    for (const QVariant &element : reply)
        positions.append(KorvaIMUserPosInfo::initWithDictionary(element.toMap()));
    return positions;
}
