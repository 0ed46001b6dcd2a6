/*
 * Gives tests of the detail screens fixed surroundings: a clock at 08:00 UTC on 1 May 2026, no
 * animations, a network reported as WiFi and a geocoder served by the loopback server. A test
 * builds its screen and passes it to show(), which wraps it in a navigation controller and puts it
 * into the window made by SetUp. TearDown closes the window before it lifts the overrides.
 */
#pragma once

#include "Core/Setting/WebServiceSettings.h"
#include "Points/Services/Model/PointsTestFixture.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Services/Upload/InterestPointUploader.h"

#include <QApplication>

#include <memory>

// The detail screens inside a phone-sized window, over the loopback server.
class PointDetailTest : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        // The details open the location alarm editor and the login through their routes.
        ScreenRoutes::install();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://web.pendari.test/"),
                                                                  kWebBaseUrlSetting);
        WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    // The window goes first and queued events are handled while the overrides still hold. The
    // uploader is shared and outlives the test, so its delegate is cleared lest it point to a
    // closed screen.
    void TearDown() override
    {
        m_window.reset();
        QApplication::processEvents();
        InternetReachability::setStatusOverride({});
        InterestPointUploader::sharedUploader().setDelegate(nullptr);
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PointsTest::TearDown();
    }

    platform::NavigationController *show(platform::ViewController *root)
    {
        // The hooks are installed before the navigation controller is built, and events are
        // processed before returning, so the caller gets a screen already shown.
        GlobalConfig::installGlobalHooks();
        platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(root, true);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // Without a name, id 7 gives "cloud 7"; the remaining fields are the same for every point.
    static QVariantMap serverPoint(qint64 id, const QString &name = {})
    {
        return QVariantMap{{"id", id}, {"name", name.isEmpty() ? QStringLiteral("cloud %1").arg(id) : name},
                           {"type", 1}, {"latitude", 30.5}, {"longitude", 120.5}, {"address", QStringLiteral("West Lake")}};
    }

    std::unique_ptr<platform::Window> m_window;
};
