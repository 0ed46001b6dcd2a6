/*
 * Decides whose records a history operation touches. The id is looked up anew at each call, so a
 * predicate built before a login or logout still names the former owner and should not be kept.
 */
#include "Navigation/Services/SearchHistory/SearchHistoryOwner.h"

#include "Account/Services/AccountManager.h"
#include "Platform/Store/FetchRequest.h"

namespace {
const QString kUserId = QStringLiteral("userId");
const QString kUpdateTime = QStringLiteral("updateTime");
} // namespace

qint64 SearchHistoryOwner::currentOwnerId()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    const auto user = AccountManager::loggedInUserInfo();
    // Falls back to 0, the id used for nobody logged in, when the account has no user info.
    return user ? user->uid : 0;
}

platform::Predicate SearchHistoryOwner::ownRecords()
{
    return platform::Predicate::equal(kUserId, currentOwnerId());
}

void SearchHistoryOwner::dropOldestBeyondLimit(const platform::StoreContextPtr &context, const QString &entity)
{
    platform::FetchRequest request(entity);
    request.setPredicate(ownRecords());
    request.setSortDescriptors({{kUpdateTime, false}});
    // Skips the newest 50 in the descending order above, so the fetch returns just the surplus: of
    // 53 records, the 3 oldest are deleted. The deletion is left for the caller to save.
    request.setFetchOffset(kMaxItemsPerOwner);
    const auto rows = context->executeFetchRequest(request);
    for (const platform::ManagedObjectPtr &row : rows.value_or(QList<platform::ManagedObjectPtr>()))
        context->deleteObject(row);
}
