#pragma once

#include "Platform/UI/CollectionView.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

// The flow layout packed to the left: each element moves next to the one before it. Scrolling
// vertically, a row starts at the section's left inset and every neighbour follows at exactly
// the item spacing; scrolling horizontally, the items are dealt onto pages of two rows, one page
// per view width. The flow's sizes are kept.
class QXEquipmentContentViewLayout
{
public:
    // The section's values the conversion needs, with the delegate's answers already applied.
    struct Section
    {
        double interitemSpacing = 0;
        QMarginsF inset;
    };

    // The extra height under vertical content: room for the shop page's load-more control.
    static constexpr double kLoadMoreHeight = 44;

    // `flowFrame` moved after `previous` (the empty rectangle for the first element); width and
    // height never change.
    static QRectF convertCellRect(const QRectF &flowFrame, const QRectF &previous, const Section &section,
                                  double boundsWidth, bool horizontal);
    // Pages the last converted item reaches into; 0 without items.
    static qint64 pageCount(const QRectF &lastFrame, double boundsWidth);
    static QSizeF collectionViewContentSize(const QSizeF &flowSize, const QSizeF &bounds, bool horizontal,
                                            qint64 pageCount);
};

// A collection view laid out by QXEquipmentContentViewLayout. Scrolling vertically its
// section headers and footers are packed like the items (they start at the left inset);
// scrolling horizontally only the items are dealt onto pages, the pages are counted at every
// layout pass and pageCountChanged is told each time, changed or not.
class QXEquipmentContentView : public platform::CollectionView
{
    Q_OBJECT
public:
    explicit QXEquipmentContentView(const platform::CollectionViewFlowLayout &layout = {}, QWidget *parent = nullptr);

    qint64 pageCount() const { return m_pageCount; }

signals:
    void pageCountChanged(qint64 pageCount);

protected:
    QRectF layoutFrameForItem(const platform::IndexPath &indexPath, const QRectF &flowFrame) const override;
    QRectF layoutFrameForSupplementaryElement(const QString &kind, int section, const QRectF &flowFrame) const override;
    QSizeF layoutContentSize(const QSizeF &flowSize) const override;

private:
    bool isHorizontal() const;
    QXEquipmentContentViewLayout::Section sectionAt(int section) const;
    QRectF convert(int section, const QRectF &flowFrame) const;

    // Working state of one pass: the frame the next element goes after. A pass ends with the
    // content size, so the next element asked for opens a new one.
    mutable QRectF m_lastFrame;
    mutable bool m_passEnded = true;
    mutable qint64 m_pageCount = 0;
};
