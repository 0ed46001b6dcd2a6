/*
 * Builds the texts of a member's map marker from two shared records, the member's and his
 * position's. Either may be null, so each step checks before it reads, and memberTitle joins the
 * name and age texts by the two show flags.
 */
#include "Teams/Logic/Map/TeamMemberAnnotation.h"

#include "Base/Dates/DateUtility.h"

TeamMemberAnnotation::TeamMemberAnnotation() : platform::PointAnnotation({}, QString())
{
}

QString TeamMemberAnnotation::displayName(const KorvaIMMemberInfo &member)
{
    return member.memberCard.isEmpty() ? member.nickName : member.memberCard;
}

QString TeamMemberAnnotation::displayName() const
{
    // The nickname carried by the position serves only while no member record is set.
    return memberInfo ? displayName(*memberInfo) : (userPosInfo ? userPosInfo->nickName : QString());
}

QString TeamMemberAnnotation::ageText() const
{
    if (!userPosInfo || !userPosInfo->timeStamp.isValid())
        return {};
    return DateUtility::timeStringFromNowIsShowDetail(userPosInfo->timeStamp, false);
}

std::optional<QString> TeamMemberAnnotation::memberTitle() const
{
    if (isShowMemberName && isShowMemberLocationTime)
        return QStringLiteral("%1\n(%2)").arg(displayName(), ageText());
    if (isShowMemberName)
        return displayName();
    if (isShowMemberLocationTime)
        return QStringLiteral("(%1)").arg(ageText());
    return std::nullopt;
}
