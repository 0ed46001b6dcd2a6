/*
 * Holds the shared look and builds the application's own one as a plain value. applicationLook
 * installs nothing by itself: its result takes effect only when a caller assigns it to shared().
 */
#include "Platform/UI/Appearance.h"

#include "Platform/Foundation/Shared.h"
#include "Platform/UI/SystemColors.h"

namespace platform {

Appearance &Appearance::shared()
{
    return Shared<Appearance>::instance();
}

Appearance Appearance::applicationLook()
{
    const QColor green = platform::systemColor(platform::SystemColor::StartupBrand);
    Appearance look;
    look.navigationBarTint = platform::systemColor(platform::SystemColor::StartupNavigationBar);
    look.navigationTint = QColor(Qt::white);
    look.navigationTitleColor = QColor(Qt::white);
    look.tableCellTint = green;
    look.tableBackground = platform::systemColor(platform::SystemColor::GroupedBackground);
    look.switchTint = green;
    look.switchOnTint = green;
    return look;
}

} // namespace platform
