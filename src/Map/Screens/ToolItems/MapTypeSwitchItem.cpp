/*
 * Turns a tap into a layer panel that is three quarters of the host's width, wrapped in a popup
 * over the key window. The panel gets the map and the owning screen before it is shown. Its right
 * button leads to openSourceManager, which closes the popup and pushes the map source screen onto
 * the owner's navigation controller.
 */
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"

#include "Controls/Style/Palette.h"

#include "Controls/Menus/CommonPopView.h"
#include "Controls/Navigation/ViewControllerUtility.h"
#include "Map/Screens/OfflineViews/MapSourceViewController.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

MapTypeSwitchItem::MapTypeSwitchItem(QWidget *parent) : KRMapViewToolItem(parent)
{
    resize(int(kSide), int(kSide));
    m_button = new MapItemButton(this);
    m_button->setGeometry(rect());
    // The glyph stands on the map on a plate of its own.
    m_button->setFillColor(Palette::color(PaletteRole::Frost));
    m_button->setCornerRadius(3);
    m_button->setBackgroundImage(QStringLiteral("map_model_custom.png"), MapItemButton::Normal);
    connect(m_button, &QAbstractButton::clicked, this, &MapTypeSwitchItem::mapTypeButtonTapped);
}

platform::ViewController *MapTypeSwitchItem::belongVc() const
{
    // The pointer is a QPointer, so the fallback also applies once the screen that was set has
    // been destroyed.
    if (m_belongVc)
        return m_belongVc;
    return ViewControllerUtility::currentViewController();
}

void MapTypeSwitchItem::mapTypeButtonTapped()
{
    platform::Window *window = platform::Window::keyWindow();
    // The item's own top-level window takes over when there is no key window.
    QWidget *host = window ? static_cast<QWidget *>(window) : this->window();
    if (!host)
        return;
    // A host 375 wide gives a panel of 281, as the fraction is dropped.
    const QRectF frame(0, 0, int(host->width() * 0.75), host->height());
    auto *panel = new SetMapLayerView(frame);
    panel->setMapView(mapView());
    panel->setBelongVc(belongVc());
    panel->setRightBtnActionBlock([this] { openSourceManager(); });
    auto *pop = new CommonPopView;
    pop->setContentView(panel);
    pop->setDirection(CommonPopView::Left);
    pop->setAlpha(0.3);
    pop->showInView(host);
    // Both are weak pointers: they turn null once the panel or popup is destroyed, which the check
    // in openSourceManager relies on.
    m_layerView = panel;
    m_popView = pop;
}

void MapTypeSwitchItem::openSourceManager()
{
    // Dismissing comes first, so the popup closes even when no navigation controller is found and
    // nothing is pushed.
    if (m_popView)
        m_popView->dismissViewWithCompleteActionBlock({});
    platform::ViewController *owner = belongVc();
    platform::NavigationController *navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation)
        return;
    auto *manager = new MapSourceViewController;
    manager->setTitle(KRLocalizedString(QStringLiteral("图源管理")));
    navigation->pushViewController(manager, true);
}
