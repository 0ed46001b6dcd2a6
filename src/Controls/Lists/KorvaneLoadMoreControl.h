#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class QLabel;
class KorvaneLoadMoreControl;

namespace platform {
class ActivityIndicatorView;
class ScrollView;
}

class KorvaneLoadMoreControlDelegate
{
public:
    virtual ~KorvaneLoadMoreControlDelegate() = default;
    // Start the request of the next page.
    virtual void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) = 0;
};

// The 44-point footer of a paged list: it decides when the user is close enough to the end
// to fetch the next page, asks its delegate for it, and shows the no-more text once the list
// reports the last page. The list owns the paging and reports what happened.
class KorvaneLoadMoreControl : public QWidget
{
    Q_OBJECT
public:
    enum State : unsigned { Initial = 0, Idle = 1, AboutToLoad = 2, Loading = 3, LoadedAll = 4 };
    static constexpr double kHeight = 44;

    explicit KorvaneLoadMoreControl(const QRectF &frame, QWidget *parent = nullptr);

    KorvaneLoadMoreControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(KorvaneLoadMoreControlDelegate *delegate) { m_delegate = delegate; }

    void korvaneLoadMoreControlWillBeginScroll(platform::ScrollView *scrollView);
    void korvaneLoadMoreControlDidScroll(platform::ScrollView *scrollView);
    void korvaneLoadMoreControlDidLoadAll(bool all, platform::ScrollView *scrollView);
    void korvaneLoadMoreControlDidFinishedLoading(platform::ScrollView *scrollView);
    // The end of a page: everything is loaded (a short page), or the footer waits for the next.
    void finishPage(bool allLoaded, platform::ScrollView *scrollView);
    void korvaneLoadMoreControlReset();
    bool korvaneLoadMoreControlIsLoading() const { return m_state == Loading; }

    unsigned state() const { return m_state; }
    void setState(unsigned state);
    bool isLoading() const { return m_isLoading; }
    bool isLoadedAll() const { return m_isLoadedAll; }
    bool beginScroll() const { return m_beginScroll; }
    bool alwaysShow() const { return m_alwaysShow; }
    void setAlwaysShow(bool always) { m_alwaysShow = always; }
    // Extra space under the footer's content; adds to the height.
    float bottom() const { return m_bottom; }
    void setBottom(float bottom);
    QPointF curContentOffset() const { return m_curContentOffset; }

    platform::ActivityIndicatorView *indicatorView() const { return m_indicator; }
    QLabel *stateLabel() const { return m_stateLabel; }
    QLabel *stateLabel2() const { return m_stateLabel2; }
    QLabel *stateLabel3() const { return m_stateLabel3; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void layoutLabels();
    void loadMoreNoraml();
    void willLoadMore();
    void didStartLoadMore();
    void didEndLoadMore();
    void onLoadAll();

    platform::ActivityIndicatorView *m_indicator = nullptr;
    QLabel *m_stateLabel = nullptr;
    QLabel *m_stateLabel2 = nullptr;
    QLabel *m_stateLabel3 = nullptr;
    unsigned m_state = Initial;
    bool m_isLoading = false;
    bool m_isLoadedAll = false;
    bool m_beginScroll = false;
    bool m_alwaysShow = false;
    float m_bottom = 0;
    QPointF m_curContentOffset;
    QPointer<platform::ScrollView> m_scrollView;
    KorvaneLoadMoreControlDelegate *m_delegate = nullptr;
    quint64 m_loadDelay = 0;
    quint64 m_loadedAllDelay = 0;
    double m_textWidth = 0;
};
