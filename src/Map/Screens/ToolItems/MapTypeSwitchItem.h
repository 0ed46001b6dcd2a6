#pragma once

#include "Map/Screens/ToolItems/KRMapViewToolItem.h"

#include "Platform/UI/ViewController.h"

#include <QPointer>

class CommonPopView;
class MapItemButton;
class SetMapLayerView;
namespace platform {
class ViewController;
}

// Slides the map layer panel in from the left edge of the window.
class MapTypeSwitchItem : public KRMapViewToolItem
{
    Q_OBJECT
public:
    static constexpr double kSide = 35;

    explicit MapTypeSwitchItem(QWidget *parent = nullptr);

    // The tap.
    void mapTypeButtonTapped();

    // The screen that owns the item; the screen on top while none is set (the one the user
    // tapped the item on).
    platform::ViewController *belongVc() const;
    void setBelongVc(platform::ViewController *viewController) { m_belongVc = viewController; }

    MapItemButton *button() const { return m_button; }
    // The panel shown by the last tap while it is up.
    SetMapLayerView *layerView() const { return m_layerView; }
    CommonPopView *popView() const { return m_popView; }

private:
    void openSourceManager();

    MapItemButton *m_button = nullptr;
    QPointer<SetMapLayerView> m_layerView;
    QPointer<CommonPopView> m_popView;
    QPointer<platform::ViewController> m_belongVc;
};
