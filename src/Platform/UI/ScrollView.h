#pragma once

#include "Platform/UI/TouchDispatcher.h"

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace platform {

class ScrollView;

// What a scroll view tells about scrolling. Every callback is optional.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView *scrollView) {}
    virtual void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView *scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView *scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) {}
};

// A view over a larger content. Its child widgets are the content: a child's geometry is its
// frame in the content minus the content offset (use setFrameInContent to place one), so
// content may also lie at negative coordinates, above or left of the origin.
//
// Dragging follows the finger one to one; past the edges only while bounces is on, and the
// release then settles back inside (after the delegate heard the end of the drag, so an inset
// it sets there is respected). While a drag or its deceleration runs, the main run loop is in
// tracking mode.
class ScrollView : public QWidget, public TouchClient
{
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffsetNow)
public:
    enum class KeyboardDismissMode { None = 0, OnDrag = 1 };

    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    ScrollViewDelegate *delegate() const { return m_delegate; }
    // Not owned; clear it before the delegate goes away.
    void setDelegate(ScrollViewDelegate *delegate) { m_delegate = delegate; }

    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF &inset);
    QMarginsF scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const QMarginsF &insets);

    // The offsets a drag settles between.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool always) { m_alwaysBounceVertical = always; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool always) { m_alwaysBounceHorizontal = always; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool scrolls) { m_scrollsToTop = scrolls; }
    KeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismiss; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { m_keyboardDismiss = mode; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // Content placement.
    void addSubviewInContent(QWidget *child, const QRectF &frame);
    void setFrameInContent(QWidget *child, const QRectF &frame);
    QRectF frameInContent(const QWidget *child) const;
    QPointF contentPointFromView(const QPointF &point) const { return point + m_applied; }
    // A view laid over the scroll view itself rather than its content (a loading overlay, a
    // message): placed at rect in the view's own coordinates, it stays there while the content
    // scrolls, stays above rows and headers added or restacked later, and holds the touches
    // that start on it (the view is not dragged through it).
    void addOverlay(QWidget *overlay, const QRectF &rect);
    static bool isOverlay(const QWidget *child);
    // The part of the content now shown.
    QRectF visibleContentRect() const { return QRectF(m_offset, QSizeF(size())); }

    void scrollRectToVisible(const QRectF &contentRect, bool animated);
    // Scrolls to the top (as a tap on the status bar does) when scrollsToTop is on.
    void scrollToTop(bool animated);

    // TouchClient
    QWidget *touchWidget() const override { return const_cast<ScrollView *>(this); }
    bool touchShouldBegin(const QPointF &startGlobal, const QPointF &delta) override;
    void touchBegan(const QPointF &startGlobal, double time) override;
    void touchMoved(const QPointF &global, double time) override;
    void touchEnded(const QPointF &global, double time, bool cancelled) override;

signals:
    void didScroll();

protected:
    // After every change of offset and size; subclasses lay out their content here.
    virtual void layoutContent() {}
    // A child that moves with the view instead of the content (indicators, overlays).
    void setFixedChild(QWidget *child, bool fixed);
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void childEvent(QChildEvent *event) override;
    virtual void dragWillBegin() {}
    // Brings the overlays back to the front after content was restacked.
    void raiseOverlays();

private:
    void setContentOffsetNow(const QPointF &offset);
    void applyOffset();
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    QPointF clamped(const QPointF &offset) const;
    QPointF settleTarget() const;
    void endDeceleration();
    void updateIndicators();

    ScrollViewDelegate *m_delegate = nullptr;
    QPointF m_offset;
    QPoint m_applied;
    QSizeF m_contentSize;
    QMarginsF m_inset;
    QMarginsF m_indicatorInsets;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollsToTop = true;
    KeyboardDismissMode m_keyboardDismiss = KeyboardDismissMode::None;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_lockX = false;
    bool m_lockY = false;
    QPointF m_dragStartGlobal;
    QPointF m_dragStartOffset;
    QPointF m_lastGlobal;
    double m_lastTime = 0;
    QPointF m_velocity;
    QWidget *m_verticalIndicator = nullptr;
    QWidget *m_horizontalIndicator = nullptr;
    int m_pageAtDragStart = 0;
};

} // namespace platform
