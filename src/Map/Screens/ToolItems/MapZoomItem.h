#pragma once

#include "Map/Screens/ToolItems/KRMapViewToolItem.h"

class MapItemButton;

// Zooms its map in and out by one level, stopping with a message at the map's and the
// source's limits.
class MapZoomItem : public KRMapViewToolItem
{
    Q_OBJECT
public:
    static constexpr double kWidth = 35;
    static constexpr double kHeight = 80;

    explicit MapZoomItem(QWidget *parent = nullptr);

    void zoomInButtonTapped();
    void zoomOutButtonTapped();

    MapItemButton *zoomInButton() const { return m_zoomIn; }
    MapItemButton *zoomOutButton() const { return m_zoomOut; }

private:
    MapItemButton *m_zoomIn = nullptr;
    MapItemButton *m_zoomOut = nullptr;
};
