/*
 * Runs a search screen whose bar selects one of five kinds, and sends the keyword to where that
 * kind is searched: tracks and outings open another screen, while albums, users and teams use
 * panels kept inside this one. The selected kind is held in the bar's menu title, which
 * currentSearchType turns back into a type. The table belongs to the track kind and offers recent
 * cities, a start-to-end search and past keywords. SearchHistoryManager stores both histories;
 * m_keywordItems mirrors the keywords, so the two must change together.
 */
#include "Navigation/Screens/GlobalSearch/SearchViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

using platform::keytext::text;

// The titles and placeholders are localization keys, translated at each use, so the table can be
// constant.
struct KindInfo
{
    int type;
    const char *titleKey;
    const char *placeholderKey;
    bool offered; // has a result screen in this application
};

// In the order the kind is recognised by its title.
const KindInfo kKinds[] = {
    {SearchViewController::Tracks, "track", "seach-placeholder", true},
    {SearchViewController::Albums, "album", "seach-album-placeholder", true},
    {SearchViewController::Users, "users", "seach-user-placeholder", true},
    {SearchViewController::Teams, "team", "seach-team-placeholder", true},
    {SearchViewController::Outings, "activity", "seach-activity-placeholder", true},
};
// The order of the kind menu.
const int kMenuOrder[] = {SearchViewController::Tracks, SearchViewController::Users, SearchViewController::Albums,
                          SearchViewController::Teams, SearchViewController::Outings};

// Null for a type that is not in kKinds, which callers have to check.
const KindInfo *kindInfo(int type)
{
    for (const KindInfo &kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// One reuse pool per section: section 1 gives "cellIdentifier1". Cells of different classes
// therefore never mix in a pool.
QString cellIdentifier(int section)
{
    return QStringLiteral("cellIdentifier%1").arg(section);
}

// "search-start-end": a green start dot and a red end pin joined by a dashed path.
QImage startEndImage()
{
    QImage image(28, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen dash(Palette::color(PaletteRole::IconInkLight), 1.5, Qt::DashLine);
    p.setPen(dash);
    QPainterPath path;
    // The path starts at (6, 22), the centre of the start dot, and the dot painted afterwards
    // covers that end.
    path.moveTo(6, 22);
    path.cubicTo(10, 10, 18, 22, 21, 11);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::Brand));
    p.drawEllipse(QRectF(2, 18, 8, 8));
    QPainterPath pin;
    pin.moveTo(21, 14);
    pin.cubicTo(17, 9, 16, 7, 16, 5.5);
    // From the left end at (16, 5.5), the negative sweep runs clockwise over the top to (26, 5.5),
    // forming the pin's round head.
    pin.arcTo(QRectF(16, 0.5, 10, 10), 180, -180);
    pin.cubicTo(26, 7, 25, 9, 21, 14);
    p.setBrush(Palette::color(PaletteRole::Danger));
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(19, 3.5, 4, 4));
    return image;
}

} // namespace

SearchViewController::SearchViewController(QObject *parent) : platform::ViewController(parent)
{
}

// The widgets can outlive this controller, so each is told to stop calling it. The null checks
// cover a view that was never loaded and a menu or chooser that was never opened.
SearchViewController::~SearchViewController()
{
    if (m_menuView)
        m_menuView->setDelegate(nullptr);
    if (m_naviBar)
        m_naviBar->setDelegate(nullptr);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_areaPickerAssistObject)
        m_areaPickerAssistObject->setDelegate(nullptr);
}

SearchHistoryManager &SearchViewController::searchHistoryManager()
{
    if (!m_searchHistoryManager)
        m_searchHistoryManager = std::make_unique<SearchHistoryManager>();
    return *m_searchHistoryManager;
}

// Made when the chooser is first wanted; its result comes back through didPickerWithAreaModel.
AreaPickerAssistObject &SearchViewController::areaPickerAssistObject()
{
    if (!m_areaPickerAssistObject) {
        m_areaPickerAssistObject = std::make_unique<AreaPickerAssistObject>(this);
        m_areaPickerAssistObject->setDelegate(this);
    }
    return *m_areaPickerAssistObject;
}

void SearchViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Background));
    view()->setPalette(palette);

    m_contentView = new QWidget(view());
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, m_contentView);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);

    m_naviBar = new SearchNaviBar(QRect(0, 0, view()->width(), int(kBarHeight)), view());
    // The first title has to be one from kKinds, or currentSearchType would report None and a
    // search would do nothing.
    m_naviBar->setMenuTitle(text("track"));
    m_naviBar->setPlaceHolder(text("seach-placeholder"));
    m_naviBar->setDelegate(this);
    m_naviBar->raise();

    if (const std::optional<QStringList> stored = searchHistoryManager().keywordItems(); stored && !stored->isEmpty())
        m_keywordItems.append(*stored);
    // The keyword section exists only while there are keywords, since its row for clearing them
    // would be pointless alone.
    m_sections = m_keywordItems.isEmpty() ? 2 : 3;
    viewDidLayoutSubviews();
    m_tableView->reloadData();
}

void SearchViewController::viewDidLayoutSubviews()
{
    // A layout pass can come before viewDidLoad has made the views.
    if (!m_naviBar)
        return;
    const int width = view()->width();
    m_naviBar->setGeometry(0, 0, width, int(kBarHeight));
    // The height is held at zero when the view is lower than the bar. The panels below are made on
    // demand, so only those that exist are sized.
    m_contentView->setGeometry(0, int(kBarHeight), width, qMax(0, view()->height() - int(kBarHeight)));
    const QRect bounds = m_contentView->rect();
    m_tableView->setGeometry(bounds);
    if (m_albumSearchView)
        m_albumSearchView->setGeometry(bounds);
    if (m_userSearchView)
        m_userSearchView->setGeometry(bounds);
    if (m_teamSearchView)
        m_teamSearchView->setGeometry(bounds);
}

void SearchViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    viewDidLayoutSubviews();
}

// ---- kinds

int SearchViewController::currentSearchType() const
{
    if (!m_naviBar)
        return None;
    // The translated title is compared with each kind's translated title, so those titles must
    // stay distinct in every language.
    const QString title = m_naviBar->menuTitle();
    for (const KindInfo &kind : kKinds)
        if (title == text(kind.titleKey))
            return kind.type;
    return None;
}

QList<FloatingMenuItem> SearchViewController::floatingMenuItems() const
{
    const int current = currentSearchType();
    QList<FloatingMenuItem> items;
    for (int type : kMenuOrder) {
        const KindInfo *kind = kindInfo(type);
        // The current kind is left out: with Tracks selected the menu reads Users, Albums, Teams,
        // Outings.
        if (!kind || !kind->offered || type == current)
            continue;
        FloatingMenuItem item(text(kind->titleKey), QString());
        // A row's position shifts with the kind left out, so the type travels in menuId.
        item.menuId = type;
        items.append(item);
    }
    return items;
}

void SearchViewController::menuButtonClick(SearchNaviBar *, KRButton *)
{
    // An open menu is closed before m_menuView is pointed at the new one, which would otherwise
    // lose track of it.
    if (m_menuView)
        m_menuView->hideAnimated(false);
    auto *menu = new FloatingMenuView;
    menu->setMenuItems(floatingMenuItems());
    menu->setMenuWidth(100);
    menu->setPercentOfTriangle(0.2f);
    menu->setDelegate(this);
    m_menuView = menu;
    menu->showInWindowAtPoint(QPointF(10, 69));
}

void SearchViewController::didSelecteIndex(FloatingMenuView *menu, qint64 index)
{
    // The index is resolved against the menu's own items, not kMenuOrder: row 0 is Users while
    // Tracks is current, but Tracks while any other kind is.
    const QList<FloatingMenuItem> items = menu->menuItems();
    if (index < 0 || index >= items.size())
        return;
    switchToSearchType(int(items.at(index).menuId));
}

