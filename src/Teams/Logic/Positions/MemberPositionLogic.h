#pragma once

#include "Teams/Logic/Map/TeamMemberAnnotation.h"
#include "Platform/Map/MapGeometry.h"

#include <QList>
#include <QVariantList>

#include <optional>

class ContactMananger;

// The member positions map's decisions, without widgets: which members get a marker, how a
// position from the server is merged, and the region that shows them all. Coordinates held
// by annotations are in the map's coordinate system; positions are WGS-84.
class MemberPositionLogic
{
public:
    // The smallest span a fitted region gets, in degrees.
    static constexpr double kMinimumSpan = 0.002;

    // A member is on the map only while he shares and his position has a user.
    static bool isPlaceable(const TeamMemberAnnotation &annotation);
    static QList<TeamMemberAnnotationPtr> placeable(const QList<TeamMemberAnnotationPtr> &annotations);

    // The region around every coordinate, twice the bounds' size and at least kMinimumSpan;
    // none for no coordinate (the map then stays where it is). Southern and western
    // coordinates count like any other.
    static std::optional<platform::CoordinateRegion> fittedRegion(const QList<platform::LocationCoordinate2D> &coordinates);

    // A newer position replaces the shown one; an older or equal one changes nothing. A
    // marker without a position time takes any position.
    static bool isNewer(const KorvaIMUserPosInfo &position, const TeamMemberAnnotation &annotation);

    // The box around a member that counts as "the same spot": a tenth of the visible latitude
    // span, in degrees of latitude and of longitude, centred on the member.
    static platform::MapRect sameSpotBox(const platform::LocationCoordinate2D &member, double visibleLatitudeSpan);

    // The positions of a reply, in order, as records.
    static QList<KorvaIMUserPosInfo> positionsOfReply(const QVariantList &reply);
};
