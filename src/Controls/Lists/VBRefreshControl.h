/*
 * Declares two pull-to-refresh views and a sun-styled variant of the first. A list's owner passes
 * its scroll events to VBRefreshControl, which holds state, progress and insets and has a delegate
 * interface for the refresh trigger. Its scroll handlers are not virtual, while the state,
 * progress and layout methods are, so a subclass changes the look through those.
 * DragSunTableHeaderView_ot is a separate QWidget with a state numbering of its own.
 */
#pragma once

#include "Controls/Lists/SunView.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

class QLabel;
class VBRefreshControl;

namespace platform {
class ActivityIndicatorView;
class ImageView;
class ScrollView;
}

class VBRefreshControlDelegate
{
public:
    virtual ~VBRefreshControlDelegate() = default;
    virtual void refreshControlDidTriggerRefresh(VBRefreshControl *control) = 0;
};

// Pull-to-refresh: lies above the list's content; pulling past 64 points and letting go
// refreshes, keeping the list open by 64 points until the list reports the end.
class VBRefreshControl : public QWidget
{
    Q_OBJECT
public:
    // These numbers differ from DragSunTableHeaderView_ot::State: 2 is ReleaseToRefresh here but
    // Loading there, and 0 is Resting here but ReleaseToRefresh there. Both classes pass states as
    // plain integers, so the compiler will not catch a mix-up.
    enum State : unsigned { Resting = 0, Pulling = 1, ReleaseToRefresh = 2, Refreshing = 3 };
    static constexpr double kAnimationDuration = 0.25;

    explicit VBRefreshControl(const QRectF &frame, QWidget *parent = nullptr);

    VBRefreshControlDelegate *delegate() const { return m_delegate; }
    // Stores a plain pointer that does not become null when the delegate is deleted, so a delegate
    // that dies first must be cleared with setDelegate(nullptr).
    void setDelegate(VBRefreshControlDelegate *delegate) { m_delegate = delegate; }

    void refreshControlWillBeginScroll(platform::ScrollView *scrollView);
    void refreshControlDidScroll(platform::ScrollView *scrollView);
    void refreshControlDidEndDragging(platform::ScrollView *scrollView);
    // The 64 is fixed here and does not follow setMaxHeight: with a maxHeight of 80 this overload
    // still passes 64 and 0.
    void refreshControlDidStartLoading(platform::ScrollView *scrollView) { refreshControlDidStartLoading(scrollView, 64, 0); }
    void refreshControlDidStartLoading(platform::ScrollView *scrollView, float top, float bottom);
    void refreshControlDidFinishedLoading(platform::ScrollView *scrollView);

    unsigned refreshState() const { return m_state; }
    virtual void setRefreshState(unsigned state);
    float progress() const { return m_progress; }
    virtual void setProgress(float progress);
    float maxHeight() const { return m_maxHeight; }
    // Only stores the value; it asks for no layout or repaint.
    void setMaxHeight(float height) { m_maxHeight = height; }
    bool beginScroll() const { return m_beginScroll; }
    QMarginsF originalInsets() const { return m_originalInsets; }
    bool isSetInsets() const { return m_isSetInsets; }
    virtual void layoutRefreshAtOffsetY(float offsetY);
    // Goes through the virtual setProgress, so a VBSunRefreshControl runs its own override here.
    void loadingFinished() { setProgress(0); }

    QWidget *containerView() const { return m_container; }
    platform::ImageView *logoView() const { return m_logo; }
    platform::ActivityIndicatorView *indicatorView() const { return m_indicator; }
    QLabel *stateLabel() const { return m_stateLabel; }

protected:
    // Empty tag that only selects the protected constructor. The view pointers below start as
    // null, and their getters return null until something fills them.
    struct NoSubviews {};
    VBRefreshControl(const QRectF &frame, QWidget *parent, NoSubviews);
    void prePareSubViews();
    void resizeEvent(QResizeEvent *event) override;
    void layoutBaseViews();
    float m_maxHeight = 64;

private:
    QWidget *m_container = nullptr;
    platform::ImageView *m_logo = nullptr;
    platform::ActivityIndicatorView *m_indicator = nullptr;
    QLabel *m_stateLabel = nullptr;
    unsigned m_state = Resting;
    float m_progress = 0;
    bool m_beginScroll = false;
    QMarginsF m_originalInsets;
    bool m_isSetInsets = false;
    VBRefreshControlDelegate *m_delegate = nullptr;
};

class VBSunRefreshControl : public VBRefreshControl
{
    Q_OBJECT
public:
    explicit VBSunRefreshControl(const QRectF &frame, QWidget *parent = nullptr);
    SunView *sunIcon() const { return m_sun; }
    platform::ImageView *mountainIcon() const { return m_mountain; }
    void setProgress(float progress) override;
    void setRefreshState(unsigned state) override;
    // Deliberately empty, so a call made through the base class moves nothing in the sun look.
    void layoutRefreshAtOffsetY(float) override {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeViews();
    SunView *m_sun = nullptr;
    platform::ImageView *m_mountain = nullptr;
};

// The sun look as the header of the pull-to-refresh table extension. States: 0 release to
// refresh, 1 normal, 2 loading; it refreshes at 64 points plus the extra top padding.
class DragSunTableHeaderView_ot : public QWidget
{
    Q_OBJECT
public:
    enum State { ReleaseToRefresh = 0, Normal = 1, Loading = 2 };
    explicit DragSunTableHeaderView_ot(const QRectF &frame, QWidget *parent = nullptr);
    SunView *sunIcon() const { return m_sun; }
    platform::ImageView *mountainIcon() const { return m_mountain; }
    float extraTopPadding() const { return m_extraTopPadding; }
    void setExtraTopPadding(float padding) { m_extraTopPadding = padding; }
    int state() const { return m_state; }
    void setState(int state);
    // The extension's hook on every scroll of the table.
    void scrollViewDidScroll(platform::ScrollView *scrollView);
    float triggerDistance() const;

private:
    SunView *m_sun = nullptr;
    platform::ImageView *m_mountain = nullptr;
    float m_extraTopPadding = 0;
    // Needs its explicit start value: Normal is 1, and a zero would mean ReleaseToRefresh.
    int m_state = Normal;
};
