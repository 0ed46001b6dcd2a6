/*
 * Shows a leader's team settings as table sections: a row that opens the managers list, a sharing
 * switch and, for an outing team, two more switches. setupDataSource builds the rows once, and the
 * table methods look them up by section and row. A switch tap goes through tapSwitchCell to the
 * logic object, which sends the flag; a refusal puts the switch back. Stored state stays in the
 * logic's team record, and reloads read it from there through the config blocks. The team must be
 * set before the view loads, since the rows keep the logic object that exists when they are built.
 */
#include "Teams/Screens/Manage/TeamLeaderManageViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Teams/Logic/Manage/TeamManageLogic.h"
#include "Teams/Screens/Manage/TeamManagerslistViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr double kManageRowHeight = 60;
constexpr double kManageHeaderHeight = 1;
constexpr double kManageFooterHeight = 10;
constexpr int kCountLabelWidth = 30;
constexpr int kCountLabelHeight = 20;
constexpr int kCountLabelRightInset = 20;
constexpr int kCountLabelArrowGap = 12;

using platform::keytext::text;

// Titles 14 points, details 11, every row 60 high.
template <class T = AKTableViewCellData>
std::shared_ptr<T> manageRow(const char *title, const char *detail, qint64 accessory)
{
    auto row = AKTableViewCellData::cellDataWithTitle<T>(text(title), text(detail), 3, accessory);
    // Copies first, then fonts: the originals may be shared, and a font set on them would show up
    // wherever else they are used.
    row->titleAppearence = row->titleAppearence->copy();
    row->titleAppearence->font = KitStyle::font(FontRole::Body);
    row->detailAppearence = row->detailAppearence->copy();
    row->detailAppearence->font = KitStyle::font(FontRole::Footnote);
    row->height = kManageRowHeight;
    return row;
}

} // namespace

TeamLeaderManageViewController::TeamLeaderManageViewController(QObject *parent)
    : UIBaseTableViewController(parent)
    , m_logic(TeamLeaderManageLogic::create({}, platform::NotificationCenter::defaultCenter()))
{
    setStyle(TableView::Style::Grouped);
}

TeamLeaderManageViewController::~TeamLeaderManageViewController() = default;

KorvaIMTeamInfoPtr TeamLeaderManageViewController::teamInfo() const
{
    return m_logic->team();
}

void TeamLeaderManageViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    // The logic is replaced, not updated. Rows built earlier would go on reading the former
    // object, so this belongs before viewDidLoad.
    m_logic = TeamLeaderManageLogic::create(team, platform::NotificationCenter::defaultCenter());
}

void TeamLeaderManageViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("队长管理"));
    insetBelowTranslucentNavigationBar();
    // The rows are built before the reload at the end, which asks for the section counts.
    setupDataSource();
    TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setTableFooterView(new QWidget);

    // The managers list changes the count of the same record and says so.
    platform::NotificationCenter::defaultCenter().observe<TeamInfoChangedNote>(this, [this](const TeamInfoChangedNote &note) {
        const KorvaIMTeamInfoPtr &team = note.team;
        // A note without a team counts as concerning this one too; a note with another team's id
        // is ignored.
        if (teamInfo() && (!team || team->teamID == teamInfo()->teamID))
            reloadTable();
    });
    table->reloadData();
}

void TeamLeaderManageViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Coming back from the managers list shows the current count and flags again.
    reloadTable();
}

