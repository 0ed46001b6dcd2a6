/*
 * Fills one panel with either three linked area columns or a single list, using rows that
 * setOptionType fetches from the data source. The area columns keep no rows of their own: the
 * first shows m_items, the second and third show the children of the node chosen to their left.
 * Changing a chosen node and reloading the tables to its right is therefore what moves the user
 * down a level. A tap runs through chooseRow, which updates the selection, reloads, and tells the
 * delegate once the choice is final. Preselected rows wait as pending scroll positions until their
 * column can show them.
 */
#include "Navigation/Kit/SearchViews/SearchOptionView.h"

#include "Controls/Style/Palette.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

namespace {

using platform::keytext::text;

// The whole-country node has id 0 too, so a null level and the whole country compare as equal.
qint64 idOf(const NSAreaModelPtr &area)
{
    return area ? area->areaId() : 0;
}

// The node gets no children, so it stands for an area as a whole and choosing it cannot open a
// further column.
NSAreaModelPtr nodeNamed(const QString &name, qint64 id)
{
    return NSAreaModel::initWithDictinary({{QStringLiteral("name"), name}, {QStringLiteral("id"), id}});
}

// Children are stored as maps and turned into a node on request, so nodes are matched by id rather
// than by pointer. A null parent or an index outside the list gives null.
NSAreaModelPtr areaChildAt(const NSAreaModelPtr &parent, int index)
{
    if (!parent || index < 0 || index >= parent->childrens().size())
        return nullptr;
    return NSAreaModel::initWithDictinary(parent->childrens().at(index).toMap());
}

} // namespace

SearchOptionView::SearchOptionView(QWidget *parent) : QWidget(parent)
{
    // Starting on the whole country makes row 0 of the first column the chosen one.
    m_firstSelectedArea = countryArea();
}

SearchOptionView::~SearchOptionView()
{
    // The tables are child widgets, deleted by the QWidget base only after this part of the object
    // is gone. Detaching them here keeps them from calling back into a destroyed data source or
    // delegate. Tables that were not created are null and skipped.
    for (platform::TableView *table : {m_areaFirstTableView.data(), m_areaSecondTableView.data(), m_areaThirdTableView.data(),
                                       m_typeOrQueueTableView.data()}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setTableDelegate(nullptr);
        }
    }
}

NSAreaModelPtr SearchOptionView::countryArea()
{
    if (!m_countryArea)
        m_countryArea = nodeNamed(text("全国"), 0);
    return m_countryArea;
}

platform::TableView *SearchOptionView::makeTable(QWidget *parent, const QRect &frame, const QColor &background)
{
    auto *table = new platform::TableView(platform::TableView::Style::Plain, parent);
    table->setGeometry(frame);
    table->setBackgroundColor(background);
    table->setTableFooterView(new QWidget);
    table->setDataSource(this);
    table->setTableDelegate(this);
    // A table can be created while the panel is already on screen, and Qt does not show a child
    // added to a visible parent by itself.
    table->show();
    return table;
}

QWidget *SearchOptionView::areaOptionView()
{
    // The three columns share this container so that they can be raised above the other list, or
    // resized as a group, in one call.
    if (!m_areaOptionView) {
        m_areaOptionView = new QWidget(this);
        m_areaOptionView->setGeometry(rect());
        m_areaOptionView->show();
    }
    return m_areaOptionView;
}

platform::TableView *SearchOptionView::areaFirstTableView()
{
    if (!m_areaFirstTableView)
        m_areaFirstTableView = makeTable(areaOptionView(), QRect(0, 0, width() / 3, height()), Qt::white);
    return m_areaFirstTableView;
}

platform::TableView *SearchOptionView::areaSecondTableView()
{
    if (!m_areaSecondTableView)
        m_areaSecondTableView = makeTable(areaOptionView(), QRect(width() / 3, 0, width() / 3, height()), Palette::color(PaletteRole::FillPale));
    return m_areaSecondTableView;
}

platform::TableView *SearchOptionView::areaThirdTableView()
{
    // The last column takes what the integer division leaves over: at a width of 100 the columns
    // are 33, 33 and 34 wide.
    if (!m_areaThirdTableView)
        m_areaThirdTableView =
            makeTable(areaOptionView(), QRect(2 * width() / 3, 0, width() - 2 * (width() / 3), height()), Palette::color(PaletteRole::FillLight));
    return m_areaThirdTableView;
}

