/*
 * Brings up the account, alert and navigation parts a settings test needs and supplies the helpers
 * to drive and read a screen. SetUp() installs the wiring first and shows the window last, so a
 * test body can push its screen straight away. show() puts that screen on the stack, and tapRow()
 * and flip() find a cell and tap at its place in the window. Helpers that act also process events,
 * so immediate effects can be read on return, while anything that depends on a server reply still
 * has to be waited for.
 */
#pragma once

#include "Controls/Alerts/KitAlertPresenter.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Settings/Screens/SettingsLinks.h"
#include "Core/Files/LocalFileManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <memory>

// A phone-sized window with a navigation stack, the loopback server as the API, and the
// account wiring start-up installs: a settings screen is opened and driven as a user would.
class SettingsTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Without animations a push or pop needs no running time, so one round of events is enough
        // in the helpers.
        platform::Animation::setEnabled(false);
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        AccountManager::installNetworkSession();
        installSettingsLinks();
        // Alerts raised by services show as start-up has them shown.
        KitAlertPresenter::install();
        auto &center = platform::NotificationCenter::defaultCenter();
        center.observe<DidReceivedUserLogResponseNote>(
            [](const DidReceivedUserLogResponseNote &note) { LoginManager::handleForLogIn(note); });
        center.addObserver(kSignOutTriggedNote, nullptr, [](const platform::Notification &) {
            // Passed on to the main thread, whatever thread the note was posted from.
            platform::Dispatch::runOnMain([] { LoginManager::handleForLogOut(); });
        });
        // Replaces the opening of the socket with a function that does nothing, so logging in here
        // makes no such connection.
        LoginManager::setOpenSocket([](double) {});
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        // The plain screen at the bottom gives the stack a root, so the first screen a test shows
        // can be popped like any other.
        navigation = new platform::NavigationController(new platform::ViewController);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes while the base's set-up still stands, so its screens are not taken down
        // after the things they may use.
        window.reset();
        NetworkTest::TearDown();
        // The animation switch is static and would otherwise stay off for tests that follow.
        platform::Animation::setEnabled(true);
    }

    void logIn(qint64 uid = 42) { account_testing::logIn(server(), uid); }

    // Pushes the screen on the window's stack and lays it out.
    template <class T>
    T *show(T *screen)
    {
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    platform::ViewController *top() const { return navigation->topViewController(); }

    platform::AlertController *presentedAlert() const
    {
        // Follows the chain of presented screens to its end. The result is null if nothing is
        // presented or if the last screen is not an alert, so an alert covered by another screen
        // is not found.
        platform::ViewController *screen = window->rootViewController();
        while (screen && screen->presentedViewController())
            screen = screen->presentedViewController();
        return dynamic_cast<platform::AlertController *>(screen);
    }

    static QString cellText(platform::TableView *table, int section, int row)
    {
        platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, row});
        return cell ? cell->textLabel()->text() : QString();
    }
    static QString detailText(platform::TableView *table, int section, int row)
    {
        platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, row});
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QString();
    }
    static platform::Switch *switchAt(platform::TableView *table, int section, int row)
    {
        platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, row});
        // Null for a missing row and also for a row whose accessory is not a switch.
        return cell ? qobject_cast<platform::Switch *>(cell->accessoryView()) : nullptr;
    }
    // Flips a row's switch with a finger.
    void flip(platform::TableView *table, int section, int row)
    {
        // The row must be on screen to have a place to tap. The switch is looked up after
        // scrolling, since the cell may not exist or may sit elsewhere before.
        table->scrollToRowAtIndexPath({section, row}, platform::TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        platform::Switch *control = switchAt(table, section, row);
        // A failed ASSERT leaves this helper but not the test that called it; the test is marked
        // as failed and runs on.
        ASSERT_NE(control, nullptr) << "no switch at " << section << "," << row;
        ui_testing::tap(window.get(), ui_testing::centreInWindow(control));
        QApplication::processEvents();
    }
    void tapRow(platform::TableView *table, int section, int row)
    {
        table->scrollToRowAtIndexPath({section, row}, platform::TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, row});
        ASSERT_NE(cell, nullptr) << "no row at " << section << "," << row;
        // Aims at the text and not at the middle of the cell, which keeps the tap away from an
        // accessory on the right.
        ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->textLabel()));
        QApplication::processEvents();
    }
    void answerAlert(int index)
    {
        platform::AlertController *alert = presentedAlert();
        ASSERT_NE(alert, nullptr);
        // Guards at() against an index past the last button; index 0 is the first one.
        ASSERT_LT(index, alert->actionButtons().size());
        alert->actionButtons().at(index)->click();
        QApplication::processEvents();
    }

    std::unique_ptr<platform::Window> window;
    // Created anew in SetUp() and not deleted by this class. Do not use it once window has been
    // reset.
    platform::NavigationController *navigation = nullptr;
};
