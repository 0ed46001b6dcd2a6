// The routes into the point and mark screens, as other subsystems' screens use them: what each
// opens where, and when its answer comes back.

#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Screens/List/InterestPointChoiceViewController.h"
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Points/Screens/Marks/MarkPointEditorViewController.h"
#include "Points/Screens/Marks/MarkPointViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "support/RefusedTable.h"

#include <QLineEdit>

#include <functional>
#include <optional>

// Each test asks a route from m_from, a plain screen inside m_navigation. A pushed screen is then
// found as the top of that stack, a presented one through presentedViewController(), and settle()
// has to run in between so that the transition is finished before the test looks.
class PointRoutesTest : public TrackListTest
{
protected:
    void SetUp() override
    {
        TrackListTest::SetUp();
        m_from = new platform::ViewController;
        m_navigation = show(m_from);
    }

    static KDInterestedPointManager &points() { return KDInterestedPointManager::sharedManager(); }

    // The point is in the store when this returns, and its id is what rowOf() and getPointWithId()
    // look it up by later. A show type of 1 means the maps show the point, 0 that they don't.
    static InterestPointDataPtr storedPoint(const QString &name, qint32 showType = 0)
    {
        auto point = InterestPointData::create();
        point->setName(name);
        point->setCoordinate(30.25, 120.125);
        point->setShowType(showType);
        EXPECT_TRUE(points().addInterestPoint(point));
        return point;
    }

    // A stored track with three marks without attachments, named m0 to m2.
    KorvaTrackDataPtr trackWithMarks()
    {
        TrackPointDataList marks;
        for (int i = 0; i < 3; ++i) {
            auto mark = std::make_shared<TrackPointData>();
            mark->setPointType(TrackPointData::kMarkPointType);
            mark->setName(QStringLiteral("m%1").arg(i));
            mark->setCoordinate(fixtures::kLat0 + i * 0.001, fixtures::kLon0);
            // The marks are ten seconds apart, at 0, 10 and 20 seconds, which keeps them inside
            // the segment's 100 seconds.
            mark->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0) + 10 * i, Qt::UTC));
            marks << mark;
        }
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(300, 0, fixtures::kT0 + 100)})}, marks,
            summary(QStringLiteral("marks"), KorvaTrackInfo::StoreMarkTrack));
        // The object that was saved is also the one returned, so a test can compare a screen's
        // track with it by pointer.
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    // The chooser presented over the stack of the screen the route was asked from.
    InterestPointChoiceViewController *presentedChooser() const
    {
        // The result is null when nothing is presented, when the presented screen is not a stack,
        // when that stack is empty, or when its root is some other screen. Callers assert on it
        // before they use it.
        auto *stack = qobject_cast<platform::NavigationController *>(m_navigation->presentedViewController());
        return stack && !stack->viewControllers().isEmpty()
                   ? qobject_cast<InterestPointChoiceViewController *>(stack->viewControllers().first())
                   : nullptr;
    }
    // Rows are matched by point id, not by pointer, so the chooser is free to hold objects of its
    // own for the same stored points. The result is -1 when the point is not listed.
    static int rowOf(InterestPointChoiceViewController *chooser, const InterestPointDataPtr &point)
    {
        const InterestPointList &items = chooser->items();
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row)->interestPointID() == point->interestPointID())
                return row;
        }
        return -1;
    }
    // The order of the list is kept, so comparing the names also checks the order of the points.
    static QStringList namesOf(const InterestPointList &list)
    {
        QStringList names;
        for (const InterestPointDataPtr &point : list)
            names << point->name();
        return names;
    }

    platform::ViewController *m_from = nullptr;
    platform::NavigationController *m_navigation = nullptr;
};

