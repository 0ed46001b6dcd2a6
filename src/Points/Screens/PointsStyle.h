#pragma once

#include "Controls/Style/KitStyle.h"

#include <QColor>

// The bar heights and panel heights the point screens repeat, in points.
namespace PointsStyle {

// Colours only these screens use.
inline QColor locationShareButton() { return QColor(127, 174, 145); } // location sheet's share button
inline QColor fileListCentreRim() { return QColor(83, 215, 106); } // file list's centre button rim
inline QColor chosenPointType() { return QColor(232, 246, 238); } // chosen point type
inline QColor locationSheetButton() { return QColor(81, 82, 79); } // buttons of the location sheet
inline QColor pictureVeil() { return QColor(230, 230, 230, 51); } // faint plate over pictures
inline QColor nameSettingTip() { return QColor(77, 77, 77, 204); } // tip of the name setting

inline constexpr int kTopBarHeight = KitStyle::kTopBarHeight;
inline constexpr int kBottomBarHeight = KitStyle::kBottomBarHeight;
inline constexpr int kRowHeight = KitStyle::kRowHeight;
// The attachment strip at the foot of the file lists.
inline constexpr int kAttachmentBarHeight = 120;

} // namespace PointsStyle
