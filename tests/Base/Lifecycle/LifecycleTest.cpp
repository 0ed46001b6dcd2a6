/*
 * Two process-wide registrations are checked here through their public calls: the named reasons
 * that keep the screen awake, and the single installed app navigation. The wake tests add
 * callbacks to the shared KeepScreenWake and ask it again after each change, so its answer has to
 * follow what the callbacks return at that moment. The navigation test installs a stub and checks
 * which uninstall or destruction clears the current one.
 */
#include "support/PendariTest.h"

#include "Base/Lifecycle/KeepScreenWake.h"
#include "Base/Navigation/AppNavigation.h"
#include "Platform/Foundation/Shared.h"

using KeepScreenWakeTest = PendariTest;

TEST_F(KeepScreenWakeTest, AwakeWhileAnyReasonHolds)
{
    bool recording = false, navigating = false;
    KeepScreenWake &wake = KeepScreenWake::shared();
    // The callbacks capture the two flags by reference, so the loop only has to change the flags
    // to change the answer. They must be replaced or removed before the flags go out of scope,
    // which the later steps do.
    wake.addReason(QStringLiteral("recording"), [&] { return recording; });
    wake.addReason(QStringLiteral("navigation"), [&] { return navigating; });
    struct Case { bool recording, navigating, want; };
    for (const Case &c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}, Case{true, true, true}}) {
        recording = c.recording;
        navigating = c.navigating;
        EXPECT_EQ(wake.shouldKeepScreenWake(), c.want) << c.recording << c.navigating;
    }
    // Both flags are still true from the last case. The list comparison includes order, so
    // navigation has to come before recording although recording was added first.
    EXPECT_EQ(wake.holdingReasons(), (QStringList{QStringLiteral("navigation"), QStringLiteral("recording")}));

    // The same name replaces; a removed or empty reason no longer counts.
    wake.addReason(QStringLiteral("recording"), [] { return false; });
    wake.removeReason(QStringLiteral("navigation"));
    EXPECT_FALSE(wake.shouldKeepScreenWake());
    wake.addReason(QStringLiteral("recording"), {});
    EXPECT_TRUE(wake.reasons().isEmpty());
}

TEST_F(KeepScreenWakeTest, AReasonMayAskAServiceThatAddsItsOwn)
{
    KeepScreenWake &wake = KeepScreenWake::shared();
    wake.addReason(QStringLiteral("outer"), [&wake] {
        // The callback changes the registry while the registry is asking it. The first question is
        // still answered false, because the new reason does not count until the next one.
        wake.addReason(QStringLiteral("inner"), [] { return true; });
        return false;
    });
    EXPECT_FALSE(wake.shouldKeepScreenWake()) << "asked without holding the lock";
    EXPECT_TRUE(wake.shouldKeepScreenWake());
    platform::SharedRegistry::resetAll();
    // With the shared instance just dropped, this call must neither fail nor create a new one to
    // look in.
    KeepScreenWake::removeReasonIfRegistered(QStringLiteral("inner"));
    EXPECT_FALSE(platform::Shared<KeepScreenWake>::exists()) << "a destructor does not bring the registry back";
}

namespace {

class FakeNavigation : public AppNavigation
{
public:
    platform::Window *window() const override { return nullptr; }
    platform::ViewController *currentTopPresentedViewController() const override { return nullptr; }
    platform::TabBarController *homeTabBarViewController() const override { return nullptr; }
    platform::ViewController *backToMainMapView() override { return nullptr; }
    void showMyTracklistViewController() override {}
    void showViewController(platform::ViewController *) override {}
    void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &, TrackInfoEditCompletion) override {}
};

} // namespace

TEST(AppNavigationTest, OnlyTheInstalledNavigationIsRemoved)
{
    auto first = std::make_unique<FakeNavigation>();
    AppNavigation::install(first.get());
    {
        // This one is never installed, so neither the uninstall call nor its destruction at the
        // end of the block may clear the first.
        FakeNavigation other;
        AppNavigation::uninstall(&other);
        EXPECT_EQ(AppNavigation::current(), first.get());
    }
    EXPECT_EQ(AppNavigation::current(), first.get()) << "another navigation going away leaves it";
    // No uninstall call comes before this, and the stub has no destructor of its own, so the base
    // class has to deregister the object.
    first.reset();
    EXPECT_EQ(AppNavigation::current(), nullptr) << "a destroyed navigation is never answered";
}
