/*
 * Drives the voice settings screen through its own table and callbacks and checks two results: the
 * rows each section shows and the values left in the shared SettingManager. The first test flips
 * switches one after another and compares the row counts of the whole table after each flip. The
 * second opens a row, takes the choice screen from the top of the stack, answers through the
 * callback and reads the setting back.
 */
#include "Navigation/Services/Engine/GuidanceTestSupport.h"

#include "Core/Setting/SettingManager.h"
#include "Navigation/Screens/Guidance/VoiceBroadcastViewController.h"
#include "support/TestUtilities.h"

namespace {

// The list's length is the section count, so one comparison also notices sections that vanish: {1}
// means a single section with one row.
QList<int> rowsPerSection(platform::TableView *table)
{
    QList<int> rows;
    for (int s = 0; s < table->numberOfSections(); ++s)
        rows << table->numberOfRowsInSection(s);
    return rows;
}

} // namespace

TEST_F(GuidanceTest, VoiceSettingsFoldSectionsWithTheirSwitchesAndTheMasterSwitch)
{
    openMainMap();
    auto *voice = new VoiceBroadcastViewController;
    push(voice);
    platform::TableView *table = voice->tableView();
    EXPECT_EQ(rowsPerSection(table), (QList<int>{3, 3, 2, 3})) << "everything is on out of the box";
    testing_support::renderToPng(*windows.last(), QStringLiteral("Navigation/VoiceBroadcastViewController"));

    struct Step { platform::IndexPath row; bool on; QList<int> rows; const char *why; };
    // Steps build on each other. Sections 1 and 2 are switched off first and stay off, so the
    // master switch brings back {3, 1, 1, 3} and not the initial {3, 3, 2, 3}.
    const Step steps[] = {
        {{1, 0}, false, {3, 1, 2, 3}, "sport data off hides its two rows"},
        {{2, 0}, false, {3, 1, 1, 3}, "off-route off hides its distance"},
        {{3, 0}, false, {3, 1, 1, 1}, "mark points off hide their two rows"},
        {{3, 0}, true, {3, 1, 1, 3}, "and come back"},
        {{0, 0}, false, {1}, "the master switch leaves only itself"},
        {{0, 0}, true, {3, 1, 1, 3}, "back on, each section as its own switch says"},
    };
    for (const Step &step : steps) {
        voice->switchChanged(step.row, step.on);
        EXPECT_EQ(rowsPerSection(table), step.rows) << step.why;
    }
    // These follow from the last flip of each switch: sport data and off-route were never turned
    // on again, mark points and the master switch were.
    const SettingManager &s = SettingManager::defaultManager();
    EXPECT_FALSE(s.isSportDataBroadcastOpen());
    EXPECT_FALSE(s.isDepartureRouteBroadcastOpen());
    EXPECT_TRUE(s.isLabelBroadcastOpen());
    EXPECT_TRUE(s.isVoiceBroadcastOpen());
}

TEST_F(GuidanceTest, VoiceSettingsChoicesWriteTheSettingsInListOrder)
{
    openMainMap();
    SettingManager &s = SettingManager::defaultManager();
    auto *voice = new VoiceBroadcastViewController;
    push(voice);
    VoiceBroacastAssistObject &model = voice->assistObject();

    // The type changes the interval row's subtitle at once, before it is opened.
    voice->tableView()->selectRowAtIndexPath(platform::IndexPath{1, 1}, false, platform::TableView::ScrollPosition::None);
    voice->didSelectRowAtIndexPath(voice->tableView(), {1, 1});
    drain();
    auto *type = qobject_cast<ChoiceViewController *>(screen_stack()->topViewController());
    // The pointer is passed to the callback below, so a wrong top screen has to end the test here.
    ASSERT_TRUE(type);
    voice->didSelectedAtIndex(type, 1, platform::IndexPath{1, 1});
    EXPECT_EQ(s.sportDataBroadcastType(), 1u);
    // The expected text is looked up from the interval stored now, so the check holds whatever
    // interval goes with the new type.
    EXPECT_EQ(model.itemAtIndexPath({1, 2})->subTitle, model.sportTimes().titleForValue(s.sportDataBroadcastInterval()));
    screen_stack()->popToViewController(voice, false);

    voice->didSelectRowAtIndexPath(voice->tableView(), {3, 1});
    drain();
    auto *distances = qobject_cast<MultiChoiceViewController *>(screen_stack()->topViewController());
    ASSERT_TRUE(distances);
    EXPECT_EQ(distances->maxSelectedCount(), 3u);
    // The indexes go in as 2, 0, but the stored distances must be those at 0 and then 2.
    voice->didSelectedWithIndexset(distances, ChoiceIndexSet{2, 0});
    EXPECT_EQ(s.labelBroadcastDistances(),
              (QList<qint64>{model.labelDistances().valueAtIndex(0), model.labelDistances().valueAtIndex(2)}))
        << "ascending list order";
    screen_stack()->popToViewController(voice, false);

    voice->didSelectRowAtIndexPath(voice->tableView(), {3, 2});
    drain();
    auto *types = qobject_cast<MultiChoiceViewController *>(screen_stack()->topViewController());
    ASSERT_TRUE(types);
    EXPECT_EQ(types->maxSelectedCount(), quint64(model.labelTypes().titles().size())) << "all types may be chosen";
}
