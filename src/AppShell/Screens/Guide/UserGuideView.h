#pragma once

#include "Platform/UI/ScrollView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;

namespace platform {
class PageControl;
}

// The guide pages: four full-screen pictures paged through on the first start of every new
// version, with a start button on the last page and a skip button on all of them.
class UserGuideView : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;

    explicit UserGuideView(const QRect &frame, QWidget *parent = nullptr);
    ~UserGuideView() override;

    // Shows the guide over the window's root screen when this version's guide was not shown
    // yet and returns it; otherwise runs completion at once and returns nothing.
    static UserGuideView *checkIfShowGuideViewWithCompletionBlock(std::function<void()> completion);
    // ":/UserGuide.bundle/page<generation>-<page>.jpg" of this screen's generation.
    static QString imagePathAtPageIndex(int page);
    static int generationOfDevice();
    static int generationForScreenHeight(int height);

    platform::ScrollView *scroller() const { return m_scroller; }
    QPushButton *startBtn() const { return m_startBtn; }
    QPushButton *skipBtn() const { return m_skipBtn; }
    platform::PageControl *pageControl() const { return m_pageControl; }
    void setFinishBlock(std::function<void()> block) { m_finishBlock = std::move(block); }

    void showPanelAtPageControl();
    // Runs the finish block once and removes the guide.
    void dismiss();

    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutFixedControls();

    QSize m_screen;
    platform::ScrollView *m_scroller = nullptr;
    QPushButton *m_startBtn = nullptr;
    QPushButton *m_skipBtn = nullptr;
    platform::PageControl *m_pageControl = nullptr;
    std::function<void()> m_finishBlock;
    bool m_dismissed = false;
};
