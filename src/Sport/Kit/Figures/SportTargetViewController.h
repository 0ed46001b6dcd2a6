#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/ScrollView.h"

class QPushButton;
class SportTargetView;

// The daily sport targets in three levels side by side, each with its own kcal, km and steps;
// saving makes the level on screen the active target. The typed levels are stored only with a
// save that is accepted, so a refused save changes nothing.
class SportTargetViewController : public KorvaViewController, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kFirstTag = 1000;
    explicit SportTargetViewController(QObject *parent = nullptr);
    ~SportTargetViewController() override;

    platform::ScrollView *scrollView() const { return m_scrollView; }
    SportTargetView *page(int level) const;
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    quint64 curIndex() const { return m_curIndex; }

    void setUpShowView();
    void leftButtonClick();
    void rightButtonClick();
    void scrollViewFinishedScroll(platform::ScrollView *scrollView);
    void updateButtons();
    void closeKeyboard();
    void saveDataSetting();
    // False when the page on screen has an empty field (nothing is stored then).
    bool rightBarButtonClick();

    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override { scrollViewFinishedScroll(scrollView); }
    void scrollViewDidEndScrollingAnimation(platform::ScrollView *scrollView) override { scrollViewFinishedScroll(scrollView); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void scrollToPage(int level, bool animated);

    platform::ScrollView *m_scrollView = nullptr;
    SportTargetView *m_pages[3] = {};
    QPushButton *m_leftButton = nullptr, *m_rightButton = nullptr;
    quint64 m_curIndex = 0;
};