platform::TableView *SearchOptionView::typeOrQueueTableView()
{
    if (!m_typeOrQueueTableView)
        m_typeOrQueueTableView = makeTable(this, rect(), Qt::white);
    return m_typeOrQueueTableView;
}

void SearchOptionView::setOptionType(qint8 type)
{
    m_optionType = type;
    m_items = m_dataSource ? m_dataSource->itemsWithType(this, type) : QVariantList();
    // The height before the first shrink is kept as the upper limit, since height() later returns
    // the reduced value. With a limit of 300, three items of 44 give 132, while ten would need 440
    // and are cut to 300.
    if (m_viewDefaultHeight == 0)
        m_viewDefaultHeight = height();
    double newHeight = double(m_items.size()) * kRowHeight;
    if (newHeight >= m_viewDefaultHeight)
        newHeight = m_viewDefaultHeight;
    setGeometry(0, 0, width(), int(newHeight));
    areaOptionView()->setGeometry(0, 0, width(), int(newHeight));
    typeOrQueueTableView()->setGeometry(0, 0, width(), int(newHeight));
    // Both lists occupy the same space, so the one for this type is reloaded and raised over the
    // other.
    if (type == TrackType || type == SortOrder) {
        typeOrQueueTableView()->reloadData();
        typeOrQueueTableView()->raise();
    } else {
        areaFirstTableView()->reloadData();
        areaSecondTableView()->reloadData();
        areaThirdTableView()->reloadData();
        areaOptionView()->raise();
        // A preselection made before the list had its rows scrolls now that they are there.
        for (platform::TableView *table : {areaFirstTableView(), areaSecondTableView(), areaThirdTableView()})
            scrollPendingRow(table);
    }
}

void SearchOptionView::setSelectedArea(const NSAreaModelPtr &area)
{
    // A finished choice in chooseRow sets m_selectedArea as well, so a preselection that arrives
    // after it is ignored too.
    if (!area || m_selectedArea)
        return;
    m_selectedArea = area;
    const auto path = AreaDataManager::shareAreaDataManager().areaForId(area->areaId());
    // Without a path the three levels stay null, and the first column then marks row 0, because
    // null compares as id 0.
    m_firstSelectedArea = path ? path->value(QStringLiteral("firstArea")) : nullptr;
    m_secondSelectedArea = path ? path->value(QStringLiteral("secondArea")) : nullptr;
    m_thirdSelectedArea = path ? path->value(QStringLiteral("thirdArea")) : nullptr;
    m_firstSelectedRow = m_secondSelectedRow = m_thirdSelectedRow = 0;
    if (m_firstSelectedArea && m_dataSource) {
        // The provinces are requested here because m_items may still be empty or hold the rows of
        // another type.
        const QVariantList first = m_dataSource->itemsWithType(this, Area);
        for (int i = 0; i < first.size(); ++i) {
            const NSAreaModelPtr province = first.at(i).value<NSAreaModelPtr>();
            if (idOf(province) != idOf(m_firstSelectedArea))
                continue;
            // Rows are one past the child index because row 0 stands for the whole level: a
            // province at index 4 sits in row 5. A stored 0 thus means that no scroll is pending.
            m_firstSelectedRow = i + 1;
            if (!m_secondSelectedArea)
                break;
            for (int j = 0; j < province->childrens().size(); ++j) {
                const NSAreaModelPtr city = areaChildAt(province, j);
                if (idOf(city) != idOf(m_secondSelectedArea))
                    continue;
                m_secondSelectedRow = j + 1;
                if (m_thirdSelectedArea) {
                    for (int k = 0; k < city->childrens().size(); ++k) {
                        if (idOf(areaChildAt(city, k)) == idOf(m_thirdSelectedArea)) {
                            m_thirdSelectedRow = k + 1;
                            break;
                        }
                    }
                }
                break;
            }
            break;
        }
    }
    areaFirstTableView()->reloadData();
    areaSecondTableView()->reloadData();
    areaThirdTableView()->reloadData();
    for (platform::TableView *table : {areaFirstTableView(), areaSecondTableView(), areaThirdTableView()})
        scrollPendingRow(table);
}

// Gives a preselection another try when it was made before the column had its rows or a height:
// the cells that appear later trigger the scroll.
void SearchOptionView::willDisplayCell(platform::TableView *tableView, platform::TableViewCell *, const platform::IndexPath &)
{
    if (tableView == m_typeOrQueueTableView || m_optionType != Area || *pendingRowOf(tableView) == 0)
        return;
    // Not from inside the table's own layout pass: right after it.
    QPointer<platform::TableView> table(tableView);
    // The queued call is dropped if this view is destroyed first, and the weak pointer covers a
    // table that goes before it runs.
    QMetaObject::invokeMethod(this, [this, table] {
        if (table)
            scrollPendingRow(table);
    }, Qt::QueuedConnection);
}

