/*
 * Runs a keyword search over the locally stored interest points and lists the hits in a table
 * below a search field. Return in the field stores the text as the keyword and starts the search,
 * and choosing another type in the selector repeats it with the same keyword. Both ways end in
 * startSearch, which refills the shared list that the table callbacks read by row. A tapped row
 * pushes the detail screen for its point.
 */
#include "Points/Screens/List/SearchLocalPointsViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/InterestPointCell.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Screens/PointsStyle.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

namespace {
const QString kCellId = QStringLiteral("InterestPointCell");
}

SearchLocalPointsViewController::SearchLocalPointsViewController(QObject *parent) : platform::ViewController(parent) {}

// The table is a child of the view, not of this controller, so it may outlive it. Both back
// pointers are cleared to keep the table from calling a destroyed object; a table already deleted
// reads as null here.
SearchLocalPointsViewController::~SearchLocalPointsViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void SearchLocalPointsViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("搜索兴趣点")));
    m_pointType = InterestPointData::kAllPointTypes;
    QPointer<SearchLocalPointsViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("全部")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->typeButtonTapped();
        }));
    // Darkens the results while a keyboard is up; a tap there puts the keyboard away.
    m_searchField = new AKSearchBar(QRect(), view());
    m_searchField->setPlaceholderText(KRLocalizedString(QStringLiteral("名称/描述")));
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                                " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    connect(m_searchField, &QLineEdit::returnPressed, this, [self] {
        if (self)
            self->searchBarSearchButtonClicked();
    });
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // Gives the field and the table their first frames, so it has to come after both are created.
    viewDidLayoutSubviews();
}

// The table is created last in viewDidLoad, so a non-null table means the search field exists too.
// A content area shorter than the search row gives the table a height of 0 instead of a negative
// one.
void SearchLocalPointsViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    const QRect content = NavigationBarConfit::contentRect(this);
    m_searchField->setGeometry(content.x(), content.y(), content.width(), PointsStyle::kRowHeight);
    m_tableView->setGeometry(content.x(), content.y() + PointsStyle::kRowHeight, content.width(), qMax(0, content.height() - PointsStyle::kRowHeight));
}

// The field takes the focus on the first appearance; coming back from a detail screen leaves the
// focus as it was.
void SearchLocalPointsViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    if (!m_appeared && m_searchField)
        m_searchField->setFocus();
    m_appeared = true;
}

void SearchLocalPointsViewController::searchBarSearchButtonClicked()
{
    if (m_searchField)
        m_searchField->clearFocus();
    const QString value = m_searchField ? m_searchField->text() : QString();
    // An empty text changes nothing: the last keyword and its results stay, and a later type
    // change still searches for that keyword.
    if (value.isEmpty())
        return;
    m_keyword = value;
    startSearch();
}

// Works from m_keyword and m_pointType alone, so both must be set before the call. The list is
// complete before the table reloads, because the reload reads its row count and points from it.
void SearchLocalPointsViewController::startSearch()
{
    m_points.clear();
    for (const InterestPointDataPtr &point : KDInterestedPointManager::sharedManager().searchPointsWithKeyword(m_keyword, m_pointType)) {
        // The store's hits are narrowed once more to those the current user may see. The pointer
        // is dereferenced unchecked, so the store must not return null entries.
        if (LocalPointStoreActions::isVisibleToCurrentUser(*point))
            m_points.append(point);
    }
    if (m_tableView)
        m_tableView->reloadData();
    if (m_points.isEmpty())
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("没有符合条件的结果")));
}

void SearchLocalPointsViewController::typeButtonTapped()
{
    // A tap is ignored while the loading overlay covers the view.
    if (ViewProgress::isLoading(view()))
        return;
    // The selector is built on the first tap and reused afterwards. If it has been deleted
    // meanwhile, the pointer is null and a new one starts with the current type.
    if (!m_typeSelector) {
        m_typeSelector = PointTypeSelectorView::createViewFromNib();
        m_typeSelector->setDelegate(this);
        m_typeSelector->setSelectedPointType(m_pointType);
    }
    if (m_typeSelector->isShowing())
        m_typeSelector->close();
    else
        m_typeSelector->showInView(view());
}

void SearchLocalPointsViewController::didSelectPointType(PointTypeSelectorView *selector, qint64 pointType)
{
    if (selector)
        selector->close();
    const QString title = pointType == InterestPointData::kAllPointTypes
                              ? KRLocalizedString(QStringLiteral("类型"))
                              : InterestPointData::nameOfPointType(pointType).value_or(QString());
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setTitle(title);
    // The comparison must precede the assignment, and the assignment must precede startSearch,
    // which reads the new type. Picking the same type again, or picking one before a keyword was
    // entered, runs no search.
    const bool changed = pointType != m_pointType;
    m_pointType = pointType;
    if (changed && !m_keyword.isEmpty())
        startSearch();
}

int SearchLocalPointsViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_points.size());
}

platform::TableViewCell *SearchLocalPointsViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                 const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<InterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell)
        cell = InterestPointCell::createCellFromNib();
    cell->setSelectingMode(false);
    // A row beyond the list yields a null point rather than an out-of-range access. Both setters
    // run for reused cells too, so nothing of the previous row's point remains.
    cell->setInterestPoint(m_points.value(indexPath.row));
    return cell;
}

void SearchLocalPointsViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A stale row gives a null point. The detail screen is created after both checks, so none is
    // left over when it cannot be pushed.
    const InterestPointDataPtr point = m_points.value(indexPath.row);
    platform::NavigationController *navigation = navigationController();
    if (!point || !navigation)
        return;
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    navigation->pushViewController(detail, true);
}
