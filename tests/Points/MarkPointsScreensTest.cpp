/*
 * Runs the screen that saves a track's marks as interest points or deletes them, by calling the
 * screen's own methods instead of clicking. Each test builds a track, hands it to open(), which
 * pushes the screen over a plain root, and then chooses rows by index. Results are read from the
 * title and buttons, from the managers that store the data, and from the messages and alerts
 * shown.
 */
#include "../Tracks/List/TrackListFixture.h"
#include "../Controls/Overlays/ShownMessages.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Store/KDInterestedPointManager.h"
#include "Tracks/Detail/TrackDetailNotifications.h"

#include <QPushButton>

class MarkPointsScreensTest : public TrackListTest
{
protected:
    // A stored track with four marks: the first has no name.
    KorvaTrackDataPtr trackWithMarks()
    {
        // Mark i lies at latitude 30.0 + i * 0.001 and is made i seconds after kT0, so the last is
        // at 30.003 and no two marks share a place or a time.
        TrackPointDataList marks;
        for (int i = 0; i < 4; ++i) {
            auto mark = std::make_shared<TrackPointData>();
            mark->setPointType(TrackPointData::kMarkPointType);
            // A null name for mark 0 makes the saving code fall back on a name of its own; the
            // others are "mark 1" to "mark 3".
            mark->setName(i == 0 ? QString() : QStringLiteral("mark %1").arg(i));
            mark->setCoordinate(30.0 + i * 0.001, 120.0);
            mark->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0) + i, Qt::UTC));
            marks << mark;
        }
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(500, 0, fixtures::kT0 + 100)})}, marks,
            summary(QStringLiteral("四个标注"), KorvaTrackInfo::StoreMarkTrack));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    // The track is set before the push, so the screen has its marks by the time it is shown. The
    // navigation controller owns the way back, which is why the screen is not shown as the root
    // itself.
    AddMarkPointToInterestPointViewController *open(const KorvaTrackDataPtr &data, bool allowDelete)
    {
        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        auto *screen = new AddMarkPointToInterestPointViewController(allowDelete);
        screen->setTrackData(data);
        navigation->pushViewController(screen, false);
        settle();
        return screen;
    }
};

// Rows 3, 0 and 2 are chosen and row 1 is left out, so neither the order in the track nor a save
// of all marks could give the expected names. The unnamed mark is chosen second yet becomes number
// 0, so its number follows its row and not its turn.
TEST_F(MarkPointsScreensTest, ChosenMarksBecomeInterestPointsInTheOrderChosen)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    AddMarkPointToInterestPointViewController *screen = open(data, false);
    EXPECT_EQ(screen->title(), QStringLiteral("选择标注点"));
    EXPECT_FALSE(screen->doneButton()->isEnabled());
    screen->toggleRow(3);
    screen->toggleRow(0);
    screen->toggleRow(2);
    EXPECT_EQ(screen->title(), QStringLiteral("已选择3个标注点"));
    EXPECT_TRUE(screen->doneButton()->isEnabled());
    testing_support::renderToPng(*m_window, QStringLiteral("Points/AddMarkPointToInterestPointViewController-chosen"));

    // Fetched before confirming, since the message is looked for in the navigation controller's
    // view, whatever becomes of the screen after saving.
    platform::NavigationController *navigation = screen->navigationController();
    screen->confirmToSaveTheMarkPointsAsInterestPoint();
    settle();
    InterestPointList stored = KDInterestedPointManager::manager()->getAllPoints();
    // Sorted by ID, so the check rests on IDs rising in the order of saving and not on the order
    // in which the manager lists its points.
    std::sort(stored.begin(), stored.end(), [](const InterestPointDataPtr &a, const InterestPointDataPtr &b) {
        return a->interestPointID() < b->interestPointID();
    });
    QStringList names;
    for (const InterestPointDataPtr &point : stored)
        names << point->name();
    EXPECT_EQ(names, (QStringList{"mark 3", "标注点0", "mark 2"})) << "numbered as chosen; an unnamed first mark is 0";
    EXPECT_EQ(data->placeMarks().size(), 4) << "the marks stay in the track";
    EXPECT_TRUE(testing_support::shownMessages(navigation->view()).contains(QStringLiteral("已保存3个兴趣点")));
}

TEST_F(MarkPointsScreensTest, SelectAllTogglesAndDeletingAsksFirst)
{
    const KorvaTrackDataPtr data = trackWithMarks();
    AddMarkPointToInterestPointViewController *screen = open(data, true);
    ASSERT_TRUE(screen->deletePointButton());
    screen->selectAllPoint();
    EXPECT_EQ(screen->rightButtonTitle(), QStringLiteral("取消"));
    EXPECT_EQ(screen->selectArray().size(), 4);
    // The second call clears the choice of four, so the title loses its count and the button
    // offers to select all again.
    screen->selectAllPoint();
    EXPECT_EQ(screen->rightButtonTitle(), QStringLiteral("全选"));
    EXPECT_EQ(screen->title(), QStringLiteral("选择标注点"));

    // While the track is loaded on the map, deleting is refused with a message before any alert.
    // Row 1 stays chosen through the refusal, which is why the later alert counts one mark without
    // another toggle.
    data->trackInfo()->setTrackLoadOnMapStatus(1);
    screen->toggleRow(1);
    screen->deleteSelectedPoints();
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("此轨迹已经加载地图，取消加载才能进行其他操作")));
    EXPECT_FALSE(shownAlert());
    data->trackInfo()->setTrackLoadOnMapStatus(0);

    int deletedNotes = 0;
    // The observer writes to a local counter by reference, so it has to be removed before the test
    // returns.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        kPlaceMarkDeletedNotification, nullptr, [&deletedNotes](const platform::Notification &) { ++deletedNotes; });
    screen->deleteSelectedPoints();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("确定要删除这1个标注点吗？"));
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(deletedNotes, 1);
    // Asked of the manager through the track's info, so the count is not taken from the data
    // object the test holds: 4 marks less 1 is 3.
    EXPECT_EQ(m_manager->trackDataForTrack(data->trackInfo())->placeMarks().size(), 3);
    EXPECT_EQ(data->trackInfo()->trackBackUpMarkStatus(), 0);
}

TEST_F(MarkPointsScreensTest, ATrackWithoutMarksSaysSo)
{
    KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(10)})},
                                                    TrackPointDataList(), summary(QStringLiteral("空"), 1));
    AddMarkPointToInterestPointViewController *screen = open(data, false);
    EXPECT_TRUE(screen->emptyLabel()->isVisible());
    // With no marks the button already reads as it does when all of them are chosen.
    EXPECT_EQ(screen->rightButtonTitle(), QStringLiteral("取消"));
    // Called directly, because the done button is disabled while nothing is chosen; the method
    // itself must also turn down an empty choice.
    screen->confirmToSaveTheMarkPointsAsInterestPoint();
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("请选择标注点")));
}
