/*
 * Repacks a flow layout by placing each element relative to the one converted before it. The
 * static functions hold the geometry; the view feeds them the frames the flow proposes and
 * remembers the last result between calls. This makes the order of calls matter: the elements of a
 * pass in sequence, then the content size, which closes the pass. In horizontal scrolling the last
 * frame also yields the page count.
 */
#include "Controls/Collections/QXEquipmentContentViewLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// All four values must be 0, as in a default QRectF; this stands for no previous element.
bool isEmptyRect(const QRectF &rect)
{
    return rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0;
}

} // namespace

QRectF QXEquipmentContentViewLayout::convertCellRect(const QRectF &flowFrame, const QRectF &previous,
                                                     const Section &section, double boundsWidth, bool horizontal)
{
    const double s = section.interitemSpacing;
    const QMarginsF &inset = section.inset;
    QRectF frame(inset.left(), flowFrame.y(), flowFrame.width(), flowFrame.height());
    if (isEmptyRect(previous))
        return frame;
    const double previousRight = previous.x() + previous.width();
    if (!horizontal) {
        // Only an element of the very same flow row follows its neighbour.
        if (previous.y() == flowFrame.y())
            frame.moveLeft(previousRight + s);
        return frame;
    }
    // A zero width would divide by zero below; such a view has no pages to deal onto.
    const qint64 width = qint64(boundsWidth);
    if (width <= 0)
        return frame;
    // How far into its page the previous element reaches. Ending at 250 of 320, with 10 for both
    // spacing and right inset, it leaves room for 50.
    const qint64 offsetInPage = qint64(previousRight) % width;
    const double room = boundsWidth - double(offsetInPage) - inset.right() - s;
    if (flowFrame.width() <= room) {
        frame.moveTo(previousRight + s, previous.y());
        return frame;
    }
    const qint64 page = qint64(previousRight / boundsWidth);
    // A previous element at least its own height below the top inset is in the second row, so the
    // page is full and the next one begins. With a top inset and spacing of 10 and items 100 high,
    // the second row is at y 120, and 110 >= 100 opens a new page; from the first row the element
    // moves down to 120.
    if (previous.y() - inset.top() >= previous.height())
        frame.moveTo(inset.left() + double(page + 1) * boundsWidth, inset.top());
    else
        frame.moveTo(inset.left() + double(page) * boundsWidth, inset.top() + s + flowFrame.height());
    return frame;
}

qint64 QXEquipmentContentViewLayout::pageCount(const QRectF &lastFrame, double boundsWidth)
{
    if (boundsWidth <= 0 || isEmptyRect(lastFrame))
        return 0;
    // A last item ending at 700 in a view 320 wide reaches into a third page, so a part counts as
    // a whole.
    return qint64(std::ceil((lastFrame.x() + lastFrame.width()) / boundsWidth));
}

QSizeF QXEquipmentContentViewLayout::collectionViewContentSize(const QSizeF &flowSize, const QSizeF &bounds,
                                                               bool horizontal, qint64 pageCount)
{
    if (horizontal)
        return {bounds.width() * double(pageCount), flowSize.height()};
    // The content is at least one point higher than the view, so there is always something to
    // scroll: 200 points of flow in a view of 500 give 501, not 244.
    return {flowSize.width(), std::max(flowSize.height() + kLoadMoreHeight, bounds.height() + 1)};
}

QXEquipmentContentView::QXEquipmentContentView(const platform::CollectionViewFlowLayout &layout, QWidget *parent)
    : platform::CollectionView(layout, parent)
{
}

bool QXEquipmentContentView::isHorizontal() const
{
    return layout().scrollDirection == platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
}

QXEquipmentContentViewLayout::Section QXEquipmentContentView::sectionAt(int section) const
{
    // The layout hooks are const, while the delegate is handed a non-const view.
    auto *self = const_cast<QXEquipmentContentView *>(this);
    platform::CollectionViewDelegate *delegate = collectionDelegate();
    QXEquipmentContentViewLayout::Section values;
    // A negative spacing means no answer, and the layout's own value applies; a missing inset
    // falls back the same way.
    const double asked = delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(self, section) : -1;
    values.interitemSpacing = asked >= 0 ? asked : layout().minimumInteritemSpacing;
    values.inset = (delegate ? delegate->insetForSectionAtIndex(self, section) : std::nullopt).value_or(layout().sectionInset);
    return values;
}

QRectF QXEquipmentContentView::convert(int section, const QRectF &flowFrame) const
{
    // The reset waits for the first element of the next pass, so the last frame stays available
    // for the content size.
    if (m_passEnded) {
        m_passEnded = false;
        m_lastFrame = QRectF();
    }
    // Each result becomes the next call's predecessor, so converting an element twice in a pass
    // would shift all that follow it.
    m_lastFrame = QXEquipmentContentViewLayout::convertCellRect(flowFrame, m_lastFrame, sectionAt(section), width(),
                                                                isHorizontal());
    return m_lastFrame;
}

QRectF QXEquipmentContentView::layoutFrameForItem(const platform::IndexPath &indexPath, const QRectF &flowFrame) const
{
    return convert(indexPath.section, flowFrame);
}

QRectF QXEquipmentContentView::layoutFrameForSupplementaryElement(const QString &, int section, const QRectF &flowFrame) const
{
    // Pages are dealt from the items alone; a header there keeps the flow's place.
    if (isHorizontal())
        return flowFrame;
    return convert(section, flowFrame);
}

QSizeF QXEquipmentContentView::layoutContentSize(const QSizeF &flowSize) const
{
    const bool horizontal = isHorizontal();
    // A pass that converted nothing must not count the last pass's frame.
    const QRectF last = m_passEnded ? QRectF() : m_lastFrame;
    // Set only after the frame has been chosen above; any earlier, each pass would look empty and
    // count 0 pages.
    m_passEnded = true;
    if (horizontal)
        m_pageCount = QXEquipmentContentViewLayout::pageCount(last, width());
    const QSizeF size = QXEquipmentContentViewLayout::collectionViewContentSize(flowSize, this->size(), horizontal, m_pageCount);
    // Observers hear of every pass, as the page indicator follows the count.
    if (horizontal)
        emit const_cast<QXEquipmentContentView *>(this)->pageCountChanged(m_pageCount);
    return size;
}
