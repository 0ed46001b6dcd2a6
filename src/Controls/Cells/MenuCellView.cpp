/*
 * Draws a menu's items as coloured labels side by side, each as tall as the strip. setItems leads
 * to insertViews, which reuses or makes a label per item, removes the surplus and lays out. Labels
 * are not stored but found among the direct children by tag, kLabelTagBase plus the index, so the
 * tags in use must run from 0 without a gap.
 */
#include "Controls/Cells/MenuCellView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

#include <cmath>

MenuCellView::MenuCellView(const QList<MenuCellItem> &items, QWidget *parent)
    : QWidget(parent)
{
    setItems(items);
}

void MenuCellView::setItems(const QList<MenuCellItem> &items)
{
    m_items = items;
    insertViews();
}

QLabel *MenuCellView::existingLabel(int index) const
{
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (MenuSupport::tag(label) == kLabelTagBase + index)
            return label;
    return nullptr;
}

QLabel *MenuCellView::labelAtIndex(int index)
{
    if (QLabel *label = existingLabel(index))
        return label;
    auto *label = new QLabel(this);
    MenuSupport::setTag(label, kLabelTagBase + index);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

double MenuCellView::labelWidth(int index) const
{
    const QLabel *label = existingLabel(index);
    const QFont font = label ? label->font() : this->font();
    // A text 52.3 wide gives 53 + 30 = 83. Rounding up keeps the widths whole, so neighbouring
    // labels meet without a gap or an overlap.
    return std::ceil(TextSizing::boundingSize(m_items.at(index).title, font, QSizeF(200, 0)).width()) + 30;
}

// Comes from the items, not from the widget's geometry. QWidget::width is not virtual, so a call
// through a QWidget pointer gives the geometry's width instead.
float MenuCellView::width() const
{
    double total = 0;
    for (int i = 0; i < m_items.size(); ++i)
        total += labelWidth(i);
    return float(total);
}

QList<QRectF> MenuCellView::rects() const
{
    QList<QRectF> frames;
    for (int i = 0; i < m_items.size(); ++i)
        if (const QLabel *label = existingLabel(i))
            frames << QRectF(label->geometry());
    return frames;
}

void MenuCellView::insertViews()
{
    platform::setBackgroundColor(this, Palette::color(PaletteRole::SwipeAction));
    for (int i = 0; i < m_items.size(); ++i) {
        QLabel *label = labelAtIndex(i);
        label->setText(m_items.at(i).title);
        platform::setBackgroundColor(label, m_items.at(i).backgroundColor);
        label->show();
    }
    // Labels of items that are gone.
    for (int i = int(m_items.size());; ++i) {
        QLabel *label = existingLabel(i);
        if (!label)
            break;
        // Deleted at once, as a later setItems could still find and reuse a label waiting for
        // deleteLater. Going from 4 items to 2 removes labels 2 and 3, and the missing 4 ends the
        // loop.
        delete label;
    }
    layoutSubviews();
}

void MenuCellView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void MenuCellView::layoutSubviews()
{
    double x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const double w = labelWidth(i);
        if (QLabel *label = existingLabel(i))
            label->setGeometry(QRectF(x, 0, w, height()).toRect());
        x += w;
    }
}