// Every case asks for a new chooser, acts on it and compares two things: what the callback
// received, and whether the chooser was still presented at that moment.
TEST_F(PointRoutesTest, ChooserAnswersATapOnceGoneAConfirmBeforeItGoesAndACancelNever)
{
    const InterestPointDataPtr hut = storedPoint(QStringLiteral("hut"));
    const InterestPointDataPtr spring = storedPoint(QStringLiteral("spring"));
    struct Case
    {
        const char *what;
        bool multiple;
        std::function<void(InterestPointChoiceViewController *)> act;
        // No value here means that the callback must not run at all.
        std::optional<QStringList> chosen;
        // Compared only when an answer came, so the value in the cancelled case has no effect.
        bool shownWhenAnswered;
    };
    const Case cases[] = {
        {"single: the tapped point, after the chooser went", false,
         [&](InterestPointChoiceViewController *chooser) {
             // The tap goes through the table's row selection, the way in that a single choice
             // has; the multiple cases use toggleRow() and confirm() instead.
             chooser->didSelectRowAtIndexPath(chooser->tableView(), {0, rowOf(chooser, spring)});
         },
         QStringList{QStringLiteral("spring")}, false},
        {"multiple: the checked points, while the chooser is still up", true,
         [&](InterestPointChoiceViewController *chooser) {
             chooser->toggleRow(rowOf(chooser, hut));
             chooser->confirm();
         },
         QStringList{QStringLiteral("hut")}, true},
        {"cancelled: no answer", true, [](InterestPointChoiceViewController *chooser) { chooser->cancel(); }, std::nullopt,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PointChoiceRequest request;
        request.multiple = c.multiple;
        // Grouped is set opposite to multiple, so the two kinds of case also cover both table
        // styles: grouped for the single choice, plain for the multiple one.
        request.grouped = !c.multiple;
        std::optional<QStringList> answer;
        bool shown = false;
        PointsRoutes::shared().choosePoints(m_from, request, [&](const std::optional<InterestPointList> &chosen) {
            // A callback without a list is recorded as an empty list, not as no value. A cancel
            // that did call back would therefore differ from the expected std::nullopt and fail.
            answer = namesOf(chosen.value_or(InterestPointList()));
            // This has to be read inside the callback, because after settle() the chooser has gone
            // in all three cases and the order could no longer be told.
            shown = m_navigation->presentedViewController() != nullptr;
        });
        settle();
        InterestPointChoiceViewController *chooser = presentedChooser();
        ASSERT_NE(chooser, nullptr) << "presented in a stack of its own";
        EXPECT_EQ(chooser->selectionMode(), c.multiple ? InterestPointChoiceViewController::Multiple
                                                       : InterestPointChoiceViewController::Single);
        EXPECT_EQ(chooser->style(), c.multiple ? platform::TableView::Style::Plain : platform::TableView::Style::Grouped);
        c.act(chooser);
        settle();
        EXPECT_EQ(m_navigation->presentedViewController(), nullptr) << "the chooser has gone";
        EXPECT_EQ(answer, c.chosen);
        if (answer) {
            EXPECT_EQ(shown, c.shownWhenAnswered);
        }
    }
}

// Each case starts with hut shown and checked and spring hidden, confirms a changed choice, and
// then compares both the answer and the show types in the store.
TEST_F(PointRoutesTest, ConfirmingWithShowOnMapsDecidesWhichPointsEveryMapShows)
{
    const InterestPointDataPtr hut = storedPoint(QStringLiteral("hut"), 1);
    const InterestPointDataPtr spring = storedPoint(QStringLiteral("spring"));
    struct Case
    {
        const char *what;
        bool showOnMaps;
        bool swap; // else the shown point is only unchecked
        // Unlike in the chooser test above, no value here stands for an answer that came without a
        // list. That an answer came is counted separately.
        std::optional<QStringList> chosen;
        qint32 hutShown, springShown;
    };
    // In the first case hut is unchecked and spring checked, so the show types turn from 1 and 0
    // into 0 and 1. The second makes the same choice with showOnMaps off, and the store keeps 1
    // and 0. The third only unchecks hut, which hides it and leaves both at 0.
    const Case cases[] = {
        {"the shown point traded for another", true, true, QStringList{QStringLiteral("spring")}, 0, 1},
        {"the same, with the maps left alone", false, true, QStringList{QStringLiteral("spring")}, 1, 0},
        {"nothing left checked", true, false, std::nullopt, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have changed both show types in the store, so they are set and
        // written back before the next chooser reads them.
        hut->setShowType(1);
        spring->setShowType(0);
        EXPECT_TRUE(points().updateInterestPointData(hut));
        EXPECT_TRUE(points().updateInterestPointData(spring));
        PointChoiceRequest request;
        request.multiple = true;
        // This is what makes hut start checked; its show type alone is not what the request passes
        // on.
        request.selectedIds = {hut->interestPointID()};
        request.showOnMaps = c.showOnMaps;
        // Counting is needed because confirming an empty choice calls back without a list, which
        // the answer alone could not tell from no call at all.
        int answers = 0;
        std::optional<QStringList> answer;
        PointsRoutes::shared().choosePoints(m_from, request, [&](const std::optional<InterestPointList> &chosen) {
            ++answers;
            if (chosen)
                answer = namesOf(*chosen);
        });
        settle();
        InterestPointChoiceViewController *chooser = presentedChooser();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->checkedCount(), 1) << "the points already shown start checked";
        // Hut starts checked, so toggling it unchecks it. Spring starts unchecked, so the same
        // call checks it when the case swaps them.
        chooser->toggleRow(rowOf(chooser, hut));
        if (c.swap)
            chooser->toggleRow(rowOf(chooser, spring));
        chooser->confirm();
        settle();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, c.chosen);
        // The show types are read back through the manager by id, not from the two objects the
        // test holds.
        EXPECT_EQ(points().getPointWithId(hut->interestPointID())->showType(), c.hutShown);
        EXPECT_EQ(points().getPointWithId(spring->interestPointID())->showType(), c.springShown);
    }
}

