/*
 * Merges the stored members of a team with the server's pages and sorts them into role sections.
 * setTeamInfo comes first, since the team's id and creator steer the later steps; setupMembers
 * then loads the stored records and applyPage lays each page over them. Both work on the flat item
 * list, from which resetDataSource derives the sections. Removals and the last page of an unbroken
 * run also change the store.
 */
#include "Teams/Logic/Members/TeamMemberLogic.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>

TeamMemberLogic::TeamMemberLogic(std::shared_ptr<ContactMananger> store, bool notShowLeaderAndManagerTourism)
    : m_store(std::move(store)), m_notShowLeaderAndManagerTourism(notShowLeaderAndManagerTourism)
{
}

void TeamMemberLogic::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    m_teamInfo = team;
    // This record holds just the creator's id, nickname, gender and picture. resetDataSource
    // replaces it when an item has the Leader identity, and applyPage does when the creator's own
    // record arrives. The sections are not rebuilt here.
    auto leader = std::make_shared<KorvaIMMemberInfo>();
    if (team && team->creater) {
        leader->uid = team->creater->uid;
        leader->nickName = team->creater->nickName;
        leader->setGender(team->creater->gender());
        leader->setPicID(team->creater->picID());
    }
    m_teamLeaderInfo = leader;
}

KorvaIMMemberInfoPtr TeamMemberLogic::memberAt(int section, int row) const
{
    if (section < 0 || section >= m_dataSourceArray.size())
        return nullptr;
    // A row out of range gives a null pointer, as a section out of range does.
    return m_dataSourceArray.at(section).members.value(row);
}

QString TeamMemberLogic::titleForRole(Role role)
{
    switch (role) {
    case Leader:
        return KRLocalizedString(QStringLiteral("队长"));
    case Manager:
        return KRLocalizedString(QStringLiteral("管理员"));
    case Visitor:
        return KRLocalizedString(QStringLiteral("游客"));
    case Member:
        break;
    }
    return KRLocalizedString(QStringLiteral("队员"));
}

void TeamMemberLogic::setupMembers()
{
    // Cleared before the checks, so without a store or a team no rows of an earlier list remain
    // among the items.
    m_items.clear();
    if (m_store && m_teamInfo) {
        if (const auto stored = m_store->membersForParentId(m_teamInfo->teamID, kTeamParentType))
            m_items = *stored;
    }
    resetDataSource();
}

void TeamMemberLogic::resetDataSource()
{
    Section leaders{Leader, {}}, managers{Manager, {}}, members{Member, {}}, visitors{Visitor, {}};
    m_dataSourceArray.clear();
    for (const KorvaIMMemberInfoPtr &member : std::as_const(m_items)) {
        if (!member)
            continue;
        // Done before the plain-members filter, so teamLeaderInfo() follows the records even when
        // no leader is listed. With several leaders the last one wins.
        if (member->identity == Leader)
            m_teamLeaderInfo = member;
        const bool plainOnly = m_notShowLeaderAndManagerTourism;
        switch (member->identity) {
        case Leader:
            if (!plainOnly)
                leaders.members.append(member);
            break;
        case Manager:
            if (!plainOnly)
                managers.members.append(member);
            break;
        case Member:
            members.members.append(member);
            break;
        case Visitor:
            if (!plainOnly)
                visitors.members.append(member);
            break;
        default:
            break;
        }
    }
    // The list always shows a leader, from the creator when no record says so.
    if (leaders.members.isEmpty() && !m_notShowLeaderAndManagerTourism && m_teamLeaderInfo)
        leaders.members.append(m_teamLeaderInfo);
    // Empty sections are left out, so a section's index is not its role: with a leader and three
    // plain members, index 1 is Member, not Manager. Code that needs the role must read it from
    // the section.
    for (Section *section : {&leaders, &managers, &members, &visitors}) {
        if (!section->members.isEmpty())
            m_dataSourceArray.append(*section);
    }
}

void TeamMemberLogic::settleSharePosition(KorvaIMMemberInfo &member, qint64 teamId, qint64 myUid) const
{
    // The check for 0 keeps a record without an id from passing as the user's own while no user id
    // is known.
    if (member.uid == myUid && myUid != 0) {
        // The device's own switch wins over what the server last heard.
        if (m_teamInfo && m_teamInfo->personalSetting)
            member.sharePosition = m_teamInfo->personalSetting->isShareLocation;
        return;
    }
    if (!m_store)
        return;
    // The stored flag wins only when it differs and its time is valid and later, or the list gives
    // no time. Stored "off" at 10:05 beats a listed "on" at 10:03; with equal times the list's
    // value stays.
    const KorvaIMMemberInfoPtr stored = m_store->memberInfoOfID(member.uid, teamId, kTeamParentType);
    // A push that reached the store after the server's list was made is newer than the list.
    if (stored && stored->sharePosition != member.sharePosition && stored->shareLocationUpdateTime.isValid()
        && (!member.shareLocationUpdateTime.isValid() || stored->shareLocationUpdateTime > member.shareLocationUpdateTime)) {
        member.sharePosition = stored->sharePosition;
        member.shareLocationUpdateTime = stored->shareLocationUpdateTime;
    }
}