// A table other than the first two maps to the third column's slot, so callers rule out the type
// and sort list beforehand.
qint64 *SearchOptionView::pendingRowOf(platform::TableView *table)
{
    return table == m_areaFirstTableView ? &m_firstSelectedRow
           : table == m_areaSecondTableView ? &m_secondSelectedRow
                                            : &m_thirdSelectedRow;
}

void SearchOptionView::scrollPendingRow(platform::TableView *table)
{
    if (m_optionType != Area || !table || table == m_typeOrQueueTableView)
        return;
    // With row 5 pending and m_items still empty, the first column counts 0 + 1 = 1 row, so the
    // slot keeps its 5 for a later call.
    qint64 *pending = pendingRowOf(table);
    // Until the column has that row (the list not shown yet) the scroll waits for its cells.
    if (*pending == 0 || *pending >= numberOfRowsInSection(table, 0) || table->height() <= 0)
        return;
    // The row is copied and the slot cleared before scrolling, so cells displayed by the scroll
    // find 0 in willDisplayCell and do not queue another one.
    const int row = int(*pending);
    *pending = 0;
    table->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Top, false);
}

// Translates a row of a column into its node. Row 0 of the second and third columns is the parent
// chosen to the left, copied without its children, so picking it selects that whole province or
// city. Other rows are the child at row - 1, and a row past the end gives null.
NSAreaModelPtr SearchOptionView::areaAt(platform::TableView *table, int row)
{
    if (table == m_areaFirstTableView) {
        if (row == 0)
            return countryArea();
        return m_items.value(row - 1).value<NSAreaModelPtr>();
    }
    if (table == m_areaSecondTableView) {
        if (row == 0)
            return m_firstSelectedArea ? nodeNamed(m_firstSelectedArea->name(), m_firstSelectedArea->areaId()) : nullptr;
        return areaChildAt(m_firstSelectedArea, row - 1);
    }
    if (table == m_areaThirdTableView) {
        if (row == 0)
            return m_secondSelectedArea ? nodeNamed(m_secondSelectedArea->name(), m_secondSelectedArea->areaId()) : nullptr;
        return areaChildAt(m_secondSelectedArea, row - 1);
    }
    return nullptr;
}

// Returns 0 for a list that the current type or selection does not fill. A province with 11 cities
// gives 12 rows in the second column, but one without children gives 0 rather than a lone row 0.
int SearchOptionView::numberOfRowsInSection(platform::TableView *tableView, int)
{
    if (tableView == m_typeOrQueueTableView)
        return m_optionType == Area ? 0 : int(m_items.size());
    if (tableView == m_areaFirstTableView)
        return m_optionType == Area ? int(m_items.size()) + 1 : 0;
    if (tableView == m_areaSecondTableView)
        return m_firstSelectedArea && !m_firstSelectedArea->childrens().isEmpty() ? int(m_firstSelectedArea->childrens().size()) + 1 : 0;
    if (tableView == m_areaThirdTableView)
        return m_secondSelectedArea && !m_secondSelectedArea->childrens().isEmpty() ? int(m_secondSelectedArea->childrens().size()) + 1 : 0;
    return 0;
}

platform::TableViewCell *SearchOptionView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    SearchOptionCell *cell = SearchOptionCell::cellWithTableView(tableView);
    const int row = indexPath.row;
    // Values that only some rows set are cleared first, in case the cell showed another row
    // before.
    cell->setAreaModel(nullptr);
    cell->setIconName(QString());
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    if (tableView == m_typeOrQueueTableView) {
        if (m_optionType == TrackType) {
            const qint8 code = qint8(m_items.value(row).toInt());
            cell->setText(code == 0 ? text("全部") : KorvaTrackInfo::nameOfTrackType(code));
            const bool chosen = rowIsChosen(tableView, row);
            // The icon name ends in the type code: code 3 gives icon-track-type-big-3 when chosen
            // and icon-track-type-big-outline-3 otherwise.
            cell->setIconName((chosen ? QStringLiteral("icon-track-type-big-") : QStringLiteral("icon-track-type-big-outline-"))
                              + QString::number(code));
            cell->setChosen(chosen);
        } else {
            cell->setText(m_items.value(row).toString());
            cell->setChosen(rowIsChosen(tableView, row));
        }
        return cell;
    }
    const NSAreaModelPtr area = areaAt(tableView, row);
    cell->setAreaModel(area);
    QString title;
    // In the second and third columns row 0 shows a fixed label although its node carries the
    // parent's name, and it is that name which chooseRow passes to the delegate as the title.
    if (row == 0)
        title = tableView == m_areaFirstTableView ? text("全国") : tableView == m_areaSecondTableView ? text("全部城市") : text("全部地区");
    else
        title = area ? area->name() : QString();
    cell->setText(title);
    // chooseRow uses the same condition to decide whether a tap opens the next column or ends the
    // choice, so the arrow and that test must change together.
    const bool hasChildren = row > 0 && tableView != m_areaThirdTableView && area && !area->childrens().isEmpty();
    if (hasChildren)
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setChosen(rowIsChosen(tableView, row));
    return cell;
}

