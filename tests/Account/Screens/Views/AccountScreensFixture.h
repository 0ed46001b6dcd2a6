/*
 * Runs account screens in a real window against a loopback server that plays the account API, and
 * gives tests the means to press, type and look. A test registers a reply with answer(), opens a
 * screen, and drives it with click(), type() or trigger(), each of which ends in settle(). Replies
 * come in later through the event loop, so their effects are awaited with until(). What was sent
 * is read back with callsTo() and lastCallTo(); what is showing, with topScreen() or topAs(),
 * which search upwards from the root screen.
 */
#pragma once

#include "Core/Network/NetworkTestFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Account/Screens/Views/AccountScreens.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// A phone-sized window over a plain root screen, the loopback server as the account API, and
// the account wiring start-up installs. Screens are opened and driven as a user would.
class AccountScreensTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // The switch is global to the process, so TearDown turns it back on for tests that run
        // afterwards.
        platform::Animation::setEnabled(false);
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        AccountManager::installNetworkSession();
        installAccountScreens();
        auto &center = platform::NotificationCenter::defaultCenter();
        // Connects the login note to LoginManager, so a reply posted as a note reaches the code
        // that acts on it.
        center.observe<DidReceivedUserLogResponseNote>(
            [](const DidReceivedUserLogResponseNote &note) { LoginManager::handleForLogIn(note); });
        // A no-op in place of the socket opener, so that a successful login starts no messaging
        // connection.
        LoginManager::setOpenSocket([](double) {});
        // The bundled records carry no app ids, so no social platform would be offered.
        setOpenPlatformAppIds({{QStringLiteral("qq"), QStringLiteral("qq-app")},
                               {QStringLiteral("wechat"), QStringLiteral("wx-app")},
                               {QStringLiteral("sina"), QStringLiteral("wb-app")}});
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new platform::ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down, in the reverse order of the
        // set-up.
        window.reset();
        NetworkTest::TearDown();
        platform::Animation::setEnabled(true);
    }

    // Open-platform records with these app ids (platform name to app id; others absent).
    void setOpenPlatformAppIds(const QMap<QString, QString> &appIds)
    {
        // Turns {"sina": "wb-app"} into {"sina": {"appid": "wb-app", "appkey": "key"}}. Each call
        // rewrites the whole file, so a platform left out of the map loses the record an earlier
        // call gave it.
        QJsonObject records;
        for (auto it = appIds.cbegin(); it != appIds.cend(); ++it)
            records.insert(it.key(), QJsonObject{{QStringLiteral("appid"), it.value()}, {QStringLiteral("appkey"), QStringLiteral("key")}});
        const QString path = recordsFolder.filePath(QStringLiteral("OpenPlatformInfo.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(records).toJson());
        // Closed before the path is handed over, so that buffered text is on disk when the file is
        // read.
        file.close();
        Helper::setOpenPlatformInfoResource(path);
    }

    static QVariantMap ok(QVariantMap extra = {})
    {
        // Inserted last: an errCode already in extra is replaced by 0.
        extra.insert(QStringLiteral("errCode"), 0);
        return extra;
    }
    static QVariantMap failure(int code, const QString &message)
    {
        return {{QStringLiteral("errCode"), code}, {QStringLiteral("errMsg"), message}};
    }
    static QVariantMap loginReply(qint64 uid, const QString &name)
    {
        // The code is hex text, "0a0b" for the two bytes 0a and 0b. No account type is sent, so a
        // type found after the login was not taken from this reply.
        return ok({{QStringLiteral("authCode"), QStringLiteral("0a0b")},
                   {QStringLiteral("UserInfoHttp"), QVariantMap{{QStringLiteral("userId"), uid}, {QStringLiteral("userName"), name}}}});
    }
    // The path is given without its leading slash, and the reply serves whatever HTTP method is
    // used.
    void answer(const QString &path, const QVariantMap &reply) { server().routeJson("*", QStringLiteral("/") + path, reply); }
    int callsTo(const QString &path) const { return int(const_cast<AccountScreensTest *>(this)->server().requestsTo(QStringLiteral("/") + path).size()); }
    // Needs at least one recorded request to the path, since last() must not be called on an empty
    // list.
    testing_support::HttpRequestRecord lastCallTo(const QString &path)
    {
        return server().requestsTo(QStringLiteral("/") + path).last();
    }

    // Logs in through the HTTP helper, without a screen. An answer other than 0 leaves the flag
    // false, so the wait runs out and the assertion fails.
    void logIn(qint64 uid = 42)
    {
        answer(QStringLiteral("auth"), loginReply(uid, QStringLiteral("walker")));
        bool answered = false;
        UserAccountHttpHelper::loginWithName(QStringLiteral("walker"), QStringLiteral("secret1"), 0,
                                             [&](qint32 code, const QString &, const QVariant &) { answered = code == 0; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
        // Forgets the login's own request, so callsTo() counts from zero afterwards.
        server().clearRequests();
    }

    // The top-most presented screen, and the top screen of it when it is a navigation stack.
    platform::ViewController *presentedTop() const
    {
        platform::ViewController *screen = root;
        // A screen that is already being dismissed does not count: the walk stops at the one below
        // it. With nothing presented the result is the root.
        while (screen && screen->presentedViewController() && !screen->presentedViewController()->isBeingDismissed())
            screen = screen->presentedViewController();
        return screen;
    }
    platform::ViewController *topScreen() const
    {
        platform::ViewController *screen = presentedTop();
        if (auto *navigation = qobject_cast<platform::NavigationController *>(screen))
            return navigation->topViewController();
        return screen;
    }
    template <class T>
    T *topAs() const
    {
        // Null when another kind of screen is on top, so one call both fetches the screen and
        // tells whether it is there.
        return dynamic_cast<T *>(topScreen());
    }
    platform::AlertController *presentedAlert() const { return dynamic_cast<platform::AlertController *>(presentedTop()); }
    void tapAlertButton(int index)
    {
        platform::AlertController *alert = presentedAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_LT(index, alert->actionButtons().size());
        alert->actionButtons().at(index)->click();
        settle();
    }

    // Presents the screen as the root of its own navigation stack over the root screen.
    template <class T>
    T *present(T *screen)
    {
        // The result is the screen itself, while presentedTop() finds the navigation controller
        // around it.
        root->presentViewController(new platform::NavigationController(screen), false);
        settle();
        return screen;
    }

    static void settle()
    {
        QApplication::processEvents();
        // Objects given to deleteLater() are not destroyed by processEvents() called outside an
        // event loop, so their deletion is forced here. A pointer to a closed screen may dangle
        // after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits for the loopback server's answers to be handled.
    static bool until(const std::function<bool()> &predicate) { return testing_support::waitUntil(predicate); }
    static void click(QAbstractButton *button)
    {
        ASSERT_NE(button, nullptr);
        // Qt ignores click() on a disabled button, so a test that expects an effect must first
        // bring the button to its enabled state.
        button->click();
        settle();
    }
    static void trigger(platform::BarButtonItem *item)
    {
        ASSERT_NE(item, nullptr);
        item->trigger();
        settle();
    }
    // Types as a user would: the field's text replaced through an edit.
    static void type(QLineEdit *field, const QString &text)
    {
        // Unlike setText(), insert() and del() also emit textEdited(), and insert() obeys the
        // field's maximum length.
        field->selectAll();
        if (text.isEmpty())
            field->del();
        else
            field->insert(text);
        settle();
    }
    static bool isLoading(platform::ViewController *screen) { return ViewProgress::isLoading(screen->view()); }
    static QString lastMessage(platform::ViewController *screen) { return testing_support::lastShownMessage(screen->view()); }
    QString png(const QString &name) { return testing_support::renderToPng(*window, QStringLiteral("Core/Account/") + name); }

    // Holds the records file whose path Helper is given, and is deleted from disk with the
    // fixture.
    QTemporaryDir recordsFolder;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
};
