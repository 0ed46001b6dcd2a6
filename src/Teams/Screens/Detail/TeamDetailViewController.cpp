/*
 * Shows one team as a table of grouped rows under a picture header, and sends the user's changes
 * to a shared TeamDetailLogic, which holds the team. viewDidLoad installs the hooks first, then
 * builds the table and the rows, and asks the logic to refresh last. Row objects are built once;
 * their config blocks read the logic again later, so a change becomes visible through
 * reloadTable(). That call is made by the logic's hooks, by team changes, by the map note and by
 * the hand-microphone link. Other screens are reached through the route objects, with guarded
 * pointers in the callbacks that may come late.
 */
#include "Teams/Screens/Detail/TeamDetailViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/FileDataUploadTask.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Teams/Logic/Detail/TeamDetailLogic.h"
#include "Teams/Screens/List/MyTeamViewController.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Media/MediaRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Share/ShareRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Share/Services/ShareData/ShareData.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr int kDetailSendButtonHeight = 46;
// Holds the leave button with its margins: 20 above, 44 for the button, and 26 left below it.
constexpr int kDetailFooterHeight = 90;
constexpr int kDetailLeaveButtonInset = 15;
constexpr int kDetailLeaveButtonTop = 20;
constexpr int kDetailLeaveButtonHeight = 44;
constexpr double kDetailRowHeight = 44;
constexpr double kDetailSectionGap = 10;
// Leaves 5 points under the 30-point hand-microphone button that viewForFooterInSection() puts
// there.
constexpr double kDetailSharingFooterHeight = 35;
// Practically no header: the mute row follows the sharing footer, which already makes the gap.
constexpr double kDetailNoHeader = 0.1;
// A fraction of one; uploadPicture() multiplies it by 100 for the JPEG writer, which gives 70.
constexpr double kDetailPictureQuality = 0.7;

using platform::keytext::text;

// Messages outlive the screen: a late refusal still reaches the user wherever they are.
void detailShowOnKeyWindow(const QString &message)
{
    ViewProgress::showMessageOnKeyWindow(message);
}

QPushButton *detailColoredButton(QWidget *parent, const QString &title, PaletteRole background)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(KitStyle::font(FontRole::Text));
    button->setCursor(Qt::PointingHandCursor);
    // The first arg call fills %1 and %2 together and the second fills %3. The brand colour gets
    // square corners (0 px), as its button spans the whole width of the screen; any other role
    // gets 5 px.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: %3px; }")
                              .arg(Palette::css(PaletteRole::OnBrand), Palette::css(background))
                              .arg(background == PaletteRole::Brand ? 0 : 5));
    return button;
}

// Titles 14 points, details 13, as every row of this screen.
void detailApplyFonts(AKTableViewCellData &row)
{
    // Each appearance is copied before its font is set, so that the new font stays with this row
    // even if other rows point to the same appearance object.
    row.titleAppearence = row.titleAppearence->copy();
    row.titleAppearence->font = KitStyle::font(FontRole::Body);
    row.detailAppearence = row.detailAppearence->copy();
    row.detailAppearence->font = KitStyle::font(FontRole::Detail);
}

// T picks the row class: the plain one by default, AKSwitchCellData for rows with a switch. The
// row starts with the fixed height of 44; a caller that wants it measured from its text sets the
// height to 0 afterwards.
template <class T = AKTableViewCellData>
std::shared_ptr<T> detailMakeRow(const QString &title, const QString &detail, qint64 style, qint64 accessory)
{
    auto row = AKTableViewCellData::cellDataWithTitle<T>(title, detail, style, accessory);
    detailApplyFonts(*row);
    row->height = kDetailRowHeight;
    return row;
}

} // namespace

// No team is passed in here. One has to be set through setTeamInfo() before the view loads,
// because setupCellData() reads through teamInfo() without a null test.
TeamDetailViewController::TeamDetailViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_logic(TeamDetailLogic::create({}, TeamBusinessHandler::sharedInstance(), platform::NotificationCenter::defaultCenter()))
{
}

