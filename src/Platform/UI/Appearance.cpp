#include "Platform/UI/Appearance.h"

#include "Platform/Foundation/Shared.h"

namespace platform {

Appearance &Appearance::shared()
{
    return Shared<Appearance>::instance();
}

Appearance Appearance::applicationLook()
{
    const QColor green(54, 166, 108);
    Appearance look;
    look.navigationBarTint = QColor(43, 154, 88);
    look.navigationTint = QColor(Qt::white);
    look.navigationTitleColor = QColor(Qt::white);
    look.tableCellTint = green;
    look.tableBackground = QColor(239, 239, 244);
    look.switchTint = green;
    look.switchOnTint = green;
    return look;
}

} // namespace platform
