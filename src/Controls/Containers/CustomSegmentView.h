#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CustomSegmentView;
class KRButton;
class QLabel;
namespace platform {
class ImageView;
}

class CustomSegmentViewDelegate
{
public:
    virtual ~CustomSegmentViewDelegate() = default;
    virtual void didSelectedAtIndex(CustomSegmentView *view, quint64 index) {}
    virtual void segmentViewCancelSelectIndex(CustomSegmentView *view) {}
};

// A filter bar of equal segments, each with a small drop-down arrow. A tap selects a segment
// and reports it; a tap on the selected one cancels the selection and reports the cancel.
class CustomSegmentView : public QWidget
{
    Q_OBJECT
public:
    // No selection.
    static constexpr quint64 kNoSelection = ~quint64(0);
    // The view's own tag, kept away from 0 so that looking up tag 0 finds the first segment.
    static constexpr int kViewTag = 1000;
    static constexpr int kArrowTagBase = 100;
    static constexpr int kDividerTagBase = 200;
    static constexpr int kSeparatorTag = 999;

    explicit CustomSegmentView(QWidget *parent = nullptr);
    explicit CustomSegmentView(const QRectF &frame, QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    // Not owned.
    CustomSegmentViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(CustomSegmentViewDelegate *delegate) { m_delegate = delegate; }
    quint64 selectedIndex() const { return m_selectedIndex; }
    // kNoSelection (or -1 converted) clears the selection.
    void setSelectedIndex(quint64 index);
    QWidget *bottomSeparator() const { return m_bottomSeparator; }

    KRButton *buttonAtIndex(quint64 index);
    platform::ImageView *arrowAtIndex(quint64 index);
    QWidget *dividerAtIndex(quint64 index);

    void tagButtonClick(KRButton *button);
    void cancelSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutSegments();
    void tintArrow(quint64 index, const QColor &color);

    QStringList m_items;
    CustomSegmentViewDelegate *m_delegate = nullptr;
    quint64 m_selectedIndex = kNoSelection;
    QPointer<QWidget> m_bottomSeparator;
};
