/*
 * Turns a row model into a filled table cell and computes the height its texts need.
 * cellForDataInTableView refreshes the model, finds or makes a cell, applies the common part and
 * then lets the subclass fill its own control. heightForCellData works from the model alone,
 * without a cell and without running configBlock.
 */
#include "Controls/Cells/AKTableViewCellData.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

using platform::TableViewCell;

namespace {

QFont measuringFont(const AKLabelAppearencePtr &look)
{
    return look && look->font ? *look->font : KitStyle::font(FontRole::Body);
}

// The width is raised to at least 1, since a long title beside a detail text can leave zero or
// less for the detail.
QSizeF measured(const QString &text, const QFont &font, double width)
{
    return TextSizing::boundingSize(text, font, QSizeF(qMax(1.0, width), 0));
}

void applyLook(QLabel *label, const QString &text, const AKLabelAppearencePtr &given,
               const AKLabelAppearencePtr &fallback, bool disabled)
{
    if (!label)
        return;
    // A model whose look was set to null still gets the default one, so look can be read without a
    // check from here on.
    const AKLabelAppearencePtr look = given ? given : fallback;
    label->setText(text);
    if (look->font)
        label->setFont(*look->font);
    // Only a limit of exactly one line turns wrapping off; 0, meaning no limit, wraps.
    label->setWordWrap(look->numberOfLine != 1);
    const QColor color = disabled ? look->disabledTextColor : look->textColor;
    // An unset colour leaves the label's palette as it is.
    if (color.isValid())
        CellStyle::setTextColor(label, color);
}

} // namespace

AKTableViewCellData::AKTableViewCellData() = default;
AKTableViewCellData::~AKTableViewCellData() = default;

double AKTableViewCellData::heightForCellData(const AKTableViewCellData &data)
{
    if (data.height != 0)
        return data.height;
    const double screen = platform::kDefaultWindowSize.width();
    // Width lost to the accessories: a 45 wide button plus a disclosure indicator gives 65.
    const double allowance = data.accessoryViewWidth + (data.accessoryType != 0 ? 20 : 0);
    const AKLabelAppearencePtr &t = data.titleAppearence;
    const AKLabelAppearencePtr &d = data.detailAppearence;
    const double titleWidth = t && t->width != 0 ? t->width : screen - 30 - allowance;
    const QSizeF title = measured(data.titleText, measuringFont(t), titleWidth);
    if (data.style == 0)
        return title.height() + 20;
    // An explicit width wins. A subtitle gets the full text width, as it sits under the title;
    // otherwise the detail gets what the title leaves. With an allowance of 65 and a title 80
    // wide, that is the screen width minus 175.
    double detailWidth = 0;
    if (d && d->width != 0)
        detailWidth = d->width;
    else if (data.style == 3)
        detailWidth = screen - 30 - allowance;
    else
        detailWidth = screen - 30 - title.width() - allowance;
    const QSizeF detail = measured(data.detailText, measuringFont(d), detailWidth);
    if (data.style == 3)
        return title.height() + detail.height() + 20;
    // Title and detail stand side by side here, so the taller one decides, whereas a subtitle row
    // adds the two heights.
    return qMax(title.height(), detail.height()) + 20;
}

QString AKTableViewCellData::reuseIdentifier() const
{
    // Style 3 in a button row gives "AKButtonCell3", so cells of different classes or styles are
    // not mixed up on reuse.
    return reuseIdentifierFormat().arg(style);
}

void AKTableViewCellData::updateCellData()
{
    if (!configBlock)
        return;
    // The block may drop the model from the screen's list; it lives through the call.
    const auto keep = weak_from_this().lock();
    // Runs a copy, so the block may replace configBlock on the model during the call.
    const ConfigBlock block = configBlock;
    block(*this);
}

platform::TableViewCell *AKTableViewCellData::cellForDataInTableView(platform::TableView *tableView)
{
    // Has to come before the identifier is built, because the block may change the style.
    updateCellData();
    const QString identifier = reuseIdentifier();
    TableViewCell *cell = tableView ? tableView->dequeueReusableCellWithIdentifier(identifier) : nullptr;
    if (!cell) {
        // The style is clamped to 0..3 before the cast, so an odd value in the model still gives a
        // known cell style. Without a table, a new cell is made on every call.
        cell = new TableViewCell(TableViewCell::Style(qBound<qint64>(qint64(0), style, qint64(3))), identifier);
        prepareNewCell(cell);
    }
    // The common part also lays the cell out, so fillCell runs on a cell whose layout is done.
    setupCellForData(cell, *this);
    fillCell(cell);
    return cell;
}

void setupCellForData(platform::TableViewCell *cell, const AKTableViewCellData &data)
{
    if (!cell)
        return;
    cell->imageView()->setImage(data.image);
    applyLook(cell->textLabel(), data.titleText, data.titleAppearence, AKLabelAppearence::defaultTitleAppearence(),
              data.disabled);
    applyLook(cell->detailTextLabel(), data.detailText, data.detailAppearence,
              AKLabelAppearence::defaultDetailAppearence(), data.disabled);
    cell->setAccessoryType(TableViewCell::AccessoryType(qBound<qint64>(qint64(0), data.accessoryType, qint64(4))));
    cell->setSelectionStyle(TableViewCell::SelectionStyle(qBound<qint64>(qint64(0), data.selectionStyle, qint64(3))));
    // A disabled row, its controls included, takes no touches.
    cell->setEnabled(!data.disabled);
    cell->layoutSubviews();
}
