/*
 * Lets a team leader send invitations to the members and publish or cancel a track and points.
 * Rows are built from the stored team's command items; a tap opens an issuing screen or a
 * confirmation, and the command then goes to the server. Once the server accepts, the store and
 * the loaded team's map are updated first, and the rows follow only if this screen still exists.
 * Answers may outlive the screens, so callbacks hold guarded pointers and take the team's id when
 * the command is sent. A team change heard meanwhile rebuilds the rows.
 */
#include "Teams/Screens/Command/LeaderOrderViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Teams/Screens/Command/SettingIssuingPointViewController.h"
#include "Teams/Screens/Command/SettingIssuingTrackViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr double kInviteRowHeight = 54;
constexpr double kItemRowHeight = 70;
constexpr double kSection0HeaderHeight = 0.01;
constexpr double kSection1HeaderHeight = 60;
constexpr double kSectionFooterHeight = 10;
constexpr double kLeaderMessageDelay = 0.5;

using platform::keytext::text;

// What became of this device's copy after the server accepted a change. A team with `stored` false
// means that the team was found but saving the change failed.
struct StoredTeam
{
    KorvaIMTeamInfoPtr team; // as stored now; none when the store no longer holds it
    bool stored = false;     // the change is stored
};

// What the server answered is done; only this device's copy of the list is behind.
QString notStoredTip() { return text("指令已同步到服务器，但未能保存到本机"); }

// A message half a second after the loading overlay went, so the two do not overlap.
void showLeaderTipLater(QPointer<platform::ViewController> screen, const QString &text)
{
    // The screen may be destroyed during the delay, so it is checked when the timer fires. A
    // pointer that is already null leads to no message at all.
    platform::Dispatch::after(kLeaderMessageDelay, [screen, text] {
        if (screen)
            ViewControllerProgress::showMessage(screen, text);
    });
}

// The server holds what it accepted whatever became of this screen meanwhile: the team's
// stored items and the map of the loaded team follow it at once. The change goes into the
// team as it is stored when the answer comes, not into the copy taken when the command went
// out, so a team change heard meanwhile keeps its fields; a team no longer stored is left so.
StoredTeam keepPublished(qint64 teamId, const QList<TeamLeaderCommandData> &items)
{
    // Without a contact store the team stays null and `stored` false, which the caller reports as
    // not saved.
    const auto contacts = ContactMananger::manager();
    StoredTeam kept;
    kept.team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    kept.stored = kept.team && contacts->saveTeamCommandDatas(items, kept.team);
    // What ran out before the answer came is not shown anywhere, the map included.
    const QList<TeamLeaderCommandData> running = LeaderOrderLogic::runningItems(items, platform::Clock::currentTime());
    // Does not depend on `stored`: the map takes the running items even when saving them failed.
    if (!running.isEmpty() && LeaderOrderLogic::isLoadedTeam(TeamBusinessHandler::sharedInstance(), teamId))
        platform::NotificationCenter::defaultCenter().post(TeamleaderCommandAddDataNote{running});
    return kept;
}

// The counterpart of keepPublished for a cancellation. It too works on the team as stored now, but
// the map is told of every item, run out or not, and whether or not the store could delete them.
StoredTeam dropCancelled(qint64 teamId, const QList<TeamLeaderCommandData> &items)
{
    const auto contacts = ContactMananger::manager();
    StoredTeam kept;
    kept.team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
    kept.stored = kept.team && contacts->deleteTeamCommandDatas(items, kept.team);
    if (LeaderOrderLogic::isLoadedTeam(TeamBusinessHandler::sharedInstance(), teamId))
        platform::NotificationCenter::defaultCenter().post(TeamleaderCommandCancelDataNote{items});
    return kept;
}

} // namespace

LeaderOrderViewController::LeaderOrderViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

LeaderOrderViewController::~LeaderOrderViewController() = default;

TeamAssistObject &LeaderOrderViewController::assistObject()
{
    // Made at the first request and kept for later ones.
    if (!m_assistObject)
        m_assistObject = std::make_unique<TeamAssistObject>();
    return *m_assistObject;
}

void LeaderOrderViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    // Only the id of the given record is used; the screen works with the store's own record. If
    // the store is absent or does not hold the team, the screen has no team, and its rows shrink
    // to the invitations and the two add rows.
    const auto contacts = ContactMananger::manager();
    m_teamInfo = team && contacts ? contacts->teamInfoByteamId(team->teamID) : nullptr;
    setupData();
    reload();
}

