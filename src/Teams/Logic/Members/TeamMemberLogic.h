#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class ContactMananger;

// What the members list of one team shows and keeps, without widgets: the members by role,
// the pages of the server merged with the stored members, who may remove whom, and what a
// removal changes in the team and the store.
class TeamMemberLogic
{
public:
    static constexpr quint64 kPageSize = 20;
    // Member records of a team have the parent type 0.
    static constexpr qint8 kTeamParentType = 0;

    // The values of a member's `identity`; any other is not listed.
    enum Role : qint8 { Leader = 2, Manager = 1, Member = 0, Visitor = -1 };

    struct Section
    {
        Role role = Member;
        QList<KorvaIMMemberInfoPtr> members;
    };

    // What a page of the server changed.
    struct PageOutcome
    {
        bool reload = false;   // the sections were rebuilt
        bool loadedAll = false; // the page was short: nothing more to ask
    };

    // The store may be null (nobody logged in): nothing is read or written then.
    explicit TeamMemberLogic(std::shared_ptr<ContactMananger> store, bool notShowLeaderAndManagerTourism = false);

    const KorvaIMTeamInfoPtr &teamInfo() const { return m_teamInfo; }
    // Also makes the leader's record from the team's creator, until the leader's own arrives.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    qint64 teamId() const { return m_teamInfo ? m_teamInfo->teamID : 0; }
    bool notShowLeaderAndManagerTourism() const { return m_notShowLeaderAndManagerTourism; }
    void setNotShowLeaderAndManagerTourism(bool plainMembersOnly) { m_notShowLeaderAndManagerTourism = plainMembersOnly; }

    const QList<KorvaIMMemberInfoPtr> &items() const { return m_items; }
    const QList<Section> &dataSourceArray() const { return m_dataSourceArray; }
    const KorvaIMMemberInfoPtr &teamLeaderInfo() const { return m_teamLeaderInfo; }
    KorvaIMMemberInfoPtr memberAt(int section, int row) const;
    static QString titleForRole(Role role);

    // The stored members of the team, shown before the first page arrives.
    void setupMembers();
    // Rebuilds the sections from the items.
    void resetDataSource();

    // One page of "value" dictionaries of the members request. Page 1 replaces the list. Once
    // pages 1 to n came in order and page n was short, the members stored for the team that
    // none of them held have left the team and leave the store.
    PageOutcome applyPage(const QVariantList &members, quint64 page, qint64 teamId, qint64 myUid);

    bool isCreator(qint64 myUid) const;
    // Only the creator, outside a picker, in editing mode, and never for the leader's section.
    bool canRemove(int section, bool editing, bool picker, qint64 myUid) const;

    // A removal the server confirmed: the member leaves the list and the store, the team's
    // counts go down and the team is stored as joined. Whether the member was listed.
    bool removeMember(const KorvaIMMemberInfoPtr &member);
    // The part of a confirmed removal that outlives the screen: the team's counts and the store.
    static void applyRemoval(ContactMananger *store, const KorvaIMTeamInfoPtr &team, const KorvaIMMemberInfo &member);

private:
    void settleSharePosition(KorvaIMMemberInfo &member, qint64 teamId, qint64 myUid) const;
    void dropLeftMembers(qint64 teamId);

    std::shared_ptr<ContactMananger> m_store;
    bool m_notShowLeaderAndManagerTourism = false;
    KorvaIMTeamInfoPtr m_teamInfo;
    KorvaIMMemberInfoPtr m_teamLeaderInfo;
    QList<KorvaIMMemberInfoPtr> m_items;
    QList<Section> m_dataSourceArray;
    // The ids of the pages that came in order from page 1; none once one was skipped.
    std::optional<QSet<qint64>> m_loadedIds;
    quint64 m_lastOrderedPage = 0;
};
