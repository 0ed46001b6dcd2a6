/*
 * Runs the side panel of the loaded team: a colour strip on top and below it a grouped table whose
 * header shows the team and whose footer cancels the load. The constructor creates the logic
 * first, since building the views already asks it for the kind of team, then installs the hooks,
 * makes the rows and fills everything once. From then on the logic drives the panel through the
 * hooks, while taps go either to the logic through the rows or to the owner through the callbacks.
 * The section numbers depend on whether there is a message row, so the table methods work them out
 * from hasMessageRow().
 */
#include "Teams/Screens/Load/TeamLoadSettingView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Screens/Load/TeamMessageCell.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Teams/Screens/TeamsStyle.h"

#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr int kPanelPictureSide = 48;
constexpr double kPanelSectionHeader = 1;
constexpr double kPanelSectionFooter = 15;
constexpr double kPanelLastFooter = 1;

using platform::keytext::text;

QLabel *panelLabel(QWidget *parent, double points, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(points));
    label->setAlignment(Qt::AlignCenter);
    // name() writes the colour as #rrggbb without alpha, so a translucent colour would come out
    // opaque here.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

} // namespace

TeamLoadSettingView::TeamLoadSettingView(qint64 teamId, bool isShowMemberName, bool isShowMemberLocationTime,
                                         qint64 displayMemberTimeRange, QWidget *parent)
    : QWidget(parent)
    , m_logic(TeamLoadLogic::create({SettingManager::defaultManager(), platform::NotificationCenter::defaultCenter(),
                                     MessageHandler::sharedInstance(), TeamBusinessHandler::sharedInstance()},
                                    teamId, {isShowMemberName, isShowMemberLocationTime, displayMemberTimeRange}))
{
    setObjectName(QStringLiteral("teamLoadSettingView"));
    setAutoFillBackground(true);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Background));
    // The size is set before setupViews(), which takes the first header and footer width from
    // width().
    resize(280, 600);
    setupViews();

    // The callbacks below can be called after the panel has gone, so they hold it through a
    // QPointer and check it first.
    QPointer<TeamLoadSettingView> self(this);
    auto reload = [self] {
        if (self)
            self->reloadTable();
    };
    auto message = [self](const QString &text) {
        if (self)
            ViewProgress::showMessage(self, text);
    };
    // The hooks go by position: reload the table, refill the header, reload the message row, show
    // or hide the busy state, show a message. The destructor's list follows the same order.
    m_logic->setHooks({
        reload,
        [self] {
            if (self)
                self->fillHeader();
        },
        [self] {
            // Row 0 of section 0 is the message only for a real team. For the temporary team the
            // same path is the member name switch, hence the check.
            if (self && self->hasMessageRow() && self->m_tableView)
                self->m_tableView->reloadRowsAtIndexPaths({IndexPath{0, 0}});
        },
        [self](bool busy) {
            if (!self)
                return;
            if (busy) {
                ViewProgress::startLoading(self);
            } else {
                ViewProgress::stopLoading(self);
                ViewProgress::stopActivityIndicator(self);
            }
        },
        message,
    });
    // The rows get the same reload and message callbacks as the hooks, so a change made in a row
    // and one reported by the logic end up in the same table and overlay.
    m_rows = TeamLoadRows::make(m_logic, {reload, message, [self] {
                                              if (self)
                                                  self->showTimeRangeSheet();
                                          }});
    fillHeader();
    reloadTable();
}

