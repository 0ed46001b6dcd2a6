#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QPointer>

class SegmentedTabControl;

// The base of the screens that show two or more child screens side by side under a row of
// text tabs: a tab tap or a sideways swipe brings the matching child into view, and the tab row
// and the page always agree. Subclasses supply the children (switchViewControllers); the
// container adopts them, loads each child's view when its page is first shown and forwards
// the appearance events to the child in sight.
class KorvaSwitchingViewController : public KorvaViewController, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabRowHeight = 40;

    explicit KorvaSwitchingViewController(QObject *parent = nullptr);
    ~KorvaSwitchingViewController() override;

    // The children in tab order. Overrides create them on the first call and return the same
    // ones afterwards.
    virtual QList<platform::ViewController *> switchViewControllers();

    // The tab to open when the view loads; set later, it pages there as a tab tap would.
    qint64 seletedIndex() const { return m_seletedIndex; }
    void setSeletedIndex(qint64 index);
    // Whether the user can swipe between pages; tab taps page either way.
    bool supportScrollPage() const { return m_supportScrollPage; }
    void setSupportScrollPage(bool support);
    SegmentedTabControl *segmentControl() const { return m_segmentControl; }
    // YES: the current child's bar items and title view show in the container's bar.
    virtual bool useChildNavigationItem() const { return true; }

    // The tab row's value-changed target; overrides call this version.
    virtual void segmentedControlChangedValue(SegmentedTabControl *control);
    void changePageAtIndex(quint64 index, bool animate);
    void loadScrollViewWithPage(quint64 index);
    void fixFrameForChildViewControllerAtIndex(quint64 index);
    void updateNavigationBarItems();

    quint64 currentPage() const { return m_currentPage; }
    platform::ScrollView *pagingScrollView() const { return m_scrollView; }

    // ScrollViewDelegate
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    platform::ViewController *childAt(quint64 index);
    platform::ViewController *currentChildInArea();
    bool isInPagingArea(platform::ViewController *child) const;

    qint64 m_seletedIndex = 0;
    bool m_supportScrollPage = true;
    SegmentedTabControl *m_segmentControl = nullptr;
    QPointer<platform::ScrollView> m_scrollView;
    quint64 m_currentPage = 0;
};
