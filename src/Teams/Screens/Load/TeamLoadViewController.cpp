/*
 * Runs the full screen for the loaded team: a table with the team and its latest message, the
 * display options and the last switch, over a footer with two buttons. viewDidLoad() creates the
 * logic from the team id and options the screen holds, then the hooks and rows, and the table
 * after them, because the table methods rely on all of these. Changes reported by the logic come
 * back as reloads, and taps go to the logic, to the app's routes or to a pushed screen. The screen
 * also listens for a change of the loaded team and then takes itself off the navigation stack.
 */
#include "Teams/Screens/Load/TeamLoadViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Screens/List/MyTeamTableViewCell.h"
#include "Teams/Screens/List/TempTeamTableViewCell.h"
#include "Teams/Screens/Load/TeamLoadListViewController.h"
#include "Teams/Screens/Load/TeamMessageCell.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Messaging/MessagingRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Teams/Screens/TeamsStyle.h"

#include <algorithm>
#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr double kLoadScreenTeamRow = 90;
constexpr double kLoadScreenTempRow = 75;
constexpr double kLoadScreenHeader = 1;
constexpr double kLoadScreenFooter = 15;
constexpr double kLoadScreenLastFooter = 1;
constexpr int kLoadScreenButtonInset = 20;
constexpr int kLoadScreenButtonHeight = 44;
constexpr int kLoadScreenCancelTop = 55;
constexpr int kLoadScreenButtonGap = 15;

using platform::keytext::text;

// Over the application's root screen: a late answer still reaches the user.
void loadScreenShowOnRoot(const QString &message)
{
    ViewProgress::showMessageOnKeyWindow(message);
}

QPushButton *loadScreenButton(QWidget *parent, const QString &title, const QColor &background)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(KitStyle::font(FontRole::Text));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 5px; }")
                              .arg(Palette::css(PaletteRole::OnBrand), Palette::css(background)));
    return button;
}

} // namespace

TeamLoadViewController::TeamLoadViewController(QObject *parent) : KorvaViewController(parent)
{
}