TeamDetailViewController::~TeamDetailViewController()
{
    // A change still waiting for its reply is applied when the reply comes; only the screen goes.
    m_logic->detach();
    // The hooks go by position: redraw the table, refresh the header, show or hide the loading
    // sign, show a message, team left. Only the message hook stays, as it is a free function that
    // needs no screen.
    m_logic->setHooks({{}, {}, {}, detailShowOnKeyWindow, {}});
    // The table and its header call back into this object, so they are unhooked while it still
    // exists.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_teamHeadView)
        m_teamHeadView->setDelegate(nullptr);
}

// The screen keeps no team of its own; the logic's is the only one, so both work on the same
// object. It can be null before a team is set.
KorvaIMTeamInfoPtr TeamDetailViewController::teamInfo() const
{
    return m_logic->team();
}

// Before the view is loaded this only hands the team to the logic, as viewDidLoad sets up the bar
// button itself.
void TeamDetailViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    m_logic->setTeamInfo(team);
    if (isViewLoaded())
        updateRightBarButton();
}

// ---- set-up

void TeamDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("队伍信息"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    updateRightBarButton();
    // Has to be known before setupTableView() and setupCellData(): the first picks the leave
    // button's title from it, the second the rows that only a leader gets or can open.
    m_isTeamLeader = m_logic->isTeamLeader();

    // The logic is shared and can outlive the screen, so the hooks test this guarded pointer
    // instead of using a bare this.
    QPointer<TeamDetailViewController> self(this);
    m_logic->setHooks({
        [self] {
            if (self)
                self->reloadTable();
        },
        [self] {
            if (self && self->m_teamHeadView)
                self->m_teamHeadView->setTeamInfo(self->teamInfo());
        },
        [self](bool busy) {
            if (!self)
                return;
            if (busy)
                ViewControllerProgress::startLoading(self);
            else
                ViewControllerProgress::stopLoading(self);
        },
        detailShowOnKeyWindow,
        [self] {
            if (self)
                self->teamLeft();
        },
    });

    setupTableView();
    auto *send = detailColoredButton(view(), text("发消息"), PaletteRole::Brand);
    send->setObjectName(QStringLiteral("sendMessage"));
    // The team is read at the click, not when the button is made, so the chat opens with the team
    // the logic holds by then.
    connect(send, &QPushButton::clicked, this, [this] {
        MessagingRoutes::shared().openChat(navigationController(), teamInfo());
    });
    m_sendButton = send;
    setupCellData();
    // Called by hand to place the views just created; a layout pass that ran before both the table
    // and the send button existed has returned early.
    viewDidLayoutSubviews();

    // The work is moved to the main thread, where views may be touched. The change is copied into
    // the inner block, and self is tested there because the screen may be gone by the time it
    // runs.
    TeamBusinessHandler::sharedInstance().addBusinessObserver(this, [self](const TeamBusinessChange &change) {
        platform::Dispatch::runOnMain([self, change] {
            if (self)
                self->teamPushHandler(change);
        });
    });
    // The map switch follows the loaded team wherever it is changed.
    platform::NotificationCenter::defaultCenter().observe<LoadingTeamChangeNote>(
        this, [this](const LoadingTeamChangeNote &) { reloadTable(); });
    // The sharing footer follows the hand-microphone link.
    connect(&APRScommunication::sharedInstance(), &APRScommunication::channelStateChanged, this, [this] { reloadTable(); });
    // Comes last, so that whatever it reports through the hooks finds the table, the header and
    // the rows in place.
    m_logic->refresh();
}

