/*
 * Opens the settings menu and the further settings screen in the fixture's window and checks what
 * a user would meet after an action. The tests trigger rows through performAction() or real taps,
 * then read the navigation stack, the alert on top, the table or the stored setting. Two of them
 * log in first, since the menu has 4 sections without a session and 5 with one. The password test
 * replaces the shared account routes with recorders, drives the menu through them and empties them
 * again before it ends.
 */
#include "Settings/Screens/SettingsTestFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Account/AccountRoutes.h"
#include "Settings/Screens/AutoBackupSettingViewController.h"
#include "Settings/Screens/MoreSettingViewController.h"
#include "Settings/Screens/SettingViewController.h"
#include "Settings/Screens/SignInOutView.h"
#include "support/TestUtilities.h"

#include <QPushButton>

using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {
// Whether the image has an opaque pixel of the colour: an icon tinted with it.
bool tintedWith(const QImage &image, const QColor &colour)
{
    // One pixel layout for whatever format the icon was drawn in. A null image stays null with
    // height 0, so the loops do not run and the answer is false.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            // QColor::rgb() leaves the alpha out of the comparison, hence the separate test for
            // 255: half-transparent edge pixels of an antialiased icon do not count.
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() == 255 && c.rgb() == colour.rgb())
                return true;
        }
    return false;
}

QString footerTitle(SettingViewController *screen)
{
    // A screen without the footer view gives an empty text, so the caller's comparison fails
    // instead of the test running into a null pointer.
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
    // answerAlert() processes events after the click, so a screen pushed by the answer would
    // already be on the stack when top() is read.
    answerAlert(0);
    EXPECT_EQ(top(), screen) << "no backup screen for a logged-out user";

    // This entry is expected to do nothing visible: neither a screen nor an alert. The alert of
    // the step before must be gone for the last check to hold.
    screen->performAction(QStringLiteral("background-setting"), QStringLiteral("bg"));
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(presentedAlert(), nullptr);
}

TEST_F(SettingsTest, SignOutWithTheServerDownStillEndsTheSessionHere)
{
    logIn();
    // The failing reply is routed before the button is pressed, so the sign-out request meets a
    // 502 and the session has to end without the server's consent.
    server().route("GET", QStringLiteral("/logout"), [](const auto &) { return HttpResponse::text("down", "text/plain", 502); });
    auto *screen = show(new SettingViewController);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(table->numberOfSections(), 5);
    EXPECT_EQ(footerTitle(screen), KRLocalizedString(QStringLiteral("sign_out")));
    renderToPng(*window, QStringLiteral("Settings/SettingViewController-loggedIn"));
    // Every row shows its icon in the brand colour, not a letter on a coloured tile.
    for (int section = 0; section < table->numberOfSections(); ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, row});
            ASSERT_NE(cell, nullptr);
            const QImage icon = cell->imageView()->image();
            EXPECT_FALSE(icon.isNull()) << cell->textLabel()->text().toStdString();
            EXPECT_TRUE(tintedWith(icon, Palette::color(PaletteRole::Brand))) << cell->textLabel()->text().toStdString();
        }

    // Asked twice on purpose: button 0 of the first alert declines, and button 1 of the second one
    // confirms.
    screen->signInOutButtonClick();
    ASSERT_NE(presentedAlert(), nullptr);
    answerAlert(0);
    EXPECT_TRUE(AccountManager::hasLoggedIn()) << "\"no\" keeps the session";

    screen->signInOutButtonClick();
    answerAlert(1);
    // Both waits poll because the session and the table may change in later turns of the event
    // loop. The section count drops from 5 to 4 as the account section goes.
    ASSERT_TRUE(waitUntil([&] { return !AccountManager::hasLoggedIn(); }));
    ASSERT_TRUE(waitUntil([&] { return table->numberOfSections() == 4; })) << "the menu follows the sign-out";
    EXPECT_EQ(footerTitle(screen), KRLocalizedString(QStringLiteral("login")));
    // Exactly one request shows two things: the declined alert sent none, and the 502 was not
    // followed by another try.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/logout")).size(), 1);
}