TEST_F(PointRoutesTest, TrackMarksPageIsTheMarkListAndTellsItsHostAfterAnImport)
{
    const KorvaTrackDataPtr track = trackWithMarks();
    int redrawn = 0;
    // The first argument chooses the cloud form of the page. The callback is how the host hears of
    // a change, and counting its calls shows that a refused import stays silent.
    TrackMarksPage *local = PointsRoutes::shared().makeTrackMarksPage(false, [&] { ++redrawn; });
    ASSERT_NE(local, nullptr);
    auto *list = qobject_cast<MarkPointViewController *>(local->pageViewController());
    ASSERT_NE(list, nullptr);
    // The page gets its track before it is pushed, so the list has its three rows by the time it
    // settles.
    local->setTrackData(track);
    m_navigation->pushViewController(list, false);
    settle();
    EXPECT_FALSE(list->isCloudInterface());
    EXPECT_TRUE(list->isLocalTrack());
    ASSERT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 3);

    auto added = std::make_shared<TrackPointData>();
    added->setPointType(TrackPointData::kMarkPointType);
    added->setName(QStringLiteral("photo"));
    added->setCoordinate(fixtures::kLat0, fixtures::kLon0);
    {
        // A track the store refuses keeps its marks, and the import is not said done.
        testing_support::RefusedTable refusal(m_manager->persistentStoreCoordinator(), QString::fromLatin1(DBTrackInfo::kEntityName));
        // The refusal lasts until the end of this block. The import has to fail as a whole: the
        // message tells of it, and the rows, the track's own marks and the host's counter all stay
        // as they were.
        list->didImportPhotoMarks({added}, 0);
        settle();
    }
    // The messages are read before the second import, which would otherwise add its own to the
    // view.
    const QStringList shown = testing_support::shownMessages(m_navigation->view());
    EXPECT_TRUE(shown.contains(QStringLiteral("保存失败"))) << shown.join(", ").toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("已添加1张照片")));
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 3);
    EXPECT_EQ(track->placeMarks().size(), 3);
    EXPECT_EQ(redrawn, 0);
    // The store accepts the track again, so the very same import now goes through and the list
    // grows from three rows to four. This also shows that the failed attempt left nothing behind
    // that would count twice.
    list->didImportPhotoMarks({added}, 0);
    settle();
    EXPECT_EQ(redrawn, 1) << "the host redraws its map";
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 4);
    // The marks are fetched from the store by the track's info, so the fourth one is known to be
    // saved and not merely added to the track in memory.
    const TrackMarkListPtr stored = m_manager->placeMarksForTrack(track->trackInfo());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 4);

    // The cloud page gets an empty callback, and the same stored track as before, so only the
    // cloud flag can account for the different answers.
    TrackMarksPage *cloud = PointsRoutes::shared().makeTrackMarksPage(true, {});
    auto *cloudList = qobject_cast<MarkPointViewController *>(cloud->pageViewController());
    ASSERT_NE(cloudList, nullptr);
    cloud->setTrackData(track);
    EXPECT_TRUE(cloudList->isCloudInterface());
    EXPECT_FALSE(cloudList->isLocalTrack()) << "a stored track shown from the cloud is not edited here";
    // This list was never pushed, so no navigation stack holds it and the test deletes it itself.
    delete cloudList;
}