TeamLoadViewController::~TeamLoadViewController()
{
    // The token is 0 when the screen never loaded its view or when cancelLoadTeam() has already
    // removed the observer.
    if (m_loadingTeamToken)
        platform::NotificationCenter::defaultCenter().removeObserver(m_loadingTeamToken);
    // There is no logic before viewDidLoad(), so a screen that was never shown has nothing to
    // detach.
    if (m_logic) {
        m_logic->detach();
        // A share answer after the screen went is applied and its refusal still shown.
        m_logic->setHooks({{}, {}, {}, {}, loadScreenShowOnRoot});
    }
    // Should the table live on past this point, it must not call a data source and delegate that
    // are gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Gives null before the view has loaded and for the temporary team, so a caller must be ready for
// an empty pointer in both cases.
KorvaIMTeamInfoPtr TeamLoadViewController::teamInfo() const
{
    if (!m_logic || m_logic->isTemporaryTeam())
        return {};
    return m_logic->team();
}

void TeamLoadViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("队伍加载"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    // The id and the options are read here, once. Setting them after the view has loaded would not
    // reach this logic.
    m_logic = TeamLoadLogic::create({SettingManager::defaultManager(), platform::NotificationCenter::defaultCenter(),
                                     MessageHandler::sharedInstance(), TeamBusinessHandler::sharedInstance()},
                                    m_loadingTeamId, m_options);

    QPointer<TeamLoadViewController> self(this);
    auto reload = [self] {
        if (self)
            self->reloadTable();
    };
    // The order of the hooks is the same as in the side panel. The second place, refilling the
    // header, stays empty because this screen shows the team in the first table row and not in a
    // header view.
    m_logic->setHooks({
        reload,
        {},
        [self] {
            // The message is row 1 of section 0. The temporary team has just one row there, so the
            // path would not exist.
            if (self && self->m_tableView && !self->m_logic->isTemporaryTeam())
                self->m_tableView->reloadRowsAtIndexPaths({IndexPath{0, 1}});
        },
        [self](bool busy) {
            if (!self)
                return;
            if (busy)
                ViewControllerProgress::startLoading(self);
            else
                ViewControllerProgress::stopLoading(self);
        },
        loadScreenShowOnRoot,
    });
    // Made before setupTableView(), so the rows are there when the table gets its data source.
    m_rows = TeamLoadRows::make(m_logic, {reload, loadScreenShowOnRoot, [self] {
                                              if (self)
                                                  self->openTimeRangeChoice();
                                          }});
    setupTableView();
    // The token is kept so that the observer can be removed on cancelling and in the destructor.
    m_loadingTeamToken = platform::NotificationCenter::defaultCenter().observe<LoadingTeamChangeNote>(
        this, [self](const LoadingTeamChangeNote &note) {
            // The id is copied out because the note is passed by reference and the work is handed
            // on to the main thread. The screen may be gone by the time that runs, so self is
            // checked there.
            const qint64 teamId = note.teamId;
            platform::Dispatch::runOnMain([self, teamId] {
                if (self)
                    self->loadingTeamChanged(teamId);
            });
        });
    reloadTable();
}

void TeamLoadViewController::setupTableView()
{
    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setObjectName(QStringLiteral("teamLoadScreenTable"));
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setDataSource(this);
    table->setTableDelegate(this);
    m_tableView = table;

    auto *footer = new QWidget;
    footer->resize(view()->width(), kFooterHeight);
    m_cancelLoadBtn = loadScreenButton(footer, text("取消加载"), TeamsStyle::teamOwnBadge());
    m_cancelLoadBtn->setObjectName(QStringLiteral("cancelLoad"));
    connect(m_cancelLoadBtn, &QPushButton::clicked, this, &TeamLoadViewController::cancelLoadTeam);
    m_selectTeamBtn = loadScreenButton(footer, text("选择加载其他队伍"), Palette::color(PaletteRole::LoadedBadge));
    m_selectTeamBtn->setObjectName(QStringLiteral("selectOtherTeam"));
    connect(m_selectTeamBtn, &QPushButton::clicked, this, &TeamLoadViewController::selectOtherTeam);
    table->setTableFooterView(footer);
    // Places the table and buttons now, without waiting for the next layout pass. Both buttons
    // must exist by this point.
    viewDidLayoutSubviews();
}

void TeamLoadViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // A layout pass can come before the table is made. Past this check the buttons are used
    // without a null check, so they belong together with the table in setupTableView().
    if (!m_tableView)
        return;
    // The table begins at the top of the content rectangle, not at the top of the view.
    const int top = NavigationBarConfit::contentRect(this).top();
    const int w = view()->width();
    m_tableView->setGeometry(0, top, w, view()->height() - top);
    if (QWidget *footer = m_cancelLoadBtn->parentWidget())
        footer->resize(w, kFooterHeight);
    // A width of 320 gives buttons of 320 - 2 * 20 = 280; a view narrower than 40 gives 0 and not
    // a negative width.
    const int buttonWidth = std::max(0, w - 2 * kLoadScreenButtonInset);
    m_cancelLoadBtn->setGeometry(kLoadScreenButtonInset, kLoadScreenCancelTop, buttonWidth, kLoadScreenButtonHeight);
    // The second button starts at 55 + 44 + 15 = 114 and ends at 158, which the footer height has
    // to cover.
    m_selectTeamBtn->setGeometry(kLoadScreenButtonInset, kLoadScreenCancelTop + kLoadScreenButtonHeight + kLoadScreenButtonGap,
                                 buttonWidth, kLoadScreenButtonHeight);
}

void TeamLoadViewController::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- actions

void TeamLoadViewController::cancelLoadTeam()
{
    // Listening stops before the loaded team is set to 0. Otherwise a change note arising from
    // that call could run loadingTeamChanged(), which would take this screen off the stack while
    // the pop below does so too. Clearing the token keeps the destructor from removing the
    // observer a second time.
    if (m_loadingTeamToken) {
        platform::NotificationCenter::defaultCenter().removeObserver(m_loadingTeamToken);
        m_loadingTeamToken = 0;
    }
    TeamBusinessHandler::sharedInstance().setLoadingTeamId(0);
    if (navigationController())
        navigationController()->popViewController(true);
}

void TeamLoadViewController::selectOtherTeam()
{
    auto *choice = new TeamLoadListViewController;
    choice->setHidesBottomBarWhenPushed(true);
    if (navigationController())
        navigationController()->pushViewController(choice, true);
    else
        choice->deleteLater();
}

void TeamLoadViewController::loadingTeamChanged(qint64 teamId)
{
    platform::NavigationController *navigation = navigationController();
    // A note naming the team this screen already shows changes nothing, and without a navigation
    // controller there is no stack to leave.
    if (teamId == m_loadingTeamId || !navigation)
        return;
    // Another team is on the map now: this screen leaves the stack; the rest keep their place
    // and, all but the map at the root, their hidden tab bar.
    QList<platform::ViewController *> stack = navigation->viewControllers();
    // This edits a copy; the navigation controller sees the result at setViewControllers(). A
    // stack of root, this screen and a list becomes root and list, and the loop from index 1 then
    // sets the flag on the list alone.
    stack.removeAll(this);
    for (int i = 1; i < stack.size(); ++i)
        stack.at(i)->setHidesBottomBarWhenPushed(true);
    navigation->setViewControllers(stack, false);
}

