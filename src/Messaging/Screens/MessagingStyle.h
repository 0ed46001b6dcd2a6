#pragma once

#include <QColor>

// Colours only the messaging screens use.
namespace MessagingStyle {

inline QColor noticeStyledText() { return QColor::fromRgbF(0.125f, 0.73f, 1.0f, 1.0f); } // text of another style in a notice
inline QColor otherBubbleRim() { return QColor(214, 214, 214); } // rim of the other side's chat bubble
inline QColor systemBubble() { return QColor(255, 244, 205); } // system chatter's bubble
inline QColor systemBubbleRim() { return QColor(236, 200, 110); } // rim of the system chatter's bubble
inline QColor shadowFaint() { return QColor(0, 0, 0, 51); } // time pill of a chat row
inline QColor noticePlate() { return QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.3f); } // plate of a notice in a chat
inline QColor mention() { return QColor(0, 0, 255); } // @-mention in a chat text
inline QColor noticeAction() { return QColor(62, 147, 255); } // action words of a chat notice
inline QColor consultingGround() { return QColor(250, 246, 231); } // the chat's ground while a visitor consults an outing's team
inline QColor consultingButton() { return QColor(193, 193, 193); } // the consultation plate's buttons

} // namespace MessagingStyle
