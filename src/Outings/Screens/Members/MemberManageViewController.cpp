/*
 * Shows an outing's members in two tabs, confirmed and applying, both drawn from the same cached
 * snapshot. A load asks the business handle for the members, after which the tab reads the
 * snapshot again and redraws. MemberInfoArr holds the confirmed members first and the applicants
 * after them, so AuditSuccessNum marks the border between the tabs. Role changes, removals and
 * accepted applications go out as socket commands, and the screen changes after a reply with code
 * 0. Accepting an applicant posts a note that makes the confirmed tab load again. The container
 * creates the tabs and hands them the outing.
 */
#include "Outings/Screens/Members/MemberManageViewController.h"

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Logic/Members/MemberManageLogic.h"

namespace {

// Height that must be free below a row before the role menu opens; with less, the table is
// scrolled by the difference.
constexpr double kMenuSpace = 176;

using platform::keytext::text;

// An outing without a cached snapshot yields an empty map, which the readers below turn into zero
// counts and an empty list.
QVariantMap readSnapshot(qint64 outingId)
{
    return KRActivityBusinessHandle::memberCacheOfActivity(outingId).value_or(QVariantMap());
}

// Limits a count from the snapshot to the range from 0 to the length of MemberInfoArr, so an index
// below the result has an entry behind it. A count of 5 with 3 entries gives 3, and -1 gives 0.
int countOf(const QVariantMap &snapshot, const char *key)
{
    const qint64 count = longLongValueForKey(snapshot, QString::fromLatin1(key));
    const qint64 entries = snapshot.value(QStringLiteral("MemberInfoArr")).toList().size();
    return int(std::clamp<qint64>(count, 0, entries));
}

// Loads the member list into the snapshot; the answer comes while owner lives. A load that
// another read replaced ends its overlay quietly and shows what it showed; `then` hears it.
void loadMembers(QObject *owner, QWidget *view, const KRActivityInfoPtr &outing, std::function<void(bool cancelled)> then)
{
    if (!outing)
        return;
    ViewProgress::startLoadingWithText(view, text("正在加载..."));
    // Both are weak because the answer may come after the screen has gone. They are checked
    // separately: without the owner the answer is dropped, while without the view just the overlay
    // work is skipped and `then` still runs.
    QPointer<QObject> guard(owner);
    QPointer<QWidget> shownIn(view);
    KRActivityBusinessHandle::getActivityMembersWithActivityID(
        outing->activityID, outing->source, [guard, shownIn, then](const QString &message, bool success, bool cancelled) {
            if (!guard)
                return;
            if (!success && !cancelled && shownIn)
                ViewProgress::showMessage(shownIn, message.isEmpty() ? text("网络不给力哦") : message);
            if (shownIn)
                ViewProgress::stopLoading(shownIn);
            // This runs after a failed load too, with false, so the tab then redraws from whatever
            // snapshot is cached.
            then(cancelled);
        });
}

} // namespace

// ---- confirmed

MMConfirmedViewController::MMConfirmedViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

MMConfirmedViewController::~MMConfirmedViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The delegate is cleared first so that the menu cannot call back into a controller that is
    // being destroyed.
    if (m_menu) {
        m_menu->setDelegate(nullptr);
        delete m_menu;
    }
}

void MMConfirmedViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::TableView *table = tableView();
    table->registerClass(MMConfirmTableViewCell::kCreatorIdentifier,
                         [] { return new MMConfirmTableViewCell(platform::TableViewCell::Style::Default,
                                                                MMConfirmTableViewCell::kCreatorIdentifier); });
    table->registerClass(MMConfirmTableViewCell::kMemberIdentifier, [] { return new MMConfirmTableViewCell; });
    table->registerClass(MMConDetailTableViewCell::kReuseIdentifier, [] { return new MMConDetailTableViewCell; });
    QPointer<MMConfirmedViewController> self(this);
    // The other tab posts this note once an application is accepted. This tab's snapshot does not
    // have the new member yet, so the list is loaded again.
    platform::NotificationCenter::defaultCenter().addObserver(this, MemberManageLogic::kMemberConfirmedNote, nullptr,
                                                    [self](const platform::Notification &) {
                                                        if (self)
                                                            self->startRequestListData();
                                                    });
    startRequestListData();
}

