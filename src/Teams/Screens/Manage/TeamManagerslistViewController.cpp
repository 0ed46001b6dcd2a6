/*
 * Lists a team's managers and lets the user add or remove them. The rows, the header text and the
 * limit come from m_logic, which is reloaded once when the view loads. Additions come from the
 * member picker and removals from a confirmed row deletion; both end in addOrDeleteManager, which
 * asks for the change through changeRole. Only an accepted answer rebuilds the header and footer
 * and reloads the rows.
 */
#include "Teams/Screens/Manage/TeamManagerslistViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Logic/Manage/TeamManageLogic.h"
#include "Teams/Screens/Members/TeamMemberTableViewCell.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"

#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

constexpr double kManagersSectionFooter = 1;
constexpr int kManagersAddButtonX = 10;
// 10 above the button and its height of 40 leave 10 below it in the footer, which is 60 high.
constexpr int kManagersAddButtonY = 10;
constexpr int kManagersAddButtonWidth = 130;
constexpr int kManagersAddButtonHeight = 40;
constexpr int kManagersAddIconSide = 25;
constexpr int kManagersAddTitleInset = 5;

using platform::keytext::text;

} // namespace

// Starts with a logic that has no team, so m_logic is never null and the accessors work before
// setTeamInfo.
TeamManagerslistViewController::TeamManagerslistViewController(QObject *parent)
    : UIBaseTableViewController(parent)
    , m_logic(TeamManagersLogic::create({}, platform::NotificationCenter::defaultCenter()))
{
}

TeamManagerslistViewController::~TeamManagerslistViewController() = default;

KorvaIMTeamInfoPtr TeamManagerslistViewController::teamInfo() const
{
    return m_logic->team();
}

// Replaces the whole logic, not just its team. The new one is not reloaded here and the table is
// not told, which is why the call belongs before viewDidLoad.
void TeamManagerslistViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    m_logic = TeamManagersLogic::create(team, platform::NotificationCenter::defaultCenter());
}

QList<KorvaIMMemberInfoPtr> TeamManagerslistViewController::managers() const
{
    return m_logic->managers();
}

void TeamManagerslistViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("设置管理员"));
    QPointer<TeamManagerslistViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("管理"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarBtnClick();
        },
        this));
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    // Registered before the first reloadData, since that is when the table starts asking for
    // cells.
    table->registerClass(TeamMemberTableViewCell::reuseIdentifier(),
                         [] { return new TeamMemberTableViewCell(TeamMemberTableViewCell::reuseIdentifier()); });
    table->setRowHeight(TeamMemberTableViewCell::kRowHeight);
    // Listed from the store each time the screen is built; nothing is asked of the server.
    m_logic->reload();
    // Comes after the reload, because the header text is read from the logic at this moment and is
    // not updated until the next rebuild.
    setupHeaderAndFooter();
    table->reloadData();
}

void TeamManagerslistViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    const int w = tableView()->width();
    // The header's width stands for both strips, as they are made with the same one. Comparing it
    // first means that a layout pass set off by the resize finds nothing left to do.
    if (m_headerLabel && m_headerLabel->width() != w) {
        m_headerLabel->resize(w, int(kHeaderHeight));
        if (m_addButton)
            m_addButton->parentWidget()->resize(w, int(kFooterHeight));
    }
}

// Builds both strips anew on every call, at load and after each accepted change, and points
// m_headerLabel and m_addButton at the new widgets. Nothing outside should hold on to the former
// ones.
void TeamManagerslistViewController::setupHeaderAndFooter()
{
    TableView *table = tableView();
    // The table may have no width yet when the view loads; the view's width serves until
    // viewDidLayoutSubviews corrects it.
    const int w = table->width() > 0 ? table->width() : view()->width();

    auto *header = new QLabel(m_logic->headerText());
    header->setObjectName(QStringLiteral("managersHeader"));
    header->resize(w, int(kHeaderHeight));
    header->setFont(KitStyle::font(FontRole::Body));
    header->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                              .arg(Palette::css(PaletteRole::Background), Palette::css(PaletteRole::SecondaryText)));
    m_headerLabel = header;
    table->setTableHeaderView(header);

    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("managersFooter"));
    footer->resize(w, int(kFooterHeight));
    footer->setAutoFillBackground(true);
    platform::setBackgroundColor(footer, Qt::white);
    auto *add = new QPushButton(text("添加管理员"), footer);
    add->setObjectName(QStringLiteral("addManager"));
    add->setGeometry(kManagersAddButtonX, kManagersAddButtonY, kManagersAddButtonWidth, kManagersAddButtonHeight);
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::AddCircle, kManagersAddIconSide))));
    add->setIconSize(QSize(kManagersAddIconSide, kManagersAddIconSide));
    add->setFont(KitStyle::font(FontRole::Text));
    add->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding-left: %2px; }")
                           .arg(Palette::css(PaletteRole::Brand))
                           .arg(kManagersAddTitleInset));
    QPointer<TeamManagerslistViewController> self(this);
    connect(add, &QPushButton::clicked, this, [self] {
        if (self)
            self->startAddingManager();
    });
    m_addButton = add;
    // The strip around the button answers a tap in the same way, so the target is larger than the
    // 130 by 40 button.
    auto *tap = new platform::TapGestureRecognizer(footer);
    tap->setAction([self](platform::GestureRecognizer &gesture) {
        if (self && gesture.state() == platform::GestureRecognizer::State::Recognized)
            self->startAddingManager();
    });
    table->setTableFooterView(footer);
}

