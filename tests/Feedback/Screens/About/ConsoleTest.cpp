/*
 * Drives the screen that chooses which servers the application talks to, from picking an
 * environment to saving it and leaving the application. Each test starts with the production
 * values registered as defaults, shows the console in a navigation stack and works it through
 * segments, fields and buttons. Results are read back from the shared UserDefaults, from the
 * console's message and from the alert or sheet presented over it. Choosing a segment changes only
 * the fields; saving is what stores them and offers the restart. The console under test records
 * the exit in a flag, so the test process survives it.
 */
#include "Feedback/Screens/About/ConsoleViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Window.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>

using platform::AlertController;
using platform::UserDefaults;

namespace {

// Records the exit instead of leaving the test process.
class TestConsole : public ConsoleViewController
{
public:
    // Stays false until the exit is asked for, so a test can check both that cancelling does not
    // leave and that confirming does.
    bool terminated = false;

protected:
    void terminateApplication() override { terminated = true; }
};

// Sends a press and a release to the middle of a segment, so the control reacts as to a real click
// and tells the console. sendEvent delivers at once, and the result can be checked on return.
void tapSegment(platform::SegmentedControl *control, int index)
{
    const QPointF at = control->segmentRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(control, &press);
    // The release lists no held buttons, because Qt reports the state after the event; the press
    // above lists the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(control, &release);
}

} // namespace

class ConsoleViewControllerTest : public PendariTest
{
protected:
    // Animations are off so that a presented alert can be inspected right after the click. The
    // switch is global, so TearDown turns it on again. The defaults are registered before a
    // console exists, since it reads them when it loads.
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        ServerEnvironment::registerDefaultNetworkSetting();
    }
    void TearDown() override
    {
        // Still null if a test failed before showing a console, and deleting null does nothing.
        delete window;
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }
    // Shows the console in a navigation stack, as the about page's developer menu pushes it.
    TestConsole *showConsole()
    {
        window = new platform::Window;
        auto *console = new TestConsole;
        window->setRootViewController(new platform::NavigationController(console));
        window->makeKeyAndVisible();
        return console;
    }
    // Lists the fields in the same order as the keys in presetTexts. The two lists are compared by
    // position, so a change in one needs the same change in the other.
    static QStringList fieldTexts(const ConsoleViewController &console)
    {
        return {console.baseUrlField()->text(),     console.uploadUrlField()->text(),
                console.downloadUrlField()->text(), console.socketServerField()->text(),
                console.socketPortField()->text(),  console.webField()->text()};
    }
    static QStringList presetTexts(const QVariantMap &values)
    {
        QStringList texts;
        // A key missing from the map gives an empty text, which then shows up as a difference from
        // the field.
        for (const QString &key : {kBaseUrlSetting, kUploadBaseUrlSetting, kDownloadBaseUrlSetting,
                                   kSocketServerSetting, kSocketPortSetting, kWebBaseUrlSetting})
            texts << values.value(key).toString();
        return texts;
    }

    // What shows over the console (presented by it or by its container).
    platform::ViewController *presented(platform::ViewController *console) const
    {
        // The console is asked first and its container second, so the tests do not depend on which
        // of them presents the alert.
        if (console->presentedViewController())
            return console->presentedViewController();
        return window->rootViewController()->presentedViewController();
    }

    platform::Window *window = nullptr;
};

TEST_F(ConsoleViewControllerTest, EachEnvironmentShowsItsValuesAndOnlyProductionIsLocked)
{
    // Stored before the screen loads and without touching the environment, which stays at
    // production. Only the custom segment may show this value.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("10.0.0.9"), kSocketServerSetting);
    TestConsole *console = showConsole();
    EXPECT_EQ(console->title(), QStringLiteral("网络环境"));
    ASSERT_NE(console->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(console->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("More"));
    EXPECT_EQ(console->environmentSegments()->tintColor(), QColor(54, 166, 108));
    EXPECT_EQ(console->environmentSegments()->numberOfSegments(), ServerEnvironment::kEnvironmentCount);

    // A first start: production through the registered defaults, nothing editable.
    EXPECT_EQ(console->environmentSegments()->selectedSegmentIndex(), 0);
    // Production shows its preset even though another socket server is stored.
    EXPECT_EQ(fieldTexts(*console), presetTexts(ServerEnvironment::productionSetting()));
    EXPECT_EQ(console->socketPortField()->text(), QStringLiteral("7900"));
    ASSERT_EQ(console->formControls().size(), 6);
    for (QWidget *control : console->formControls())
        EXPECT_FALSE(control->isEnabled());

    struct Case
    {
        int segment;
        QVariantMap values;
        const char *why;
    };
    // Only the socket server was stored, so the other five values still come from the registered
    // production defaults.
    QVariantMap custom = ServerEnvironment::productionSetting();
    custom.insert(kSocketServerSetting, QStringLiteral("10.0.0.9"));
    const Case cases[] = {
        {1, ServerEnvironment::testSetting(), "the test preset"},
        {2, ServerEnvironment::simulationSetting(), "the simulation preset"},
        {3, custom, "custom starts from what was stored when the screen loaded"},
    };
    for (const Case &c : cases) {
        // Every segment but production has to unlock the fields. Going back to 0 after the loop
        // has to lock them again.
        tapSegment(console->environmentSegments(), c.segment);
        EXPECT_EQ(console->environmentSegments()->selectedSegmentIndex(), c.segment) << c.why;
        EXPECT_EQ(fieldTexts(*console), presetTexts(c.values)) << c.why;
        for (QWidget *control : console->formControls())
            EXPECT_TRUE(control->isEnabled()) << c.why;
    }
    tapSegment(console->environmentSegments(), 0);
    for (QWidget *control : console->formControls())
        EXPECT_FALSE(control->isEnabled());
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(kEnvironmentSetting).toInt(), 0)
        << "switching alone stores nothing";
}

