#pragma once

#include "Platform/UI/SystemColors.h"
#include "Platform/UI/ViewController.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

namespace platform {

// The row of tabs at the bottom of a tab bar controller.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QList<TabBarItem *> &items);
    QList<TabBarItem *> items() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    QColor unselectedTintColor() const { return m_unselectedTint; }
    void setUnselectedTintColor(const QColor &color);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &color);
    QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QImage &image);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    QRect itemRect(int index) const;

signals:
    void itemTapped(int index);
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<QPointer<TabBarItem>> m_items;
    int m_selected = -1;
    QColor m_tint = platform::systemColor(platform::SystemColor::Blue);
    QColor m_unselectedTint = platform::systemColor(platform::SystemColor::UnselectedTab);
    QColor m_barTint = platform::systemColor(platform::SystemColor::BarTint);
    QImage m_backgroundImage;
    bool m_translucent = true;
};

// Screens side by side, one shown at a time, chosen on a tab bar. The tab bar hides while the
// selected tab shows a screen pushed with hidesBottomBarWhenPushed.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);

    QList<ViewController *> viewControllers() const;
    // Takes ownership; selects the first tab when the selection is out of range.
    void setViewControllers(const QList<ViewController *> &controllers);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *controller);

    TabBar *tabBar();
    bool isTabBarHidden() const;

    // Asked when the user taps a tab; no answer means yes.
    void setShouldSelectViewController(std::function<bool(ViewController *)> shouldSelect)
    {
        m_shouldSelect = std::move(shouldSelect);
    }

signals:
    void didSelectViewController(platform::ViewController *controller);

public:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void show(int index, int previous);
    void relayout();
    void userTapped(int index);
    bool wantsBarHidden() const;

    QList<QPointer<ViewController>> m_controllers;
    int m_selected = -1;
    TabBar *m_bar = nullptr;
    std::function<bool(ViewController *)> m_shouldSelect;
};

} // namespace platform
