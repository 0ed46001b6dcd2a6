/*
 * Installs the handlers behind outing search and the choice of a city or a destination. The two
 * city routes go through OutingCityPicker: start() stores the caller's callback, then shows the
 * chooser, and the chooser's delegate call brings the region back to that callback. The
 * destination route builds a new search screen for each call and answers through a block that pops
 * back to the opener first. A choice that yields nothing usable ends without a call to the
 * callback.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Navigation/PlaceViews/AreaPickerAssistObject.h"
#include "Navigation/SearchViews/LocationSearchViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/SearchList/DiscoverActivityViewController.h"

#include <QPointer>

namespace {

// Keeps a screen's city chooser (made once, with the screen) and hands the chosen city on.
class OutingCityPicker : public QObject, public AreaPickerAssistObjectDelegate
{
public:
    using Picked = std::function<void(const QXRegionModel &region)>;

    // The host becomes the QObject parent, so this object lives until the host is destroyed and
    // must not be deleted by callers.
    explicit OutingCityPicker(platform::ViewController *host)
        : QObject(host), m_picker(new AreaPickerAssistObject(host, this))
    {
        m_picker->setSelectLevel(2); // the choice ends at a city
        m_picker->setDelegate(this);
    }
    // Clears the chooser's pointer back to this object, so a late choice cannot call into a
    // destroyed delegate.
    ~OutingCityPicker() override { m_picker->setDelegate(nullptr); }

    static OutingCityPicker *of(platform::ViewController *host)
    {
        auto *picker = host->findChild<OutingCityPicker *>(QString(), Qt::FindDirectChildrenOnly);
        return picker ? picker : new OutingCityPicker(host);
    }

    // Presented over the host for the search, pushed on its stack for the publish form, which
    // offers no "all" entry.
    void start(bool pushed, Picked picked)
    {
        // Stored before the chooser opens, and replaced on each start, so a pick reaches the most
        // recent caller only.
        m_picked = std::move(picked);
        m_picker->setShowAll(!pushed);
        if (pushed)
            m_picker->startPickerPush();
        else
            m_picker->startPickerPresented();
    }
    void didPickerWithRegionModel(AreaPickerAssistObject *, const QXRegionModel &region) override
    {
        // A region without a city name is dropped silently, so callers never receive an empty
        // city. The callback stays stored after a pick.
        if (m_picked && !region.cityName.isEmpty())
            m_picked(region);
    }

private:
    AreaPickerAssistObject *m_picker;
    Picked m_picked;
};

} // namespace

void installOutingBrowseRoutes(AppRoutes &routes)
{
    // A keyword searches all cities; without one the search starts in the remembered city.
    routes.openOutingSearch.install([](platform::ViewController *from, const QString &keyword) {
        auto *screen = new DiscoverActivityViewController;
        // A keyword of blanks only, such as "  ", becomes a null string and counts as no keyword.
        // One with text is passed on untrimmed, so " lake " keeps its spaces.
        screen->setPerSearchKeyWord(keyword.trimmed().isEmpty() ? QString() : keyword);
        routes::pushWithoutTabBar(from, screen);
    });
    routes.presentOutingCityPicker.install(
        [](platform::ViewController *from, std::function<void(const QString &cityName)> picked) {
            // The picker needs a host to belong to, so a null opener ends here and picked is not
            // called.
            if (!from)
                return;
            OutingCityPicker::of(from)->start(false, [picked](const QXRegionModel &region) {
                if (picked)
                    picked(region.cityName);
            });
        });
    routes.pickOutingStartCity.install(
        [](platform::ViewController *from,
           std::function<void(qint64, qint64, const QString &, const QString &)> picked) {
            if (!from)
                return;
            OutingCityPicker::of(from)->start(true, [picked](const QXRegionModel &region) {
                if (picked)
                    picked(qint64(region.provinceId), qint64(region.cityId), region.provinceName, region.cityName);
            });
        });
    // The first chosen place names the destination, once the search is popped back to its opener.
    routes.searchOutingDestination.install(
        [](platform::ViewController *from, const QString &localSaveName,
           std::function<void(const QString &city, const QString &name)> picked) {
            auto *search = new LocationSearchViewController;
            search->setLocalSaveName(localSaveName);
            // The search can outlive its opener; the QPointer turns null when the opener is
            // destroyed, which the block checks before using it.
            QPointer<platform::ViewController> opener(from);
            search->setSearchBlock([opener, picked](const QList<PlaceInfo> &places, const QString &) {
                if (places.isEmpty() || !opener)
                    return;
                // An opener outside a navigation stack skips the pop but still gets its answer.
                if (platform::NavigationController *stack = opener->navigationController())
                    stack->popToViewController(opener, true);
                if (picked)
                    picked(places.first().city, places.first().name);
            });
            routes::pushWithoutTabBar(from, search);
        });
}