void TeamLeaderManageViewController::setupDataSource()
{
    m_dataSourceArray.clear();
    const KorvaIMTeamInfoPtr team = teamInfo();
    // Without a team the table stays empty. The config blocks below rely on this check, because
    // they dereference the logic's team.
    if (!team)
        return;
    QPointer<TeamLeaderManageViewController> self(this);
    // The blocks hold the logic by shared pointer and the screen by guarded pointer, so the rows
    // keep the logic alive but not the screen.
    const auto logic = m_logic;

    auto managers = manageRow("设置管理员", "管理员可以同意他人的入队请求", 1);
    managers->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->tapSettingCell();
    };
    // This row has to stay first in section 0, because cellForRowAtIndexPath places the count
    // label by that position.
    m_dataSourceArray.append({managers});

    // The helper captures by reference and is used inside this method alone; the blocks it stores
    // in the rows outlive the call and therefore capture by value.
    const auto switchRow = [&](const char *title, const char *detail, quint8 type,
                               void (TeamLeaderManageViewController::*tap)(AKSwitchCellData &)) {
        auto row = manageRow<AKSwitchCellData>(title, detail, 0);
        row->selectionStyle = 0;
        // A reload always shows the stored flag.
        row->configBlock = [logic, type](AKTableViewCellData &data) {
            static_cast<AKSwitchCellData &>(data).on = TeamLeaderManageLogic::flagOf(*logic->team(), type);
        };
        row->valueChangedBlock = [self, tap](AKSwitchCellData &data) {
            if (self)
                (self.data()->*tap)(data);
        };
        return row;
    };
    m_dataSourceArray.append({switchRow("允许队伍直播的分享", "关闭后队伍成员不能对队伍进行分享", TeamAssistObject::kSwitchShare,
                                        &TeamLeaderManageViewController::tapShareCell)});
    if (m_logic->isOutingTeam()) {
        m_dataSourceArray.append({switchRow("活动咨询", "关闭后不接受未参加活动的用户加入队伍", TeamAssistObject::kSwitchAdvisory,
                                            &TeamLeaderManageViewController::tapAdvisoryCell),
                                  switchRow("自动清理游客", "开启后在活动开始时会把游客统一踢出队伍",
                                            TeamAssistObject::kSwitchAutoClean, &TeamLeaderManageViewController::tapAutoCleanCell)});
    }
}

QLabel *TeamLeaderManageViewController::managerNumLabel()
{
    // The label ends up as a child of a table cell and is deleted along with it. The QPointer then
    // turns null and the next call creates a new label.
    if (!m_managerNumLabel) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("managerNumLabel"));
        label->setFont(KitStyle::font(FontRole::Caption));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryText)));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_managerNumLabel = label;
    }
    return m_managerNumLabel;
}

AKTableViewCellDataPtr TeamLeaderManageViewController::rowWithTitle(const QString &title) const
{
    for (const auto &section : m_dataSourceArray)
        for (const AKTableViewCellDataPtr &row : section)
            if (row->titleText == title)
                return row;
    return {};
}

std::optional<IndexPath> TeamLeaderManageViewController::indexPathOfRow(const AKTableViewCellDataPtr &row) const
{
    for (int section = 0; section < m_dataSourceArray.size(); ++section) {
        // Shared pointers compare by address, so this finds the very same row object, not one with
        // equal texts. For an outing team the last switch is found at section 2, row 1.
        const int index = int(m_dataSourceArray.at(section).indexOf(row));
        if (index >= 0)
            return IndexPath{section, index};
    }
    return std::nullopt;
}