// A mark can be asked for by its index or by a point to look up. The cases cover one way each, and
// the cloud flag differs between them too.
TEST_F(PointRoutesTest, MarkBrowserOpensAtTheAskedMark)
{
    const KorvaTrackDataPtr track = trackWithMarks();
    struct Case
    {
        const char *what;
        qint64 index;
        TrackPointDataPtr byName;
        bool cloud;
        quint64 shown;
    };
    // The second case passes a copy of m1, which is a different object from the track's mark, so
    // it can't be found by pointer. Its index is 0 while 1 is expected, which shows that the point
    // takes precedence over the index.
    const Case cases[] = {
        {"by index, of a cloud track", 2, nullptr, true, 2},
        {"by the name of a mark", 0, track->placeMarks().at(1)->copy(), false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case pushes a browser, so the stack goes back to the asking screen first. Otherwise
        // the top screen could be the one from the case before.
        m_navigation->popToViewController(m_from, false);
        settle();
        MarkBrowserRequest request;
        request.track = track;
        request.index = c.index;
        request.defaultPoint = c.byName;
        request.cloud = c.cloud;
        PointsRoutes::shared().openMarkBrowser(m_from, request);
        settle();
        auto *browser = qobject_cast<FileListViewController *>(m_navigation->topViewController());
        ASSERT_NE(browser, nullptr) << "pushed onto the asking screen's stack";
        EXPECT_EQ(browser->trackData(), track);
        EXPECT_EQ(browser->isCloudTrack(), c.cloud);
        EXPECT_EQ(browser->currentIndex(), c.shown);
        EXPECT_TRUE(browser->hidesBottomBarWhenPushed());
    }
}

// The editor is opened on a point that is not stored yet, and saving it must store the point, call
// back once and leave the editor on the stack.
TEST_F(PointRoutesTest, PointEditorKeepsItsOwnTitleUnlessGivenOneAndTellsTheSave)
{
    struct Case
    {
        const char *what;
        QString title;
        QString shown;
    };
    // An empty title makes the editor keep its own; any other replaces it.
    const Case cases[] = {
        {"no title", QString(), QStringLiteral("编辑兴趣点")},
        {"a title", QStringLiteral("添加兴趣点"), QStringLiteral("添加兴趣点")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_navigation->popToViewController(m_from, false);
        settle();
        auto point = InterestPointData::create();
        point->setName(QStringLiteral("pass"));
        point->setCoordinate(30.5, 114.25);
        // Saved points are collected in a list, so a save that called back twice would show as a
        // size of two.
        QList<InterestPointDataPtr> saved;
        PointsRoutes::shared().openPointEditor(m_from, point, c.title, [&](const InterestPointDataPtr &p) { saved.append(p); });
        settle();
        auto *editor = qobject_cast<PoiEditorViewController *>(m_navigation->topViewController());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->title(), c.shown);
        EXPECT_TRUE(editor->hidesBottomBarWhenPushed());
        EXPECT_TRUE(saved.isEmpty()) << "nothing is stored before the save";
        editor->saveData();
        settle();
        ASSERT_EQ(saved.size(), 1);
        // The callback hands back the caller's own point object, so the caller can go on using the
        // one it passed in.
        EXPECT_EQ(saved.first(), point);
        EXPECT_TRUE(points().getPointWithId(point->interestPointID())) << "in the store by then";
        EXPECT_EQ(m_navigation->topViewController(), editor) << "the caller decides where to go next";
    }
}

// The first picker is opened by title and confirmed. The second is opened at a given position and
// only looked at, without a callback or a title for its button.
TEST_F(PointRoutesTest, PositionPickerIsTheFullPickerPushedAndAnswersInWgs84)
{
    std::optional<platform::LocationCoordinate2D> picked;
    NavigationRoutes::shared().pickPosition(m_from, QStringLiteral("选择起点"), QStringLiteral("选择当前位置"),
                          [&](const platform::LocationCoordinate2D &at) { picked = at; });
    settle();
    auto *picker = qobject_cast<CoordinatePickerViewController *>(m_navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("选择起点"));
    EXPECT_EQ(picker->confirmTitle(), QStringLiteral("选择当前位置"));
    EXPECT_TRUE(picker->isPush()) << "its back button pops it";
    EXPECT_NE(picker->searchBarItem(), nullptr) << "the place search";
    EXPECT_NE(picker->menuBarItem(), nullptr) << "typed coordinates and own points";
    picker->setCoordiante({30.5, 114.25});
    picker->confirmButtonTapped();
    // Nothing settles between the tap and this check, so the callback has to run within
    // confirmButtonTapped() itself.
    ASSERT_TRUE(picked);
    // A tolerance of 1e-5 degrees is about one metre of latitude. It leaves room for rounding, but
    // an answer still shifted to a map's own datum by some hundred metres would fail.
    EXPECT_NEAR(picked->latitude, 30.5, 1e-5);
    EXPECT_NEAR(picked->longitude, 114.25, 1e-5);
    EXPECT_EQ(m_navigation->topViewController(), picker) << "the caller pops it";

    // The first picker was not popped, so this one goes on top of it, and the comparison of the
    // two pointers makes sure that the new one is being checked. With an empty confirm title the
    // button falls back to the default text.
    NavigationRoutes::shared().pickPositionAt(m_from, {28.125, 112.5}, QStringLiteral("选择终点"), QString(), {});
    settle();
    auto *second = qobject_cast<CoordinatePickerViewController *>(m_navigation->topViewController());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, picker);
    EXPECT_EQ(second->confirmTitle(), QStringLiteral("确定"));
    EXPECT_NEAR(second->centerGpsCoordinate().latitude, 28.125, 1e-5) << "it opens on the start it was given";
    EXPECT_NEAR(second->centerGpsCoordinate().longitude, 112.5, 1e-5);
}