QString MMConfirmedViewController::archivePath() const
{
    return KRActivityBusinessHandle::memberCachePath(m_activityInfo ? m_activityInfo->activityID : 0);
}

void MMConfirmedViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // std::exchange clears the flag as it reads it, so one replaced load leads to one new request
    // and not to another on later appearances.
    if (std::exchange(m_loadReplaced, false))
        startRequestListData();
}

void MMConfirmedViewController::startRequestListData()
{
    m_loadReplaced = false;
    QPointer<MMConfirmedViewController> self(this);
    loadMembers(this, view(), m_activityInfo, [self](bool cancelled) {
        if (!self)
            return;
        if (cancelled)
            self->m_loadReplaced = true; // asked again when the tab shows again
        else
            self->actionAfterGetMemberJsonDataSuccess();
    });
}

// m_secOpenArr gets one fold flag per confirmed member, and its length is also the table's section
// count. That is why it is rebuilt together with the snapshot: AuditSuccessNum 2 gives two
// sections with one row each.
void MMConfirmedViewController::actionAfterGetMemberJsonDataSuccess()
{
    m_jsonDataDict = readSnapshot(m_activityInfo ? m_activityInfo->activityID : 0);
    // Every member starts folded.
    m_secOpenArr = QList<int>(countOf(m_jsonDataDict, "AuditSuccessNum"), 0);
    tableView()->reloadData();
}

// Section n is entry n of MemberInfoArr, because the confirmed members come first. An index past
// the end gives an empty map.
QVariantMap MMConfirmedViewController::entryAt(int section) const
{
    return m_jsonDataDict.value(QStringLiteral("MemberInfoArr")).toList().value(section).toMap();
}

int MMConfirmedViewController::numberOfSectionsInTableView(platform::TableView *) { return int(m_secOpenArr.size()); }

int MMConfirmedViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return m_secOpenArr.value(section) ? 2 : 1;
}

platform::TableViewCell *MMConfirmedViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    const QVariantMap entry = entryAt(indexPath.section);
    const qint64 insurance = m_activityInfo ? m_activityInfo->insuranceStatue : 0;
    if (indexPath.row == 1) {
        auto *detail = static_cast<MMConDetailTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(MMConDetailTableViewCell::kReuseIdentifier));
        detail->setInsuranceStatue(insurance);
        detail->refreshDetailCellWithMemberDict(entry);
        return detail;
    }
    // The publisher's row, and an entry naming nobody (an empty publisher slot), keep their own
    // queue, so a disabled badge is never handed to a member, and have no delegate: nobody's
    // role is changed from them. A list without a publisher starts with a real member, who
    // keeps the member row.
    const bool publisher = MemberManageLogic::roleOfEntry(entry) == KRActivityRolePublisher
                           || MemberManageLogic::userIdOfEntry(entry) == 0;
    auto *cell = static_cast<MMConfirmTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(
        publisher ? MMConfirmTableViewCell::kCreatorIdentifier : MMConfirmTableViewCell::kMemberIdentifier));
    cell->setDelegate(publisher ? nullptr : this);
    // The tag encodes the section, so section 3 becomes kTagBase + 3. It is set on each use
    // because a reused cell may come from another section.
    cell->setTag(MMConfirmTableViewCell::kTagBase + indexPath.section);
    cell->setHost(this);
    cell->setInsuranceStatue(insurance);
    cell->refreshCellWith(entry, m_secOpenArr.value(indexPath.section) != 0);
    return cell;
}

double MMConfirmedViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return indexPath.row == 0 ? MMConfirmTableViewCell::kRowHeight : MMConDetailTableViewCell::kRowHeight;
}

void MMConfirmedViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A tap on the detail row does nothing; the size check covers a section that has no fold flag.
    if (indexPath.row != 0 || indexPath.section >= m_secOpenArr.size())
        return;
    // The flag is flipped before the update block because numberOfRowsInSection reads it: the row
    // count must already agree with the inserted or deleted row 1.
    const bool open = !m_secOpenArr[indexPath.section];
    m_secOpenArr[indexPath.section] = open ? 1 : 0;
    tableView->beginUpdates();
    if (open)
        tableView->insertRowsAtIndexPaths({platform::IndexPath{indexPath.section, 1}});
    else
        tableView->deleteRowsAtIndexPaths({platform::IndexPath{indexPath.section, 1}});
    tableView->endUpdates();
    // Redraws the member row, so that refreshCellWith receives the new open state.
    tableView->reloadRowsAtIndexPaths({indexPath});
}