TEST_F(ConsoleViewControllerTest, SavingAnEditedUrlStoresItAndOffersTheRestart)
{
    TestConsole *console = showConsole();
    // Custom is chosen first because the fields are locked under production.
    tapSegment(console->environmentSegments(), 3);
    console->baseUrlField()->setText(QStringLiteral("http://127.0.0.1:8080/api/"));
    console->webField()->clear(); // the web base may stay empty
    console->saveButton()->click();

    auto &defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.integerForKey(kEnvironmentSetting), 3);
    EXPECT_EQ(defaults.stringForKey(kBaseUrlSetting), QStringLiteral("http://127.0.0.1:8080/api/"));
    // QString treats a null and an empty string as equal, so this accepts a base stored as empty.
    EXPECT_EQ(defaults.stringForKey(kWebBaseUrlSetting), QString());
    // The port was not edited, and saving must carry it along unchanged.
    EXPECT_EQ(ServerEnvironment::getNetworkSetting().value(kSocketPortSetting).toString(), QStringLiteral("7900"));

    auto *alert = qobject_cast<AlertController *>(presented(console));
    ASSERT_NE(alert, nullptr) << "the restart is offered at once";
    EXPECT_EQ(alert->message(), QStringLiteral("服务器设置必须在重新启动程序后才生效"));
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("现在退出"));
    EXPECT_EQ(alert->actions().at(0).style, platform::AlertAction::Style::Destructive);

    QDir().mkpath(testing_support::testOutputFolder());
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("console-restart-alert")).isEmpty());

    // Declining keeps the application running. Saving again must then offer a new alert, whose
    // first button leaves.
    alert->actionButtons().at(1)->click(); // 取消
    EXPECT_FALSE(console->terminated);
    console->saveButton()->click();
    alert = qobject_cast<AlertController *>(presented(console));
    ASSERT_NE(alert, nullptr);
    alert->actionButtons().at(0)->click();
    EXPECT_TRUE(console->terminated);
}

// Each case clears one required field of the test environment and saves. The save must stop with a
// message, with no restart offered and the environment not stored as 1.
TEST_F(ConsoleViewControllerTest, InvalidSettingsAreRefusedWithTheirMessageAndStoreNothing)
{
    TestConsole *console = showConsole();
    tapSegment(console->environmentSegments(), 1);
    struct Case
    {
        QLineEdit *field;
        const char *why;
    };
    const Case cases[] = {
        {console->socketPortField(), "an empty socket port"},
        {console->baseUrlField(), "an empty API base"},
        {console->downloadUrlField(), "an empty download base"},
    };
    for (const Case &c : cases) {
        tapSegment(console->environmentSegments(), 1);
        c.field->clear();
        console->saveButton()->click();
        EXPECT_EQ(console->shownMessage(), QStringLiteral("服务器参数不能为空")) << c.why;
        EXPECT_EQ(presented(console), nullptr) << c.why;
        EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(kEnvironmentSetting).toInt() == 1) << c.why;
    }
    QDir().mkpath(testing_support::testOutputFolder());
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("console-empty-field")).isEmpty());

    // No tap can produce this state, so it is set from code. It has its own message, different
    // from the one for an empty field.
    console->environmentSegments()->setSelectedSegmentIndex(platform::SegmentedControl::kNoSegment);
    console->saveButton()->click();
    EXPECT_EQ(console->shownMessage(), QStringLiteral("无效环境设置"));
    // Nothing was stored by any of the refused saves, so reading the base still falls through to
    // the registered production value.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(kBaseUrlSetting),
              ServerEnvironment::productionSetting().value(kBaseUrlSetting).toString());
}

TEST_F(ConsoleViewControllerTest, TheToolsSheetResetsTheSportSyncAndCopiesTheToken)
{
    // Stands in for the real reset and is installed before the console is shown. The 7 it returns
    // has to come back in the message.
    ConsoleViewController::setSportSyncReset([] { return 7; });
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("ab12cd"), QStringLiteral("deviceToken"));
    TestConsole *console = showConsole();
    // Calls the handler directly with the bar item, as a tap on "More" would.
    console->moreItemTapped(console->navigationItem()->rightBarButtonItem());
    auto *sheet = qobject_cast<AlertController *>(presented(console));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->actions().size(), 4);
    EXPECT_EQ(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(sheet->actions().at(3).style, platform::AlertAction::Style::Cancel);
    QDir().mkpath(testing_support::testOutputFolder());
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("console-tools")).isEmpty());
    sheet->actionButtons().at(2)->click(); // Reset Sport Sync
    // The loading state begins with the click and ends later, so the message is read only after
    // waiting for it.
    EXPECT_TRUE(console->isLoading());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !console->isLoading(); }));
    EXPECT_EQ(console->shownMessage(), QStringLiteral("7 sport record reset."));

    // The first sheet is finished once a button is chosen, so the second tool needs a new one.
    console->moreItemTapped(console->navigationItem()->rightBarButtonItem());
    sheet = qobject_cast<AlertController *>(presented(console));
    ASSERT_NE(sheet, nullptr);
    sheet->actionButtons().at(0)->click(); // Device Token
    // The clipboard gets the bare token, while the message adds a line of text in front of it.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab12cd"));
    EXPECT_EQ(console->shownMessage(), QStringLiteral("已复制TokenString\nab12cd"));
}
