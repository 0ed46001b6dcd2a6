#pragma once

#include <QColor>

// Colours only the outings screens use.
namespace OutingsStyle {

inline QColor emoticonFeatures() { return QColor(60, 40, 20); } // emoticon features
inline QColor trafficThumb() { return QColor(240, 150, 60); } // map type thumbnails
inline QColor outingSignUpPending() { return QColor(230, 170, 167); } // the badge of an applicant not confirmed yet
inline QColor outingStateOrange() { return QColor(246, 166, 17); } // "审核中" and waiting states of my published outings
inline QColor outingTypeUnchosen() { return QColor(168, 168, 168); } // an outing type not chosen in the type sheet
inline QColor outingPlaceholderIcon() { return QColor(115, 115, 115); } // a template without a picture
inline QColor outingEditorMark() { return QColor(173, 157, 135); } // the description editor's header mark
inline QColor outingEditorText() { return QColor(20, 20, 20); } // the description editor's text

} // namespace OutingsStyle