void TeamLoadViewController::openTimeRangeChoice()
{
    auto *choice = new ChoiceViewController;
    choice->setTitle(text("队员位置显示范围"));
    choice->setItems(m_logic->timeRangeTitles());
    choice->setSelectedIndex(m_logic->timeRangeIndex());
    // Section 1, row 2 is the time range row, third in TeamLoadRows::options. The path must follow
    // if the order of those rows changes.
    choice->setIndexPath(IndexPath{1, 2});
    choice->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(choice, true);
    else
        choice->deleteLater();
}

void TeamLoadViewController::didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                                const std::optional<IndexPath> &)
{
    // Clearing the delegate first means that this screen hears of one choice for each list it
    // opens. The index counts in timeRangeTitles(), the titles the list was given.
    if (screen)
        screen->setDelegate(nullptr);
    m_logic->chooseTimeRangeAtIndex(index);
}

// ---- table

QList<AKTableViewCellDataPtr> TeamLoadViewController::rowsOfSection(int section) const
{
    // Unlike in the side panel, the section numbers are the same for both kinds of team; for the
    // temporary team section 0 merely has one row fewer. Section 0 gives an empty list, as its
    // cells are not built from row data.
    if (section == 1)
        return m_rows.options;
    if (section == 2 && m_rows.lastSwitch)
        return {m_rows.lastSwitch};
    return {};
}

int TeamLoadViewController::numberOfRowsInSection(TableView *, int section)
{
    // The temporary team has the team row alone, a real team also has the message row.
    if (section == 0)
        return m_logic && m_logic->isTemporaryTeam() ? 1 : 2;
    return int(rowsOfSection(section).size());
}

platform::TableViewCell *TeamLoadViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) {
        if (m_logic->isTemporaryTeam()) {
            TempTeamTableViewCell *cell = TempTeamTableViewCell::cellWithTableView(tableView);
            cell->setLoadingTeamId(m_loadingTeamId);
            return cell;
        }
        MyTeamTableViewCell *cell = MyTeamTableViewCell::cellWithTableView(tableView);
        cell->setTeamData(m_logic->team());
        // This is the id the screen was opened for. A switch to another team removes the screen
        // through loadingTeamChanged() and does not update the cell.
        cell->setLoadingTeamId(m_loadingTeamId);
        cell->setSeparator(true, Palette::color(PaletteRole::Separator), QMargins());
        return cell;
    }
    // Row 0 has returned above, so this is the message row, which exists for a real team only.
    if (indexPath.section == 0) {
        TeamMessageCell *cell = TeamMessageCell::cellWithTableView(tableView);
        cell->setMessage(m_logic->recentTeamMsg());
        cell->setUnreadMsgCount(m_logic->unreadCount());
        return cell;
    }
    const AKTableViewCellDataPtr row = rowsOfSection(indexPath.section).value(indexPath.row);
    // An index outside the section's list yields a null row and so a plain cell.
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double TeamLoadViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The team row is 75 high for the temporary team and 90 for a real one, matching the two cell
    // types chosen in cellForRowAtIndexPath(). The option and switch rows use the shared 50.
    if (indexPath.section == 0 && indexPath.row == 0)
        return m_logic->isTemporaryTeam() ? kLoadScreenTempRow : kLoadScreenTeamRow;
    if (indexPath.section == 0)
        return TeamMessageCell::kRowHeight;
    return TeamLoadRows::kRowHeight;
}

double TeamLoadViewController::heightForHeaderInSection(TableView *, int)
{
    return kLoadScreenHeader;
}

double TeamLoadViewController::heightForFooterInSection(TableView *, int section)
{
    // Section 2, the last switch, closes the table for both kinds of team, so the number can be
    // fixed here.
    return section == 2 ? kLoadScreenLastFooter : kLoadScreenFooter;
}

void TeamLoadViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The branches must test the same positions as cellForRowAtIndexPath(), so that a tap opens
    // what the cell shows: the team's page for row 0, the chat for the message row.
    if (indexPath.section == 0 && indexPath.row == 0) {
        if (m_logic->isTemporaryTeam())
            SafetyRoutes::shared().openTemporaryTeam(this);
        else
            TeamsRoutes::shared().openTeamDetail(this, m_logic->team());
    } else if (indexPath.section == 0) {
        MessagingRoutes::shared().openChat(navigationController(), m_logic->team());
    } else if (const AKTableViewCellDataPtr row = rowsOfSection(indexPath.section).value(indexPath.row);
               row && row->selectedBlock) {
        row->selectedBlock(tableView, indexPath);
    }
    // Reached from all branches, so a row without an action, such as a switch row, loses its
    // highlight too.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