// The routes run one after another from the same screen, so each opened screen is popped or
// dismissed before the next route is asked.
TEST_F(PointRoutesTest, DetailsAndMarkScreensOpenWhereTheirCallersExpect)
{
    const KorvaTrackDataPtr track = trackWithMarks();
    const InterestPointDataPtr hut = storedPoint(QStringLiteral("hut"));
    // The mark at index 1 is the one named m1, the name that the editor must show further down.
    const TrackPointDataPtr mark = track->placeMarks().at(1);

    PointsRoutes::shared().openLocalPointDetail(m_from, hut);
    settle();
    auto *local = qobject_cast<LocalPointDetailViewController *>(m_navigation->topViewController());
    ASSERT_NE(local, nullptr) << "a stored point's detail is pushed";
    EXPECT_EQ(local->pointData(), hut);
    EXPECT_TRUE(local->hidesBottomBarWhenPushed());
    m_navigation->popToViewController(m_from, false);

    // Only the id is passed, so the detail starts without any point data from the caller.
    PointsRoutes::shared().openCloudPoint(m_from, 4400);
    settle();
    auto *stack = qobject_cast<platform::NavigationController *>(m_navigation->presentedViewController());
    ASSERT_NE(stack, nullptr) << "a cloud point is the root of a stack of its own";
    auto *cloud = qobject_cast<CloudPointDetailViewController *>(stack->viewControllers().value(0));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->pointId(), 4400);
    // This screen was presented, not pushed, so it is dismissed through its own stack; popping
    // m_navigation would not remove it.
    stack->dismissViewController(false);
    settle();

    PointsRoutes::shared().openMarkEditor(m_from, track, mark);
    settle();
    auto *editor = qobject_cast<MarkPointEditorViewController *>(m_navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->nameTextView(), nullptr);
    EXPECT_EQ(editor->nameTextView()->text(), QStringLiteral("m1")) << "editing that mark";
    m_navigation->popToViewController(m_from, false);

    PointsRoutes::shared().openSaveMarksAsPoints(m_from, track);
    settle();
    auto *save = qobject_cast<AddMarkPointToInterestPointViewController *>(m_navigation->topViewController());
    ASSERT_NE(save, nullptr);
    // The same screen can also offer deleting, so the route has to leave that switched off.
    EXPECT_FALSE(save->allowDelete()) << "saving only";
}
