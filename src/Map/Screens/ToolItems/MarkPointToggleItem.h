#pragma once

#include "Map/Screens/ToolItems/KRMapViewToolItem.h"
#include "Platform/Foundation/NotificationCenter.h"

class MapItemButton;

// Cycles the track mark points of its map through icons with titles, icons only and hidden.
// It shows only while a track mark point is on its map or on every map.
class MarkPointToggleItem : public KRMapViewToolItem
{
    Q_OBJECT
public:
    static constexpr double kSide = 35;

    explicit MarkPointToggleItem(QWidget *parent = nullptr);
    ~MarkPointToggleItem() override;

    void setMapView(KRMapView *mapView) override;

    // The tap.
    void hideOrShowTheAnnotations();
    void updateStatus();

    MapItemButton *button() const { return m_button; }

private:
    MapItemButton *m_button = nullptr;
    platform::ObserverToken m_observer = 0;
    platform::ObserverToken m_ownObserver = 0;
};