TeamMemberLogic::PageOutcome TeamMemberLogic::applyPage(const QVariantList &members, quint64 page, qint64 teamId,
                                                       qint64 myUid)
{
    PageOutcome outcome;
    // Ids are gathered only over an unbroken run. Pages 1, 2, 3 keep the set; after 1, 3 it is
    // gone, and page 2 coming later does not bring it back. A repeated page breaks the run too,
    // unless it is page 1, which starts a new one.
    if (page == 1) {
        m_items.clear();
        m_loadedIds = QSet<qint64>();
        m_lastOrderedPage = 1;
    } else if (m_loadedIds && page == m_lastOrderedPage + 1) {
        m_lastOrderedPage = page;
    } else {
        m_loadedIds.reset();
    }

    const qint64 creatorUid = m_teamInfo && m_teamInfo->creater ? m_teamInfo->creater->uid : 0;
    int added = 0;
    for (const QVariant &value : members) {
        if (value.typeId() != QMetaType::QVariantMap)
            continue;
        const KorvaIMMemberInfoPtr member = KorvaIMMemberInfo::initWithDictionary(value.toMap());
        if (!member || member->uid == 0)
            continue;
        ++added;
        // Must come before saveMember: the comparison needs the record as the store held it before
        // this page.
        settleSharePosition(*member, teamId, myUid);
        member->parentId = teamId;
        member->parentType = kTeamParentType;
        // The creator's record is taken as the leader's whatever its identity says;
        // resetDataSource still prefers an item marked Leader.
        if (creatorUid != 0 && member->uid == creatorUid)
            m_teamLeaderInfo = member;
        if (m_store)
            m_store->saveMember(member, teamId, kTeamParentType);
        if (m_loadedIds)
            m_loadedIds->insert(member->uid);
        // A member the server lists twice while its pages shift keeps one row.
        const auto same = std::find_if(m_items.begin(), m_items.end(),
                                       [&member](const KorvaIMMemberInfoPtr &item) { return item && item->uid == member->uid; });
        // Replacing in place keeps the member's position in the list and takes over the newer
        // data.
        if (same != m_items.end())
            *same = member;
        else
            m_items.append(member);
    }
    if (added > 0) {
        resetDataSource();
        outcome.reload = true;
    }
    // Skipped entries count as well, since the length of the server's page decides: 20 entries
    // with two unusable ones are still a full page.
    outcome.loadedAll = quint64(members.size()) < kPageSize;
    if (outcome.loadedAll)
        dropLeftMembers(teamId);
    return outcome;
}

void TeamMemberLogic::dropLeftMembers(qint64 teamId)
{
    // Absence from the pages proves that a member left only if the run was unbroken and belongs to
    // the team now set. A set that is present but empty passes this check.
    if (!m_loadedIds || !m_store || teamId != this->teamId())
        return;
    const auto stored = m_store->membersForParentId(teamId, kTeamParentType);
    QVariantList left;
    for (const KorvaIMMemberInfoPtr &member : stored.value_or(QList<KorvaIMMemberInfoPtr>{})) {
        if (member && !m_loadedIds->contains(member->uid))
            left.append(member->uid);
    }
    if (!left.isEmpty())
        m_store->removeMemberIDs(left, teamId, kTeamParentType);
    // The set is used up, so one run prunes the store at most once; the next page 1 starts
    // another.
    m_loadedIds.reset();
}

bool TeamMemberLogic::isCreator(qint64 myUid) const
{
    return myUid != 0 && m_teamInfo && m_teamInfo->creater && m_teamInfo->creater->uid == myUid;
}

bool TeamMemberLogic::canRemove(int section, bool editing, bool picker, qint64 myUid) const
{
    if (picker || !editing || !isCreator(myUid) || section < 0 || section >= m_dataSourceArray.size())
        return false;
    return m_dataSourceArray.at(section).role != Leader;
}

bool TeamMemberLogic::removeMember(const KorvaIMMemberInfoPtr &member)
{
    if (!member)
        return false;
    // Matched by id, not by pointer, because a page may have put a new record in the place of the
    // one the caller holds.
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&member](const KorvaIMMemberInfoPtr &item) { return item && item->uid == member->uid; });
    const bool listed = found != m_items.end();
    if (listed) {
        m_items.erase(found);
        resetDataSource();
    }
    // A page that came meanwhile may no longer list the member; the removal still counts once.
    applyRemoval(m_store.get(), m_teamInfo, *member);
    return listed;
}

void TeamMemberLogic::applyRemoval(ContactMananger *store, const KorvaIMTeamInfoPtr &team, const KorvaIMMemberInfo &member)
{
    if (!team)
        return;
    // The sharing count falls only for a member who was sharing, and both counts stop at 0. The
    // shared team record itself is changed, so its other holders see the new numbers.
    if (member.sharePosition)
        team->shareLocationMemberNum = std::max(0, team->shareLocationMemberNum - 1);
    team->memberCount = std::max(0, team->memberCount - 1);
    if (!store)
        return;
    store->removeMemberIDs({member.uid}, team->teamID, kTeamParentType);
    // Saved after the counts changed, so the stored team carries the reduced numbers.
    store->saveTeamInfo(team, true);
}
