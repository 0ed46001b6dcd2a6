/*
 * Drives the settings screens in a test window and checks what the user would see and what gets
 * stored. The number of table sections and the title of the footer button show whether a screen is
 * in its logged-out or logged-in state. Alerts are answered by button index through the fixture,
 * and the top controller then tells whether a screen was opened. The last test follows a choice
 * from the menu into the stored setting and back into the choice screen.
 */
#include "SettingsTestFixture.h"

#include "Controls/Choices/ChoiceViewController.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Settings/AutoBackupSettingViewController.h"
#include "Settings/MoreSettingViewController.h"
#include "Settings/SettingViewController.h"
#include "Settings/SignInOutView.h"
#include "support/TestUtilities.h"

#include <QPushButton>

using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {
// Gives a null string when the screen has no footer view, so a comparison with a localized title
// fails as a normal expectation instead of dereferencing a null pointer.
QString footerTitle(SettingViewController *screen)
{
    return screen->signInOutView() ? screen->signInOutView()->signInOutButton()->text() : QString();
}
} // namespace

TEST_F(SettingsTest, LoggedOutMenuHidesTheAccountSectionAndAsksBeforeBackup)
{
    auto *screen = show(new SettingViewController);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(table->numberOfSections(), 4) << "the account section needs a login";
    EXPECT_EQ(footerTitle(screen), KRLocalizedString(QStringLiteral("login")));
    renderToPng(*window, QStringLiteral("Settings/SettingViewController-loggedOut"));

    screen->performAction(QStringLiteral("auto-backup"), QStringLiteral("backup"));
    ASSERT_NE(presentedAlert(), nullptr) << "asks whether to log in first";
    EXPECT_EQ(presentedAlert()->title(), KRLocalizedString(QStringLiteral("提示")));
    answerAlert(0);
    EXPECT_EQ(top(), screen) << "no backup screen for a logged-out user";

    // Unlike the backup action, this one neither opens a screen nor asks a question. The null
    // alert also shows that the alert answered above is gone.
    screen->performAction(QStringLiteral("background-setting"), QStringLiteral("bg"));
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(presentedAlert(), nullptr);
}

TEST_F(SettingsTest, SignOutWithTheServerDownStillEndsTheSessionHere)
{
    logIn();
    // The 502 makes the logout request fail, so the session can end below only if that does not
    // depend on the server's success.
    server().route("GET", QStringLiteral("/logout"), [](const auto &) { return HttpResponse::text("down", "text/plain", 502); });
    auto *screen = show(new SettingViewController);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(table->numberOfSections(), 5);
    EXPECT_EQ(footerTitle(screen), KRLocalizedString(QStringLiteral("sign_out")));
    renderToPng(*window, QStringLiteral("Settings/SettingViewController-loggedIn"));

    screen->signInOutButtonClick();
    ASSERT_NE(presentedAlert(), nullptr);
    // Button 0 declines and button 1 confirms, so both answers are tried on the same session.
    answerAlert(0);
    EXPECT_TRUE(AccountManager::hasLoggedIn()) << "\"no\" keeps the session";

    screen->signInOutButtonClick();
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return !AccountManager::hasLoggedIn(); }));
    // Polled separately from the login flag, because that flag alone does not show that the table
    // has dropped from 5 sections to 4.
    ASSERT_TRUE(waitUntil([&] { return table->numberOfSections() == 4; })) << "the menu follows the sign-out";
    EXPECT_EQ(footerTitle(screen), KRLocalizedString(QStringLiteral("login")));
    // One request after two dialogs: the declined one sent nothing.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/logout")).size(), 1);
}

TEST_F(SettingsTest, MoreSettingsStoreTheCoordinateFormatIndex)
{
    auto *screen = show(new MoreSettingViewController);
    platform::TableView *table = screen->tableView();
    // The row is found by its identifier, so the test does not depend on the menu's order. If it
    // is missing, the distance equals the item count and the assertion below stops the test before
    // a tap.
    const int format = int(std::find_if(screen->items().begin(), screen->items().end(), [](const QVariant &row) {
                               return row.toMap().value(QStringLiteral("menuItem")) == QStringLiteral("format-setting");
                           }) - screen->items().begin());
    ASSERT_LT(format, screen->items().size());
    renderToPng(*window, QStringLiteral("Settings/MoreSettingViewController"));

    tapRow(table, 0, format);
    auto *choice = dynamic_cast<ChoiceViewController *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->selectedIndex(), 0u);
    tapRow(choice->tableView(), 0, 2);
    EXPECT_EQ(SettingManager::defaultManager().jingweduFormat(), 2u) << "the index, not the entry's value";

    tapRow(table, 0, format);
    choice = dynamic_cast<ChoiceViewController *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->selectedIndex(), 2u) << "the next opening preselects it";
}
