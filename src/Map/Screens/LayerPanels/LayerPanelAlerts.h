#pragma once

#include <QString>

namespace platform {
class AlertController;
}

// The notices of the layer panels: an alert with the single button "知道了" over the screen on
// top of the key window.
class LayerPanelAlerts
{
public:
    static platform::AlertController *showNotice(const QString &title, const QString &message);
    // The road-network notes behind the tips buttons.
    static platform::AlertController *showRoadTips();
    static QString roadTipsMessage(int zoomLevel);
};