// Opens the role menu for a member row. It remembers the member and the section, since the menu
// later reports just the index of the chosen item, then makes room below the row and places the
// menu at `frame`, which is relative to the row.
void MMConfirmedViewController::confirmTableViewCell(MMConfirmTableViewCell *, qint64 memberId, const QRectF &frame,
                                                     qint64 index)
{
    if (memberId == 0) {
        // No member behind the row: nothing to give a role to, and an earlier choice is void.
        m_selUserID = 0;
        if (m_menu)
            m_menu->hide();
        return;
    }
    m_selUserID = memberId;
    m_index = int(index);
    // The menu is built on first use and kept. Its width is fixed at that moment from the tapped
    // frame, with 60 as the minimum, so a frame 45 wide gives 60.
    if (!m_menu) {
        m_menu = new FloatingMenuView;
        QList<FloatingMenuItem> items;
        for (const QString &title : MemberManageLogic::roleMenuTitles())
            items.append(FloatingMenuItem(title, QString()));
        m_menu->setMenuItems(items);
        m_menu->setPercentOfTriangle(0.5f);
        m_menu->setMenuWidth(float(std::max(60.0, frame.width())));
        m_menu->setTextFont(KitStyle::font(FontRole::Caption));
        m_menu->setTextColor(Palette::color(PaletteRole::SecondaryText));
        m_menu->setDelegate(this);
        m_menu->hiddenTriangleView();
    }
    platform::TableView *table = tableView();
    const platform::IndexPath row{int(index), 0};
    // Gives the row's rectangle in view() coordinates: the scroll offset is taken off, then the
    // table's own position is added. It is a lambda because the rectangle has to be worked out
    // again after a scroll.
    const auto rowInView = [table, row, this] {
        return QRectF(table->rectForRowAtIndexPath(row).translated(-table->contentOffset()))
            .translated(table->mapTo(view(), QPoint()));
    };
    QRectF rect = rowInView();
    const double below = view()->height() - rect.bottom();
    // Saved before the scroll below, because this is the position restoreOffset returns to.
    m_tableOffset = table->contentOffset();
    // In a view 600 high with a row ending at 500, 100 is free, so the offset grows by 76 and the
    // row is measured again.
    if (below < kMenuSpace) {
        table->setContentOffset(m_tableOffset + QPointF(0, kMenuSpace - below), false);
        rect = rowInView();
    }
    if (m_menu->parentWidget() == view() && m_menu->isVisible()) {
        m_menu->hideAnimated(true);
        return;
    }
    // With the row at y 300 and a frame at y 20 that is 24 high, the menu goes to y 337,
    // overlapping the frame by 7.
    m_menu->showInView(view(), QPointF(frame.x() + rect.x(), frame.y() + rect.y() + frame.height() - 7));
}

void MMConfirmedViewController::restoreOffset() { tableView()->setContentOffset(m_tableOffset, false); }

// An item that roleForMenuIndex maps to a role is sent at once, while removal asks for
// confirmation first. Other indexes are ignored, as is a choice made while no member is selected.
void MMConfirmedViewController::didSelecteIndex(FloatingMenuView *, qint64 index)
{
    if (m_selUserID == 0)
        return;
    const qint64 outingId = m_activityInfo ? m_activityInfo->activityID : 0;
    if (const auto role = MemberManageLogic::roleForMenuIndex(index)) {
        sendSocketMessageToChangeRoleOfMemberWithActivityID(outingId, m_selUserID, *role);
        restoreOffset();
        return;
    }
    if (index != MemberManageLogic::kKickOutMenuIndex)
        return;
    auto *alert = new QXAlertView(text("提示"), text("确认把Ta 踢除出活动？"), text("取消"),
                                  text("踢除"));
    QPointer<MMConfirmedViewController> self(this);
    const qint64 userId = m_selUserID;
    alert->setOtherButtonAction([self, outingId, userId](AlertView *) {
        if (!self)
            return;
        self->sendSocketMessageToKickOutMemberWithActivityID(outingId, userId);
        self->restoreOffset();
    });
    alert->show();
}