// Hides the direct children of the content view and shows the one for the new kind. Only direct
// children are touched, because a widget hidden explicitly inside a panel would stay hidden when
// the panel is shown again. Outings have no view here, so the area stays empty until a search
// opens their screen.
void SearchViewController::switchToSearchType(int type)
{
    const KindInfo *kind = kindInfo(type);
    if (!m_naviBar || !kind || !kind->offered)
        return;
    // This is what changes the kind: from here on currentSearchType answers with the new type.
    m_naviBar->setMenuTitle(text(kind->titleKey));
    // The result views stay alive hidden, so a kind chosen again shows its earlier results.
    for (QWidget *child : m_contentView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->hide();
    m_naviBar->setPlaceHolder(text(kind->placeholderKey));
    if (type == Tracks) {
        m_tableView->show();
    } else if (type == Albums) {
        if (ensureAlbumSearchView())
            m_albumSearchView->show();
    } else if (type == Users) {
        if (ensureUserSearchView())
            m_userSearchView->show();
    } else if (type == Teams) {
        if (ensureTeamSearchView())
            m_teamSearchView->show();
    }
    if (QLineEdit *field = m_naviBar->textField())
        field->setFocus();
}

// Makes the album panel once and keeps it. If the route gives none, nothing is stored, so the next
// call tries again.
AlbumSearchPanel *SearchViewController::ensureAlbumSearchView()
{
    if (!m_albumSearchView) {
        AlbumSearchPanel *panel = TracksRoutes::shared().makeAlbumSearchPanel(this, m_contentView);
        if (!panel)
            return nullptr;
        m_albumSearchPanel = panel;
        m_albumSearchView = panel->panelWidget();
        // viewDidLayoutSubviews skipped this view while it did not exist, so it gets its first
        // size here. It starts hidden; switchToSearchType does the showing.
        m_albumSearchView->setGeometry(m_contentView->rect());
        m_albumSearchView->hide();
    }
    return m_albumSearchPanel;
}

// The page comes as a widget and a search function, and both are kept: the widget to show and
// resize, the function for startToSearch to call. False means no page could be made.
bool SearchViewController::ensureUserSearchView()
{
    if (!m_userSearchView) {
        ProfileRoutes::UserSearchPage page = ProfileRoutes::shared().makeUserSearchPage(this, m_contentView);
        if (!page.view)
            return false;
        m_userSearchView = page.view;
        m_searchUsers = std::move(page.search);
        m_userSearchView->setGeometry(m_contentView->rect());
        m_userSearchView->hide();
    }
    return true;
}

// Works like ensureUserSearchView, with the function kept in m_searchTeams.
bool SearchViewController::ensureTeamSearchView()
{
    if (!m_teamSearchView) {
        TeamsRoutes::TeamSearchPage page = TeamsRoutes::shared().makeTeamSearchPage(this, m_contentView);
        if (!page.view)
            return false;
        m_teamSearchView = page.view;
        m_searchTeams = std::move(page.search);
        m_teamSearchView->setGeometry(m_contentView->rect());
        m_teamSearchView->hide();
    }
    return true;
}

// ---- searching

void SearchViewController::startToSearch(SearchNaviBar *, QLineEdit *textField)
{
    // A missing field counts as an empty keyword. Empty keywords are not stopped here, so they
    // still reach the search of the current kind.
    const QString keyword = textField ? textField->text().trimmed() : QString();
    switch (currentSearchType()) {
    case Tracks:
        startToSearchTrackByKeyword(keyword);
        break;
    case Albums:
        if (AlbumSearchPanel *albums = ensureAlbumSearchView())
            albums->startToSearchKey(keyword);
        break;
    case Users:
        if (ensureUserSearchView() && m_searchUsers)
            m_searchUsers(keyword);
        break;
    case Teams:
        if (ensureTeamSearchView() && m_searchTeams)
            m_searchTeams(keyword);
        break;
    case Outings:
        // The outing list searches the keyword in every city.
        OutingsRoutes::shared().openOutingSearch(this, keyword);
        break;
    default:
        break;
    }
}

void SearchViewController::cancelButtonClick(SearchNaviBar *, KRButton *)
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// A keyword searched again on the results screen is recorded at once.
void SearchViewController::openTrackResults(const QString &keyword, const NSAreaModelPtr &area)
{
    // The results are opened from this screen's stack, so without a navigation controller nothing
    // happens.
    if (!navigationController())
        return;
    // The results screen keeps the callback and may call it after this controller is gone; the
    // QPointer is null by then.
    QPointer<SearchViewController> self(this);
    TracksRoutes::shared().openTrackKeywordSearch(this, keyword, area, [self](const QString &again) {
        if (self)
            self->onAddKeyword(again);
    });
}

void SearchViewController::startToSearchTrackByKeyword(const QString &keyword)
{
    openTrackResults(keyword, nullptr);
    // Recorded a moment later, once the results screen is on its way in.
    QPointer<SearchViewController> self(this);
    // The keyword is captured by value because the caller may pass a reference into
    // m_keywordItems, and onAddKeyword removes that very entry before putting the keyword in
    // front.
    platform::RunLoop::main().schedule(kKeywordRecordDelay, [self, keyword] {
        if (self)
            self->onAddKeyword(keyword);
    }, platform::RunLoopMode::Default, this);
}

void SearchViewController::startToSearchTrackByAreaModel(const NSAreaModelPtr &area, bool saveRecord)
{
    // An area search goes out with an empty keyword, just as a keyword search goes out with a null
    // area.
    openTrackResults(QString(), area);
    if (!saveRecord)
        return;
    QPointer<SearchViewController> self(this);
    platform::RunLoop::main().schedule(kAreaRecordDelay, [self, area] {
        if (self)
            self->onAddArea(area);
    }, platform::RunLoopMode::Default, this);
}

// ---- histories

void SearchViewController::onAddKeyword(const QString &keyword)
{
    if (!StringValidators::isValidString(keyword))
        return;
    searchHistoryManager().addKeyword(keyword);
    // Removing the old entry first moves a repeated keyword to the front without a duplicate: a,
    // b, c becomes c, a, b when c is searched again.
    const int index = indexOfKeyword(keyword);
    if (index >= 0)
        m_keywordItems.removeAt(index);
    m_keywordItems.prepend(keyword);
    reloadTable();
}

void SearchViewController::onAddArea(const NSAreaModelPtr &area)
{
    if (!area)
        return;
    // The row lists cities, so the chosen area is first resolved to its city; an area without one
    // is searched but not recorded.
    const NSAreaModelPtr city = AreaDataManager::shareAreaDataManager().areaModelOfCityWithAreaId(area->areaId());
    if (!city)
        return;
    // No copy of the cities is kept here: the reload makes cellForRowAtIndexPath read the newest
    // ones from the history again.
    searchHistoryManager().insertCity(quint64(city->areaId()), city->name());
    reloadTable();
}

int SearchViewController::indexOfKeyword(const QString &keyword) const
{
    return int(m_keywordItems.indexOf(keyword));
}

void SearchViewController::reloadTable()
{
    // Set before the reload, because heightForFooterInSection compares against this count.
    m_sections = m_keywordItems.isEmpty() ? 2 : 3;
    if (m_tableView)
        m_tableView->reloadData();
}

void SearchViewController::askToClearKeywords()
{
    QPointer<SearchViewController> self(this);
    // The handler gets the position of the button pressed, so 1 is the confirming one and
    // cancelling changes nothing.
    UIAlertViewUtility::showAlert(text("sure-delte-history"), QString(), text("cancel"), text("sure"), [self](int button) {
        if (self && button == 1)
            self->clearKeywords();
    });
}

void SearchViewController::clearKeywords()
{
    // The stored history and its mirror are emptied together, and the section count drops with
    // them, so that the table does not ask for a keyword section that is gone.
    searchHistoryManager().clearKeywords();
    m_keywordItems.clear();
    m_sections = 2;
    if (!m_tableView)
        return;
    m_tableView->beginUpdates();
    m_tableView->reloadData();
    m_tableView->endUpdates();
}

// ---- area row

void SearchViewController::cellDidSelectedWithCityModel(CityChoiceCell *, const SearchCityModelPtr &city)
{
    if (!city)
        return;
    // The history record holds an id and a name, enough to build the area model that the track
    // search takes.
    auto area = std::make_shared<NSAreaModel>();
    area->setAreaId(qint64(city->cityId()));
    area->setAreaName(city->cityName());
    area->setName(city->cityName());
    // A city of the row keeps its place: searching it is not recorded.
    startToSearchTrackByAreaModel(area, false);
}

void SearchViewController::cellMoreButtonClick(CityChoiceCell *, QPushButton *)
{
    areaPickerAssistObject().startPickerPresented();
}

void SearchViewController::didPickerWithAreaModel(AreaPickerAssistObject *, const NSAreaModelPtr &area)
{
    if (!area)
        return;
    // The chooser closes first; the results come in after it.
    QPointer<SearchViewController> self(this);
    // The lambda's shared pointer keeps the area alive through the delay. Unlike a city from the
    // row, an area from the chooser is recorded.
    platform::RunLoop::main().schedule(kPickedAreaDelay, [self, area] {
        if (self)
            self->startToSearchTrackByAreaModel(area, true);
    }, platform::RunLoopMode::Default, this);
}

// ---- table

int SearchViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // One extra row follows the keywords: three keywords take rows 0 to 2, and row 3 clears them.
    if (section == KeywordSection)
        return int(m_keywordItems.size()) + 1;
    return 1;
}