// Builds the table with its header and footer but without rows: m_sections is filled by
// setupCellData(), which then reloads. The sizes set here are provisional, as
// viewDidLayoutSubviews() sets them again.
void TeamDetailViewController::setupTableView()
{
    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setObjectName(QStringLiteral("teamDetailTable"));
    table->setDataSource(this);
    table->setTableDelegate(this);
    m_tableView = table;

    auto *head = new TeamHeadView;
    head->setDelegate(this);
    head->setTeamInfo(teamInfo());
    m_teamHeadView = head;
    table->setTableHeaderView(head);

    auto *footer = new QWidget;
    footer->resize(view()->width(), kDetailFooterHeight);
    // leaveTeamButtonClick() reads this title back to word its question, so a new title changes
    // the question too.
    auto *leave = detailColoredButton(footer, m_isTeamLeader ? text("解散队伍") : text("退出队伍"), PaletteRole::DangerMuted);
    leave->setObjectName(QStringLiteral("leaveTeam"));
    leave->setGeometry(kDetailLeaveButtonInset, kDetailLeaveButtonTop, view()->width() - 2 * kDetailLeaveButtonInset, kDetailLeaveButtonHeight);
    connect(leave, &QPushButton::clicked, this, &TeamDetailViewController::leaveTeamButtonClick);
    m_leaveButton = leave;
    table->setTableFooterView(footer);
}

// Stacks the table above the send button. With a height of 667 and a content top of 64 the table
// gets 667 - 64 - 46 = 557 points, and the button starts right below it at 621.
void TeamDetailViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (!m_tableView || !m_sendButton)
        return;
    const int top = NavigationBarConfit::contentRect(this).top();
    const int w = view()->width();
    const int h = view()->height();
    m_tableView->setGeometry(0, top, w, h - top - kDetailSendButtonHeight);
    m_sendButton->setGeometry(0, h - kDetailSendButtonHeight, w, kDetailSendButtonHeight);
    if (m_teamHeadView)
        m_teamHeadView->resize(w, TeamHeadView::kHeight);
    if (m_leaveButton) {
        // The button's parent is the table's footer view. It has to be widened along with the
        // button, or the button would be cut off at the old width.
        m_leaveButton->parentWidget()->resize(w, kDetailFooterHeight);
        m_leaveButton->setGeometry(kDetailLeaveButtonInset, kDetailLeaveButtonTop, w - 2 * kDetailLeaveButtonInset, kDetailLeaveButtonHeight);
    }
}

// Offers the invitation only for a team that is shared, and only if the invite route is installed.
// In any other case the item is cleared, so a button set earlier does not stay behind. Call it
// again whenever the team may have changed.
void TeamDetailViewController::updateRightBarButton()
{
    const KorvaIMTeamInfoPtr team = teamInfo();
    if (!team || !team->teamInfoExt.isShare || !TeamsRoutes::shared().openTeamInvite.isInstalled()) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    QPointer<TeamDetailViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("邀请队员"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                TeamsRoutes::shared().openTeamInvite(self, self->teamInfo(), false);
        },
        this));
}