bool SearchOptionView::rowIsChosen(platform::TableView *table, int row)
{
    if (table == m_typeOrQueueTableView) {
        // A track type is matched by its code, a sort order by its row position.
        if (m_optionType == TrackType)
            return qint8(m_items.value(row).toInt()) == m_selectedTrackType;
        return row == m_selectedQueue;
    }
    // After a province with id 5 is chosen, the second level is null and compares as 0 while row 0
    // of the second column has id 5. That row is therefore unmarked and can still be tapped to
    // take the whole province.
    const NSAreaModelPtr chosenLevel = table == m_areaFirstTableView    ? m_firstSelectedArea
                                       : table == m_areaSecondTableView ? m_secondSelectedArea
                                                                        : m_thirdSelectedArea;
    // A missing level compares as id 0.
    return idOf(areaAt(table, row)) == idOf(chosenLevel);
}

void SearchOptionView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    chooseRow(tableView, indexPath.row);
}

void SearchOptionView::chooseRow(platform::TableView *table, int row)
{
    if (!table || row < 0 || row >= numberOfRowsInSection(table, 0))
        return;
    // Tapping the chosen row again changes nothing and does not reach the delegate.
    if (rowIsChosen(table, row))
        return;
    if (auto *cell = qobject_cast<SearchOptionCell *>(table->cellForRowAtIndexPath({0, row})))
        cell->setChosen(true);
    if (table == m_typeOrQueueTableView) {
        if (m_optionType == TrackType) {
            const qint8 code = qint8(m_items.value(row).toInt());
            // The selection is stored before the delegate is called, so a delegate that reads it
            // back from the view gets the new value.
            m_selectedTrackType = code;
            const QString title = code == 0 ? text("全部") : KorvaTrackInfo::nameOfTrackType(code);
            table->reloadData();
            if (m_delegate)
                m_delegate->searchOptionViewDidChoose(this, TrackType, m_items.value(row), title);
        } else {
            m_selectedQueue = row;
            const QString title = m_items.value(row).toString();
            table->reloadData();
            if (m_delegate)
                m_delegate->searchOptionViewDidChoose(this, SortOrder, QVariant(qint64(row)), title);
        }
        return;
    }
    const NSAreaModelPtr area = areaAt(table, row);
    if (!area)
        return;
    bool hasChildren = false;
    if (table == m_areaFirstTableView) {
        m_firstSelectedArea = area;
        // The deeper choices belong to the previous province and must go before the reloads, or
        // the third column would still list the districts of the old city.
        m_secondSelectedArea.reset();
        m_thirdSelectedArea.reset();
        hasChildren = row > 0 && !area->childrens().isEmpty();
        areaFirstTableView()->reloadData();
        areaSecondTableView()->reloadData();
        areaThirdTableView()->reloadData();
    } else if (table == m_areaSecondTableView) {
        m_secondSelectedArea = area;
        m_thirdSelectedArea.reset();
        hasChildren = row > 0 && !area->childrens().isEmpty();
        areaSecondTableView()->reloadData();
        areaThirdTableView()->reloadData();
    } else {
        m_thirdSelectedArea = area;
        areaThirdTableView()->reloadData();
    }
    // A node with children only opens the next column: m_selectedArea keeps its value and the
    // delegate hears nothing until a childless node, a row 0 or a row of the third column is
    // tapped.
    if (hasChildren)
        return;
    m_selectedArea = area;
    if (m_delegate)
        m_delegate->searchOptionViewDidChoose(this, Area, QVariant::fromValue(area), area->name());
}
