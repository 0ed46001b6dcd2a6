#pragma once

#include <QColor>

// Colours only the feed screens use.
namespace FeedStyle {

inline QColor actionTitle() { return QColor(181, 176, 162); } // praise, comment and share buttons of a row
inline QColor featuredMark() { return QColor(255, 94, 93); } // plate of a featured post's mark
inline QColor articleFeaturedMark() { return QColor(244, 195, 26); } // plate of a featured community article's mark
inline QColor discoverBandMarker() { return QColor(100, 184, 83); } // bar at the left of an outing card's date band
inline QColor discoverMallTitle() { return QColor(215, 181, 255); } // title of a shop item's card
inline QColor discoverSectionMark() { return QColor(114, 189, 99); } // mark before a section title of the discover page

} // namespace FeedStyle
