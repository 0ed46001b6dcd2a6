#include "support/PendariTest.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Logic/MainMap/MainMapToggleSettings.h"

#include <QSignalSpy>

#include <memory>

class MainMapToggleSettingsTest : public PendariTest
{
};

// The toggles' properties read the store and tell of each change of their own key only, until
// they are gone.
TEST_F(MainMapToggleSettingsTest, EachPropertyFollowsItsOwnSettingUntilTheObjectGoes)
{
    SettingManager &settings = SettingManager::defaultManager();
    settings.setKeepScreenWake(false);
    settings.setIsVoiceBroadcastOpen(true);
    auto toggles = std::make_unique<MainMapToggleSettings>(settings);
    EXPECT_FALSE(toggles->keepScreenWake());
    EXPECT_TRUE(toggles->isVoiceBroadcastOpen());
    EXPECT_FALSE(toggles->property("keepScreenWake").toBool()) << "the toggles bind to the property";

    QSignalSpy wake(toggles.get(), &MainMapToggleSettings::keepScreenWakeChanged);
    QSignalSpy voice(toggles.get(), &MainMapToggleSettings::isVoiceBroadcastOpenChanged);
    settings.setKeepScreenWake(true);
    if (wake.isEmpty())
        wake.wait(1000);
    EXPECT_EQ(wake.size(), 1);
    EXPECT_TRUE(toggles->keepScreenWake());
    EXPECT_TRUE(voice.isEmpty());

    settings.setIsVoiceBroadcastOpen(false);
    if (voice.isEmpty())
        voice.wait(1000);
    EXPECT_EQ(voice.size(), 1);
    EXPECT_FALSE(toggles->isVoiceBroadcastOpen());
    EXPECT_EQ(wake.size(), 1);

    // Gone, it is told nothing more (a call would reach a deleted object).
    toggles.reset();
    settings.setKeepScreenWake(false);
    settings.setIsVoiceBroadcastOpen(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(settings.keepScreenWake());
}
