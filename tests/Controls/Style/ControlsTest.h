#pragma once

#include "support/PendariTest.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <memory>

// Animations off, the clock frozen, and a phone-sized key window to show things in.
class ControlsTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        PendariTest::TearDown();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }
    // Runs what falls due in the next seconds.
    static void advance(double seconds)
    {
        platform::Clock::advance(seconds);
        QApplication::processEvents();
    }

    std::unique_ptr<platform::Window> window;
};
