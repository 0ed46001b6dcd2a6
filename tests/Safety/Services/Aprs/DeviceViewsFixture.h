/*
 * Gives view tests a logged-in phone, a screen stack and simulated hand microphones without real
 * radio hardware. SetUp installs a factory that records the simulated central, then the routes and
 * the screens, and TearDown takes the screens and the service down again. A test adds a handset,
 * calls connectHandset to scan, connect and verify it, then opens a screen and reads its sheets
 * and messages through the helpers. Bluetooth results arrive through the event queue, so each step
 * is followed by pump before its outcome is read.
 */
#pragma once

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"

#include <QAbstractButton>
#include <QCoreApplication>

// A logged-in phone in front, a phone-sized window, and simulated hand microphones nearby.
class DeviceViewsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
        // The factory hands ownership of the central to its caller and keeps only a raw pointer in
        // central_. It has to be in place before the service creates its central, otherwise
        // central_ stays null and peripheralOf finds nothing.
        platform::BluetoothCentral::setFactory([this](const platform::BluetoothCentral::Options &options) {
            auto central = std::make_unique<platform::SimulatedBluetoothCentral>(options);
            central_ = central.get();
            return central;
        });
        SafetyRoutes::install();
        showScreenStack();
    }
    void TearDown() override
    {
        closeScreenStack();
        // The check comes first because sharedInstance creates a service when there is none. The
        // factory is cleared afterwards, since its lambda holds a pointer to this fixture.
        if (BlueToothService::hasSharedInstance())
            BlueToothService::sharedInstance().stopService();
        platform::BluetoothCentral::setFactory({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Handling one event can post another, so a single pass could stop halfway through a chain
    // such as connect, discover, verify.
    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }
    // Posts heartbeats one at a time and drains the queue after each, so a countdown's effects
    // have arrived before the next beat.
    static void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
            pump();
        }
    }

    static platform::SimulatedHandMicrophone *addHandset(const QString &name)
    {
        return platform::SimulatedRadioMedium::shared().addDevice(name);
    }
    // Gives null as long as the service has not created its central.
    platform::BluetoothPeripheral *peripheralOf(const platform::SimulatedHandMicrophone *device) const
    {
        return central_ ? central_->peripheralWithIdentifier(device->identifier()) : nullptr;
    }

    // The link running with the device connected and verified, as after a choice in the list.
    platform::BluetoothPeripheral *connectHandset(platform::SimulatedHandMicrophone *device)
    {
        APRScommunication::sharedInstance().startService();
        pump();
        BlueToothService &service = BlueToothService::sharedInstance();
        // The scan has to come before the lookup, because the central knows a peripheral only once
        // it has found it.
        EXPECT_TRUE(service.scanPeripheralsWithDuration(4));
        pump();
        platform::BluetoothPeripheral *peripheral = peripheralOf(device);
        EXPECT_NE(peripheral, nullptr);
        service.connectToPeripheral(peripheral);
        pump();
        EXPECT_EQ(APRScommunication::sharedInstance().channelState(), APRScommunication::kChannelConnected);
        return peripheral;
    }

    template <class Screen>
    Screen *top() const
    {
        return dynamic_cast<Screen *>(navigation->topViewController());
    }
    // The action sheet a screen presents, and a tap on its button of that title.
    // What a screen presented: presentations start from its container.
    static platform::ViewController *presentedBy(platform::ViewController *screen)
    {
        // Starts at the screen itself and climbs through its navigation controllers, returning the
        // nearest presentation.
        for (platform::ViewController *from = screen; from; from = from->navigationController())
            if (from->presentedViewController())
                return from->presentedViewController();
        return nullptr;
    }
    static platform::AlertController *sheetOf(platform::ViewController *screen)
    {
        return qobject_cast<platform::AlertController *>(presentedBy(screen));
    }
    // Returns false for a null sheet or an unknown title, so a test can assert on the tap itself.
    // It leaves the loop right after the click, and the button list is not walked further once the
    // action has run.
    static bool choose(platform::AlertController *sheet, const QString &title)
    {
        if (!sheet)
            return false;
        for (QAbstractButton *button : sheet->actionButtons()) {
            if (button->text() == title) {
                button->click();
                pump();
                return true;
            }
        }
        return false;
    }
    QString lastMessage() const { return testing_support::lastShownMessage(window.get()); }
    static QStringList messagesOn(platform::ViewController *screen)
    {
        return testing_support::shownMessages(screen ? screen->view() : nullptr);
    }

    platform::SimulatedBluetoothCentral *central_ = nullptr;
};
