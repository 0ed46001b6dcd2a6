#pragma once

#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Map/Annotation.h"

#include <QString>

#include <memory>
#include <optional>

class TeamMemberAnnotation;
using TeamMemberAnnotationPtr = std::shared_ptr<TeamMemberAnnotation>;

// A team member on a map: his record and last position. The owner sets the coordinate in the
// map's coordinate system; the title stays empty (the view's bubble does not use it).
class TeamMemberAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    TeamMemberAnnotation();

    std::shared_ptr<KorvaIMUserPosInfo> userPosInfo;
    KorvaIMMemberInfoPtr memberInfo;
    bool isShowMemberName = true;
    bool isShowMemberLocationTime = false;

    // The member's card name in the team when there is one, else his nickname.
    static QString displayName(const KorvaIMMemberInfo &member);
    QString displayName() const;
    // The brief age of the last position ("%d分钟前"...); empty without a position.
    QString ageText() const;
    // Name, "(age)" or "name\n(age)" by the two options; none when both are off.
    std::optional<QString> memberTitle() const;
    bool isLocked() const { return memberInfo && memberInfo->mapLock.value_or(0) == 1; }
};
