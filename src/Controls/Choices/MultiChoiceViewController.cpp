/*
 * Lets rows be ticked and unticked in m_editingIndexSet and copies that set to m_selectedIndexSet
 * only in done(). setSelectedIndexSet starts both sets off equal, the cells draw their ticks from
 * the working one, and a tap changes the set and the visible cell together without a reload.
 * done() hands the result to the delegate and then pops the screen.
 */
#include "Controls/Choices/MultiChoiceViewController.h"

#include "Controls/Cells/CheckmarkCell.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>
#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
}

MultiChoiceViewController::MultiChoiceViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

MultiChoiceViewController::~MultiChoiceViewController() = default;

void MultiChoiceViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // The button's action holds a QPointer, so it does nothing once the screen is gone.
    QPointer<MultiChoiceViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("done")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->done();
        }));
}

// The setters may run before the view exists; they then only store their values.
void MultiChoiceViewController::reload()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

// Both sets hold row numbers and are left alone here, so after a change of items the same
// positions stay ticked.
void MultiChoiceViewController::setItems(const QStringList &items)
{
    m_items = items;
    reload();
}

// Drops ticks not yet confirmed by done(). The set is taken as given, without a check against the
// items or the maximum.
void MultiChoiceViewController::setSelectedIndexSet(const ChoiceIndexSet &indexSet)
{
    m_selectedIndexSet = indexSet;
    m_editingIndexSet = indexSet;
    reload();
}

void MultiChoiceViewController::setHeaderTitle(const QString &title)
{
    m_headerTitle = title;
    reload();
}

int MultiChoiceViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_items.size());
}

QString MultiChoiceViewController::titleForHeaderInSection(TableView *, int)
{
    return m_headerTitle;
}

double MultiChoiceViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

double MultiChoiceViewController::heightForHeaderInSection(TableView *, int)
{
    return kHeaderHeight;
}

platform::TableViewCell *MultiChoiceViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                           const IndexPath &indexPath)
{
    auto *cell = qobject_cast<CheckmarkCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = new CheckmarkCell(platform::TableViewCell::Style::Default, kCellIdentifier);
        cell->setCheckmarkName(QString::fromLatin1(kCheckmarkName));
    }
    cell->textLabel()->setText(m_items.value(indexPath.row));
    cell->setIsChecked(m_editingIndexSet.count(quint64(indexPath.row)) > 0);
    return cell;
}

void MultiChoiceViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const quint64 row = quint64(indexPath.row);
    // The cell may be null; the set alone decides, and the row gets its tick from it when its cell
    // is next filled.
    auto *cell = qobject_cast<CheckmarkCell *>(tableView->cellForRowAtIndexPath(indexPath));
    // Unticking comes before the check of the maximum, so a full selection can still be changed.
    // With a maximum of 3 and 3 rows ticked, a tap on a fourth only shows the message.
    if (m_editingIndexSet.count(row)) {
        m_editingIndexSet.erase(row);
        if (cell)
            cell->setIsChecked(false);
        return;
    }
    if (m_maxSelectedCount > 0 && m_editingIndexSet.size() >= m_maxSelectedCount) {
        ViewControllerProgress::showMessage(this, m_headerTitle);
        return;
    }
    m_editingIndexSet.insert(row);
    if (cell)
        cell->setIsChecked(true);
}

void MultiChoiceViewController::done()
{
    // Copied before the report, so a delegate that asks for selectedIndexSet() gets the new set.
    m_selectedIndexSet = m_editingIndexSet;
    QPointer<MultiChoiceViewController> self(this);
    if (m_delegate)
        m_delegate->didSelectedWithIndexset(this, m_selectedIndexSet);
    // The delegate may have destroyed the screen during the report.
    if (self && navigationController())
        navigationController()->popViewController(true);
}
