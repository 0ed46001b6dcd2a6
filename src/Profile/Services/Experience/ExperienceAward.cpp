#include "Profile/Services/Experience/ExperienceAward.h"

#include "Base/Dates/DateUtility.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"

namespace ExperienceAward {

namespace {

std::optional<Day> loggedInToday()
{
    if (!AccountManager::hasLoggedIn())
        return std::nullopt;
    const auto user = AccountManager::loggedInUserInfo();
    if (!user || user->uid == 0)
        return std::nullopt;
    const QDateTime now = platform::Clock::now();
    return Day{DateUtility::startTimeOfADay(now).value_or(now), DateUtility::endTimeOfADay(now).value_or(now), user->uid};
}

} // namespace

bool award(qint64 type, qint64 subType, qint64 targetId, const StoreRule &rule)
{
    const std::optional<Day> day = loggedInToday();
    if (!day || !rule)
        return false;
    ExperiInfo record;
    record.type = type;
    record.subType = subType;
    record.targetId = targetId;
    record.time = platform::Clock::now();
    record.userId = day->userId;
    auto store = ExperiInfoDataManager::manager<ExperiInfoDataManager>();
    const ExperiInfoPtr saved = store->grant(record, [&](ExperiInfoDataManager &locked) { return rule(locked, *day); });
    if (!saved)
        return false;
    // Awards come from any thread, a sign-out's release among them.
    LevelAchievementHandle::hold()->uploadAllUnUploadExpreience();
    return true;
}

bool award(qint64 type, qint64 subType, qint64 targetId, Cap cap, const Rule &rule)
{
    if (!rule)
        return false;
    return award(type, subType, targetId, [=](ExperiInfoDataManager &store, const Day &day) {
        const qint64 total = store.sumValueForType(type, cap == Cap::SubType ? subType : -1,
                                                   cap == Cap::TypeAndTarget ? targetId : 0, day.start, day.end,
                                                   day.userId);
        return rule(total);
    });
}

Rule upTo(qint64 step, qint64 cap)
{
    return [step, cap](qint64 total) -> std::optional<qint64> {
        if (total >= cap)
            return std::nullopt;
        return std::min(step, cap - total);
    };
}

void awardShare(qint64 platformType, qint64 experienceType)
{
    LevelAchievementHandle::hold()->addExpForShareWithSocialPlatformType(platformType, experienceType);
}

} // namespace ExperienceAward