// The rows are made once; what they show comes from the team each time the table draws.
void TeamDetailViewController::setupCellData()
{
    QPointer<TeamDetailViewController> self(this);
    // The config blocks hold the logic itself, so they need no test for the screen and keep the
    // logic alive as long as the rows exist. Blocks that open other screens use the guarded
    // pointer instead.
    const auto logic = m_logic;

    // A team can lack its creater: the detail is then empty and a tap does nothing.
    auto leader = detailMakeRow(text("队长"), teamInfo()->creater ? teamInfo()->creater->nickName : QString(), 1, 1);
    leader->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self && self->teamInfo()->creater)
            ProfileRoutes::shared().openUserHomeWithUser(self, self->teamInfo()->creater);
    };
    auto members = detailMakeRow(text("队员"), QString(), 1, 1);
    members->configBlock = [logic](AKTableViewCellData &row) {
        // The localized text carries a %d that is replaced by hand: 12 members give "共12名".
        row.detailText = text("共%d名").replace(QStringLiteral("%d"), QString::number(logic->team()->memberCount));
    };
    members->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            TeamsRoutes::shared().openTeamMembers(self, self->teamInfo());
    };
    auto nickname = detailMakeRow(text("我在队伍中的昵称"), QString(), 1, 1);
    nickname->configBlock = [logic](AKTableViewCellData &row) {
        row.detailText = logic->team()->personalSetting ? logic->team()->personalSetting->nickName : QString();
    };
    nickname->selectedBlock = [self](TableView *, const IndexPath &) {
        if (!self)
            return;
        const auto &setting = self->teamInfo()->personalSetting;
        // personalSetting can be null, in which case the editor starts empty. The identifier comes
        // back with the result and tells a nickname from a team name or a description.
        self->openTextEditor(text("昵称"), setting ? setting->nickName : QString(), 0, TeamDetailLogic::kNicknameEdit);
    };
    m_cellDataArray1 = {leader, members, nickname};
    // Only the leader gets this fourth row. It is appended last, so the three rows before it have
    // the same index for everyone.
    if (m_isTeamLeader) {
        auto manage = detailMakeRow(text("队长管理"), QString(), 1, 1);
        manage->selectedBlock = [self](TableView *, const IndexPath &) {
            if (self)
                TeamsRoutes::shared().openTeamLeaderManage(self, self->teamInfo());
        };
        m_cellDataArray1.append(manage);
    }

    auto loadToMap = detailMakeRow<AKSwitchCellData>(text("加载到地图上"), QString(), 1, 0);
    loadToMap->selectionStyle = 0;
    loadToMap->configBlock = [logic](AKTableViewCellData &row) {
        // The cast relies on the row having been made as AKSwitchCellData; this block must not be
        // set on a plain row.
        static_cast<AKSwitchCellData &>(row).on = logic->isLoadedOnMap();
    };
    loadToMap->valueChangedBlock = [logic](AKSwitchCellData &row) { logic->setLoadedOnMap(row.on); };

    auto share = detailMakeRow<AKSwitchCellData>(text("共享我的位置"), text("开启后可通过网络和手麦共享我的位置"), 3, 0);
    // Zero asks for a measured height: the detail is a longer text that also switches to the
    // waiting notice, so heightForRowAtIndexPath() works it out each time.
    share->height = 0;
    share->selectionStyle = 0;
    share->configBlock = [logic](AKTableViewCellData &row) {
        // Without a personal setting the switch counts as off.
        const auto &setting = logic->team()->personalSetting;
        static_cast<AKSwitchCellData &>(row).on = setting && setting->isShareLocation;
        row.detailText = logic->isSharePending() ? text("等待同步到服务器") : text("开启后可通过网络和手麦共享我的位置");
    };
    // The logic may refuse the change, so its answer is read here. The request and the refusal
    // message do not depend on the screen; only the redraw does.
    share->valueChangedBlock = [self, logic](AKSwitchCellData &row) {
        if (logic->setShareLocation(row.on) == TeamDetailLogic::ShareSwitch::RefusedLimit)
            detailShowOnKeyWindow(text("最多只能共享5个队伍，请取消其它队伍的共享后再开启"));
        // The switch shows the state the logic kept (back off after a refusal).
        if (self)
            self->reloadTable();
    };
    m_cellDataArray2 = {loadToMap, share};

    m_msgNoAwakeCellData = detailMakeRow<AKSwitchCellData>(text("消息免打扰"), QString(), 1, 0);
    m_msgNoAwakeCellData->selectionStyle = 0;
    m_msgNoAwakeCellData->configBlock = [logic](AKTableViewCellData &row) {
        static_cast<AKSwitchCellData &>(row).on = logic->isMsgNoAwake();
        // While the change waits for the server the row says so; otherwise the detail is cleared,
        // which removes an earlier notice.
        row.detailText = logic->isMsgNoAwakePending() ? text("等待同步到服务器") : QString();
    };
    m_msgNoAwakeCellData->valueChangedBlock = [logic](AKSwitchCellData &row) { logic->setMsgNoAwake(row.on); };

    // Everyone sees the setting, but only the leader gets the accessory and a block to open it.
    // The two conditions have to stay in step, or the row would promise a tap that does nothing.
    auto sharePeriod = detailMakeRow(text("队员位置分享设置"), QString(), 1, m_isTeamLeader ? 1 : 0);
    sharePeriod->configBlock = [self, logic](AKTableViewCellData &row) {
        // The two lists belong to the screen and not to the logic, which is why this config block
        // tests self.
        if (self)
            row.detailText = TeamDetailLogic::sharePeriodText(*logic->team(), self->m_miniTimes, self->m_miniDistancs);
    };
    if (m_isTeamLeader) {
        sharePeriod->selectedBlock = [self](TableView *, const IndexPath &) {
            if (!self)
                return;
            // The callback is handed to another screen and may run after this one is gone, so it
            // carries a guarded pointer of its own.
            QPointer<TeamDetailViewController> detail(self);
            TeamsRoutes::shared().openTeamShareLocation(self, self->teamInfo(), [detail] {
                if (detail)
                    detail->reloadTable();
            });
        };
    } else {
        sharePeriod->selectionStyle = 0;
    }
    auto live = detailMakeRow(text("队伍直播"), QString(), 1, 1);
    live->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            TeamsRoutes::shared().openTeamLive(self, self->teamInfo());
    };
    m_cellDataArray3 = {sharePeriod, live};

    m_descCellData = detailMakeRow(text("队伍描述"), teamInfo()->teamDesc, 3, m_isTeamLeader ? 1 : 0);
    // Measured from the text, like the sharing row, since a description can take several lines.
    m_descCellData->height = 0;
    m_descCellData->configBlock = [logic](AKTableViewCellData &row) { row.detailText = logic->team()->teamDesc; };
    if (m_isTeamLeader) {
        m_descCellData->selectedBlock = [self](TableView *, const IndexPath &) {
            if (self)
                self->openTextEditor(text("队伍描述"), self->teamInfo()->teamDesc, 1, TeamDetailLogic::kDescriptionEdit);
        };
    } else {
        m_descCellData->selectionStyle = 0;
    }
    // The order of this list is the order on screen, and a section's index in the table is its
    // position here. A new section needs an entry here and a case in rowsOf(), or it shows up
    // without rows.
    m_sections = {Section::Members, Section::Switches, Section::MsgNoAwake, Section::Sharing, Section::Description};
    reloadTable();
}

