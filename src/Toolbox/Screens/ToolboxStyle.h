#pragma once

#include <QColor>

// Colours only the toolbox screens use.
namespace ToolboxStyle {

inline QColor toolBoxVeil() { return QColor(0, 0, 0, 171); } // veil behind the map toolbox
inline QColor toolPage() { return QColor(40, 40, 40); } // dark page of the compass and the flashlight

} // namespace ToolboxStyle