void TeamLeaderManageViewController::reloadTable()
{
    // Before the view is loaded there is nothing to refresh, and viewDidLoad reloads the table
    // itself.
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- taps

void TeamLeaderManageViewController::tapSettingCell()
{
    auto *screen = new TeamManagerslistViewController;
    screen->setTeamInfo(teamInfo());
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void TeamLeaderManageViewController::tapShareCell(AKSwitchCellData &row)
{
    tapSwitchCell(row, TeamAssistObject::kSwitchShare, row.on);
}

void TeamLeaderManageViewController::tapAdvisoryCell(AKSwitchCellData &row)
{
    tapSwitchCell(row, TeamAssistObject::kSwitchAdvisory, row.on);
}

void TeamLeaderManageViewController::tapAutoCleanCell(AKSwitchCellData &row)
{
    // Switching off is sent at once; switching on is sent after the user agrees, as it removes
    // visitors from the team.
    if (!row.on) {
        tapSwitchCell(row, TeamAssistObject::kSwitchAutoClean, false);
        return;
    }
    QPointer<TeamLeaderManageViewController> self(this);
    // The alert answers later, so the row is kept alive by a shared pointer instead of the
    // reference, which is valid for this call.
    const auto held = std::static_pointer_cast<AKSwitchCellData>(row.shared_from_this());
    m_autoCleanAlert = UIAlertViewUtility::showYesOrNoWithMsg(text("开启后在活动开始时会把游客统一踢出队伍"), [self, held](int buttonIndex) {
        if (!self)
            return;
        if (buttonIndex == 1) {
            self->tapSwitchCell(*held, TeamAssistObject::kSwitchAutoClean, true);
            return;
        }
        // The tap has already turned the switch on, so a declined question sets the row back to
        // off. No request was sent, so there is nothing else to undo.
        held->on = false;
        self->reloadTable();
    });
}

void TeamLeaderManageViewController::tapSwitchCell(AKSwitchCellData &row, quint8 type, bool value)
{
    const auto held = std::static_pointer_cast<AKSwitchCellData>(row.shared_from_this());
    // Taken before the request starts, so it is the value to return to on refusal. For a switch
    // turned from off to on this is false. A team must be present here; rows exist only with one.
    const bool formerOn = TeamLeaderManageLogic::flagOf(*teamInfo(), type);
    QPointer<TeamLeaderManageViewController> self(this);
    ViewControllerProgress::startLoading(this);
    const bool sent = m_logic->setFlag(type, value, [self, held, formerOn](bool accepted, const QString &message) {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        // After acceptance nothing is left to do, because the row already shows the new value from
        // the tap.
        if (!accepted)
            self->switchBack(*held, formerOn, message);
    });
    // A request that could not be started is handled like a refusal, but with an empty message, so
    // the switch returns without a text.
    if (!sent) {
        ViewControllerProgress::stopLoading(this);
        switchBack(row, formerOn, QString());
    }
}

void TeamLeaderManageViewController::switchBack(AKSwitchCellData &row, bool formerOn, const QString &message)
{
    row.on = formerOn;
    if (!message.isEmpty())
        ViewProgress::showMessage(view(), message);
    // Setting the row's value does not redraw its cell; the reload does.
    reloadTable();
}

// ---- the table

int TeamLeaderManageViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_dataSourceArray.size());
}

int TeamLeaderManageViewController::numberOfRowsInSection(TableView *, int section)
{
    // value() gives an empty list for a section out of range, so the count is 0 there.
    return int(m_dataSourceArray.value(section).size());
}

platform::TableViewCell *TeamLeaderManageViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr row = m_dataSourceArray.value(indexPath.section).value(indexPath.row);
    // Both lookups tolerate bad positions and give a null row, which is answered with an empty
    // cell.
    if (!row)
        return new platform::TableViewCell;
    platform::TableViewCell *cell = row->cellForDataInTableView(tableView);
    if (indexPath.section == 0 && indexPath.row == 0) {
        QLabel *label = managerNumLabel();
        // One label serves the whole screen. A reload may put the first row into a different cell,
        // so the label moves to the cell now in use.
        if (label->parentWidget() != cell->contentView())
            label->setParent(cell->contentView());
        // Right-aligned and twice as wide as the spot, so that two-digit counts fit; clear of
        // the disclosure arrow.
        const int right = int(tableView->width()) - kCountLabelRightInset - kCountLabelArrowGap;
        // In a table 320 wide the right edge is 288, so the label starts at x 228 and y 20 with a
        // size of 60 by 20.
        label->setGeometry(right - 2 * kCountLabelWidth, int(kManageRowHeight - kCountLabelHeight) / 2,
                           2 * kCountLabelWidth, kCountLabelHeight);
        label->setText(m_logic->managerCountText());
        // Changing a widget's parent hides it in Qt, so it has to be shown again, and raised above
        // the cell's own content.
        label->show();
        label->raise();
    }
    return cell;
}

double TeamLeaderManageViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kManageRowHeight;
}

double TeamLeaderManageViewController::heightForHeaderInSection(TableView *, int)
{
    return kManageHeaderHeight;
}

double TeamLeaderManageViewController::heightForFooterInSection(TableView *, int)
{
    return kManageFooterHeight;
}

void TeamLeaderManageViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const AKTableViewCellDataPtr row = m_dataSourceArray.value(indexPath.section).value(indexPath.row);
    // The managers row has a selected block; the switch rows have none and react through their
    // switch instead.
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}
