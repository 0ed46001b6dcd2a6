/*
 * Spreads a row of tagged buttons across the screen width and reports taps to the delegate as item
 * indexes. setItems builds or reuses a button for each item and records the fitted sizes and the
 * gap, from which placeButtons sets the frames. hitTest derives its zones from the same records,
 * so sizes and gap must change together. A click on a button and a tap beside one both end in
 * itemClick.
 */
#include "Controls/Views/BottomClickView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Window.h"

#include <QMouseEvent>

namespace {

constexpr const char *kInteractionProperty = "userInteractionEnabled";

// Qt leaves a child widget's background unpainted unless auto fill is on, so the palette colour
// alone would not show.
void fill(QWidget *view, const QColor &color)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

// A button without the property counts as enabled.
bool interactionEnabled(const KRButton *button)
{
    const QVariant value = button->property(kInteractionProperty);
    return !value.isValid() || value.toBool();
}

} // namespace

BottomClickView::BottomClickView(const QRect &frame, const QList<QVariantMap> &items, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    fill(this, Qt::white);
    setItems(items);
    m_topLine = new QWidget(this);
    fill(m_topLine, Palette::color(PaletteRole::FieldLine));
    m_topLine->setGeometry(0, 0, width(), 1);
    m_topLine->show();
}

// A child without a tag reads as 0, which cannot match item 0, whose tag is 100.
KRButton *BottomClickView::buttonWithTag(int tag) const
{
    for (KRButton *button : findChildren<KRButton *>(Qt::FindDirectChildrenOnly))
        if (button->property("tag").toInt() == tag)
            return button;
    return nullptr;
}

// Reuses the button that carries the tag, so its click connection is made once, at creation. Each
// call restyles it from the stored item, which puts a colour set by setItemTextColor back to grey;
// the enabled state stays.
KRButton *BottomClickView::buttontAtIndex(int index)
{
    KRButton *button = buttonWithTag(index + kTagBase);
    if (!button) {
        button = new KRButton(this);
        button->setProperty("tag", index + kTagBase);
        button->setProperty(kInteractionProperty, true);
        connect(button, &KRButton::clicked, this, [this, button] { itemClick(button); });
    }
    const QVariantMap item = m_items.value(index);
    button->setTitle(item.value(QStringLiteral("title")).toString(), KRButton::Normal);
    button->setImage(Icons::imageForName(item.value(QStringLiteral("image")).toString(), 22), KRButton::Normal);
    button->setTitleFont(KitStyle::font(FontRole::Body));
    button->setTitleColor(Qt::gray, KRButton::Normal);
    button->setImageEdgeInsets({0, -3, 0, 0});
    button->setTitleEdgeInsets({0, 0, 0, -3});
    return button;
}

void BottomClickView::setItems(const QList<QVariantMap> &items)
{
    m_items = items;
    m_itemRecords.clear();
    double sum = 0;
    for (int i = 0; i < items.size(); ++i) {
        KRButton *button = buttontAtIndex(i);
        const QSizeF fitted = button->sizeThatFits(QSizeF(kMaxItemWidth, 0));
        m_itemRecords.append({button, fitted});
        sum += fitted.width();
    }
    const double screen = platform::screenSize().width();
    // Equal gaps go before, between and after the buttons: widths 60 and 80 on a screen 260 wide
    // give (260 - 140) / 3 = 40. Once the buttons fill the screen the gap is 0 and they touch.
    m_gap = sum < screen ? (screen - sum) / (items.size() + 1) : 0;

    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == m_topLine)
            continue;
        bool kept = false;
        for (const BottomItem &record : std::as_const(m_itemRecords))
            kept = kept || record.itemBtn == child;
        // Hidden below as well, since deleteLater leaves the button in place until control returns
        // to the event loop.
        if (!kept)
            child->deleteLater();
        child->hide();
    }
    for (const BottomItem &record : std::as_const(m_itemRecords))
        record.itemBtn->show();
    placeButtons();
}

