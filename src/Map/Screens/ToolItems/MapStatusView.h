#pragma once

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLabel>
#include <QWidget>

class KRMapView;
class MapScaleBar;
class MarqueeLabel;

// The green status bar of the main map: the user's coordinates and altitude, the map scale
// and a scrolling message the main map writes.
class MapStatusView : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor kBackground = Palette::color(PaletteRole::Brand);

    explicit MapStatusView(QWidget *parent = nullptr);
    MapStatusView(const QRectF &frame, QWidget *parent = nullptr);
    ~MapStatusView() override;

    QLabel *coordinateLabel() const { return m_coordinateLabel; }
    MarqueeLabel *messageLabel() const { return m_messageLabel; }
    MapScaleBar *mapScaleBar() const { return m_scaleBar; }

    void updateLocationInfo();
    void updateMapScaleViewForMapView(KRMapView *mapView);

    // The first text of the coordinate label, before any location.
    static QString placeholderText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup(const QRectF &frame);

    QLabel *m_coordinateLabel = nullptr;
    MapScaleBar *m_scaleBar = nullptr;
    MarqueeLabel *m_messageLabel = nullptr;
    quint64 m_formatObserver = 0;
};
