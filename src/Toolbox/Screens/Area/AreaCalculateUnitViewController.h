#pragma once

#include "Toolbox/Logic/Area/AreaDataAndUnitModel.h"

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QList>

#include <functional>

// "面积": the area in each of the nine units, one row each; a tapped row is the unit the area
// screen shows from then on.
class AreaCalculateUnitViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    // The unit's name and its square metres per unit.
    using SelectedUnitBlock = std::function<void(AreaCalculateUnitViewController *screen, const QString &unitString, double unit)>;

    // area in square metres.
    explicit AreaCalculateUnitViewController(double area, QObject *parent = nullptr);

    double area() const { return m_area; }
    // The rows, made on first use.
    const QList<AreaDataAndUnitModel> &areaModelArr();
    void setDidSelectedUnitBlock(SelectedUnitBlock block) { m_didSelectedUnitBlock = std::move(block); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    double m_area = 0;
    QList<AreaDataAndUnitModel> m_areaModelArr;
    SelectedUnitBlock m_didSelectedUnitBlock;
};
