/*
 * Decides which page to request next while the caller does the requesting and hands back each
 * reply with its page number. m_currentPageIndex doubles as the loading flag: it holds the awaited
 * page, or 0 when idle, so a reply for another page is ignored.
 */
#include "Messaging/Logic/Chat/Blocked/MaskMsgFriendListLogic.h"

std::optional<int> MaskMsgFriendListLogic::beginLoad()
{
    if (isLoading())
        return std::nullopt;
    if (m_failedPage) {
        m_currentPageIndex = *m_failedPage;
        m_failedPage.reset();
        return m_currentPageIndex;
    }
    return restart();
}

int MaskMsgFriendListLogic::restart()
{
    m_users.clear();
    m_failedPage.reset();
    m_reachedPageCap = false;
    m_currentPageIndex = 1;
    return m_currentPageIndex;
}

std::optional<int> MaskMsgFriendListLogic::pageLoaded(int page, const QList<KorvaIMBaseUserInfoPtr> &users)
{
    if (page != m_currentPageIndex)
        return std::nullopt;
    for (const KorvaIMBaseUserInfoPtr &user : users) {
        if (user)
            m_users.append(user);
    }
    // The raw size decides, null entries included: 30 entries with one null add 29 users and still
    // lead to the next page.
    if (users.size() >= kPageSize && page < kPageCap) {
        m_currentPageIndex = page + 1;
        return m_currentPageIndex;
    }
    // Reached with a full page just at the cap, so page 100 with 30 entries sets the flag and 29
    // entries clear it.
    m_reachedPageCap = users.size() >= kPageSize;
    m_currentPageIndex = 0;
    return std::nullopt;
}

void MaskMsgFriendListLogic::pageFailed(int page)
{
    if (page != m_currentPageIndex)
        return;
    m_failedPage = page;
    m_currentPageIndex = 0;
}

bool MaskMsgFriendListLogic::removeUser(qint64 uid)
{
    const qsizetype before = m_users.size();
    m_users.removeIf([uid](const KorvaIMBaseUserInfoPtr &user) { return user->uid == uid; });
    return m_users.size() != before;
}