// Maps a section to its rows for the whole data source, so counts, cells, heights and taps agree.
// The sections with a single row wrap it in a list, which lets callers treat all sections alike.
QList<AKTableViewCellDataPtr> TeamDetailViewController::rowsOf(Section section) const
{
    switch (section) {
    case Section::Members: return m_cellDataArray1;
    case Section::Switches: return m_cellDataArray2;
    case Section::MsgNoAwake: return {m_msgNoAwakeCellData};
    case Section::Sharing: return m_cellDataArray3;
    case Section::Description: return {m_descCellData};
    }
    return {};
}

// Returns the first row whose title matches exactly, in screen order, or null. Titles are
// localized, so the argument has to be the localized text as well.
AKTableViewCellDataPtr TeamDetailViewController::rowWithTitle(const QString &title) const
{
    for (Section section : m_sections)
        for (const AKTableViewCellDataPtr &row : rowsOf(section))
            if (row && row->titleText == title)
                return row;
    return {};
}

// Finds the row by pointer, not by content, so it has to be the very object held in the lists. The
// sharing switch, for example, is the second row of the second section and gives {1, 1}; a row
// that is not in the table gives nullopt.
std::optional<IndexPath> TeamDetailViewController::indexPathOfRow(const AKTableViewCellDataPtr &row) const
{
    for (int section = 0; section < m_sections.size(); ++section) {
        const int index = int(rowsOf(m_sections.at(section)).indexOf(row));
        if (index >= 0)
            return IndexPath{section, index};
    }
    return std::nullopt;
}

// Does nothing while there is no table, so callers need no check of their own.
void TeamDetailViewController::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- the table

int TeamDetailViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_sections.size());
}

int TeamDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    // The range is tested here because m_sections.value() would turn a bad index into the enum's
    // zero value, and the rows of that section would be counted instead.
    return section >= 0 && section < m_sections.size() ? int(rowsOf(m_sections.at(section)).size()) : 0;
}

platform::TableViewCell *TeamDetailViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // value() yields a null pointer for a row index out of range, which ends in a blank cell
    // instead of a failed assertion.
    const AKTableViewCellDataPtr row = rowsOf(m_sections.value(indexPath.section)).value(indexPath.row);
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double TeamDetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr row = rowsOf(m_sections.value(indexPath.section)).value(indexPath.row);
    if (!row)
        return kDetailRowHeight;
    // Rows made by detailMakeRow() return their 44 here; only those whose height was put back to 0
    // go on to be measured.
    if (row->height > 0)
        return row->height;
    // The row is brought up to date before it is measured, since its detail text can change
    // between draws. The result never falls below the usual height: 30 measured gives 44, while 61
    // stays 61.
    row->updateCellData();
    return std::max(kDetailRowHeight, AKTableViewCellData::heightForCellData(*row));
}