void LeaderOrderViewController::adoptStoredTeam(const KorvaIMTeamInfoPtr &team)
{
    // The rows stay as they were edited; the record is the store's from now on.
    if (team && m_teamInfo && team->teamID == m_teamInfo->teamID)
        m_teamInfo = team;
}

void LeaderOrderViewController::reload()
{
    // A team may be set before the view exists. Nothing is lost then, because viewDidLoad builds
    // the rows and setupViews loads the table.
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- set-up

void LeaderOrderViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("队长指令"));
    insetBelowTranslucentNavigationBar();
    // Comes before setupViews, which reloads the table and so needs the rows in place.
    setupData();
    setupViews();
    QPointer<LeaderOrderViewController> self(this);
    platform::NotificationCenter::defaultCenter().observe<TeamInfoChangedNote>(
        this, [self](const TeamInfoChangedNote &note) {
            const KorvaIMTeamInfoPtr changed = note.team;
            if (!changed)
                return;
            const qint64 teamId = changed->teamID;
            // The shared pointer is copied into the task, which keeps the team alive until the
            // main thread gets to it.
            platform::Dispatch::runOnMain([self, changed, teamId] {
                // Checked when the task runs, not when the note arrives: by then the screen may be
                // gone or show another team.
                if (self && self->m_teamInfo && self->m_teamInfo->teamID == teamId)
                    self->setTeamInfo(changed);
            });
        });
    // The server's list replaces the stored one and comes back as a team change.
    if (m_teamInfo)
        TeamBusinessHandler::sharedInstance().updateTeamLeaderCommandDataById(m_teamInfo->teamID);
}

void LeaderOrderViewController::setupViews()
{
    const QColor paper = Palette::color(PaletteRole::Paper);
    platform::setBackgroundColor(view(), paper);
    tableView()->setBackgroundColor(paper);
    tableView()->setTableFooterView(new QWidget);
    tableView()->reloadData();
}

// Builds a row in the brand colour that calls the given member function when tapped. It serves
// both the track and the point entry.
AKTableViewCellDataPtr LeaderOrderViewController::makeAddRow(const QString &title, void (LeaderOrderViewController::*action)())
{
    // Without a detail the default style lays the title out like style 1, without cutting
    // room for a value that is never there.
    auto row = AKTableViewCellData::cellDataWithTitle(title, QString(), 0, 0);
    row->height = kInviteRowHeight;
    // The appearance is copied before its colour changes, so the change stays with this row even
    // if the object is shared with others.
    row->titleAppearence = row->titleAppearence->copy();
    row->titleAppearence->textColor = Palette::color(PaletteRole::Brand);
    QPointer<LeaderOrderViewController> self(this);
    // The guarded pointer keeps a tap harmless if the row outlives the screen.
    row->selectedBlock = [self, action](TableView *, const IndexPath &) {
        if (self)
            (self->*action)();
    };
    return row;
}

AKTableViewCellDataPtr LeaderOrderViewController::selectTrackCellData()
{
    // Kept after the first use, so cancelling a track puts the same row object back.
    if (!m_selectTrackCellData)
        m_selectTrackCellData = makeAddRow(text("＋ 点击选择要发布的【轨迹】"), &LeaderOrderViewController::openTrackIssuing);
    return m_selectTrackCellData;
}