void MMConfirmedViewController::menuViewBackDidClicked(FloatingMenuView *) { restoreOffset(); }

// On code 0 the members are loaded again, so the role shown comes from the new snapshot and not
// from the menu choice. That load also folds the open rows.
void MMConfirmedViewController::sendSocketMessageToChangeRoleOfMemberWithActivityID(qint64 activityId, qint64 userId,
                                                                                   qint8 role)
{
    ViewProgress::startLoading(view());
    QPointer<MMConfirmedViewController> self(this);
    MemberManageLogic::send(KorvaneIMSocketHandle::defaultHandler(), MemberManageLogic::kChangeRoleCommand,
                            MemberManageLogic::changeRolePacket(activityId, userId, role), this,
                            [self](qint32 code, const QString &text) {
                                ViewProgress::stopLoading(self->view());
                                if (code != 0) {
                                    // Refused: what the list shows stays as it was.
                                    ViewProgress::showMessage(self->view(), MemberManageLogic::refusalText(code, text));
                                    return;
                                }
                                self->startRequestListData();
                            });
}

// Unlike a role change, a removal is applied locally: on code 0 the entry is cut from the snapshot
// and no new load is started.
void MMConfirmedViewController::sendSocketMessageToKickOutMemberWithActivityID(qint64 activityId, qint64 userId)
{
    ViewProgress::startLoading(view());
    QPointer<MMConfirmedViewController> self(this);
    const int index = m_index;
    MemberManageLogic::send(KorvaneIMSocketHandle::defaultHandler(), MemberManageLogic::kKickOutCommand,
                            MemberManageLogic::kickOutPacket(activityId, userId), this,
                            [self, index](qint32 code, const QString &text) {
                                ViewProgress::stopLoading(self->view());
                                if (code != 0) {
                                    ViewProgress::showMessage(self->view(), MemberManageLogic::refusalText(code, text));
                                    return;
                                }
                                self->removeMemberInArchiveWithIndex(index);
                            });
}

// Takes a member out of the cached snapshot, the copy in memory and the fold flags. The last two
// must stay in step because sections and entries are paired by position; a flag left behind would
// pass its open state to the next member. When no new snapshot can be made, nothing changes.
void MMConfirmedViewController::removeMemberInArchiveWithIndex(int index)
{
    const auto next = MemberManageLogic::snapshotWithoutConfirmedMember(m_jsonDataDict, index);
    if (!next)
        return;
    // The server removed the member; a failed write only costs the cache, the list follows it.
    if (!MemberManageLogic::writeSnapshot(m_activityInfo ? m_activityInfo->activityID : 0, *next))
        qWarning("the member list of an outing was not rewritten after a removal");
    m_jsonDataDict = *next;
    if (index < m_secOpenArr.size())
        m_secOpenArr.removeAt(index);
    tableView()->reloadData();
}

// ---- unconfirmed

MMUnConfirmViewController::MMUnConfirmViewController(QObject *parent)
    : UIBaseTableViewController(parent)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

MMUnConfirmViewController::~MMUnConfirmViewController() = default;

void MMUnConfirmViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->registerClass(MMUnConfirmTableViewCell::kReuseIdentifier, [] { return new MMUnConfirmTableViewCell; });
    startRequestListData();
}

void MMUnConfirmViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // Leaves one pixel free at the bottom; std::max prevents a negative height while the view is
    // still empty.
    tableView()->setGeometry(0, 0, view()->width(), std::max(0, view()->height() - 1));
}

void MMUnConfirmViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    if (std::exchange(m_loadReplaced, false))
        startRequestListData();
}

void MMUnConfirmViewController::startRequestListData()
{
    m_loadReplaced = false;
    QPointer<MMUnConfirmViewController> self(this);
    loadMembers(this, view(), m_activityInfo, [self](bool cancelled) {
        if (!self)
            return;
        if (cancelled)
            self->m_loadReplaced = true; // asked again when the tab shows again
        else
            self->actionAfterGetMemberJsonDataSuccess();
    });
}

// The whole snapshot is kept, confirmed members included, because the rows find the applicants by
// counting past them.
void MMUnConfirmViewController::actionAfterGetMemberJsonDataSuccess()
{
    m_jsonDataDict = readSnapshot(m_activityInfo ? m_activityInfo->activityID : 0);
    tableView()->reloadData();
}