platform::TableViewCell *SearchViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    const QString identifier = cellIdentifier(indexPath.section);
    if (indexPath.section == AreaSection) {
        // The cast holds because only CityChoiceCell objects are made with this section's
        // identifier.
        auto *cell = static_cast<CityChoiceCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
        if (!cell)
            cell = new CityChoiceCell(identifier);
        cell->setDelegate(this);
        // Without any recent city the list is empty, and the cell shows just its "more" button.
        cell->setItems(searchHistoryManager().newestCityItems(kRecentCityCount).value_or(QList<SearchCityModelPtr>()));
        return cell;
    }
    if (indexPath.section == StartEndSection) {
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        // The style, arrow and picture are the same for every use of this cell, so they are set
        // once, when it is made.
        if (!cell) {
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, identifier);
            cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
            cell->textLabel()->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::TextInk)));
            cell->imageView()->setImage(startEndImage());
        }
        cell->textLabel()->setText(text("from_the_end"));
        return cell;
    }
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
    // Keyword rows and the clearing row share one reuse pool, so both branches set the same four
    // properties; one left out would keep its value from the cell's earlier use.
    if (indexPath.row < m_keywordItems.size()) {
        cell->textLabel()->setText(m_keywordItems.at(indexPath.row));
        cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
        cell->textLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    } else {
        cell->textLabel()->setText(text("clear_records"));
        cell->textLabel()->setStyleSheet(QString());
        cell->textLabel()->setAlignment(Qt::AlignCenter);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    }
    return cell;
}

