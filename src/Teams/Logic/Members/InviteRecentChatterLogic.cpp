/*
 * Holds the lists behind an invitation screen and answers its row questions. setRecentChatters
 * fills the normal list with bare ids, and setChatterDetails or the look-up in beginSearch adds
 * the user records. beginSearch also switches the view type, on which the row methods choose their
 * list, and applySearchPage then collects the server's pages. No method here switches back to the
 * normal list.
 */
#include "Teams/Logic/Members/InviteRecentChatterLogic.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <algorithm>

void InviteRecentChatterLogic::setRecentChatters(const QVariantList &ids)
{
    // Details learnt so far go with the old entries; each new entry starts as an id only.
    m_recentChatters.clear();
    for (const QVariant &id : ids) {
        // toLongLong gives 0 for a value that is not a number, so such entries drop out with a
        // real 0.
        const qint64 uid = id.toLongLong();
        if (uid != 0)
            m_recentChatters.append({uid, nullptr});
    }
}

int InviteRecentChatterLogic::rowCount(int section) const
{
    switch (section) {
    case FriendsRow:
        return 1;
    case Chatters:
        return int(m_viewType == SearchResults ? m_searchRecentChatters.size() : m_recentChatters.size());
    case OtherUsers:
        return m_viewType == SearchResults ? int(m_searchOtherMember.size()) : 0;
    default:
        return 0;
    }
}

QString InviteRecentChatterLogic::chattersHeader() const
{
    const bool empty = rowCount(Chatters) == 0;
    return KRLocalizedString(empty ? QStringLiteral("无最近联系人") : QStringLiteral("最近联系人"));
}

KorvaIMUserInfoPtr InviteRecentChatterLogic::userAt(int section, int row) const
{
    if (section == Chatters) {
        // QList::value gives a null pointer for a row out of range. The normal list holds structs
        // instead, so it checks the bounds itself.
        if (m_viewType == SearchResults)
            return m_searchRecentChatters.value(row);
        return row >= 0 && row < m_recentChatters.size() ? m_recentChatters.at(row).user : nullptr;
    }
    if (section == OtherUsers && m_viewType == SearchResults)
        return m_searchOtherMember.value(row);
    return nullptr;
}

qint64 InviteRecentChatterLogic::pendingChatterIdAt(int row) const
{
    if (m_viewType != RecentChatters || row < 0 || row >= m_recentChatters.size())
        return 0;
    const Chatter &chatter = m_recentChatters.at(row);
    // 0 cannot be mistaken for a listed chatter, because setRecentChatters drops that id.
    return chatter.user ? 0 : chatter.uid;
}

QList<int> InviteRecentChatterLogic::setChatterDetails(qint64 uid, const KorvaIMUserInfoPtr &user)
{
    QList<int> rows;
    if (!user)
        return rows;
    // The loop goes on after a hit: duplicates are not removed from the ids, so one user may have
    // several rows.
    for (int row = 0; row < m_recentChatters.size(); ++row) {
        if (m_recentChatters.at(row).uid == uid) {
            m_recentChatters[row].user = user;
            rows.append(row);
        }
    }
    return rows;
}

bool InviteRecentChatterLogic::matches(const KorvaIMUserInfo &user, const QString &key)
{
    return user.nickName.contains(key, Qt::CaseInsensitive) || user.userName.contains(key, Qt::CaseInsensitive);
}

void InviteRecentChatterLogic::beginSearch(const QString &key, const std::function<KorvaIMUserInfoPtr(qint64 uid)> &lookUp)
{
    m_key = key;
    m_viewType = SearchResults;
    // Other users found earlier stay listed until page 1 of the new search replaces them.
    m_searchRecentChatters.clear();
    for (Chatter &chatter : m_recentChatters) {
        // The loop works on references, so details found here stay in the normal list as well.
        if (!chatter.user && lookUp)
            chatter.user = lookUp(chatter.uid);
        // contains() accepts an empty text for every name; the extra check makes an empty key find
        // no one.
        if (chatter.user && !key.isEmpty() && matches(*chatter.user, key))
            m_searchRecentChatters.append(chatter.user);
    }
}

bool InviteRecentChatterLogic::isRecentChatter(qint64 uid) const
{
    return std::any_of(m_recentChatters.cbegin(), m_recentChatters.cend(),
                       [uid](const Chatter &chatter) { return chatter.uid == uid; });
}

bool InviteRecentChatterLogic::applySearchPage(quint64 page, const QList<NSTrackUserInfo> &users)
{
    if (page <= 1)
        m_searchOtherMember.clear();
    for (const NSTrackUserInfo &found : users) {
        if (found.userId == 0 || isRecentChatter(found.userId))
            continue;
        const bool listed = std::any_of(m_searchOtherMember.cbegin(), m_searchOtherMember.cend(),
                                        [&found](const KorvaIMUserInfoPtr &user) { return user->uid == found.userId; });
        if (listed)
            continue;
        // Only what a row shows: no phone number travels into the list.
        auto user = std::make_shared<KorvaIMUserInfo>();
        user->uid = found.userId;
        user->nickName = found.nickname;
        user->setPicID(found.icon);
        user->userName = found.username;
        user->setGender(found.gender);
        m_searchOtherMember.append(user);
    }
    // Counts the page as received, not the rows kept: 20 users of whom 5 are recent chatters still
    // mean that more may follow, while 19 end the search.
    return quint64(users.size()) < kSearchPageSize;
}
