#pragma once

#include <QColor>

// Colours only the shop screens use.
namespace ShopStyle {

inline QColor headerLine() { return QColor(232, 238, 236); } // line under an offer's header
inline QColor tickerLine() { return QColor(232, 238, 236); } // hairline along the ticker's top
inline QColor knowledgeTag() { return QColor(43, 154, 88, 153); } // translucent green plate of the knowledge tag
inline QColor cardBorder() { return QColor(200, 200, 200, 128); } // border of a review card
inline QColor searchHotStrip() { return QColor(241, 239, 228); } // strip under the hot search words
inline QColor searchHotWord() { return QColor(241, 242, 246); } // titles and borders of the hot search words

} // namespace ShopStyle