double TeamDetailViewController::heightForHeaderInSection(TableView *, int section)
{
    return m_sections.value(section) == Section::MsgNoAwake ? kDetailNoHeader : kDetailSectionGap;
}

double TeamDetailViewController::heightForFooterInSection(TableView *, int section)
{
    // The height is kept even when the footer is empty, so the rows below do not jump when the
    // hand-microphone line comes or goes.
    return m_sections.value(section) == Section::Switches ? kDetailSharingFooterHeight : kDetailSectionGap;
}

// Builds a new footer on each call from the state at that moment. The hand-microphone line needs
// location sharing to be on, and then either a connected microphone or no network. With a network
// and no microphone the footer stays empty; if the microphone is connected, that text wins even
// without a network.
QWidget *TeamDetailViewController::viewForFooterInSection(TableView *, int section)
{
    auto *footer = new QWidget;
    if (m_sections.value(section) != Section::Switches)
        return footer;
    const KorvaIMTeamInfoPtr team = teamInfo();
    const bool sharing = team && team->personalSetting && team->personalSetting->isShareLocation;
    const bool connected = APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected;
    const bool offline = InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable;
    if (!sharing || !(connected || offline))
        return footer;
    auto *button = new QPushButton(footer);
    button->setObjectName(QStringLiteral("handMicrophoneFooter"));
    button->setFont(KitStyle::font(FontRole::Detail));
    button->setGeometry(10, 0, view()->width(), 30);
    button->setFlat(true);
    auto *label = new QLabel(button);
    label->setGeometry(0, 0, view()->width(), 30);
    // The label covers the whole button, so it has to let mouse events through or the button would
    // never be clicked.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(button->font());
    label->setTextFormat(Qt::RichText);
    const QString grey = Palette::color(PaletteRole::SecondaryText).name();
    if (connected) {
        // The label reads its text as rich text, so the localized part is escaped; a "<" or "&" in
        // it would otherwise be taken as markup.
        label->setText(QStringLiteral("<span style=\"color:%1\">&nbsp;&nbsp;%2</span>")
                           .arg(grey, text("驰峦手麦已连接，可以通过手麦共享位置").toHtmlEscaped()));
    } else {
        // The three-string arg fills %1 to %3 in one pass, and the last arg then fills %4, the
        // only marker left, with the colour of the underlined part.
        label->setText(QStringLiteral("<span style=\"color:%1\">&nbsp;&nbsp;%2</span>"
                                      "<span style=\"color:%4; text-decoration: underline\">%3</span>")
                           .arg(grey, text("当前无网络，只能通过手麦共享位置，").toHtmlEscaped(), text("去连接驰峦手麦").toHtmlEscaped()).arg(Palette::css(PaletteRole::Brand)));
        QPointer<TeamDetailViewController> self(this);
        // Only this branch connects the click: once the microphone is connected there is nothing
        // left to open, and the line is plain information.
        connect(button, &QPushButton::clicked, this, [self] {
            if (self)
                self->openHandMicrophone();
        });
    }
    button->setAccessibleName(label->text());
    return footer;
}

void TeamDetailViewController::openHandMicrophone()
{
    SafetyRoutes::shared().openHandMicrophone(this);
}

void TeamDetailViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The highlight is taken off first, so that it does not remain when the user comes back from a
    // screen the row opens. Rows without a selected block, such as the switches, end here.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AKTableViewCellDataPtr row = rowsOf(m_sections.value(indexPath.section)).value(indexPath.row);
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}

// ---- editors and the header

