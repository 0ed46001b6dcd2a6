/*
 * Shared base of the widget tests: it plays the recorder by writing the application group's suite,
 * opens the controller in a window and moves the clock. A test stores its data with the setters,
 * calls openWidget if it needs the whole widget, then uses tick to let the controller read the
 * data. URLs the widget wants opened go to a list instead, from which actions() extracts the
 * command names.
 */
#pragma once

#include "../Platform/UI/UiTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Window.h"
#include "TodayWidget/Shared/TodayDataHelper.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "TodayWidget/TodayViewController.h"

#include <QCoreApplication>
#include <QUrl>

#include <memory>
#include <optional>

// The widget on a fixture suite, written as the application's recorder writes it, on the
// frozen clock of the UI tests.
class TodayWidgetTest : public UiTest
{
protected:
    void TearDown() override
    {
        // Members are destroyed in reverse order, so without this the list of opened URLs would go
        // before the window, while the controller's callback still refers to it.
        window.reset();
        UiTest::TearDown();
    }

    static platform::UserDefaults &suite() { return platform::UserDefaults::appGroup(todaydata::kAppGroupId); }

    // A recording in status with the heartbeat ageSeconds old (none: no heartbeat stored).
    static void setStatus(qint64 status, std::optional<double> ageSeconds = 0.2)
    {
        suite().setInteger(status, todaydata::kTrackRecordingStatus);
        // The age is subtracted from now, so a negative one puts the stamp ahead: -2.5 stores now
        // + 2500 ms.
        if (ageSeconds)
            suite().setObject(platform::Clock::now().addMSecs(-qint64(*ageSeconds * 1000)), todaydata::kAppActiveTimestamp);
        else
            suite().removeObjectForKey(todaydata::kAppActiveTimestamp);
    }

    static void setRecording(qint64 trackType, qint64 sportType)
    {
        suite().setInteger(trackType, todaydata::kTrackType);
        suite().setInteger(sportType, todaydata::kSportType);
    }

    // An invalid QVariant leaves its key out of the point, so a test can store a point without
    // speed or altitude; the coordinates are fixed.
    static void setLastPoint(const QVariant &speed, const QVariant &altitude)
    {
        QVariantMap point{{todaydata::kPointLatitude, 30.0}, {todaydata::kPointLongitude, 120.0}};
        if (speed.isValid())
            point.insert(todaydata::kPointSpeed, speed);
        if (altitude.isValid())
            point.insert(todaydata::kPointAltitude, altitude);
        suite().setObject(point, todaydata::kLastPoint);
    }

    TodayViewController *openWidget(int width = 375)
    {
        window = std::make_unique<platform::Window>();
        controller = new TodayViewController([this](const QUrl &url) { opened.append(url); });
        window->setRootViewController(controller);
        window->setFixedSize(width, TodayViewController::kHeight);
        window->makeKeyAndVisible();
        // Lets pending show and layout events run, so the widget is laid out before a test
        // measures or taps it.
        QCoreApplication::processEvents();
        return controller;
    }

    // Ticks of the 30 Hz loop, on the frozen clock.
    static void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            platform::Clock::advance(1.0 / TodayViewController::kTicksPerSecond);
    }

    static QString action(const QUrl &url)
    {
        const QString text = url.toString();
        // 12 is the length of "todayAction=". The rest of the text is taken whole, so the action
        // has to be the last parameter of the URL.
        return text.mid(text.indexOf(QStringLiteral("todayAction=")) + 12);
    }

    QStringList actions() const
    {
        QStringList list;
        for (const QUrl &url : opened)
            list.append(action(url));
        return list;
    }

    std::unique_ptr<platform::Window> window;
    // Null until openWidget sets it, and not to be used once TearDown has reset the window.
    TodayViewController *controller = nullptr;
    QList<QUrl> opened;
};
