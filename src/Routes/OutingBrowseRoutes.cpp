#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Navigation/PlaceViews/AreaPickerAssistObject.h"
#include "Platform/UI/ViewController.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/SearchList/DiscoverActivityViewController.h"

#include <QPointer>

namespace {

// Keeps a screen's city chooser (made once, with the screen) and hands the city on.
class OutingCityPicker : public QObject, public AreaPickerAssistObjectDelegate
{
public:
    explicit OutingCityPicker(platform::ViewController *host)
        : QObject(host), m_picker(new AreaPickerAssistObject(host, this))
    {
        m_picker->setSelectLevel(2); // the choice ends at a city
        m_picker->setDelegate(this);
    }
    ~OutingCityPicker() override { m_picker->setDelegate(nullptr); }

    void start(std::function<void(const QString &)> picked)
    {
        m_picked = std::move(picked);
        m_picker->startPickerPresented();
    }
    void didPickerWithRegionModel(AreaPickerAssistObject *, const QXRegionModel &region) override
    {
        if (m_picked && !region.cityName.isEmpty())
            m_picked(region.cityName);
    }

private:
    AreaPickerAssistObject *m_picker;
    std::function<void(const QString &)> m_picked;
};

} // namespace

void installOutingBrowseRoutes(AppRoutes &routes)
{
    // A keyword searches all cities; without one the search starts in the remembered city.
    routes.openOutingSearch.install([](platform::ViewController *from, const QString &keyword) {
        auto *screen = new DiscoverActivityViewController;
        screen->setPerSearchKeyWord(keyword.trimmed().isEmpty() ? QString() : keyword);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.presentOutingCityPicker.install(
        [](platform::ViewController *from, std::function<void(const QString &cityName)> picked) {
            if (!from)
                return;
            auto *picker = from->findChild<OutingCityPicker *>(QString(), Qt::FindDirectChildrenOnly);
            if (!picker)
                picker = new OutingCityPicker(from);
            picker->start(std::move(picked));
        });
}