void TeamDetailViewController::openTextEditor(const QString &title, const QString &preText, quint8 editType,
                                              const QString &identifier)
{
    // One editor serves the team name, the nickname and the description. The identifier given here
    // returns in finishedEditText(), where it is the only sign of which text was edited.
    auto *editor = new TeamTextEditViewController;
    editor->setTitle(title);
    editor->setPreText(preText);
    editor->setEditType(editType);
    editor->setIdentifyString(identifier);
    editor->setDelegate(this);
    // The editor may outlive this screen on a stack that is being unwound.
    connect(this, &QObject::destroyed, editor, [editor] { editor->setDelegate(nullptr); });
    pushViewController(editor);
}

void TeamDetailViewController::finishedEditText(TeamTextEditViewController *, const std::optional<QString> &text,
                                                const QString &identifyString)
{
    // The text is optional and is passed on as it came, so an absent text stays distinct from an
    // empty one.
    m_logic->finishedEditText(text, identifyString);
}

void TeamDetailViewController::teamHeadViewDidClick(TeamHeadView *, quint8 index)
{
    const KorvaIMTeamInfoPtr team = teamInfo();
    switch (index) {
    case TeamHeadView::kQRCodeButton:
        showQRCode();
        return;
    case TeamHeadView::kPictureButton:
        // A team with a picture opens it in the gallery for anyone. Without one (id 0) the leader
        // gets the picker instead, and for other members the tap does nothing.
        if (team->picID() != 0)
            MediaRoutes::shared().openGallery(this, QVariantList{team->picID()}, 0);
        else if (m_isTeamLeader)
            showImagePicker();
        return;
    case TeamHeadView::kEditPictureButton:
        if (m_isTeamLeader)
            showImagePicker();
        return;
    // Any other index counts as a tap on the team name, which only the leader can edit.
    default:
        if (m_isTeamLeader)
            openTextEditor(text("队名"), team->teamName, 0, TeamDetailLogic::kNameEdit);
        return;
    }
}

void TeamDetailViewController::showImagePicker()
{
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    QPointer<TeamDetailViewController> self(this);
    // uploadPicture() has read the file into memory when it returns, so the files can be deleted
    // right after it. They are deleted even if the screen is gone and nothing is uploaded.
    MediaRoutes::shared().pickImages(this, request, [self](const QStringList &paths) {
        if (self)
            self->uploadPicture(paths);
        // The picker's temporary files are ours once handed over.
        for (const QString &path : paths)
            QFile::remove(path);
    });
}

void TeamDetailViewController::uploadPicture(const QStringList &paths)
{
    // An empty list means no picture was chosen, so it ends without a message.
    if (paths.isEmpty())
        return;
    const QImage image(paths.first());
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    // The picture is decoded and written again as JPEG, whatever format it came in. A file that
    // cannot be decoded and a failed write end in the same message, before any upload starts.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", int(kDetailPictureQuality * 100))) {
        detailShowOnKeyWindow(text("图片无法读取"));
        return;
    }
    // The upload may finish after this screen has closed, so its callback goes to the logic and
    // not to the screen. The weak pointer keeps the upload from holding the logic alive; if the
    // logic is gone, the new id is dropped.
    const std::weak_ptr<TeamDetailLogic> weak = m_logic;
    // The team keeps its picture until the new id is sent: a cancelled upload changes nothing.
    m_pictureUpload = FileDataUploadTask::start(jpeg, 0, QString(), QString(), TaskCancel::ByUser, [weak](qint64 fileId) {
        if (const auto logic = weak.lock())
            logic->changePicture(fileId);
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_pictureUpload))
        progress->setShowsFailure(false); // the logic's message tells it
}

void TeamDetailViewController::showQRCode()
{
    QPointer<TeamDetailViewController> self(this);
    const KorvaIMTeamInfoPtr team = teamInfo();
    // Sharing starts from the code's own view, which calls back here. By then this screen may have
    // closed, hence the guarded pointer.
    ToolboxRoutes::shared().showTeamQRCode(team, team->qrCodeImage(), [self] {
        if (self)
            self->shareTeam();
    });
}

void TeamDetailViewController::shareTeam()
{
    ShareRoutes::ShareScreenRequest request;
    request.data = ShareData::shareDataWithTeamInfo(teamInfo());
    request.title = text("分享队伍");
    request.shareType = 2;
    // The share screen records the daily team-share experience for each share that went out.
    request.experienceType = ExperienceType::kTeamShare;
    ShareRoutes::shared().openShareScreen(this, request);
}

