// The width screens are laid out in: the key window's while there is one, the phone's before
// and after, so a model that measures its rows never reads a window that has gone.

#include "Platform/Device/Screen.h"
#include "Platform/UI/Window.h"

#include "support/PendariTest.h"

#include <gtest/gtest.h>

namespace {

using ScreenTest = PendariTest;

TEST_F(ScreenTest, FollowsTheKeyWindowAndFallsBackToThePhone)
{
    EXPECT_EQ(platform::screen::width(), platform::screen::kPhoneSize.width()) << "no key window yet";
    {
        platform::Window wide;
        wide.resize(414, 736);
        platform::Window narrow;
        narrow.resize(320, 568);
        wide.makeKeyAndVisible();
        EXPECT_EQ(platform::screen::width(), 414);
        narrow.makeKeyAndVisible();
        EXPECT_EQ(platform::screen::width(), 320) << "the window made key last";
    }
    EXPECT_EQ(platform::screen::width(), platform::screen::kPhoneSize.width()) << "the key window has gone";
}

} // namespace
