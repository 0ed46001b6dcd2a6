#pragma once

#include <QColor>

// Colours only the map screens use.
namespace MapStyle {

inline QColor radarRing() { return QColor(34, 213, 171); } // rings of the radar
inline QColor terrainCacheLink() { return QColor(9, 102, 225); } // links of the terrain cache list
inline QColor droppedPin() { return QColor(226, 60, 50); } // dropped map pin
inline QColor recordStopButton() { return QColor(204, 112, 87); } // stop button of the recording panel
inline QColor attentionText() { return QColor::fromRgbF(1, 0.276, 0.32, 1); } // attention text of the tile source editor
inline QColor snapshotVeil() { return QColor(20, 20, 20, 150); } // veil over the recording panel's snapshot
inline QColor choiceSnapshotFrost() { return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.92f); } // frosted snapshot behind a choice
inline QColor downloadAreaVeil() { return QColor(0, 0, 0, 171); } // veil around the chosen download area
inline QColor compassPlate() { return QColor(255, 255, 255, 217); } // compass plate
inline QColor terrainArea() { return QColor(45, 148, 176, 77); } // terrain download area
inline QColor contourHighlightStandard() { return QColor(47, 49, 248); } // highlighted contours over standard maps
inline QColor roadNetSatellite() { return QColor(249, 175, 85); } // road network over satellite
inline QColor recordedOverlay() { return QColor(128, 0, 128); } // purple overlays of the recording map
inline QColor clusterOneKind() { return QColor::fromRgbF(0.497f, 0.649f, 0.0f); } // cluster of one kind
inline QColor clusterBadge() { return QColor::fromRgbF(0.151f, 0.569f, 0.437f); } // badge of a mark point cluster
inline QColor accuracyFill() { return QColor::fromRgbF(8 / 255.0, 182 / 255.0, 1.0, 0.15); } // accuracy circle of the compass
inline QColor movingText() { return QColor::fromRgbF(0.251f, 0.912f, 0.525f); } // moving state text
inline QColor scaleShadow() { return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.9f); } // shadow of the scale bar
inline QColor alarmMark() { return QColor(255, 128, 0); } // mark of switched-on alarms on the toolbox button

} // namespace MapStyle
