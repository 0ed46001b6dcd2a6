#pragma once

#include "Controls/Containers/TabStrip.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class KRButton;
class SlideTabView;

class SlideTabViewDelegate
{
public:
    virtual ~SlideTabViewDelegate() = default;
    virtual void didSelectedAtIndex(SlideTabView *view, quint64 index) {}
};

// The tab strip of the slide switch on its own, fed with titles. The selected tab takes no
// taps, so choosing it again reports nothing.
class SlideTabView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kStripHeight = TabStrip::kHeight;
    static constexpr double kStripInset = TabStrip::kInset;
    static constexpr double kMinimumItemWidth = TabStrip::kMinimumItemWidth;
    static constexpr int kButtonTagBase = 1000;

    explicit SlideTabView(const QRectF &frame, QWidget *parent = nullptr);

    QStringList tabTitles() const { return m_tabTitles; }
    // Rebuilds the strip and marks the current selectedIndex again.
    void setTabTitles(const QStringList &titles);
    // Not owned.
    SlideTabViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(SlideTabViewDelegate *delegate) { m_delegate = delegate; }
    QColor normalColor() const { return m_normalColor; }
    void setNormalColor(const QColor &color) { m_normalColor = color; }
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor &color) { m_selectedColor = color; }

    quint64 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(quint64 index);

    KRButton *buttonForTapAtIndex(quint64 index);
    void updateSliderWithAnimated(bool animated);
    void buttonClick(KRButton *button);

    platform::ScrollView *tabStrip() const { return m_tabStrip; }
    QWidget *underline() const { return m_underline; }
    double itemWidth() const { return m_itemWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();

    QPointer<platform::ScrollView> m_tabStrip;
    QWidget *m_underline = nullptr;
    QStringList m_tabTitles;
    SlideTabViewDelegate *m_delegate = nullptr;
    QColor m_normalColor = Palette::color(PaletteRole::Text);
    QColor m_selectedColor = Palette::color(PaletteRole::Brand);
    quint64 m_selectedIndex = 0;
    double m_itemWidth = 0;
};