// Rebuilds both sections from m_teamInfo. In section 1 index 0 belongs to the track, or to the row
// that selects one; trackPublished and commandCancelled rely on that. The points follow, then the
// row that adds a point.
void LeaderOrderViewController::setupData()
{
    // Reset before any row is built, because setupTableCellDataWithLeaderComamndData counts up for
    // each point. Without this a second call would count the same points twice and use up the
    // limit.
    m_pointCommandCount = 0;
    QPointer<LeaderOrderViewController> self(this);
    m_section0CellDatas.clear();
    const QList<QPair<QString, quint64>> invitations{{text("邀请队员共享个人位置"), LeaderOrderLogic::InviteSharing},
                                                     {text("邀请队员加载队伍到地图上"), LeaderOrderLogic::InviteLoading}};
    for (const auto &[title, kind] : invitations) {
        auto row = AKTableViewCellData::cellDataWithTitle(title, QString(), 0, 1);
        row->height = kInviteRowHeight;
        row->selectedBlock = [self, kind](TableView *, const IndexPath &) {
            if (self)
                self->inviteMembers(kind);
        };
        m_section0CellDatas.append(row);
    }

    m_section1CellDatas.clear();
    const QList<TeamLeaderCommandData> items =
        m_teamInfo ? m_teamInfo->leaderCommandData.value_or(QList<TeamLeaderCommandData>()) : QList<TeamLeaderCommandData>();
    // The first track item that yields a row is shown. One for which no row can be made does not
    // end the search, so a later track still gets its chance.
    for (const TeamLeaderCommandData &item : items) {
        if (item.type != 1)
            continue;
        if (LeaderCommandCellDataPtr row = setupTableCellDataWithLeaderComamndData(item)) {
            m_section1CellDatas.append(row);
            break;
        }
    }
    // Must stand between the two loops: it guarantees that index 0 is taken before the first point
    // is appended.
    if (m_section1CellDatas.isEmpty())
        m_section1CellDatas.append(selectTrackCellData());
    // Items of any type other than 1, 2 or 3 get no row.
    for (const TeamLeaderCommandData &item : items) {
        if (item.type != 2 && item.type != 3)
            continue;
        if (LeaderCommandCellDataPtr row = setupTableCellDataWithLeaderComamndData(item))
            m_section1CellDatas.append(row);
    }
    if (!m_addPointCellData)
        m_addPointCellData = makeAddRow(text("＋ 点击新增要发布的【点】"), &LeaderOrderViewController::openPointIssuing);
    m_section1CellDatas.append(m_addPointCellData);
}

// Gives null when LeaderOrderLogic has no row to show for the item at the current time. For a
// point it also raises m_pointCommandCount, so the caller has to list the row it gets; a row built
// and thrown away would leave the count too high.
LeaderCommandCellDataPtr LeaderOrderViewController::setupTableCellDataWithLeaderComamndData(const TeamLeaderCommandData &item)
{
    const std::optional<LeaderCommandRow> shown =
        LeaderOrderLogic::rowForItem(item, platform::Clock::currentTime(),
                                     LeaderOrderLogic::storeLookups(KDInterestedPointManager::sharedManager()));
    if (!shown)
        return nullptr;
    auto row = std::make_shared<LeaderCommandCellData>();
    // The whole item stays with the row, because askToCancel reads its type and cancelCommand
    // sends it back to the server.
    row->commandData = item;
    row->titleText = shown->title;
    row->detailText = shown->detail;
    row->key = shown->key;
    row->style = 3;
    row->accessoryType = 0;
    row->height = kItemRowHeight;
    row->selectionStyle = 0;
    row->buttonImage = Icons::image(IconId::Delete, 22, PaletteRole::Danger);
    // Copied for the same reason as the title's appearance in makeAddRow: font and colour are
    // meant for this row alone.
    row->detailAppearence = row->detailAppearence->copy();
    row->detailAppearence->font = KitStyle::font(FontRole::Detail);
    row->detailAppearence->textColor = Palette::color(PaletteRole::SecondaryTextGrey);
    QPointer<LeaderOrderViewController> self(this);
    row->buttonClickBlock = [self](AKButtonCellData &tapped) {
        // The cast down holds because this block is set only here, on a LeaderCommandCellData.
        // shared_from_this gives the owning pointer that commandCancelled later looks for in the
        // list.
        if (self)
            self->askToCancel(std::static_pointer_cast<LeaderCommandCellData>(tapped.shared_from_this()));
    };
    if (shown->isPoint())
        ++m_pointCommandCount;
    return row;
}

// ---- sending

void LeaderOrderViewController::sendTeamleaderMessage(quint64 kind, const QList<TeamLeaderCommandData> &items,
                                                      std::function<void(bool success)> completion)
{
    // Without a team nothing is sent, and the completion hears the failure at once, before this
    // method returns. Otherwise it may run on another thread, which is why the callers here go
    // back to the main thread first.
    if (!m_teamInfo) {
        if (completion)
            completion(false);
        return;
    }
    LeaderOrderLogic::sendTeamleaderMessage(MessageHandler::sharedInstance(), m_teamInfo->teamID, kind, items,
                                            std::move(completion));
}

void LeaderOrderViewController::showTipsMsg(const QString &text)
{
    QPointer<platform::ViewController> self(this);
    // May be called from any thread. The loading overlay stops first, and the text follows after
    // the delay in showLeaderTipLater.
    platform::Dispatch::runOnMain([self, text] {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        showLeaderTipLater(self, text);
    });
}

