#pragma once

#include "Toolbox/Logic/Area/AreaDataAndUnitModel.h"

#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;
namespace platform {
class TableView;
}

// A row of the unit screen: the area counted in the unit, and the unit's name beside it.
class AreaDataAndUnitTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AreaDataAndUnitTableViewCell");
    static constexpr double kRowHeight = 44;

    AreaDataAndUnitTableViewCell(Style style, const QString &reuseIdentifier, platform::TableView *tableView);
    // A reused row of the table, or a new one.
    static AreaDataAndUnitTableViewCell *cellWithTableVeiw(platform::TableView *tableView);

    const AreaDataAndUnitModel &areaModel() const { return m_areaModel; }
    void setAreaModel(const AreaDataAndUnitModel &model);
    double cellWidth() const { return m_cellWidth; }
    QLabel *titleLb() const { return m_titleLb; }
    QLabel *subTitleLb() const { return m_subTitleLb; }

    void layoutSubviews() override;

private:
    AreaDataAndUnitModel m_areaModel;
    double m_cellWidth = 0;
    QPointer<QLabel> m_titleLb;
    QPointer<QLabel> m_subTitleLb;
};
