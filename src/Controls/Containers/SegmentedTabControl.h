#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QStringList>
#include <QWidget>

// The tab row of the paged containers: equal segments of text over a white strip, the chosen
// one marked by a stripe along its bottom edge. Unlike the platform's segmented control it
// also reports a selection made in code without animation while it sits in a view, which is
// how a container keeps its page and its tab in step whichever of them moved first.
class SegmentedTabControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedTabControl(const QStringList &sectionTitles = {}, QWidget *parent = nullptr);

    QStringList sectionTitles() const { return m_titles; }
    void setSectionTitles(const QStringList &titles);
    int numberOfSegments() const { return int(m_titles.size()); }

    int selectedSegmentIndex() const { return m_selected; }
    // Reported (valueChanged) when not animated and the control has a superview, even when
    // the index does not change; an animated selection only moves the stripe.
    void setSelectedSegmentIndex(int index, bool animated = false);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor &color);
    QColor selectionIndicatorColor() const { return m_indicatorColor; }
    void setSelectionIndicatorColor(const QColor &color);
    double selectionIndicatorHeight() const { return m_indicatorHeight; }
    void setSelectionIndicatorHeight(double height);
    // Space kept around each segment's title.
    QMarginsF segmentEdgeInset() const { return m_edgeInset; }
    void setSegmentEdgeInset(const QMarginsF &inset);

    QRectF segmentRect(int index) const;
    // Where the stripe is drawn now (empty without a selection).
    QRectF selectionIndicatorRect() const;

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int segmentAt(const QPointF &point) const;

    QStringList m_titles;
    int m_selected = kNoSegment;
    int m_pressed = kNoSegment;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_selectedTextColor = Qt::black;
    QColor m_indicatorColor = Palette::color(PaletteRole::SegmentIndicator);
    double m_indicatorHeight = 5;
    QMarginsF m_edgeInset = QMarginsF(5, 0, 5, 0);
};
