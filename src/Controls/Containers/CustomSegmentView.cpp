/*
 * Builds a row of buttons, arrows and dividers from a list of titles and keeps at most one segment
 * selected. The child widgets are not held in members, except for the bottom line: they are found
 * again by tag, and the accessors create the ones that do not exist yet. New items throw away all
 * children and build them afresh, while a resize only moves them. A tap updates the selection
 * first and then tells the delegate; a selection changed in code is silent.
 */
#include "Controls/Containers/CustomSegmentView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Containers/ViewTags.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

namespace {

// Read from the palette once, when this constant is initialized.
const QColor kChosenGreen = Palette::color(PaletteRole::BrandSelected);

QImage arrowImage(const QColor &color)
{
    return Icons::image(IconId::DropDown, 7, color);
}

} // namespace

CustomSegmentView::CustomSegmentView(QWidget *parent)
    : CustomSegmentView(QRectF(0, 0, 0, 0), parent)
{
}

CustomSegmentView::CustomSegmentView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    platform::setBackgroundColor(this, Qt::white);
    ViewTags::setTag(this, kViewTag);
}

void CustomSegmentView::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
    layoutSegments();
}

// Finds the button by its tag, which is the plain index, or creates it. The title is refreshed on
// each call when the index is within the items; an index beyond them still yields a button,
// without a title.
KRButton *CustomSegmentView::buttonAtIndex(quint64 index)
{
    auto *button = qobject_cast<KRButton *>(ViewTags::viewWithTag(this, int(index)));
    if (!button) {
        button = new KRButton(this);
        QFont font;
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        button->setTitleFont(font);
        button->setTitleColor(Qt::darkGray, KRButton::Normal);
        button->setTitleColor(kChosenGreen, KRButton::Selected);
        button->setTitleColor(kChosenGreen, KRButton::Highlighted);
        // The combined state has its own entry, so a selected segment stays green while it is
        // pressed.
        button->setTitleColor(kChosenGreen, KRButton::Selected | KRButton::Highlighted);
        ViewTags::setTag(button, int(index));
        connect(button, &QAbstractButton::clicked, this, [this, button] { tagButtonClick(button); });
        button->show();
    }
    if (index < quint64(m_items.size()))
        button->setTitle(m_items.at(qsizetype(index)), KRButton::Normal);
    return button;
}

platform::ImageView *CustomSegmentView::arrowAtIndex(quint64 index)
{
    // Buttons use tags from 0, arrows from 100 and dividers from 200, so the ranges stay apart for
    // up to 100 segments.
    auto *arrow = qobject_cast<platform::ImageView *>(ViewTags::viewWithTag(this, kArrowTagBase + int(index)));
    if (!arrow) {
        arrow = new platform::ImageView(this);
        arrow->setImage(arrowImage(Qt::lightGray));
        // The arrow lies over its button, so clicks on it must pass through to the button.
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewTags::setTag(arrow, kArrowTagBase + int(index));
        arrow->show();
    }
    return arrow;
}

QWidget *CustomSegmentView::dividerAtIndex(quint64 index)
{
    QWidget *divider = ViewTags::viewWithTag(this, kDividerTagBase + int(index));
    if (!divider) {
        divider = new QWidget(this);
        platform::setBackgroundColor(divider, Qt::lightGray);
        ViewTags::setTag(divider, kDividerTagBase + int(index));
        divider->show();
    }
    return divider;
}

void CustomSegmentView::rebuild()
{
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Detached at once, so that the tag lookups below cannot find an old child; deleted later,
        // because new items may be set from within a button's own click.
        child->setParent(nullptr);
        child->deleteLater();
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Dividers stand between segments, so the first segment has none at its left.
        if (i > 0)
            dividerAtIndex(quint64(i));
        buttonAtIndex(quint64(i));
        arrowAtIndex(quint64(i));
    }
    auto *separator = new QWidget(this);
    platform::setBackgroundColor(separator, Qt::lightGray);
    // Tagged, so that no untagged view answers a lookup of the first segment's tag 0.
    ViewTags::setTag(separator, kSeparatorTag);
    separator->show();
    m_bottomSeparator = separator;
    // A selection from before points at the new segments.
    if (m_selectedIndex != kNoSelection && m_selectedIndex < quint64(m_items.size())) {
        // The new buttons start unselected, so the kept index has to be applied to them again.
        buttonAtIndex(m_selectedIndex)->setSelected(true);
        tintArrow(m_selectedIndex, kChosenGreen);
    } else {
        m_selectedIndex = kNoSelection;
    }
}

void CustomSegmentView::resizeEvent(QResizeEvent *)
{
    layoutSegments();
}

void CustomSegmentView::layoutSegments()
{
    const qsizetype n = m_items.size();
    if (n == 0)
        return;
    // With four items in a view of 320 by 42, w is 80 and h is 40. Segment 1 then has its button
    // at (80, 1), its arrow at (150, 20) and its divider at (80, 12.5).
    const float w = float(width()) / float(n);
    const float h = float(height()) - 2;
    for (qsizetype i = 0; i < n; ++i) {
        ViewGeometry::setFrame(buttonAtIndex(quint64(i)), QRectF(w * i, 1, w, h));
        ViewGeometry::setFrame(arrowAtIndex(quint64(i)), QRectF(w * (i + 1) - 10, h - 20, 7, 7));
        if (i > 0)
            ViewGeometry::setFrame(dividerAtIndex(quint64(i)), QRectF(w * i, (h - 15) / 2, 0.5, 15));
    }
    if (m_bottomSeparator)
        ViewGeometry::setFrame(m_bottomSeparator, QRectF(0, height() - 1, width(), 0.3));
}

void CustomSegmentView::tintArrow(quint64 index, const QColor &color)
{
    arrowAtIndex(index)->setImage(arrowImage(color));
}

void CustomSegmentView::setSelectedIndex(quint64 index)
{
    const quint64 count = quint64(m_items.size());
    // kNoSelection is the largest quint64, so this one comparison also covers the case of no
    // selection.
    if (m_selectedIndex < count) {
        buttonAtIndex(m_selectedIndex)->setSelected(false);
        tintArrow(m_selectedIndex, Qt::lightGray);
    }
    // Runs after the old segment was cleared, so choosing the same index again leaves it selected.
    if (index < count) {
        buttonAtIndex(index)->setSelected(true);
        tintArrow(index, kChosenGreen);
        m_selectedIndex = index;
    } else {
        m_selectedIndex = kNoSelection;
    }
}

void CustomSegmentView::cancelSelected()
{
    if (m_selectedIndex < quint64(m_items.size())) {
        buttonAtIndex(m_selectedIndex)->setSelected(false);
        tintArrow(m_selectedIndex, Qt::lightGray);
    }
    m_selectedIndex = kNoSelection;
}

void CustomSegmentView::tagButtonClick(KRButton *button)
{
    const quint64 index = quint64(ViewTags::tag(button));
    // The state changes before the delegate is called, so on a cancel the delegate already reads
    // kNoSelection from selectedIndex().
    if (index == m_selectedIndex) {
        cancelSelected();
        if (m_delegate)
            m_delegate->segmentViewCancelSelectIndex(this);
        return;
    }
    setSelectedIndex(index);
    if (m_delegate)
        m_delegate->didSelectedAtIndex(this, index);
}