// The limit is checked before the picker opens, so that the user doesn't choose a member only to
// be turned down afterwards.
void TeamManagerslistViewController::startAddingManager()
{
    if (m_logic->isFull()) {
        ViewProgress::showMessage(view(), m_logic->limitText());
        return;
    }
    QPointer<TeamManagerslistViewController> self(this);
    TeamsRoutes::shared().presentTeamMemberPicker(this, teamInfo(), true, [self](const KorvaIMMemberInfoPtr &member) {
        // The picker's answer is taken to the main thread before it touches the screen, and the
        // screen is looked up there, since it may have closed in the meantime.
        platform::Dispatch::runOnMain([self, member] {
            if (!self)
                return;
            // A null member means that nobody was chosen, and nothing is asked of the server.
            if (member)
                self->addManager(member);
        });
    });
}

void TeamManagerslistViewController::rightBarBtnClick()
{
    setEditingMode(!tableView()->isEditing());
}

// The table's mode and the button's title change together here. rightBarBtnClick reads the mode
// back from the table, so calling setEditing elsewhere would leave the wrong title on the button.
void TeamManagerslistViewController::setEditingMode(bool editing)
{
    tableView()->setEditing(editing, true);
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setTitle(editing ? text("完成") : text("管理"));
}

void TeamManagerslistViewController::addManager(const KorvaIMMemberInfoPtr &member)
{
    addOrDeleteManager(member, true);
}

void TeamManagerslistViewController::deleteManager(const KorvaIMMemberInfoPtr &member)
{
    addOrDeleteManager(member, false);
}

// Adding and removing share one path: progress on, the request, progress off, then the result. The
// list isn't touched in advance, so a refusal has nothing to undo.
void TeamManagerslistViewController::addOrDeleteManager(const KorvaIMMemberInfoPtr &member, bool add)
{
    if (!member)
        return;
    // The limit holds for every way in, not only the footer's button.
    if (add && m_logic->isFull()) {
        ViewProgress::showMessage(view(), m_logic->limitText());
        return;
    }
    ViewControllerProgress::startLoading(this);
    QPointer<TeamManagerslistViewController> self(this);
    // The answer may come after the screen has closed, so the callback holds a guarded pointer and
    // does nothing once that is null.
    m_logic->changeRole(member, add, [self](bool accepted, const QString &message) {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        if (!accepted) {
            // A refusal without a text ends quietly; only the progress display goes away.
            if (!message.isEmpty())
                ViewProgress::showMessage(self->view(), message);
            return;
        }
        // The header text and the rows are both read again from the logic, so they show the same
        // state of the list.
        self->setupHeaderAndFooter();
        self->tableView()->reloadData();
        // With the last manager gone there is no row left to edit, so the mode ends by itself and
        // the button returns to "管理".
        if (self->tableView()->isEditing() && self->m_logic->managers().isEmpty())
            self->setEditingMode(false);
    });
}

// ---- the table

int TeamManagerslistViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_logic->managers().size());
}

TableViewCell *TeamManagerslistViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TeamMemberTableViewCell *cell = TeamMemberTableViewCell::cellWithTableView(tableView);
    // value() gives a null member instead of failing when the row lies past the end of the list.
    cell->setMemberInfo(m_logic->managers().value(indexPath.row));
    return cell;
}

double TeamManagerslistViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return TeamMemberTableViewCell::kRowHeight;
}

double TeamManagerslistViewController::heightForFooterInSection(TableView *, int)
{
    return kManagersSectionFooter;
}

void TeamManagerslistViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaIMMemberInfoPtr member = m_logic->managers().value(indexPath.row);
    // A row that no longer has a member opens nothing.
    if (member)
        ProfileRoutes::shared().openUserHomeWithUser(this, member);
}

bool TeamManagerslistViewController::canEditRowAtIndexPath(TableView *, const IndexPath &)
{
    return true;
}

QString TeamManagerslistViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
{
    return text("删除");
}

void TeamManagerslistViewController::commitEditingStyle(TableView *, TableViewCell::EditingStyle style,
                                                        const IndexPath &indexPath)
{
    if (style != TableViewCell::EditingStyle::Delete)
        return;
    const KorvaIMMemberInfoPtr member = m_logic->managers().value(indexPath.row);
    if (!member)
        return;
    // The member is captured, not the row: the list may change while the question is open, and the
    // row could then mean someone else.
    QPointer<TeamManagerslistViewController> self(this);
    m_deleteAlert = UIAlertViewUtility::showAlert(text("确定要删除本管理员?"), QString(), text("取消"), text("确定"),
                                                  [self, member](int buttonIndex) {
        // Index 1 is the confirming button. Any other index leaves the manager in place.
        if (self && buttonIndex == 1)
            self->deleteManager(member);
    });
}
