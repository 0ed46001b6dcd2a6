// The settings rows whose screens belong to other subsystems, and the colour picker route.

#include "Settings/Screens/SettingsTestFixture.h"

#include "Base/Navigation/Route.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Map/MapRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Settings/SettingsRoutes.h"
#include "Settings/Screens/MapSettingViewController.h"
#include "Settings/Screens/MoreSettingViewController.h"
#include "Settings/Screens/SelectColorPickerViewController.h"
#include "Settings/Screens/SettingViewController.h"

#include <functional>
#include <optional>

namespace {

// What one of the make routes was asked for, and the screen it handed back.
struct Made
{
    // The name given to the recorder, not something the route itself reports.
    const char *route;
    // Holds a value for the contour colour route alone, the one route here that takes an argument.
    std::optional<bool> roadNet;
    platform::ViewController *screen;
};

} // namespace

TEST_F(SettingsTest, RowsOfOtherSubsystemsPushWhatTheirRoutesMake)
{
    QList<Made> made;
    // Each made screen starts with a title of its own, so a row that keeps it shows.
    const auto maker = [&made](const char *route) {
        // The returned function keeps its own copy of the route name but refers to the test's
        // list, so an installed route must not outlive that list.
        return [&made, route]() -> platform::ViewController * {
            auto *screen = new platform::ViewController;
            screen->setTitle(QStringLiteral("own"));
            made.append({route, std::nullopt, screen});
            return screen;
        };
    };
    NavigationRoutes::shared().makeVoiceBroadcastSettings.install(maker("voice"));
    MapRoutes::shared().makeMapSourceSettings.install(maker("sources"));
    MapRoutes::shared().makeRecordingSettings.install(maker("recording"));
    FeedbackRoutes::shared().makeRecommendedApps.install(maker("apps"));
    // Written out because this route takes a bool. Its screen gets no title, so the title checked
    // later can come from the row alone.
    MapRoutes::shared().makeContourColorSettings.install([&made](bool roadNet) -> platform::ViewController * {
        auto *screen = new platform::ViewController;
        made.append({"colours", roadNet, screen});
        return screen;
    });

    auto *menu = show(new SettingViewController);
    // These two are not on the stack yet; the loop pushes them when their first case comes.
    auto *more = new MoreSettingViewController;
    auto *map = new MapSettingViewController;
    // Finds the row by its menuItem when the case runs, so the position may change. The -1 for a
    // missing entry is no valid row.
    const auto recordingRow = [more] {
        const QVariantList items = more->items();
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).toMap().value(QStringLiteral("menuItem")) == QStringLiteral("recording_setting"))
                return row;
        }
        return -1;
    };
    struct Case
    {
        const char *what;
        platform::ViewController *screen;
        // Run later in the loop, once the screen it acts on is on top.
        std::function<void()> open;
        const char *route;
        std::optional<bool> roadNet;
        QString title;
    };
    // The map cases stand side by side because going back to the menu for the next case takes map
    // off the stack, and no later case touches it. The title is the row's own wording, except for
    // recording, where the made screen must keep "own".
    const QList<Case> cases = {
        {"voice broadcast", menu, [&] { menu->performAction(QStringLiteral("voice-broadcast"), QStringLiteral("语音播报")); },
         "voice", std::nullopt, QStringLiteral("语音播报")},
        {"map sources", map, [&] { tapRow(map->tableView(), 0, 0); }, "sources", std::nullopt, QStringLiteral("图源管理")},
        {"contour colours", map, [&] { tapRow(map->tableView(), 1, 2); }, "colours", false, QStringLiteral("等高线颜色")},
        {"road net colours", map, [&] { tapRow(map->tableView(), 1, 3); }, "colours", true, QStringLiteral("路网颜色")},
        {"recommended apps, the row after the cache", menu, [&] { tapRow(menu->tableView(), 2, 1); }, "apps",
         std::nullopt, QStringLiteral("精品应用推荐")},
        {"recording, which titles itself", more, [&] { more->performAction({0, recordingRow()}); }, "recording",
         std::nullopt, QStringLiteral("own")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A screen without a navigation controller has not been pushed, and popping to it needs it
        // on the stack. The menu is there from the start.
        if (c.screen != menu && !c.screen->navigationController())
            show(c.screen);
        // Removes what the case before pushed. For the second map case, that is the screen of the
        // first one, and map is on top again.
        navigation->popToViewController(c.screen, false);
        QApplication::processEvents();
        ASSERT_EQ(top(), c.screen);
        made.clear();
        c.open();
        QApplication::processEvents();
        // Checked before made[0] is read; a row that called no route or called one twice stops
        // here.
        ASSERT_EQ(made.size(), 1);
        EXPECT_STREQ(made[0].route, c.route);
        // Comparing optionals tells three states apart: no argument, false for contour lines and
        // true for the road net.
        EXPECT_EQ(made[0].roadNet, c.roadNet);
        EXPECT_EQ(top(), made[0].screen) << "pushed over the settings";
        EXPECT_EQ(made[0].screen->title(), c.title);
    }

    // Without the other subsystem's screen the row only says so.
    NavigationRoutes::shared().makeVoiceBroadcastSettings.install({});
    // Installing an empty function takes the screen maker away again, so the row has nothing to
    // push.
    MapRoutes::shared().makeContourColorSettings.install({});
    navigation->popToViewController(menu, false);
    QApplication::processEvents();
    menu->performAction(QStringLiteral("voice-broadcast"), QStringLiteral("语音播报"));
    QApplication::processEvents();
    EXPECT_EQ(top(), menu);
    ASSERT_NE(presentedAlert(), nullptr);
    EXPECT_EQ(presentedAlert()->message(), RouteRegistry::notAvailableMessage());
    answerAlert(0);
    // A new map settings screen, because the one used in the loop has been popped.
    auto *colours = show(new MapSettingViewController);
    tapRow(colours->tableView(), 1, 3);
    EXPECT_EQ(top(), colours);
    // answerAlert() itself fails when no alert is up, so this also checks that the row said
    // something.
    answerAlert(0);

    // The remaining recorders refer to the local list, so the shared routes are emptied before it
    // goes out of scope.
    MapRoutes::shared().makeMapSourceSettings.install({});
    MapRoutes::shared().makeRecordingSettings.install({});
    FeedbackRoutes::shared().makeRecommendedApps.install({});
}