QString SearchViewController::titleForFooterInSection(platform::TableView *, int section)
{
    return section == StartEndSection ? text("在地图上选择起点和终点") : QString();
}

double SearchViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    switch (indexPath.section) {
    case AreaSection:
        // CityChoiceCell's content ends at 15 + 18 + 15 + 30 = 78, which leaves 12 points below
        // the buttons.
        return 90;
    case StartEndSection:
        return 60;
    default:
        return 44;
    }
}

double SearchViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    switch (section) {
    case AreaSection:
        return 0.01;
    case StartEndSection:
        return 20;
    default:
        return 10;
    }
}

double SearchViewController::heightForFooterInSection(platform::TableView *, int section)
{
    switch (section) {
    case AreaSection:
        return 0.01;
    case StartEndSection:
        // The taller footer applies when no keyword section follows and this one closes the table.
        return section == m_sections - 1 ? 36 : 26;
    default:
        return 36;
    }
}

void SearchViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.section == StartEndSection) {
        tableView->deselectRowAtIndexPath(indexPath, true);
        if (navigationController())
            TracksRoutes::shared().openStartEndSearch(this);
        return;
    }
    // The area row does nothing when selected itself; its buttons report through the cell's
    // delegate.
    if (indexPath.section != KeywordSection)
        return;
    // Rows below the keyword count repeat a search, which also moves that keyword to the front.
    // The one row after them asks before clearing.
    if (indexPath.row < m_keywordItems.size()) {
        startToSearchTrackByKeyword(m_keywordItems.at(indexPath.row));
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    askToClearKeywords();
}
