/*
 * Draws one action sheet row from an ActionSheetItem and keeps its labels, check image and enabled
 * state in step with it. The item supplies texts, colours and measured sizes; layoutLabels turns
 * those sizes into positions after a change of item, selection or widget size. The background is
 * painted separately, according to whether the button is down.
 */
#include "Controls/Menus/ActionSheetItemView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

QColor halfAlpha(QColor color)
{
    // Replaces the alpha instead of scaling it, so a colour that was already translucent also ends
    // at 0.5.
    color.setAlphaF(0.5f);
    return color;
}

QSize ceilSize(const QSizeF &size)
{
    // Rounds up so that a label is never smaller than its measured text: 100.2 becomes 101, where
    // cutting to 100 could wrap or clip the last word.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

} // namespace

ActionSheetItemView::ActionSheetItemView(const ActionSheetItem &item, QWidget *parent)
    : QAbstractButton(parent)
{
    KitText::LabelStyle centred{.font = TextSizing::systemFontOfSize(ActionSheetItem::kTitleFontSize),
                                .alignment = Qt::AlignCenter,
                                .wordWrap = true,
                                .passesTouches = true};
    m_titleLabel = KitText::makeLabel(this, centred);
    centred.font = TextSizing::systemFontOfSize(ActionSheetItem::kDetailFontSize);
    m_detailTitleLabel = KitText::makeLabel(this, centred);
    // Inside a button a label would draw in the button's text role, not its own colour.
    for (QLabel *label : {m_titleLabel, m_detailTitleLabel})
        label->setForegroundRole(QPalette::WindowText);
    setActionSheetItem(item);
}

QImage ActionSheetItemView::selectedImage()
{
    return Icons::image(IconId::CheckBoxOn, 20, PaletteRole::Brand, 1);
}

void ActionSheetItemView::setActionSheetItem(const ActionSheetItem &item)
{
    m_item = item;
    m_titleLabel->setText(item.title());
    m_detailTitleLabel->setText(item.detailTitle());
    m_detailTitleLabel->setVisible(!item.detailTitle().isEmpty());
    KitText::setTextColor(m_titleLabel, item.enable() ? item.titleTextColor() : halfAlpha(item.titleTextColor()));
    KitText::setTextColor(m_detailTitleLabel,
                          item.enable() ? item.detailTitleTextColor() : halfAlpha(item.detailTitleTextColor()));
    setEnabled(item.enable());
    // New texts change the label sizes without resizing the row, so no resizeEvent would do this.
    layoutLabels();
}

void ActionSheetItemView::setIsSelected(bool selected)
{
    m_isSelected = selected;
    // Hides first, so deselecting can stop below; the image view is kept and shown again at the
    // next selection.
    if (m_selectedImageView)
        m_selectedImageView->hide();
    if (!selected)
        return;
    if (!m_selectedImageView) {
        m_selectedImageView = new platform::ImageView(selectedImage(), this);
        // Lets a press on the check image reach the button beneath it.
        m_selectedImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_selectedImageView->show();
    layoutLabels();
}

void ActionSheetItemView::setBackgroundImages(const QImage &normal, const QImage &highlighted)
{
    m_normalImage = normal;
    m_highlightedImage = highlighted;
    update();
}

void ActionSheetItemView::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    layoutLabels();
}

void ActionSheetItemView::layoutLabels()
{
    const QSize title = ceilSize(m_item.titleTextSize());
    m_titleLabel->setGeometry((width() - title.width()) / 2, 14, title.width(), title.height());
    const QSize detail = ceilSize(m_item.detailTitleTextSize());
    // QRect::bottom() is top + height - 1, so the 1 makes up for that and the 2 is the gap. A
    // title 20 high at 14 has bottom() 33, which puts the detail at 36; a 15-high detail ends at
    // 51, leaving 14 of a 65-high row.
    m_detailTitleLabel->setGeometry((width() - detail.width()) / 2, m_titleLabel->geometry().bottom() + 1 + 2,
                                    detail.width(), detail.height());
    if (m_selectedImageView) {
        const QSize size = m_selectedImageView->image().size();
        // Centres on the item's computed height, not the widget's: in a 65-high row a 20-high
        // image sits at y = 22.
        const int itemHeight = int(std::lround(m_item.size().height()));
        m_selectedImageView->setGeometry(10, (itemHeight - size.height()) / 2, size.width(), size.height());
    }
}

void ActionSheetItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without a highlighted image a pressed row keeps the normal one; with neither set, nothing is
    // painted.
    const QImage &image = isDown() && !m_highlightedImage.isNull() ? m_highlightedImage : m_normalImage;
    if (!image.isNull())
        painter.drawImage(QRectF(rect()), image);
}
