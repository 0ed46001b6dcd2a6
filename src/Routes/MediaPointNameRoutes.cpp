/*
 * Installs the maker of the point name picker, a widget that is returned to the caller for
 * placing.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/PointNames/QXPointNameSettingView.h"

void installMediaPointNameRoutes(AppRoutes &routes)
{
    routes.makePointNamePicker.install([](QWidget *parent, int style, platform::ViewController *host,
                                          std::function<void(const QString &name)> selected,
                                          std::function<void(platform::ViewController *host)> openSettings) -> QWidget * {
        auto *picker = new QXPointNameSettingView(parent);
        // Style 0 leaves the picker in the style it was constructed with.
        if (style != 0)
            picker->setStyle(style);
        picker->setResponderVC(host);
        // The callbacks are moved in unchecked, so either may be empty if the caller gave none.
        picker->DidSelectName = std::move(selected);
        picker->openSettings = std::move(openSettings);
        return picker;
    });
}
