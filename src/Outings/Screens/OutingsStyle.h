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

// The publishing forms and the template screens.
inline QColor costBillCaption() { return QColor(186, 178, 161); }
inline QColor publishCameraCaption() { return QColor(163, 163, 160); }
inline QColor cancelPublish() { return QColor(240, 85, 95); }
inline QColor outlinedButtonTitle() { return QColor(81, 82, 83); } // buttons of a published outing's row
inline QColor outlinedButtonRim() { return QColor(222, 223, 224); }
inline QColor feeText() { return QColor(224, 32, 32); } // the total fee in an outing's detail
inline QColor qqButton() { return QColor(4, 157, 213); } // QQ group button of the certification
inline QColor templateGround() { return QColor(249, 246, 232); }
inline QColor templateText() { return QColor(115, 115, 115); }
inline QColor templateGreen() { return QColor(0, 144, 81); } // done button and hints of the template editors
inline QColor templateRowLine() { return QColor(228, 234, 234, 128); }
inline QColor detailEditTip() { return QColor(134, 134, 134); }
inline QColor editorHeaderHint() { return QColor(180, 180, 180); }
inline QColor gatherSiteDelete() { return QColor(250, 106, 115); }
inline QColor typeSheetHeader() { return QColor(43, 167, 106); }
inline QColor typeSheetLine() { return QColor(226, 227, 228); }

} // namespace OutingsStyle
