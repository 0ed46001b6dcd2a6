#pragma once

#include <QColor>

// Colours only the teams screens use.
namespace TeamsStyle {

inline QColor memberShareTag() { return QColor(255, 195, 121); } // text and rim of a team member's "已共享" tag
inline QColor teamOwnBadge() { return QColor(248, 176, 85); } // the team lists' "我已共享" and "已加入" badges
inline QColor teamMemberTrail() { return QColor(62, 164, 225); } // the trail of a team member on the main map

inline QColor loadStripTop() { return QColor(166, 166, 166); } // top of the load setting's strip

} // namespace TeamsStyle
