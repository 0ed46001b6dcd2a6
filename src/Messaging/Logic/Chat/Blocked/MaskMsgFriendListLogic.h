#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QList>

#include <optional>

// The paging of the blocked users: pages of 30 are asked one after the other until a short
// page, or until the page cap, so a server that always answers full pages cannot keep the
// list loading for ever. A failed page keeps its number: the next load asks that page again
// and keeps the users already listed. No widgets; the screen sends the requests.
class MaskMsgFriendListLogic
{
public:
    static constexpr int kPageSize = 30;
    static constexpr int kPageCap = 100;

    // The page to ask for to start a load: the failed page if one is pending, else page 1
    // (emptying the list). None while a load is running.
    std::optional<int> beginLoad();
    // Starts over from page 1 whatever ran before; replies of the older load must be dropped.
    int restart();

    // Appends a page's users; the next page to ask for, or none when the load is done.
    std::optional<int> pageLoaded(int page, const QList<KorvaIMBaseUserInfoPtr> &users);
    // The load stops with the users so far; the page is asked again by the next beginLoad.
    void pageFailed(int page);

    // Whether a user was listed and is gone now.
    bool removeUser(qint64 uid);

    const QList<KorvaIMBaseUserInfoPtr> &users() const { return m_users; }
    // The last page asked for; 0 when no load runs.
    int currentPageIndex() const { return m_currentPageIndex; }
    std::optional<int> failedPage() const { return m_failedPage; }
    bool isLoading() const { return m_currentPageIndex != 0; }
    // The cap cut the list short.
    bool reachedPageCap() const { return m_reachedPageCap; }

private:
    QList<KorvaIMBaseUserInfoPtr> m_users;
    int m_currentPageIndex = 0;
    std::optional<int> m_failedPage;
    bool m_reachedPageCap = false;
};
