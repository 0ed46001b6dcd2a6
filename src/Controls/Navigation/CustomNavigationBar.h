#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace platform {
class NavigationBar;
class NavigationItem;
}

// A free-standing bar that a screen lays over its own scrolling content: a green background
// whose opacity the screen sets from its scroll position, under a navigation bar whose items
// always stay fully visible.
class CustomNavigationBar : public QWidget
{
    Q_OBJECT
public:
    // The background never turns fully opaque, so the content still shows through a little.
    static constexpr float kMaximumBarAlpha = 0.95f;

    explicit CustomNavigationBar(const QRect &frame, QWidget *parent = nullptr);

    float barAlpha() const { return m_barAlpha; }
    void setBarAlpha(float alpha);
    // Screens put their title and bar button items here.
    platform::NavigationItem *navigationItem() const { return m_navigationItem; }
    QColor naviTintColor() const { return m_naviTintColor; }
    // Tints the items and colours the title.
    void setNaviTintColor(const QColor &color);
    QColor naviBarBackgroudColor() const { return m_naviBarBackgroudColor; }
    // The inner bar's own background, over the green one (clear by default).
    void setNaviBarBackgroudColor(const QColor &color);

    QWidget *backgroundView() const { return m_background; }
    platform::NavigationBar *navigationBar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    float m_barAlpha = 0;
    QColor m_naviTintColor;
    QColor m_naviBarBackgroudColor;
    QWidget *m_background = nullptr;
    platform::NavigationBar *m_bar = nullptr;
    platform::NavigationItem *m_navigationItem = nullptr;
};
