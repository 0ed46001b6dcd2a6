/*
 * Shows one area converted into a list of units and reports the unit that is tapped. The rows come
 * from AreaCalculateLogic on first use and are then shared by the row count, the cells and the
 * selection. A tap calls the stored callback first and pops the screen afterwards.
 */
#include "Toolbox/Screens/Area/AreaCalculateUnitViewController.h"

#include "Toolbox/Logic/Area/AreaCalculateLogic.h"
#include "Toolbox/Screens/Area/AreaDataAndUnitTableViewCell.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

#include <QPointer>

AreaCalculateUnitViewController::AreaCalculateUnitViewController(double area, QObject *parent)
    : UIBaseTableViewController(parent), m_area(area)
{
}

void AreaCalculateUnitViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("面积")));
    insetBelowTranslucentNavigationBar();
    tableView()->setTableFooterView(new QWidget);
    tableView()->reloadData();
}

const QList<AreaDataAndUnitModel> &AreaCalculateUnitViewController::areaModelArr()
{
    // An empty list means the rows have not been made yet. The area is fixed at construction, so
    // they never need rebuilding.
    if (m_areaModelArr.isEmpty())
        m_areaModelArr = AreaCalculateLogic::unitModels(m_area);
    return m_areaModelArr;
}

int AreaCalculateUnitViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(areaModelArr().size());
}

platform::TableViewCell *AreaCalculateUnitViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    AreaDataAndUnitTableViewCell *cell = AreaDataAndUnitTableViewCell::cellWithTableVeiw(tableView);
    cell->setAreaModel(areaModelArr().value(indexPath.row));
    return cell;
}

double AreaCalculateUnitViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return AreaDataAndUnitTableViewCell::kRowHeight;
}

void AreaCalculateUnitViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The model is copied and the screen is watched by a QPointer, because the callback is foreign
    // code that may destroy this screen. The name and unit stay valid during the call, and the pop
    // is skipped if the screen has gone.
    const AreaDataAndUnitModel model = areaModelArr().value(indexPath.row);
    QPointer<AreaCalculateUnitViewController> self(this);
    if (m_didSelectedUnitBlock)
        m_didSelectedUnitBlock(this, model.unitString(), model.unit());
    if (self && navigationController())
        navigationController()->popViewController(true);
}
