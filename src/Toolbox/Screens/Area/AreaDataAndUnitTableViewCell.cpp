/*
 * Builds and fills a table row with two labels, a number at the left and its unit name at the
 * right. A caller gets a row from cellWithTableVeiw, which takes a reusable one where the table
 * has it, and then hands it a model through setAreaModel, which replaces both texts. Placing the
 * labels is kept apart from filling them: layoutSubviews does it from the width the row has by
 * then.
 */
#include "Toolbox/Screens/Area/AreaDataAndUnitTableViewCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"

#include <QFont>
#include <QLabel>

namespace {

QFont areaRowFont()
{
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    return font;
}

} // namespace

AreaDataAndUnitTableViewCell::AreaDataAndUnitTableViewCell(Style style, const QString &reuseIdentifier,
                                                           platform::TableView *tableView)
    : platform::TableViewCell(style, reuseIdentifier)
    , m_cellWidth(tableView ? tableView->width() : 375)
{
    m_titleLb = new QLabel(contentView());
    m_titleLb->setFont(areaRowFont());
    m_titleLb->setAlignment(Qt::AlignCenter);
    m_titleLb->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
    m_subTitleLb = new QLabel(contentView());
    m_subTitleLb->setFont(areaRowFont());
    m_subTitleLb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

AreaDataAndUnitTableViewCell *AreaDataAndUnitTableViewCell::cellWithTableVeiw(platform::TableView *tableView)
{
    if (auto *cell = qobject_cast<AreaDataAndUnitTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new AreaDataAndUnitTableViewCell(Style::Default, kReuseIdentifier, tableView);
}

void AreaDataAndUnitTableViewCell::setAreaModel(const AreaDataAndUnitModel &model)
{
    m_areaModel = model;
    // The number keeps three decimals whatever its size: 2 is shown as 2.000 and 0.0004 as 0.000.
    m_titleLb->setText(QString::asprintf("%.3f", model.value()));
    m_subTitleLb->setText(model.unitString());
}

void AreaDataAndUnitTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // A table made before its screen is laid out is not yet as wide as the window: the row
    // follows the width it is given, and the unit name keeps 130 points of it.
    if (width() > 0)
        m_cellWidth = width();
    // At a width of 375 the number takes 240 points from x = 10, and the unit name starts where it
    // ends, at 250.
    const int rowWidth = int(m_cellWidth);
    const int height = int(kRowHeight);
    m_titleLb->setGeometry(10, 0, rowWidth - 135, height);
    m_subTitleLb->setGeometry(10 + rowWidth - 135, 0, 130, height);
}