// NeedAuditNum is limited to the entries left after the confirmed ones. With 6 entries, 4
// confirmed and NeedAuditNum 3, the table has 2 rows; a third would point past the end of the
// list.
int MMUnConfirmViewController::numberOfRowsInSection(platform::TableView *, int)
{
    const int confirmed = countOf(m_jsonDataDict, "AuditSuccessNum");
    const int entries = int(m_jsonDataDict.value(QStringLiteral("MemberInfoArr")).toList().size());
    return std::min(countOf(m_jsonDataDict, "NeedAuditNum"), std::max(0, entries - confirmed));
}

platform::TableViewCell *MMUnConfirmViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    const int confirmed = countOf(m_jsonDataDict, "AuditSuccessNum");
    // Skips the confirmed members: with 4 of them, row 1 is entry 5.
    const QVariantMap entry =
        m_jsonDataDict.value(QStringLiteral("MemberInfoArr")).toList().value(confirmed + indexPath.row).toMap();
    auto *cell = static_cast<MMUnConfirmTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(MMUnConfirmTableViewCell::kReuseIdentifier));
    cell->setDelegate(this);
    cell->setHost(this);
    cell->setInsuranceStatue(m_activityInfo ? m_activityInfo->insuranceStatue : 0);
    cell->refreshCellWithMemberDict(entry);
    return cell;
}

// The current time comes from m_clock, which the constructor sets to UTC. Without an outing the
// answer is false, so accepting is not held back.
bool MMUnConfirmViewController::isInInsuranceforwardDay() const
{
    return m_activityInfo && MemberManageLogic::isInInsuranceforwardDay(*m_activityInfo, m_clock());
}

void MMUnConfirmViewController::clickedUnConfirmTableViewCell(MMUnConfirmTableViewCell *cell, const QString &orderNum)
{
    if (isInInsuranceforwardDay()) {
        ViewProgress::showMessage(view(), text("您召集的活动正在购买保险，不能添加新成员啦~"));
        return;
    }
    sendSocketMessageToAgreeApplOfActivityWithOrderNum(orderNum, true, cell);
}

// On code 0 the note tells the confirmed tab to load again, and the tapped row, if it still
// exists, switches its button. This tab's own list is not loaded again here. With another code the
// row stays as it is and a message is shown.
void MMUnConfirmViewController::sendSocketMessageToAgreeApplOfActivityWithOrderNum(const QString &orderNum,
                                                                                  bool isAccept,
                                                                                  MMUnConfirmTableViewCell *cell)
{
    QPointer<MMUnConfirmViewController> self(this);
    QPointer<MMUnConfirmTableViewCell> row(cell);
    MemberManageLogic::send(KorvaneIMSocketHandle::defaultHandler(), MemberManageLogic::kAnswerApplicationCommand,
                            MemberManageLogic::answerApplicationPacket(isAccept, orderNum), this,
                            [self, row](qint32 code, const QString &text) {
                                if (code != 0) {
                                    ViewProgress::showMessage(self->view(), MemberManageLogic::refusalText(code, text));
                                    return;
                                }
                                platform::NotificationCenter::defaultCenter().post(MemberManageLogic::kMemberConfirmedNote);
                                if (row)
                                    row->setButtonSelect(true);
                            });
}

// ---- container

MemberManageViewController::MemberManageViewController(QObject *parent)
    : KorvaSwitchingViewController(parent)
{
    setTitle(text("成员管理"));
}

// The tabs are created on the first call and reused afterwards; one that has been destroyed is
// built anew, since its QPointer is null. The outing is handed over at creation, so it must be set
// on the container before this runs.
QList<platform::ViewController *> MemberManageViewController::switchViewControllers()
{
    if (!m_confirmed) {
        m_confirmed = new MMConfirmedViewController(this);
        m_confirmed->setTitle(text("已确认"));
        m_confirmed->setActivityInfo(m_activityInfo);
    }
    if (!m_unconfirmed) {
        m_unconfirmed = new MMUnConfirmViewController(this);
        m_unconfirmed->setTitle(text("未确认"));
        m_unconfirmed->setActivityInfo(m_activityInfo);
    }
    return {m_confirmed.data(), m_unconfirmed.data()};
}

void MemberManageViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
}
