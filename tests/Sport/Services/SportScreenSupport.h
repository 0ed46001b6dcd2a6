#pragma once

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Sport/Services/SportTestSupport.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <memory>

// A sport test with a window and a navigation stack to push screens on, animations off.
class SportScreenTest : public SportTest
{
protected:
    explicit SportScreenTest(const char *zone = "Asia/Shanghai") : SportTest(zone) {}
    void SetUp() override;
    void TearDown() override;

    // Pushes the screen and lets it lay out.
    template <class T>
    T *show(T *screen)
    {
        navigation->pushViewController(screen, false);
        settle();
        return screen;
    }
    static void settle();
    // A sport record in the sport store; a simulated one has no points.
    static KorvaTrackInfoPtr storeRecord(const char *start, const char *end, qint64 sportType, double metres, double kcal,
                                         qint64 sportId = 0, bool simulated = false, quint64 steps = 0);

    std::unique_ptr<platform::Window> window;
    platform::NavigationController *navigation = nullptr;
};