TEST_F(SettingsTest, ColourPickerRouteHandsBackTheColourOnDoneOnly)
{
    ScreenRoutes::install();
    auto *from = show(new platform::ViewController);
    struct Case
    {
        const char *what;
        std::function<void(SelectColorPickerViewController *)> act;
        // No value means the callback must not run at all.
        std::optional<QString> chosen;
    };
    const Case cases[] = {
        {"done at once: the colour it started from", [](SelectColorPickerViewController *picker) { picker->done(); },
         QStringLiteral("0x3366cc")},
        {"a picked red, in the stored form",
         [](SelectColorPickerViewController *picker) {
             // Hue 0 with the top right corner of the picking area gives pure red. The result has
             // alpha first, ff then ff0000, while a colour that was not touched comes back in its
             // six-digit form.
             picker->colorPickerView()->setHue(0);
             picker->colorPickerView()->pickAt(QPointF(picker->colorPickerView()->width(), 0));
             picker->done();
         },
         QStringLiteral("0xffff0000")},
        {"back: nothing", [this](SelectColorPickerViewController *) { navigation->popViewController(false); }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A list and not a single string, so a callback that ran twice would fail the comparison
        // too.
        QStringList told;
        SettingsRoutes::shared().pickColor(from, QStringLiteral("Ridge walk"), QStringLiteral("0x3366cc"),
                                      [&told](const QString &color) { told.append(color); });
        QApplication::processEvents();
        auto *picker = dynamic_cast<SelectColorPickerViewController *>(top());
        ASSERT_NE(picker, nullptr) << "pushed onto the stack of the screen asking";
        EXPECT_EQ(picker->title(), QStringLiteral("Ridge walk"));
        EXPECT_EQ(picker->colorStr(), QStringLiteral("0x3366cc"));
        // All three ways of leaving end on the same check below: the asking screen is on top
        // again.
        c.act(picker);
        QApplication::processEvents();
        EXPECT_EQ(top(), from) << "the picker leaves";
        EXPECT_EQ(told, c.chosen ? QStringList{*c.chosen} : QStringList());
    }
}