TeamLoadSettingView::~TeamLoadSettingView()
{
    // A share change still waiting for its answer is applied when the answer comes, and its
    // refusal is shown over the application's root screen.
    m_logic->detach();
    // logic() hands out shared ownership, so the logic can outlive the panel. The one hook left
    // captures nothing of the panel.
    m_logic->setHooks({{}, {}, {}, {}, [](const QString &text) { ViewProgress::showMessageOnKeyWindow(text); }});
    // The table is a child widget and is deleted by the QWidget base, after the data source and
    // delegate bases of this object have already been destroyed. Its pointers to them must
    // therefore be cleared here.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// ---- views

void TeamLoadSettingView::setupViews()
{
    const QColor background = Palette::color(PaletteRole::Background);
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("topMaskLayer"));
    strip->setAttribute(Qt::WA_StyledBackground);
    // Chained arg() calls fill the lowest number first: %1, the bottom stop, takes the background
    // and %2, the top stop, the strip colour. The strip so fades into the table's background below
    // it.
    strip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %1);")
                             .arg(background.name()).arg(Palette::css(TeamsStyle::loadStripTop())));
    m_topMaskLayer = strip;

    auto *table = new TableView(TableView::Style::Grouped, this);
    table->setObjectName(QStringLiteral("teamLoadTable"));
    table->setBackgroundColor(background);
    table->setDataSource(this);
    table->setTableDelegate(this);
    m_tableView = table;

    auto *header = new QWidget;
    header->resize(width(), kHeaderHeight);
    m_headerView = header;
    auto *select = new QPushButton(text("选择其他队伍 >"), header);
    select->setObjectName(QStringLiteral("selectTeam"));
    select->setFlat(true);
    select->setCursor(Qt::PointingHandCursor);
    select->setFont(KitStyle::font(FontRole::Detail));
    select->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(Palette::css(PaletteRole::Brand)));
    // The callback member is read at the click, not now, so the owner can set or replace it after
    // construction. The other buttons work the same way.
    connect(select, &QPushButton::clicked, this, [this] { call(selectTeamBlock); });
    m_selectTeamBtn = select;

    auto *picture = new KorvaIMProfileButton(QRectF(0, 0, kPanelPictureSide, kPanelPictureSide),
                                             KorvaIMProfileButton::AndStyle{0}, header);
    picture->setObjectName(QStringLiteral("teamPicture"));
    // For the temporary team this placeholder is the picture that stays, because fillHeader() sets
    // profile info only for a real team.
    picture->setPlaceholderImage(m_logic->isTemporaryTeam()
                                     ? Icons::imageForName(QStringLiteral("icon_temp_team"), kPanelPictureSide)
                                     : Icons::image(IconId::TeamDefault, kPanelPictureSide));
    picture->setImageID(0);
    connect(picture, &QAbstractButton::clicked, this, [this] { call(showTeamDetailBlock); });
    m_teamIconBtn = picture;

    m_teamNameLb = panelLabel(header, 16, Palette::color(PaletteRole::Text));
    m_teamNameLb->setObjectName(QStringLiteral("teamName"));
    // QLabel has no clicked signal, so eventFilter() turns a mouse release on the name into the
    // same callback as the picture.
    m_teamNameLb->installEventFilter(this);
    m_teamNameLb->setCursor(Qt::PointingHandCursor);
    m_shareMemberLb = panelLabel(header, 12, Palette::color(PaletteRole::SecondaryText));
    m_shareMemberLb->setObjectName(QStringLiteral("shareMembers"));
    m_shareMemberLb->setTextFormat(Qt::RichText);
    m_leaderLb = panelLabel(header, 12, Palette::color(PaletteRole::SecondaryText));
    m_leaderLb->setObjectName(QStringLiteral("leader"));
    // Plain text keeps any markup in the leader text from being interpreted, unlike the share
    // label above, which needs rich text for its coloured number.
    m_leaderLb->setTextFormat(Qt::PlainText);
    table->setTableHeaderView(header);

    auto *footer = new QWidget;
    footer->resize(width(), kFooterHeight);
    auto *cancel = new QPushButton(text("取消加载"), footer);
    cancel->setObjectName(QStringLiteral("cancelLoad"));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setFont(KitStyle::font(FontRole::Text));
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(Palette::css(PaletteRole::Danger)));
    connect(cancel, &QPushButton::clicked, this, [this] { call(cancelLoadTeamBlock); });
    m_cancelLoadBtn = cancel;
    table->setTableFooterView(footer);
    // A hidden widget gets its resize event only when it is shown, so the resize in the
    // constructor has placed nothing yet. This call must come last because layoutViews() uses the
    // views without null checks.
    layoutViews();
}

// Can be run again at any time after setupViews(), as it sets the texts anew from the logic. The
// share texts are HTML-escaped because they are put inside markup.
void TeamLoadSettingView::fillHeader()
{
    const KorvaIMTeamInfoPtr team = m_logic->team();
    if (!m_logic->isTemporaryTeam())
        m_teamIconBtn->setProfileInfo(team);
    m_teamNameLb->setText(m_logic->nameText());
    // The temporary team shows neither share count nor leader. Both labels are cleared before the
    // early return, so no older text can remain.
    if (m_logic->isTemporaryTeam()) {
        m_shareMemberLb->clear();
        m_leaderLb->clear();
        return;
    }
    // The number in red, the rest in the label's grey.
    m_shareMemberLb->setText(QStringLiteral("<span style=\"color:%1\">%2</span>%3")
                                 .arg(Palette::color(PaletteRole::Danger).name(), m_logic->shareCountText().toHtmlEscaped(),
                                      m_logic->shareSuffixText().toHtmlEscaped()));
    m_leaderLb->setText(m_logic->leaderText());
}

void TeamLoadSettingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void TeamLoadSettingView::layoutViews()
{
    const int w = width();
    m_topMaskLayer->setGeometry(0, 0, w, kStripHeight);
    // The table takes what the strip leaves: at a height of 600 it is 580 high. The max keeps the
    // height from going negative when the panel is lower than the strip.
    m_tableView->setGeometry(0, kStripHeight, w, std::max(0, height() - kStripHeight));
    m_headerView->resize(w, kHeaderHeight);
    m_selectTeamBtn->setGeometry(w - 110, 5, 110, 40);
    // Below the 40 high button at 5, with a gap of 10, the picture starts at 55. At a width of 280
    // its left edge is (280 - 48) / 2 = 116.
    const int pictureTop = 5 + 40 + 10;
    m_teamIconBtn->setGeometry((w - kPanelPictureSide) / 2, pictureTop, kPanelPictureSide, kPanelPictureSide);
    // The name starts at 55 + 48 + 5 = 108, the share count at 133 and the leader at 151, ending
    // at 169. That fits the header height of 190; a taller line here may need a larger
    // kHeaderHeight.
    const int nameTop = pictureTop + kPanelPictureSide + 5;
    m_teamNameLb->setGeometry(0, nameTop, w, 25);
    m_shareMemberLb->setGeometry(0, nameTop + 25, w, 18);
    m_leaderLb->setGeometry(0, nameTop + 25 + 18, w, 18);
    if (QWidget *footer = m_cancelLoadBtn->parentWidget())
        footer->resize(w, kFooterHeight);
    m_cancelLoadBtn->setGeometry((w - 130) / 2, 10, 130, 50);
}

bool TeamLoadSettingView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so the label does not handle the release itself. Other
    // events pass through to the base class.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_teamNameLb) {
        call(showTeamDetailBlock);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Hands the owner the panel and the team as the logic has it at this moment. A callback that was
// not set is skipped.
void TeamLoadSettingView::call(const Callback &callback)
{
    if (callback)
        callback(this, m_logic->team());
}

void TeamLoadSettingView::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

void TeamLoadSettingView::showTimeRangeSheet()
{
    // The sheet's index is the position in timeRangeTitles(), and chooseTimeRangeAtIndex() expects
    // that same order.
    auto *sheet = new LYTActionSheet(text("队员位置显示范围"), text("取消"), m_logic->timeRangeTitles());
    sheet->setObjectName(QStringLiteral("timeRangeSheet"));
    const std::weak_ptr<TeamLoadLogic> weak = m_logic;
    sheet->showInView(this, [weak](qint64 index) {
        // A negative index chooses nothing. It has to be tested before the cast, which would turn
        // -1 into a huge unsigned number.
        if (const auto logic = weak.lock(); logic && index >= 0)
            logic->chooseTimeRangeAtIndex(quint64(index));
    });
}

// ---- table

QList<AKTableViewCellDataPtr> TeamLoadSettingView::rowsOfSection(int section) const
{
    // With a message row the options are section 1 and the last switch section 2; without it they
    // move up to 0 and 1. The message section yields an empty list.
    const int optionsSection = hasMessageRow() ? 1 : 0;
    if (section == optionsSection)
        return m_rows.options;
    if (section == optionsSection + 1)
        return {m_rows.lastSwitch};
    return {};
}

int TeamLoadSettingView::numberOfSectionsInTableView(TableView *)
{
    return hasMessageRow() ? 3 : 2;
}

int TeamLoadSettingView::numberOfRowsInSection(TableView *, int section)
{
    // The message row is not part of the row data, so its count is given here instead of coming
    // from rowsOfSection().
    if (hasMessageRow() && section == 0)
        return 1;
    return int(rowsOfSection(section).size());
}

platform::TableViewCell *TeamLoadSettingView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (hasMessageRow() && indexPath.section == 0) {
        // The message and the unread count are read whenever the cell is asked for, which is why
        // reloading this one row is enough to update both.
        TeamMessageCell *cell = TeamMessageCell::cellWithTableView(tableView);
        cell->setMessage(m_logic->recentTeamMsg());
        cell->setUnreadMsgCount(m_logic->unreadCount());
        return cell;
    }
    const AKTableViewCellDataPtr row = rowsOfSection(indexPath.section).value(indexPath.row);
    // value() returns a null pointer for an index outside the list, and a null row gets a plain
    // empty cell.
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double TeamLoadSettingView::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (hasMessageRow() && indexPath.section == 0)
        return TeamMessageCell::kRowHeight;
    // The same 50 points that teamLoadRow() stores as the height of the row data.
    return TeamLoadRows::kRowHeight;
}

double TeamLoadSettingView::heightForHeaderInSection(TableView *, int)
{
    return kPanelSectionHeader;
}

double TeamLoadSettingView::heightForFooterInSection(TableView *tableView, int section)
{
    // The last section is found by count, as it differs by team: for a real team sections 0 and 1
    // get 15 and section 2 gets 1, for the temporary team section 0 gets 15 and section 1 gets 1.
    return section == numberOfSectionsInTableView(tableView) - 1 ? kPanelLastFooter : kPanelSectionFooter;
}

void TeamLoadSettingView::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (hasMessageRow() && indexPath.section == 0) {
        call(showTeamChatBlock);
        return;
    }
    const AKTableViewCellDataPtr row = rowsOfSection(indexPath.section).value(indexPath.row);
    // TeamLoadRows sets a selectedBlock on the time range row. Its switch rows report through
    // valueChangedBlock instead.
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}