void BottomClickView::refitButtons()
{
    double sum = 0;
    for (BottomItem &record : m_itemRecords) {
        record.contentSize = record.itemBtn->sizeThatFits(QSizeF(kMaxItemWidth, 0));
        sum += record.contentSize.width();
    }
    const double screen = platform::screenSize().width();
    m_gap = sum < screen && !m_itemRecords.isEmpty() ? (screen - sum) / (m_itemRecords.size() + 1) : 0;
    placeButtons();
}

// Works from the recorded sizes and gap without measuring, so a resize changes the vertical
// centring but not the spread. A button taller than the bar starts at its top edge.
void BottomClickView::placeButtons()
{
    double x = m_gap;
    for (const BottomItem &record : std::as_const(m_itemRecords)) {
        const QSizeF size = record.contentSize;
        const double y = size.height() < height() ? (height() - size.height()) / 2 : 0;
        record.itemBtn->setFrame(QRectF(QPointF(x, y), size));
        x += size.width() + m_gap;
    }
}

void BottomClickView::changeItemAtIndex(int index, const QVariantMap &item)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index] = item;
    KRButton *button = buttonWithTag(index + kTagBase);
    if (!button)
        return;
    button->setTitle(item.value(QStringLiteral("title")).toString(), KRButton::Normal);
    button->setImage(Icons::imageForName(item.value(QStringLiteral("image")).toString(), 22), KRButton::Normal);
    // The new content is fitted around the old centre, so the neighbours stay put; refitButtons
    // spreads the whole row anew.
    const QPointF centre = QRectF(button->geometry()).center();
    const QSizeF fitted = button->sizeThatFits(QSizeF(kMaxItemWidth, 0));
    button->setFrame(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted));
}

void BottomClickView::setItemEnabled(bool enabled, int index)
{
    if (KRButton *button = buttonWithTag(index + kTagBase)) {
        button->setProperty(kInteractionProperty, enabled);
        // Touches on a disabled item fall to the bar, which finds the item but tells no one.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    }
}

void BottomClickView::setItemTextColor(const QColor &color, int index)
{
    if (KRButton *button = buttonWithTag(index + kTagBase))
        button->setTitleColor(color, KRButton::Normal);
}

KRButton *BottomClickView::hitTest(const QPointF &point) const
{
    if (!isVisible() || m_itemRecords.isEmpty() || point.y() < 0 || point.y() >= height())
        return nullptr;
    const int count = int(m_itemRecords.size());
    // start trails the left edge of button i by one gap, so zones meet in the middle of a gap.
    // With widths 60 and 80 and a gap of 40, the buttons span 40 to 100 and 140 to 220, the zones
    // 0 to 120 and 120 to 260.
    double start = 0;
    for (int i = 0; i < count; ++i) {
        const double w = m_itemRecords[i].contentSize.width();
        double zoneX = 0;
        double zoneWidth = 0;
        if (count == 1) {
            zoneWidth = w + 2 * m_gap;
        } else if (i == 0) {
            zoneWidth = w + 1.5 * m_gap;
        } else {
            zoneX = start + 0.5 * m_gap;
            zoneWidth = i == count - 1 ? w + 1.5 * m_gap : w + m_gap;
        }
        if (point.x() >= zoneX && point.x() < zoneX + zoneWidth)
            return buttonWithTag(i + kTagBase);
        start += w + m_gap;
    }
    return nullptr;
}

void BottomClickView::itemClick(KRButton *button)
{
    // Checked here too, because a tap on a disabled button still arrives through the bar's own
    // mouse events.
    if (!button || !interactionEnabled(button))
        return;
    if (m_delegate)
        m_delegate->bottomClickView(this, button->property("tag").toInt() - kTagBase);
}

void BottomClickView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = hitTest(event->position());
    if (m_pressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void BottomClickView::mouseReleaseEvent(QMouseEvent *event)
{
    KRButton *hit = hitTest(event->position());
    // Press and release must fall in the same zone. m_pressed is cleared before the delegate runs,
    // so no press is pending if it replaces the items.
    if (hit && hit == m_pressed) {
        m_pressed = nullptr;
        itemClick(hit);
        event->accept();
        return;
    }
    m_pressed = nullptr;
    QWidget::mouseReleaseEvent(event);
}

void BottomClickView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
    if (m_topLine)
        m_topLine->setGeometry(0, 0, width(), 1);
}
