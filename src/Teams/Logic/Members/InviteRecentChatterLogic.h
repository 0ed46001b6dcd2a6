#pragma once

#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

struct NSTrackUserInfo;

// What the recent-chatter invitation screen lists, without widgets: the one-to-one chat
// partners (ids until their details are known), the partners a search text finds and the
// other users the server search found.
class InviteRecentChatterLogic
{
public:
    static constexpr quint64 kSearchPageSize = 20;

    enum ViewType : quint8 { RecentChatters = 0, SearchResults = 1 };
    enum Section : int { FriendsRow = 0, Chatters = 1, OtherUsers = 2 };

    // A recent chatter: the id, and the user's details once they are known.
    struct Chatter
    {
        qint64 uid = 0;
        KorvaIMUserInfoPtr user;
    };

    // The store's recent chatters: numbers of user ids, as the message store lists them.
    void setRecentChatters(const QVariantList &ids);
    const QList<Chatter> &recentChatters() const { return m_recentChatters; }
    const QList<KorvaIMUserInfoPtr> &searchRecentChatters() const { return m_searchRecentChatters; }
    const QList<KorvaIMUserInfoPtr> &searchOtherMember() const { return m_searchOtherMember; }
    ViewType viewType() const { return m_viewType; }
    QString key() const { return m_key; }

    int sectionCount() const { return m_viewType == SearchResults ? 3 : 2; }
    int rowCount(int section) const;
    // The chatters section's header; none for the others.
    QString chattersHeader() const;
    // The user of a row of the chatters or the found users; none for an id-only chatter.
    KorvaIMUserInfoPtr userAt(int section, int row) const;
    // An id-only chatter of the normal list, else 0.
    qint64 pendingChatterIdAt(int row) const;
    // Details for the chatter of that id, while it is still listed. Returns the rows changed.
    QList<int> setChatterDetails(qint64 uid, const KorvaIMUserInfoPtr &user);

    // Starts a search: search mode from now on, and the chatters whose nickname or user name
    // holds the text (case-insensitive). lookUp gives details for the chatters still held as
    // ids (the stored record, or none), so a search finds partners never scrolled to.
    void beginSearch(const QString &key, const std::function<KorvaIMUserInfoPtr(qint64 uid)> &lookUp);
    // One page of the user search: page 1 replaces the found users. Recent chatters are left
    // out. Returns whether everything was loaded (a page shorter than kSearchPageSize).
    bool applySearchPage(quint64 page, const QList<NSTrackUserInfo> &users);

    static bool matches(const KorvaIMUserInfo &user, const QString &key);

private:
    bool isRecentChatter(qint64 uid) const;

    ViewType m_viewType = RecentChatters;
    QString m_key;
    QList<Chatter> m_recentChatters;
    QList<KorvaIMUserInfoPtr> m_searchRecentChatters;
    QList<KorvaIMUserInfoPtr> m_searchOtherMember;
};