TEST_F(SettingsTest, MoreSettingsStoreTheCoordinateFormatIndex)
{
    auto *screen = show(new MoreSettingViewController);
    platform::TableView *table = screen->tableView();
    // The row is looked up by its menuItem, so reordering the list does not break the test. If the
    // entry is missing, find_if gives end() and the index equals size(), which the assertion below
    // catches.
    const int format = int(std::find_if(screen->items().begin(), screen->items().end(), [](const QVariant &row) {
                               return row.toMap().value(QStringLiteral("menuItem")) == QStringLiteral("format-setting");
                           }) - screen->items().begin());
    ASSERT_LT(format, screen->items().size());
    renderToPng(*window, QStringLiteral("Settings/MoreSettingViewController"));

    tapRow(table, 0, format);
    auto *choice = dynamic_cast<ChoiceViewController *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->selectedIndex(), 0u);
    // Row 2 of the choice list is the third entry, and 2 is what must be stored.
    tapRow(choice->tableView(), 0, 2);
    EXPECT_EQ(SettingManager::defaultManager().jingweduFormat(), 2u) << "the index, not the entry's value";

    // Opened a second time, the choice screen has to take its selection from the stored setting,
    // since a fresh start would show 0 as above.
    tapRow(table, 0, format);
    choice = dynamic_cast<ChoiceViewController *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->selectedIndex(), 2u) << "the next opening preselects it";
}

TEST_F(SettingsTest, ChangingThePasswordResetsItOrBindsThePhoneFirst)
{
    logIn();
    auto *screen = show(new SettingViewController);
    // Section 4 is the fifth one and exists just with a session, which is why logIn() comes before
    // the screen is built.
    EXPECT_EQ(cellText(screen->tableView(), 4, 0), QStringLiteral("修改密码")) << "a row of the account section";

    // One call to either account route. The reset route passes nothing but the asking screen, so
    // phone, hint and done stay empty for it.
    struct Opened
    {
        QString route;
        platform::ViewController *from = nullptr;
        QString phone, hint;
        std::function<void(bool)> done;
    };
    QList<Opened> opened;
    // Both recorders hold a reference to the local list, so they must be taken out of the shared
    // routes before this test returns.
    AccountRoutes::shared().openPasswordReset.install([&](platform::ViewController *from) { opened.append({"reset", from, {}, {}, {}}); });
    AccountRoutes::shared().openPhoneBinding.install([&](platform::ViewController *from, const QString &phone, const QString &hint,
                                        std::function<void(bool)> done) {
        opened.append({"binding", from, phone, hint, std::move(done)});
    });
    struct Case
    {
        const char *phone;
        quint8 verification;
        const char *route;
        const char *why;
    };
    // The reset needs a phone and verification 2 together; either one missing leads to the
    // binding. A binding case has to stay last, because the calls after the loop use
    // opened.back().done, which is empty for a reset.
    const Case cases[] = {
        {"13800138000", 2, "reset", "a verified phone gets the reset"},
        {"13800138000", 1, "binding", "an unverified one is bound first"},
        {"", 2, "binding", "as is an account without a phone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto user = AccountManager::loggedInUserInfo();
        user->phone = QString::fromLatin1(c.phone);
        user->phoneVerification = c.verification;
        // The changed user is saved before the row is triggered, so the menu has to look at the
        // current account and not at what it knew when it was opened.
        AccountManager::saveLoggedUserInfo(user);
        // Emptied for each case, so that a size of 1 means this case opened exactly one route.
        opened.clear();
        screen->performAction(QStringLiteral("change-psw"), QStringLiteral("修改密码"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].route, QLatin1String(c.route));
        EXPECT_EQ(opened[0].from, screen);
        if (opened[0].route == QLatin1String("binding")) {
            EXPECT_EQ(opened[0].phone, QString::fromLatin1(c.phone));
            EXPECT_EQ(opened[0].hint, QStringLiteral("修改密码需要先绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"));
        }
    }

    // The binding's outcome is told on the menu.
    opened.back().done(false);
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("手机号码绑定失败"));
    opened.back().done(true);
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("手机号码绑定成功"));

    AccountRoutes::shared().openPasswordReset.install({});
    AccountRoutes::shared().openPhoneBinding.install({});
}
