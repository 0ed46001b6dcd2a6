/*
 * Offers two stacked buttons that move the map's zoom level by one step, animated through
 * setZoomLevel's second argument. Both handlers compare the current level with the limits of the
 * map and of its source. Within both limits they take the step; otherwise they set the tighter
 * limit and show a message over the map.
 */
#include "Map/Screens/ToolItems/MapZoomItem.h"

#include "Controls/Style/Palette.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>

MapZoomItem::MapZoomItem(QWidget *parent) : KRMapViewToolItem(parent)
{
    resize(int(kWidth), int(kHeight));
    m_zoomIn = new MapItemButton(this);
    m_zoomIn->setGeometry(0, 0, 35, 35);
    // The glyph stands on the map on a plate of its own.
    m_zoomIn->setFillColor(Palette::color(PaletteRole::Frost));
    m_zoomIn->setCornerRadius(3);
    m_zoomIn->setBackgroundImage(QStringLiteral("map_add.png"), MapItemButton::Normal);
    m_zoomIn->setBackgroundImage(QStringLiteral("map_add_sel.png"), MapItemButton::Highlighted);
    connect(m_zoomIn, &QAbstractButton::clicked, this, &MapZoomItem::zoomInButtonTapped);
    m_zoomOut = new MapItemButton(this);
    // The first button ends at 35, so a gap of 10 remains, and this one ends at 80, which is
    // kHeight. Change these numbers together.
    m_zoomOut->setGeometry(0, 45, 35, 35);
    m_zoomOut->setFillColor(Palette::color(PaletteRole::Frost));
    m_zoomOut->setCornerRadius(3);
    m_zoomOut->setBackgroundImage(QStringLiteral("map_reduce.png"), MapItemButton::Normal);
    m_zoomOut->setBackgroundImage(QStringLiteral("map_reduce_sel.png"), MapItemButton::Highlighted);
    connect(m_zoomOut, &QAbstractButton::clicked, this, &MapZoomItem::zoomOutButtonTapped);
}

void MapZoomItem::zoomInButtonTapped()
{
    KRMapView *map = mapView();
    if (!map)
        return;
    const double level = map->zoomLevelFloat();
    const double mapLimit = map->maxZoomLevel();
    const KRMapSourcePtr source = map->mapSource();
    // Without a source the map's own limit stands in, so only that one counts.
    const double sourceLimit = source ? source->maxZoomScale() : mapLimit;
    // With a map limit of 20 and a source limit of 18, level 16 goes to 17, while level 18 stays
    // and brings up the message.
    if (level < mapLimit && level < sourceLimit) {
        map->setZoomLevel(level + 1, true);
        return;
    }
    // This also pulls back a map that is already past the limit: in the same example level 19
    // returns to 18.
    map->setZoomLevel(std::min(mapLimit, sourceLimit), true);
    ViewProgress::showMessage(map, KRLocalizedString(QStringLiteral("已是最大层级")));
}

void MapZoomItem::zoomOutButtonTapped()
{
    KRMapView *map = mapView();
    if (!map)
        return;
    const double level = map->zoomLevelFloat();
    const double mapLimit = map->minZoomLevel();
    const KRMapSourcePtr source = map->mapSource();
    const double sourceLimit = source ? source->minZoomScale() : mapLimit;
    if (level > mapLimit && level > sourceLimit) {
        map->setZoomLevel(level - 1, true);
        return;
    }
    // The larger minimum is the tighter one here. With minimums of 3 and 5, a tap at level 4
    // raises the map to 5.
    map->setZoomLevel(std::max(mapLimit, sourceLimit), true);
    ViewProgress::showMessage(map, KRLocalizedString(QStringLiteral("已是最小层级")));
}
