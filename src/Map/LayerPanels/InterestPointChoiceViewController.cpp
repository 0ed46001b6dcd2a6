/*
 * Lets the user tick stored points and writes the result back on confirmation. The points are read
 * once when the view loads, and the ticks live apart from them in a set of IDs, so toggling a row
 * changes no stored data. Only confirm compares the two and saves the differences, and only when
 * m_pointSel is set. The initial selection should be given before the table is shown, because
 * setting it doesn't redraw the rows.
 */
#include "Map/LayerPanels/InterestPointChoiceViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Map/Data/KRMapViewData.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableViewCell.h"
#include "Points/Store/KDInterestedPointManager.h"

#include <QLabel>

namespace {
const QString kCellId = QStringLiteral("InterestPointChoiceCell");
// The value of a point's showType that confirm reads and writes as shown; unticking writes 0.
constexpr qint32 kShownOnEveryMap = 1;
} // namespace

InterestPointChoiceViewController::InterestPointChoiceViewController(QObject *parent) : platform::ViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("选择兴趣点")));
}

InterestPointChoiceViewController::~InterestPointChoiceViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void InterestPointChoiceViewController::setDefaultSelectedIds(const QList<qint64> &ids)
{
    m_defaultSelectedIds = ids;
    // Replaces the working set, so earlier toggles are lost. Duplicate IDs collapse into one.
    m_chosen = QSet<qint64>(ids.cbegin(), ids.cend());
}

void InterestPointChoiceViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // Read before the data source is attached, so the table's first row count is already right.
    m_points = KDInterestedPointManager::sharedManager().getAllPoints();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setRowHeight(50);
    m_tableView->registerClass(kCellId, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellId);
    });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { confirm(); },
        navigationItem()));
}

void InterestPointChoiceViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void InterestPointChoiceViewController::toggleRow(int row)
{
    if (row < 0 || row >= m_points.size())
        return;
    const qint64 id = m_points.at(row)->interestPointID();
    // remove returns false when the ID was not in the set, which is the case where it has to be
    // added.
    if (!m_chosen.remove(id))
        m_chosen.insert(id);
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({platform::IndexPath{0, row}});
}

void InterestPointChoiceViewController::confirm()
{
    // An empty choice is refused only if nothing was selected on entry. Otherwise clearing every
    // tick is a valid way to hide the points.
    if (m_chosen.isEmpty() && m_defaultSelectedIds.isEmpty()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("您还没有选择兴趣点")));
        return;
    }
    if (m_pointSel) {
        KDInterestedPointManager &manager = KDInterestedPointManager::sharedManager();
        for (const InterestPointDataPtr &point : std::as_const(m_points)) {
            const bool chosen = m_chosen.contains(point->interestPointID());
            const bool wasShown = point->showType() == kShownOnEveryMap;
            // Saves only points whose state changed. If 4 and 7 were shown and the ticks are now 4
            // and 9, then 4 is skipped, 7 is written as 0 and 9 as 1. A shown point missing from
            // the initial selection would be unmarked too, so that selection must include it.
            if (chosen == wasShown)
                continue;
            point->setShowType(chosen ? kShownOnEveryMap : 0);
            manager.updateInterestPointData(point);
        }
        // Runs once after the loop, so the maps are rebuilt from the finished set of changes.
        KRMapViewData::reloadAllCommonAnnotations();
    }
    dismissViewController(true);
}

int InterestPointChoiceViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_points.size());
}

platform::TableViewCell *InterestPointChoiceViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                   const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    const InterestPointDataPtr &point = m_points.at(indexPath.row);
    cell->textLabel()->setText(point->name());
    // Cells are reused, so the mark is set in both cases; otherwise a tick from another row could
    // remain.
    cell->setAccessoryType(isChosen(point->interestPointID()) ? platform::TableViewCell::AccessoryType::Checkmark
                                                              : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void InterestPointChoiceViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    // The tick shows the choice, so the row highlight is removed at once.
    tableView->deselectRowAtIndexPath(indexPath, false);
    toggleRow(indexPath.row);
}