// ---- leaving

void TeamDetailViewController::leaveTeamButtonClick()
{
    // The question is built from the button's title: "退出队伍" gives "确定退出队伍？", and a leader is asked
    // about "解散队伍" in the same way.
    const QString action = m_leaveButton ? m_leaveButton->text() : QString();
    auto *alert = new QXAlertView(text("提示"), text("确定%@？").replace(QStringLiteral("%@"), action), text("取消"), text("确定"));
    QPointer<TeamDetailViewController> self(this);
    // Only the confirming button asks the logic to leave. The screen does not close here but in
    // teamLeft(), which the logic calls through its last hook.
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->m_logic->leaveTeam();
    });
    alert->show();
}

// Takes the chat out of the stack before going back. From list, chat, detail it leaves list,
// detail, so the pop that follows lands on the list and not in the chat.
void TeamDetailViewController::teamLeft()
{
    // The chat of a team the user left is no place to go back to.
    if (platform::NavigationController *navigation = navigationController()) {
        QList<platform::ViewController *> stack = navigation->viewControllers();
        for (int i = 0; i < stack.size(); ++i) {
            if (qobject_cast<DialogViewController *>(stack.at(i))) {
                stack.removeAt(i);
                navigation->setViewControllers(stack, false);
                // Only the lowest chat in the stack is removed. Stopping here also means the loop
                // does not go on with indexes that have shifted by one.
                break;
            }
        }
    }
    navigationControllerShouldPopBack();
}

// Returns null for a team that was not just created, or when no list lies below; callers then go
// back the usual way.
platform::ViewController *TeamDetailViewController::teamListBelow() const
{
    // Below a new team lie the create form and the invitations, which lead only back here: the
    // way back is the team list the creation started from, whichever of its kinds that was (my
    // teams, the map's team choice, the outing's share-to-team list).
    platform::NavigationController *navigation = navigationController();
    if (!m_isMyNewCreateTeam || !navigation)
        return nullptr;
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    // Searched from the top down, so the nearest list is found if the stack holds more than one.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (qobject_cast<MyTeamViewController *>(*it))
            return *it;
    }
    return nullptr;
}

// Returns false in both cases because it has already done the going back itself; a true would ask
// the caller to pop once more.
bool TeamDetailViewController::navigationControllerShouldPopBack()
{
    // A sharing change still waiting for its reply stays pending: the logic applies the reply.
    if (platform::ViewController *list = teamListBelow()) {
        navigationController()->popToViewController(list, true);
        return false;
    }
    dismissView();
    return false;
}

bool TeamDetailViewController::interactivePopShouldBegin()
{
    // The swipe itself takes this screen away, so the stack must not move while the finger is
    // down (the screen then on top would be swiped away as well): a new team's form and
    // invitations leave the stack first, and the swipe lands on the list below them.
    if (platform::ViewController *list = teamListBelow()) {
        platform::NavigationController *navigation = navigationController();
        QList<platform::ViewController *> stack = navigation->viewControllers();
        // For list, form, invitations, detail this gives from = 1 and to = 3, so two screens are
        // removed and list, detail remain. If the list lies directly below, from equals to and
        // nothing changes; the same holds if this screen is not in the stack, as to is then -1.
        const qsizetype from = stack.indexOf(list) + 1;
        const qsizetype to = stack.indexOf(this);
        if (from < to) {
            stack.remove(from, to - from);
            // Set without animation, since the swipe that is about to begin provides the movement.
            navigation->setViewControllers(stack, false);
        }
    }
    return true;
}

// Runs on the main thread, through the observer set in viewDidLoad. Only a member's leaving is
// passed to the logic, and before the redraw, so that the rows already show its effect.
void TeamDetailViewController::teamPushHandler(const TeamBusinessChange &change)
{
    if (change.name == kTeamMemberQuitNote)
        m_logic->teamMemberQuit(change.team);
    // The bar button is not part of the table, so reloading the rows would not bring it up to
    // date.
    updateRightBarButton();
    reloadTable();
}
