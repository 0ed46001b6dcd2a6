#pragma once

#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"

// The rows of the contacts store and their two directions: a row written from a model and a
// new model built from a row. Only the contacts store calls them.
namespace ContactRecords {

platform::EntityDescription userEntity();
platform::EntityDescription teamEntity();
platform::EntityDescription memberEntity();
platform::EntityDescription userPosEntity();

// The basic fields always; a friend record adds its remark, a full profile its profile group.
void setUserInfo(const platform::ManagedObjectPtr &row, const KorvaIMBaseUserInfo &user);
KorvaIMUserInfoPtr userInfo(const platform::ManagedObjectPtr &row);
// Neither the joined flag nor the dismissed mark.
void setTeamInfo(const platform::ManagedObjectPtr &row, const KorvaIMTeamInfo &team);
KorvaIMTeamInfoPtr teamInfo(const platform::ManagedObjectPtr &row);
void setMemberInfo(const platform::ManagedObjectPtr &row, KorvaIMMemberInfo &member, qint64 parentId, qint8 parentType);
KorvaIMMemberInfoPtr memberInfo(const platform::ManagedObjectPtr &row);
void setUserPosInfo(const platform::ManagedObjectPtr &row, const KorvaIMUserPosInfo &position);
KorvaIMUserPosInfo userPosInfo(const platform::ManagedObjectPtr &row);

} // namespace ContactRecords
