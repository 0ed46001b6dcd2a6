#pragma once

#include "Controls/Containers/TabStrip.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class KRButton;
class UISlideSwitchView;

// The tabs and their pages.
class UISlideSwitchViewDataSouce
{
public:
    virtual ~UISlideSwitchViewDataSouce() = default;
    virtual quint64 numberOfTab(UISlideSwitchView *view) = 0;
    virtual QString titleOfTab(UISlideSwitchView *view, quint64 index) = 0;
    // The page of a tab; the view takes it over.
    virtual QWidget *indexOfTab(UISlideSwitchView *view, quint64 index) { return nullptr; }
};

class UISlideSwitchViewDelegate
{
public:
    virtual ~UISlideSwitchViewDelegate() = default;
    virtual void didSelectedTab(UISlideSwitchView *view, quint64 index) {}
};

// A 36-point strip of text tabs with a sliding green underline over a sideways-paged area of
// one page per tab. The underline follows the finger while the pages are swiped; a tab tap
// moves the pages at once, and a swipe that settles selects its tab, so the two stay in step.
class UISlideSwitchView : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kStripHeight = TabStrip::kHeight;
    static constexpr double kStripInset = TabStrip::kInset;
    static constexpr double kMinimumItemWidth = TabStrip::kMinimumItemWidth;
    static constexpr int kButtonTagBase = 1000;
    static constexpr int kPageTagBase = 10;

    explicit UISlideSwitchView(const QRectF &frame, QWidget *parent = nullptr);
    ~UISlideSwitchView() override;

    // Neither is owned; clear them before they go away.
    UISlideSwitchViewDataSouce *dataSouce() const { return m_dataSouce; }
    void setDataSouce(UISlideSwitchViewDataSouce *dataSouce) { m_dataSouce = dataSouce; }
    UISlideSwitchViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(UISlideSwitchViewDelegate *delegate) { m_delegate = delegate; }

    // For tab buttons built after the change.
    QColor normalColor() const { return m_normalColor; }
    void setNormalColor(const QColor &color) { m_normalColor = color; }
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor &color) { m_selectedColor = color; }

    quint64 selectedIndex() const { return m_selectedIndex; }
    // Marks the tab; neither the underline nor the pages move.
    void setSelectedIndex(quint64 index);

    // Builds the tabs and pages from the data source; nothing for no tabs.
    void setup();
    KRButton *buttonForTapAtIndex(quint64 index);
    void updateSliderWithAnimated(bool animated);
    void buttonClick(KRButton *button);
    QWidget *viewAtIndex(quint64 index) const;

    // For an owner that forwards the scrolling of a vertically scrolling page: the strip hides
    // while the page is pushed up and shows again when it is pulled down.
    void updateScrollViewWillBeginDragging(platform::ScrollView *scrollView);
    void updateScrollViewWillEndDragging(platform::ScrollView *scrollView);
    void updateScrollViewDidScroll(platform::ScrollView *scrollView);
    void showTopViewWithAnimated(bool animated, bool hide);
    void updateSliderViewPosition(const QPointF &point);

    platform::ScrollView *tabStrip() const { return m_tabStrip; }
    platform::ScrollView *pageArea() const { return m_pageArea; }
    QWidget *underline() const { return m_underline; }
    double itemWidth() const { return m_itemWidth; }

    // ScrollViewDelegate
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void settleOnPage();

    QPointer<platform::ScrollView> m_tabStrip;
    QPointer<platform::ScrollView> m_pageArea;
    QWidget *m_underline = nullptr;
    UISlideSwitchViewDataSouce *m_dataSouce = nullptr;
    UISlideSwitchViewDelegate *m_delegate = nullptr;
    QColor m_normalColor = Palette::color(PaletteRole::Text);
    QColor m_selectedColor = Palette::color(PaletteRole::Brand);
    quint64 m_selectedIndex = 0;
    double m_itemWidth = 0;
    quint64 m_tabCount = 0;
    QPointF m_lastContentOffset;
    bool m_dragging = false;
};
