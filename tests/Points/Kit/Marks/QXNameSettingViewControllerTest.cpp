// The common names screen, laid out by the left-packed flow layout.

#include "Points/Kit/Marks/QXNameSettingViewController.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Core/Files/ArchiverHelper.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>

#include <memory>

// Puts a navigation controller with an empty root screen into a visible window of 375 by 667, so
// that a pushed screen is laid out at phone size.
class NameSettingLayoutTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install();
        // Without animations a pushed screen is in its final place once the pending events have
        // run. The switch is global, so TearDown turns it on again for later tests.
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_navigation = NavigationBarConfit::initWithRootViewController(new platform::ViewController, true);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base class cleans up, and the events it leaves behind are run
        // while the test environment still exists.
        m_window.reset();
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(NameSettingLayoutTest, TheCommonNamesScreenPacksItsChipsFromTheLeft)
{
    auto *screen = new QXNameSettingViewController;
    m_navigation->pushViewController(screen, false);
    QApplication::processEvents();
    platform::CollectionView *chips = screen->contentView();
    ASSERT_TRUE(chips);
    const int count = chips->numberOfItemsInSection(0);
    ASSERT_EQ(count, ArchiverHelper::getPointNames().size());
    // The first chip opens row one, so the loop starts at the second and compares each chip with
    // the one before it.
    int rows = 1;
    for (int i = 1; i < count; ++i) {
        const QRectF before = chips->frameForItemAtIndexPath({0, i - 1});
        const QRectF frame = chips->frameForItemAtIndexPath({0, i});
        // An equal y means the same row: a chip ending at 75 is followed by one at 85. Otherwise
        // the row has wrapped and starts again at the inset of 15.
        if (frame.y() == before.y()) {
            EXPECT_DOUBLE_EQ(frame.x(), before.right() + 10) << "chip " << i;
        } else {
            EXPECT_DOUBLE_EQ(frame.x(), 15) << "chip " << i;
            ++rows;
        }
    }
    EXPECT_GT(rows, 1) << "ten default names wrap on a phone";
    EXPECT_EQ(chips->contentSize().height(), chips->height() + 1) << "a short list still bounces";
    testing_support::renderToPng(*m_window, QStringLiteral("Media/QXNameSettingViewController"));
}