void LeaderOrderViewController::inviteMembers(quint64 kind)
{
    // Only two wordings exist: any kind other than InviteSharing gets the one about loading the
    // team onto the map.
    const bool sharing = kind == LeaderOrderLogic::InviteSharing;
    auto *alert = new QXAlertView(sharing ? text("邀请队员共享位置") : text("邀请队员加载队伍到地图上"),
                                  sharing ? text("确定邀请全体队员开启队伍“共享我的位置”开关？")
                                          : text("确定邀请全体队员开启队伍“加载到地图上”开关？"),
                                  text("取消"), text("确定"));
    QPointer<LeaderOrderViewController> self(this);
    // Nothing is sent until the user confirms; by then the screen may be gone, hence the check
    // before the overlay starts.
    alert->setOtherButtonAction([self, kind](AlertView *) {
        if (!self)
            return;
        ViewControllerProgress::startLoading(self);
        // The answer comes on the socket's queue; the screen is looked at on the main thread only.
        self->sendTeamleaderMessage(kind, {}, [self](bool success) {
            platform::Dispatch::runOnMain([self, success] {
                if (self)
                    self->showTipsMsg(success ? text("指令发送成功") : sendCommandErrorMsgString());
            });
        });
    });
    alert->show();
}

void LeaderOrderViewController::openTrackIssuing()
{
    auto *screen = new SettingIssuingTrackViewController;
    QPointer<LeaderOrderViewController> self(this);
    // The issuing screen hands itself over with the item, so publishTrack can show the overlay on
    // it and close it later.
    screen->setConfirmBlock([self](SettingIssuingTrackViewController *issuing, const TeamLeaderCommandData &item) {
        if (self)
            self->publishTrack(issuing, item);
    });
    // The new screen has no parent and would stay behind if no navigation controller took it, so
    // it is deleted instead.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void LeaderOrderViewController::publishTrack(SettingIssuingTrackViewController *screen, const TeamLeaderCommandData &item)
{
    // The two screens can close independently while the server works, so each has its own guarded
    // pointer and is checked separately.
    QPointer<SettingIssuingTrackViewController> issuing(screen);
    QPointer<LeaderOrderViewController> self(this);
    ViewControllerProgress::startLoading(screen);
    // Taken before sending: when the answer comes, this screen may be destroyed or show another
    // team, yet the item belongs to the team it was sent for.
    const qint64 teamId = m_teamInfo ? m_teamInfo->teamID : 0;
    sendTeamleaderMessage(LeaderOrderLogic::PublishTrack, {item}, [self, issuing, teamId, item](bool success) {
        platform::Dispatch::runOnMain([self, issuing, teamId, item, success] {
            if (issuing)
                ViewControllerProgress::stopLoading(issuing);
            // After a failure the issuing screen stays open and shows the message itself; the
            // store, the map and the rows are left alone.
            if (!success) {
                showLeaderTipLater(issuing.data(), sendCommandErrorMsgString());
                return;
            }
            // Stands before the check of self on purpose: the store and the map must follow the
            // server even when this screen has gone.
            const StoredTeam kept = keepPublished(teamId, {item});
            if (!self)
                return;
            // Adopted before the rows change, so a later setupData starts from the record that the
            // command was saved to.
            self->adoptStoredTeam(kept.team);
            self->trackPublished(item, issuing, kept.stored);
        });
    });
}

void LeaderOrderViewController::trackPublished(const TeamLeaderCommandData &item, SettingIssuingTrackViewController *screen,
                                               bool stored)
{
    // The server holds the command either way; the user learns this device does not.
    if (!stored)
        showTipsMsg(notStoredTip());
    const LeaderCommandCellDataPtr row = setupTableCellDataWithLeaderComamndData(item);
    if (!row)
        return;
    // Index 0 is the track's place, so a new track takes over from the old one or from the
    // selecting row, and there is no second track row.
    if (m_section1CellDatas.isEmpty())
        m_section1CellDatas.append(row);
    else
        m_section1CellDatas[0] = row;
    reload();
    // Going back is needed only while the issuing screen still exists; if the user has already
    // left it, the navigation stays as it is.
    if (screen && navigationController())
        navigationController()->popToViewController(this, true);
    ViewControllerProgress::showMessage(this, text("指令发布成功"));
}

void LeaderOrderViewController::openPointIssuing()
{
    // The count covers the point rows built so far, including those published since the last
    // rebuild. With a limit of 10 and 7 points listed, the issuing screen is allowed 3 more; at 10
    // it does not open.
    if (m_pointCommandCount >= LeaderOrderLogic::kMostPoints) {
        ViewControllerProgress::showMessage(this, text("每个队伍只能发布10个点"));
        return;
    }
    auto *screen = new SettingIssuingPointViewController;
    screen->setPointLimitCount(LeaderOrderLogic::kMostPoints - m_pointCommandCount);
    // Gives the issuing screen the commands of the current team record, so it knows what is
    // already published.
    if (m_teamInfo)
        screen->setPublishedItems(m_teamInfo->leaderCommandData.value_or(QList<TeamLeaderCommandData>()));
    QPointer<LeaderOrderViewController> self(this);
    screen->setConfirmBlock([self](SettingIssuingPointViewController *issuing, const QList<TeamLeaderCommandData> &items) {
        if (self)
            self->publishPoints(issuing, items);
    });
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void LeaderOrderViewController::publishPoints(SettingIssuingPointViewController *screen, const QList<TeamLeaderCommandData> &items)
{
    QPointer<SettingIssuingPointViewController> issuing(screen);
    QPointer<LeaderOrderViewController> self(this);
    // An empty list sends nothing. Unlike publishTrack, this method starts no overlay; it only
    // stops the one on the issuing screen, and this early way out has to do so too.
    if (items.isEmpty()) {
        ViewControllerProgress::stopLoading(screen);
        return;
    }
    const qint64 teamId = m_teamInfo ? m_teamInfo->teamID : 0;
    sendTeamleaderMessage(LeaderOrderLogic::PublishPoints, items, [self, issuing, teamId, items](bool success) {
        platform::Dispatch::runOnMain([self, issuing, teamId, items, success] {
            if (issuing)
                ViewControllerProgress::stopLoading(issuing);
            if (!success) {
                showLeaderTipLater(issuing.data(), sendCommandErrorMsgString());
                return;
            }
            // As in publishTrack, the store and the map are brought up to date before it matters
            // whether this screen still exists. The points are saved together in one call.
            const StoredTeam kept = keepPublished(teamId, items);
            if (!self)
                return;
            self->adoptStoredTeam(kept.team);
            self->pointsPublished(items, issuing, kept.stored);
        });
    });
}

void LeaderOrderViewController::pointsPublished(const QList<TeamLeaderCommandData> &items, SettingIssuingPointViewController *screen,
                                                bool stored)
{
    if (!stored)
        showTipsMsg(notStoredTip());
    // Each point row built here also raises m_pointCommandCount, so the next visit to
    // openPointIssuing sees the smaller remainder.
    for (const TeamLeaderCommandData &item : items) {
        if (LeaderCommandCellDataPtr row = setupTableCellDataWithLeaderComamndData(item))
            m_section1CellDatas.append(row);
    }
    reload();
    if (screen && navigationController())
        navigationController()->popToViewController(this, true);
    ViewControllerProgress::showMessage(this, text("指令发布成功"));
}

// ---- cancelling

void LeaderOrderViewController::askToCancel(const LeaderCommandCellDataPtr &row)
{
    if (!row)
        return;
    // Type 1 is the track; any other type gets the question about a point.
    const bool track = row->commandData.type == 1;
    auto *sheet = new LYTActionSheet(track ? text("确定要删除该轨迹吗？") : text("确定要删除该点吗？"), text("取消"),
                                     QList<ActionSheetItem>{ActionSheetItem(text("删除"), Palette::color(PaletteRole::DangerSoft), true)});
    QPointer<LeaderOrderViewController> self(this);
    // Held weakly, because a team change may rebuild the rows while the sheet is open. The old row
    // is then gone, lock() gives null, and cancelCommand returns without a request.
    std::weak_ptr<LeaderCommandCellData> weakRow = row;
    sheet->showInView(view(), [self, weakRow](qint64 index) {
        // The sheet has one entry besides its cancel button, so index 0 is the deletion.
        if (self && index == 0)
            self->cancelCommand(weakRow.lock());
    });
}

void LeaderOrderViewController::cancelCommand(const LeaderCommandCellDataPtr &row)
{
    // The team is checked again, since it may have been unset while the sheet was open.
    if (!row || !m_teamInfo)
        return;
    ViewControllerProgress::startLoading(this);
    QPointer<LeaderOrderViewController> self(this);
    const qint64 teamId = m_teamInfo->teamID;
    // The callback holds the row strongly, so its item is still there when the answer comes, even
    // if the list has been rebuilt without it.
    assistObject().cancelZTeamLeaderCommand(
        teamId, {row->commandData}, [self, teamId, row](qint32 code, const QString &message, const QByteArray &) {
            // Code 0 alone counts as success. The store and the map are handled before the check
            // of self, as for publishing; after a failure neither is touched.
            const StoredTeam kept = code == 0 ? dropCancelled(teamId, {row->commandData}) : StoredTeam{};
            if (!self)
                return;
            ViewControllerProgress::stopLoading(self);
            if (code != 0) {
                // The server keeps the item: so do the row and the store.
                self->showTipsMsg(LeaderOrderLogic::cancelErrorText(message));
                return;
            }
            // Has to come before commandCancelled, which may rebuild the rows from m_teamInfo and
            // would otherwise bring back the cancelled item from an older record.
            self->adoptStoredTeam(kept.team);
            self->commandCancelled(row, kept.stored);
        });
}

void LeaderOrderViewController::commandCancelled(const LeaderCommandCellDataPtr &row, bool stored)
{
    const TeamLeaderCommandData item = row->commandData;
    if (!stored)
        showTipsMsg(notStoredTip());
    // Compares pointers, not contents: after a rebuild a row for the same item is another object,
    // and the result is -1.
    const qint64 index = m_section1CellDatas.indexOf(row);
    if (index < 0) {
        // The rows were rebuilt while the cancellation was under way: build them again from the store.
        setupData();
        reload();
    } else if (item.type == 1) {
        // The track's place must not stay empty, or the first point would move to index 0 and the
        // next published track would overwrite it.
        m_section1CellDatas.removeAt(index);
        m_section1CellDatas.insert(0, selectTrackCellData());
        reload();
    } else {
        // Frees one place under the limit. The rebuilding branch does not need this, because
        // setupData counts afresh.
        m_pointCommandCount = std::max<qint64>(0, m_pointCommandCount - 1);
        m_section1CellDatas.removeAt(index);
        // The row leaves the data before the table hears of it, so numberOfRowsInSection already
        // answers with the new size. Before the view is loaded there is no table to tell.
        if (isViewLoaded())
            tableView()->deleteRowsAtIndexPaths({IndexPath{1, int(index)}});
    }
}

// ---- table

int LeaderOrderViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int LeaderOrderViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(section == 0 ? m_section0CellDatas.size() : m_section1CellDatas.size());
}

platform::TableViewCell *LeaderOrderViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const auto &rows = indexPath.section == 0 ? m_section0CellDatas : m_section1CellDatas;
    const AKTableViewCellDataPtr row = rows.value(indexPath.row);
    // An index beyond the rows gives a null row, which gets a blank cell instead of being
    // dereferenced.
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double LeaderOrderViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return kInviteRowHeight;
    const AKTableViewCellDataPtr row = m_section1CellDatas.value(indexPath.row);
    // A missing row, or one whose height is 0 or less, falls back to the height of the invitation
    // rows.
    return row && row->height > 0 ? row->height : kInviteRowHeight;
}

double LeaderOrderViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? kSection0HeaderHeight : kSection1HeaderHeight;
}

double LeaderOrderViewController::heightForFooterInSection(TableView *, int)
{
    return kSectionFooterHeight;
}

QWidget *LeaderOrderViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    // Only the section with the track and the points has a header view; the first gets none and a
    // height close to zero.
    if (section != 1)
        return nullptr;
    const int width = tableView->width();
    auto *header = new QWidget;
    header->resize(width, int(kSection1HeaderHeight));
    platform::setBackgroundColor(header, Palette::color(PaletteRole::Paper));
    auto *title = new QLabel(text("发布轨迹和点"), header);
    title->setFont(KitStyle::font(FontRole::Title));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextSubtle)));
    // Starts 15 from the left and reaches the right edge; the lower bound of 0 avoids a negative
    // width in a very narrow table. The title takes 15 to 35 from the top and the note 35 to 55,
    // which fits the header's 60.
    title->setGeometry(15, 15, std::max(0, width - 15), 20);
    auto *note = new QLabel(text("队员加载队伍到地图时将加载队长发布的轨迹和点"), header);
    note->setFont(KitStyle::font(FontRole::Detail));
    note->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    note->setGeometry(15, 35, std::max(0, width - 15), 20);
    return header;
}

void LeaderOrderViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const auto &rows = indexPath.section == 0 ? m_section0CellDatas : m_section1CellDatas;
    // A copy of the shared pointer, not a reference into the list: the row's block stays alive
    // while it runs, even if it causes the lists to be rebuilt.
    const AKTableViewCellDataPtr row = rows.value(indexPath.row);
    // Command rows set no selectedBlock here; their action hangs on the delete button instead.
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}
