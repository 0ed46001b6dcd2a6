/*
 * Checks the pictures made for sharing a track or a sport record, from the figures printed on them
 * to the request handed to the share screen. A test that follows a whole share stores a track with
 * storedTrack, opens a screen on the fixture's navigation stack, waits until the line and the map
 * tiles are drawn, and then calls shareMyTrackPic. The openShareScreen route is either replaced by
 * a handler that collects the requests or left in place to reach the real share screen. Store,
 * routes and common map overlays outlive a single screen, so their contents are re-read or cleaned
 * up explicitly.
 */
#include "Tracks/Services/Model/TrackFixtures.h"
#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/ValueFormatting.h"
#include "Account/Services/AccountManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/ToolItems/MilepostItem.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Map/MapViewBase.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/Picture/NewTrackSharePicViewController.h"
#include "Share/Logic/Picture/TrackSharePicLogic.h"
#include "Share/Screens/Picture/TrackSharePicViewController.h"
#include "Share/Screens/Picture/TrackShareViewController.h"
#include "Share/Screens/Picture/TrakcShareSubView.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Share/Screens/TrackShare/TrackShareHelper.h"
#include "Sport/Services/SportHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/TestUtilities.h"

#include <QGeoPositionInfo>
#include <QTextDocument>

namespace {

// The visible text of a rich label.
QString plainText(const QString &html)
{
    // Parsing the HTML and reading it back drops the tags, so figures can be compared without
    // their font sizes; the size checks look at the raw label text instead.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// An attributed title wins over the plain one. A null button gives an empty string, so a missing
// button shows up as a wrong title in the comparison instead of crashing the test.
QString shownTitle(KRButton *button)
{
    if (!button)
        return {};
    if (const std::optional<AttributedText> title = button->attributedTitleForState(KRButton::Normal))
        return title->string();
    return button->titleForState(KRButton::Normal);
}

// Builds a record whose speed follows from its mileage and its span: 1000 m in 1000 s is 1 m/s,
// shown as 3.6 km/h. Fractions of a second are cut off by the cast.
KorvaTrackInfoPtr figuresOf(double metres, double movingSeconds)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0), Qt::UTC);
    info->setStartTime(start);
    info->setEndTime(start.addSecs(qint64(movingSeconds)));
    info->setTotalMileage(metres);
    return info;
}

} // namespace

// Fixture for the picture tests. It prepares directories and routes, and offers helpers to store a
// track, open its card and read its name back from the store.
class SharePictureTest : public ShareTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the directories must be there before a test stores a
        // track. User 0 gets a directory here; logIn makes another for its own uid.
        ShareTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        ShareRoutes::install();
        // This call meets routes that are already installed, so the tests also depend on a
        // repeated install leaving them working.
        ShareRoutes::install();
    }
    void TearDown() override
    {
        // Handlers installed by the tests capture local lists by reference. Taking the handler out
        // here keeps a later share from writing into a list that no longer exists.
        ShareRoutes::shared().openShareScreen.install({});
        // Background work has to finish before the base fixture is taken down, or it could still
        // run against objects that are gone.
        platform::Dispatch::waitForGlobalQueues(5000);
        ShareTest::TearDown();
    }

    // A stored track of three points with one mark point and the figures the card shows.
    KorvaTrackDataPtr storedTrack(const QString &name, qint8 trackType = 8, qint64 sportType = -1)
    {
        // The mark lies 600 m north of the origin, on the same spot as the middle point of the
        // segment below.
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setName(QStringLiteral("观景台"));
        mark->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(600), fixtures::kLon0);
        // 3909 s is 1 h 5 min 9 s, so the card shows 01:05:09, and 1234.5 m is shown as 1.2 km.
        // The tests rely on both values.
        KorvaTrackInfoPtr info = figuresOf(1234.5, 3909);
        info->setTrackName(name);
        info->setTrackType(trackType);
        info->setSportType(sportType);
        info->setCreaterName(QStringLiteral("山行者"));
        info->setCreateTime(QDateTime(QDate(2026, 3, 8), QTime(9, 30)));
        info->setMaxSpeed(3.0);
        info->setMaxElevation(812.4f);
        info->setTotalClimbUp(356.2);
        info->setStepCount(4321);
        info->setCaloriesExhausted(210.0);
        info->setTrackId(42);
        // Any sport type from 0 up files the record as a sport, and the default -1 files it as a
        // track. storedName searches under the same mark, so the two must agree.
        info->setStoreMark(sportType >= 0 ? KorvaTrackInfo::StoreMarkSport : KorvaTrackInfo::StoreMarkTrack);
        // Both end positions carry the start time; only their distance to the north differs.
        const auto at = [](double north) {
            return QGeoPositionInfo(QGeoCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(north), fixtures::kLon0),
                                    QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0), Qt::UTC));
        };
        info->setStartPos(at(0));
        info->setEndPos(at(1234.5));
        // The last point repeats the record's own figures, 1234.5 m and 3909 s, so the drawn line
        // and the printed numbers describe the same trip.
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 100, fixtures::kT0), fixtures::point(600, 180, fixtures::kT0 + 1800),
                                fixtures::point(1234.5, 260, fixtures::kT0 + 3909)})},
            TrackPointDataList{mark}, info);
        // EXPECT is used because the function returns a value, and GoogleTest's ASSERT macros only
        // work in functions returning void. The data is handed back even when saving failed.
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return data;
    }
    // Looks the record up by its store ID among the rows of its store mark. A failed query counts
    // as no rows, and the placeholder at the end keeps a record that was not found apart from one
    // whose name is empty.
    QString storedName(const KorvaTrackDataPtr &data)
    {
        // The cache is cleared before the query so that the name is read anew, not taken from what
        // an earlier access left behind.
        DataBaseManager::clearUserDataCache();
        const auto rows = TrackDataManager::manager()->allTrackRecordWithStoreMark(data->trackInfo()->storeMark(), StoreRange{0, 100});
        for (const KorvaTrackInfoPtr &row : rows.value_or(KorvaTrackInfoList()))
            if (row->storeID() == data->trackInfo()->storeID())
                return row->trackName();
        return QStringLiteral("<not stored>");
    }
    // Works for any screen that has lines(), and returns it once its route is on the map. A null
    // screen is reported as a failure and passed on as null, so callers assert on the result
    // before using it.
    template <typename Screen>
    Screen *waitForRoute(Screen *screen)
    {
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        // Each poll first drains the background queues and then runs the event loop, because
        // results produced in the background reach the screen through events.
        EXPECT_TRUE(testing_support::waitUntil([screen] {
            platform::Dispatch::waitForGlobalQueues(200);
            QApplication::processEvents();
            return !screen->lines().isEmpty();
        })) << "the line reaches the map";
        // Until the maps have drawn it, so that the pictures show it.
        testing_support::waitUntil([this] {
            // The result of this wait is not checked: tiles that never finish cost time and leave
            // gaps in the rendered picture but do not fail the test. Hidden maps are left out,
            // since only visible ones matter for the picture.
            platform::Dispatch::waitForGlobalQueues(1000);
            QApplication::processEvents();
            for (platform::MapViewBase *map : window->findChildren<platform::MapViewBase *>())
                if (map->isVisible() && map->tileCompositor().pendingCount() > 0)
                    return false;
            return true;
        });
        QApplication::processEvents();
        return screen;
    }
    // Opens the card through the public route, not through its constructor. If the route gives
    // another kind of screen the cast yields null, which waitForRoute reports. The style ends up
    // as the card's trackLineDrawValueType.
    NewTrackSharePicViewController *openCard(const KorvaTrackDataPtr &data, bool sport, qint32 style = 0)
    {
        auto *screen = qobject_cast<NewTrackSharePicViewController *>(ShareRoutes::shared().shareTrackPicture(root, data, sport, style));
        QApplication::processEvents();
        return waitForRoute(screen);
    }
    // Makes the uid the logged-in user. Its directory is created before the cached user data is
    // dropped, so data access after this call finds the directory in place. Call it before storing
    // anything meant for that user.
    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::saveAuthCode(QStringLiteral("code-%1").arg(uid));
        AccountManager::setHasLoggedIn(true);
        LocalFileManager::createUserDirectoryForUser(uid);
        DataBaseManager::clearUserDataCache();
    }
};

// The five figures follow the track and sport types: the first rule that matches wins.
TEST_F(SharePictureTest, TheCardsFiguresFollowTheTrackAndSportTypes)
{
    // One row of the rule table. The slots missing here are 1, which is the same in each row, and
    // 2, the type name, which is checked after the loop.
    struct Case
    {
        const char *what;
        double metres;
        qint8 trackType;
        qint64 sportType;
        double calories;
        QStringList slot0, slot3, slot4; // value, unit
    };
    // Each record lasts 1000 s, so 500 m gives 0.5 m/s or 1.8 km/h, and the top speed of 3.0 m/s
    // gives 10.8 km/h. Order matters in the flying row: its sport type 5 alone would show the
    // descent, as in the skiing row, but track type 4 is matched first and shows the highest
    // point.
    const Case cases[] = {
        {"999 m keeps metres", 999, 8, -1, 10, {"999.0", "\n里程m"}, {"10.0", "热量cal"}, {"4321", "步"}},
        {"1000 m turns to kilometres", 1000, 2, -1, 10, {"1.0", "\n里程km"}, {"3.6", "全程匀速km/h"}, {"10.8", "最快速度km/h"}},
        {"swimming shows its speed", 500, 5, 7, 10, {"500.0", "\n里程m"}, {"1.8", "全程匀速km/h"}, {"10.8", "最快速度km/h"}},
        {"flying before skiing", 500, 4, 5, 10, {"500.0", "\n里程m"}, {"812.4", "最高海拔m"}, {"10.8", "最快速度km/h"}},
        {"skiing shows the descent", 500, 6, 5, 10, {"500.0", "\n里程m"}, {"88.8", "累计下降m"}, {"10.8", "最快速度km/h"}},
        {"hiking shows the highest point", 500, 8, 18, 10, {"500.0", "\n里程m"}, {"10.0", "热量cal"}, {"812.4", "最高海拔m"}},
        {"climbing shows the ascent", 500, 8, 3, 10, {"500.0", "\n里程m"}, {"10.0", "热量cal"}, {"356.2", "累计爬升m"}},
        {"other: speed and highest point", 500, 7, -1, 10, {"500.0", "\n里程m"}, {"1.8", "全程匀速km/h"}, {"812.4", "最高海拔m"}},
    };
    for (const Case &c : cases) {
        // 1000 s is 16 min 40 s, which is why slot 1 is expected to read 00:16:40 in each case.
        KorvaTrackInfoPtr info = figuresOf(c.metres, 1000);
        info->setTrackType(c.trackType);
        info->setSportType(c.sportType);
        info->setCaloriesExhausted(c.calories);
        info->setMaxSpeed(3.0);
        info->setMaxElevation(812.4f);
        info->setTotalClimbUp(356.2);
        info->setTotalClimbDown(88.8);
        info->setStepCount(4321);
        // A slot without a statistic becomes an empty list, so it fails the comparison with a
        // readable message and no empty optional is dereferenced.
        const auto figure = [&](quint64 slot) {
            const auto s = TrackSharePicLogic::statisticForSlot(*info, slot, false);
            return s ? QStringList{s->value, s->unit} : QStringList();
        };
        EXPECT_EQ(figure(0), c.slot0) << c.what;
        EXPECT_EQ(figure(3), c.slot3) << c.what;
        EXPECT_EQ(figure(4), c.slot4) << c.what;
        EXPECT_EQ(figure(1), (QStringList{QStringLiteral("00:16:40"), QStringLiteral("\n耗时")})) << c.what;
    }

    // No calories of its own: worked out from the sport, its speed and its time.
    KorvaTrackInfoPtr unburnt = figuresOf(3000, 1800);
    unburnt->setTrackType(8);
    unburnt->setSportType(1);
    // The helper is given km/h and minutes: 3000 m in 1800 s is 1.67 m/s, times 3.6 is 6 km/h,
    // over 30 minutes.
    const double expected = SportHelper::caculateCaloriesBySportType(1, unburnt->avgSpeed() * 3.6, 30, false);
    // A result of 0 would make the next comparison worthless, because a record without calories
    // could print the same 0.0.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(TrackSharePicLogic::statisticForSlot(*unburnt, 3, false)->value, QString::number(expected, 'f', 1));

    // The type slot names the track type, or the sport for a sport share; nothing past 4.
    EXPECT_EQ(TrackSharePicLogic::statisticForSlot(*unburnt, 2, false)->value, QStringLiteral("步行"));
    // The track type stays 8, which gave 步行 with the flag off. With the flag on the name comes
    // from sport 18 instead.
    unburnt->setSportType(18);
    EXPECT_EQ(TrackSharePicLogic::statisticForSlot(*unburnt, 2, true)->value, QStringLiteral("徒步"));
    EXPECT_FALSE(TrackSharePicLogic::statisticForSlot(*unburnt, 5, false));
}

// The card of a stored track: the owner, the date, the line with its mark and its two ends,
// and the five figures; the share hands the card's picture, the text and the link on, marked
// as a track not backed up, and the track in the store stays as it was.
TEST_F(SharePictureTest, TheTrackCardSharesItsPictureTextAndLink)
{
    // No creator ID is set on this record, so the card falls back on the creator name stored with
    // the track and has no avatar picture.
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("九溪十八涧"));
    NewTrackSharePicViewController *card = openCard(data, false, 1);
    ASSERT_TRUE(card);
    EXPECT_EQ(navigation->topViewController(), card);
    EXPECT_EQ(card->title(), QStringLiteral("轨迹分享"));
    EXPECT_EQ(card->trackLineDrawValueType(), 1);
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("山行者")) << "a stranger shows the track's creator name";
    EXPECT_EQ(card->dateLabel()->text(), QStringLiteral("2026-03-08"));
    EXPECT_EQ(card->avatarButton()->imageID(), 0);
    EXPECT_EQ(card->markAnnotations().size(), 3) << "the mark and the start and end marks";
    // The button index is the slot number. Titles join value and unit, and the line break in the
    // first two belongs to the unit. Track type 8 without a sport leads to calories and steps in
    // the last two slots.
    const QStringList figures{shownTitle(card->buttonWithIndex(0)), shownTitle(card->buttonWithIndex(1)),
                              shownTitle(card->buttonWithIndex(2)), shownTitle(card->buttonWithIndex(3)),
                              shownTitle(card->buttonWithIndex(4))};
    EXPECT_EQ(figures, (QStringList{QStringLiteral("1.2\n里程km"), QStringLiteral("01:05:09\n耗时"), QStringLiteral("步行"),
                                    QStringLiteral("210.0热量cal"), QStringLiteral("4321步")}));
    EXPECT_FALSE(card->buttonWithIndex(5));
    // The speed colours are centred on the average speed.
    bool centred = false;
    // Overlays of other kinds are skipped by the cast. Without a single valued line the flag stays
    // false and the check fails; with several, the last one decides. The reference value is a
    // float, hence the tolerance.
    for (const KROverlayPtr &line : card->lines())
        if (auto *valued = dynamic_cast<ValueAddedTrackPolyLine *>(line.get()))
            centred = std::abs(valued->midRefValue() - float(data->trackInfo()->avgSpeed())) < 1e-4f;
    EXPECT_TRUE(centred);
    testing_support::renderToPng(*window, QStringLiteral("Share/NewTrackSharePicViewController"));

    QList<ShareRoutes::ShareScreenRequest> requests;
    // Replaces the installed handler, so a share is only recorded and no share screen opens. The
    // list must outlive each share made with it; TearDown removes the handler.
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) { requests << request; });
    card->shareMyTrackPic();
    ASSERT_EQ(requests.size(), 1);
    const ShareRoutes::ShareScreenRequest &request = requests.first();
    ASSERT_TRUE(request.data);
    // 42 is the track ID that storedTrack sets. Checking the start of the link first matters
    // because the next comparison uses the same helper and would also hold for a useless link.
    const QString link = TrackShareHelper::trackLink(42);
    ASSERT_TRUE(link.startsWith(ServerEnvironment::webBaseUrl() + QStringLiteral("track/track_detail.htm?trackId=")));
    EXPECT_EQ(request.data->shareUrl, link);
    EXPECT_EQ(request.data->shareTitle, QStringLiteral("九溪十八涧"));
    // All three values go into one arg() call, which replaces the markers in a single pass. A
    // percent sign followed by digits inside the link is therefore not taken for another marker,
    // as it could be with chained calls.
    EXPECT_EQ(request.data->shareText, QStringLiteral("我通过#维克萨途岚宝#分享了一条轨迹“九溪十八涧”，全程%1，耗时%2，快来看看吧!轨迹链接为：%3。")
                                           .arg(StringUtility::formatedStringFromDistance(1234.5f, true),
                                                DateUtility::getFormartTimeStringWith(3909), link));
    EXPECT_EQ(request.data->shareType, 2);
    EXPECT_EQ(request.data->dynamicType, ShareData::Track);
    EXPECT_TRUE(request.sharePicOfUnUploadTrack);
    EXPECT_EQ(request.experienceType, ExperienceType::kTrackShare);
    const QImage picture = request.data->shareImage;
    // The picture may hold more pixels than the view has units on a scaled display, so its size is
    // compared after dividing by the device pixel ratio.
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), card->shareContentView()->size());
    // std::get throws if the variant holds another type, so the type is asserted first.
    ASSERT_TRUE(std::holds_alternative<QImage>(request.data->shareContent));
    EXPECT_EQ(std::get<QImage>(request.data->shareContent), picture);
    // renderToPng supplies the file name, and saving to it replaces the fresh rendering with the
    // very picture that was shared.
    picture.save(testing_support::renderToPng(*card->shareContentView(), QStringLiteral("Share/NewTrackSharePicViewController-picture")));
    for (QWidget *item : card->mapView()->leftToolItems() + card->mapView()->rightToolItems())
        EXPECT_FALSE(item->isHidden()) << "the tool items are back after the picture";

    // Backed up: not marked.
    data->trackInfo()->setTrackBackUpMarkStatus(2);
    // This share appends to the list and may move its elements, so the reference taken to the
    // first request must not be used from here on.
    card->shareMyTrackPic();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests.last().sharePicOfUnUploadTrack);
    EXPECT_EQ(storedName(data), QStringLiteral("九溪十八涧"));
}

// A sport record's card: its own title, the sport's name, no marks on the map; its stored
// name never changes.
TEST_F(SharePictureTest, TheSportCardNamesTheSportAndLeavesTheRecordAlone)
{
    // Sport type 18 makes storedTrack file this as a sport record, and its name is later looked up
    // among the sports.
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("晨跑"), 8, 18);
    NewTrackSharePicViewController *card = openCard(data, true);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title(), QStringLiteral("运动分享"));
    EXPECT_TRUE(card->markAnnotations().isEmpty());
    EXPECT_TRUE(card->mapView()->annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).isEmpty());
    EXPECT_EQ(shownTitle(card->buttonWithIndex(2)), QStringLiteral("徒步"));
    // The stored record has steps too, but sport 18 puts the highest point in the last slot, as
    // the hiking row of the rule table does.
    EXPECT_EQ(shownTitle(card->buttonWithIndex(4)), QStringLiteral("812.4最高海拔m"));
    testing_support::renderToPng(*window, QStringLiteral("Share/NewTrackSharePicViewController-sport"));
    QList<ShareRoutes::ShareScreenRequest> requests;
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) { requests << request; });
    card->shareMyTrackPic();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().data->shareTitle, QStringLiteral("晨跑"));
    // Both copies are checked, the row in the store and the object in memory, because the share
    // text is built from a name and could have altered either.
    EXPECT_EQ(storedName(data), QStringLiteral("晨跑"));
    EXPECT_EQ(data->trackInfo()->trackName(), QStringLiteral("晨跑"));
}

// Through the real share screen: choosing QQ or Qzone awards a track share at once, and each
// share that went through awards another; a failed micro-blog share awards none.
TEST_F(SharePictureTest, TheShareExperienceIsAwardedAtAQqChoiceAndOnSuccess)
{
    // The login comes before the track is stored, and the awards are counted for the same uid, 77.
    logIn(77);
    ShareRoutes::install();
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("宝石山"));
    data->trackInfo()->setTrackBackUpMarkStatus(2); // backed up: Qzone takes it
    NewTrackSharePicViewController *card = openCard(data, false);
    ASSERT_TRUE(card);
    kit->installed = {0, 1, 4, 5};
    // With completions deferred, the kit keeps each result in its pending list until the test runs
    // it. That separates an award given at the tap from one given at the end.
    kit->deferCompletion = true;
    // No collecting handler is installed in this test, so the share goes through to the real
    // screen, which is then found on top of the navigation stack.
    card->shareMyTrackPic();
    QApplication::processEvents();
    auto *screen = dynamic_cast<ShareViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    screen->loadViewIfNeeded();
    // Finds a row by its key, since the position depends on which applications are installed. It
    // returns -1 for a missing row, which the assertions below catch before the index is used.
    const auto rowOf = [screen](quint64 key) {
        const QList<AKTableViewCellDataPtr> rows = screen->rowModels();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->key.toULongLong() == key)
                return i;
        return -1;
    };
    auto store = ExperiInfoDataManager::manager<ExperiInfoDataManager>();
    // Counts the user's track-share awards from the epoch to a year past the platform clock, so an
    // award written during the test falls inside the range.
    const auto awarded = [&] {
        return store->countOfExpForType(ExperienceType::kTrackShare, QDateTime::fromSecsSinceEpoch(0),
                                        platform::Clock::now().addYears(1), 77);
    };
    const int qq = rowOf(ShareRowKey_QQ);
    ASSERT_GE(qq, 0);
    const int qzone = rowOf(ShareRowKey_Qzone);
    const int sina = rowOf(ShareRowKey_Sina);
    ASSERT_GE(qzone, 0);
    ASSERT_GE(sina, 0);
    // atTap is the total after the tap while the result is still pending, and atEnd is the total
    // after the result has been delivered.
    struct Step { int row; platform::RecordingSocialShare::Outcome outcome; qint64 atTap; qint64 atEnd; const char *name; };
    // The totals build up from step to step, so the order cannot be changed freely. QQ adds 1 at
    // the tap (1) and nothing on failure; Qzone adds 1 at the tap (2) and 1 on success (3); the
    // micro-blog adds only on success (4).
    const Step steps[] = {
        {qq, platform::RecordingSocialShare::Outcome::Failure, 1, 1, "a failed QQ share keeps the award of its tap"},
        {qzone, platform::RecordingSocialShare::Outcome::Success, 2, 3, "a Qzone share at the tap and at its end"},
        {sina, platform::RecordingSocialShare::Outcome::Failure, 3, 3, "nothing for a failed micro-blog share"},
        {sina, platform::RecordingSocialShare::Outcome::Success, 3, 4, "a micro-blog share only at its end"},
    };
    for (const Step &step : steps) {
        // The outcome has to be set before the tap, which starts the share.
        kit->outcome = step.outcome;
        screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{0, step.row});
        EXPECT_EQ(awarded(), step.atTap) << step.name;
        // Exactly one completion must be waiting, because takeFirst on an empty list is not
        // allowed. Running it delivers the result to the share screen.
        ASSERT_EQ(kit->pending.size(), 1);
        kit->pending.takeFirst()();
        EXPECT_EQ(awarded(), step.atEnd) << step.name;
    }
    // Lets requests still under way finish, so that none of them runs on into the next test.
    testing_support::waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
}

// A stranger owner's avatar stands on a temporary record at once and is drawn again when the
// lookup answers; an answer that comes after the screen has gone draws nothing.
TEST_F(SharePictureTest, TheStrangerOwnersAvatarIsDrawnAgainWhenTheLookupAnswers)
{
    // Each lookup is answered with a picture ID 1000 above the user ID, so 7001 gets 8001 and an
    // avatar shows whose answer it was drawn from. The reply is held back until releaseHeld, which
    // gives the test time to look at the state before it.
    server().route("*", QStringLiteral("/queryUserInfo"), [](const testing_support::HttpRequestRecord &request) {
        const qint64 uid = request.parameter(QStringLiteral("userId")).value_or(QString()).toLongLong();
        const QVariantMap user{{QStringLiteral("userId"), uid},
                               {QStringLiteral("nickName"), QStringLiteral("山行者")},
                               {QStringLiteral("picId"), uid + 1000},
                               {QStringLiteral("gender"), 2}};
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("userInfo"), user}}).held();
    });
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("九溪十八涧"));
    data->trackInfo()->setCreaterId(7001);
    auto *screen = new TrackSharePicViewController;
    screen->setTrackData(data);
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    ASSERT_TRUE(screen->panel());
    QPointer<KorvaIMProfileButton> avatar = screen->panel()->avatarButton();
    ASSERT_TRUE(avatar);
    // One held reply means the lookup has reached the server but not been answered, so the checks
    // of the temporary record do not race with the answer.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_EQ(avatar->imageID(), 0) << "the temporary record has no picture yet";
    ASSERT_TRUE(avatar->profileInfo());
    EXPECT_EQ(avatar->profileInfo()->ID(), 7001);
    server().releaseHeld();
    ASSERT_TRUE(testing_support::waitUntil([&] { return avatar && avatar->imageID() == 8001; })) << "drawn from the answer";

    // Both screens share this track data. The second owner's answer would bring picture 8002, so
    // an avatar still at 8001 at the end proves that the late answer did not reach the first
    // screen.
    data->trackInfo()->setCreaterId(7002);
    QPointer<TrackSharePicViewController> gone = new TrackSharePicViewController;
    gone->setTrackData(data);
    navigation->pushViewController(gone, false);
    QApplication::processEvents();
    ASSERT_TRUE(testing_support::waitUntil([&] { return server().heldCount() == 1; }));
    navigation->popViewController(false);
    QApplication::processEvents();
    // If the pop has already destroyed the screen, the QPointer is null and the delete does
    // nothing. Either way the screen is gone before the reply is released.
    delete gone.data();
    server().releaseHeld();
    // The held reply has to leave, the client has to finish and the events have to run. Without
    // these waits the last check could pass simply because the answer had not been handled yet.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server().heldCount() == 0; }));
    testing_support::waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
    QApplication::processEvents();
    EXPECT_EQ(avatar->imageID(), 8001) << "the first screen's avatar is left as it was";
}

// The full-screen picture: an unnamed record is shared under its sport's title on a copy,
// the store and the track keep their empty name, the picture has no buttons but the logo.
TEST_F(SharePictureTest, TheFullScreenPictureWorksOnACopy)
{
    // The empty name is what makes the screen look for a substitute, and sport type 18 supplies
    // it.
    const KorvaTrackDataPtr data = storedTrack(QString(), 8, 18);
    auto *screen = new TrackSharePicViewController;
    screen->setTrackData(data);
    // Data and sport flag are set before the push, so they are in place when the screen comes up.
    screen->setIsSportShare(true);
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    ASSERT_TRUE(waitForRoute(screen));
    EXPECT_TRUE(screen->hideNavigationBarOnViewAppear());
    const QString sportTitle = SportHelper::getIconImageTitleWith(18)->value(QStringLiteral("title")).toString();
    // If the sport had no title, the checks below would compare two empty strings and could not
    // tell the copy's name from the missing one.
    ASSERT_FALSE(sportTitle.isEmpty());
    EXPECT_EQ(screen->shownTrackInfo()->trackName(), sportTitle);
    EXPECT_EQ(screen->panel()->nameLabel()->text(), sportTitle);
    EXPECT_TRUE(data->trackInfo()->trackName().isEmpty()) << "the track keeps its own name";
    EXPECT_TRUE(screen->mapView()->annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup).isEmpty());
    EXPECT_EQ(screen->mapView()->rightToolItems().first(), screen->milepostItem());
    // QRect::bottom() is top plus height minus 1, so 1 is added to get the edge: the panel ends
    // exactly at the bottom of the view.
    EXPECT_EQ(screen->panel()->geometry().bottom() + 1, screen->view()->height());
    testing_support::renderToPng(*window, QStringLiteral("Share/TrackSharePicViewController"));

    QList<ShareRoutes::ShareScreenRequest> requests;
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) { requests << request; });
    screen->shareMyTrackPic();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().data->shareTitle, sportTitle);
    EXPECT_TRUE(requests.first().data->shareText.contains(QStringLiteral("“%1”").arg(sportTitle)));
    EXPECT_EQ(requests.first().experienceType, 0) << "this picture awards nothing";
    const QImage picture = requests.first().data->shareImage;
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), screen->view()->size());
    picture.save(testing_support::renderToPng(*window, QStringLiteral("Share/TrackSharePicViewController-picture")));
    // The buttons and the page control are gone from the picture and back on the screen.
    const QImage onScreen = screen->view()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shared = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect button = screen->shareButton()->geometry();
    EXPECT_NE(onScreen.copy(button), shared.copy(button));
    EXPECT_TRUE(screen->shareButton()->isVisible());
    EXPECT_FALSE(screen->panel()->pageControl()->isHidden());
    EXPECT_TRUE(data->trackInfo()->trackName().isEmpty());
    // A record that could not be found would give the placeholder text, so an empty name here also
    // shows that the row is in the store.
    EXPECT_EQ(storedName(data), QString());

    // The kilometre posts come and go with the toggle.
    screen->trackShareMilepostItemClick();
    EXPECT_TRUE(screen->milepostItem()->isSelected());
    // The second click undoes the first: the item is no longer selected and the models behind the
    // posts are emptied.
    screen->trackShareMilepostItemClick();
    EXPECT_FALSE(screen->milepostItem()->isSelected());
    EXPECT_TRUE(screen->milepostModels().isEmpty());
}

// The shared overlays are rebuilt when the screen comes or goes only if the tracks on the
// map changed meanwhile.
TEST_F(SharePictureTest, TheFullScreenPictureReloadsTheCommonLinesOnlyWhenTheyChanged)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("北高峰"));
    auto *screen = new TrackSharePicViewController;
    screen->setTrackData(data);
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    ASSERT_TRUE(waitForRoute(screen));
    KRMapViewData &common = KRMapViewData::sharedInstance();
    // A line only this test put there: a rebuild from the store would drop it.
    KROverlayPtr marker(TrackPolyline::polylineWithPoints({{1, 1}, {2, 2}}));
    common.addOverlays({marker});
    // Pushing a blank controller makes the picture screen disappear and popping it makes it appear
    // again, so both moments are covered while the tracks on the map stay the same.
    navigation->pushViewController(new KorvaViewController, false);
    QApplication::processEvents();
    navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_TRUE(common.overlays().contains(marker)) << "nothing changed: nothing rebuilt";

    // Marking the track as loaded on the map and saving it is the change the screen has to notice.
    // This time leaving the screen is enough to trigger the rebuild.
    data->trackInfo()->setTrackLoadOnMapStatus(1);
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackRecord(data->trackInfo()));
    navigation->pushViewController(new KorvaViewController, false);
    QApplication::processEvents();
    EXPECT_FALSE(common.overlays().contains(marker)) << "the tracks on the map changed: rebuilt";
    // The overlay data is a shared instance that outlives this test, so the track is taken out
    // again to keep it off the maps of later ones.
    KRMapViewData::removeTracksFromCommonOverlaysByCreateId({data->trackInfo()->storeID()});
}

// The dark panel: figures by tag on three pages, the time split after the minutes, the span
// beside the owner or under him, and the page control following the pages.
TEST_F(SharePictureTest, ThePanelsShowTheirFiguresAndFollowThePages)
{
    // 999.6 m stays below the kilometre limit and is cut to 999, not rounded up to 1000. Over 3909
    // s it gives 0.26 m/s or 0.9 km/h.
    KorvaTrackInfoPtr info = figuresOf(999.6, 3909);
    info->setTrackName(QStringLiteral("夜爬"));
    info->setCreaterName(QStringLiteral("山行者"));
    info->setTotalClimbUp(1500);
    info->setMaxElevation(1200);
    info->setMaxSpeed(2.5);
    info->setSportType(3);
    EXPECT_EQ(TrackSharePicLogic::mileageWith(999), QStringLiteral("999"));
    EXPECT_EQ(TrackSharePicLogic::mileageWith(1000), QStringLiteral("1.0"));
    TrakcShareSubView panel(info, platform::kDefaultWindowSize);
    // The label is used without a null check, so only tags that exist on the panel may be passed;
    // tag 10, for one, has no label.
    const auto value = [&](int tag) { return plainText(panel.labelWithTag(tag)->text()); };
    EXPECT_EQ(value(1), QStringLiteral("999m"));
    EXPECT_EQ(value(2), QStringLiteral("01:05:09"));
    // The seconds travel in the unit and the value ends with the minutes, yet the label as a whole
    // still reads 01:05:09.
    EXPECT_EQ(TrackSharePicLogic::panelStatistic(*info, 2)->unit, QStringLiteral(":09"));
    EXPECT_EQ(value(3), QStringLiteral("0.9km/h"));
    EXPECT_EQ(value(5), QStringLiteral("1500m"));
    EXPECT_EQ(value(6), QStringLiteral("1200m"));
    EXPECT_EQ(value(9), QStringLiteral("9.0km/h"));
    // The captions checked here sit 10 above the tag of their figure: 13 belongs to the average
    // speed in 3, and 16 to the height in 6.
    EXPECT_EQ(panel.labelWithTag(13)->text(), QStringLiteral("平均速度"));
    EXPECT_EQ(panel.labelWithTag(16)->text(), QStringLiteral("最大高度"));
    EXPECT_FALSE(panel.labelWithTag(10));
    // A record with no distance and no time must print 0.0, not the result of dividing zero by
    // zero.
    EXPECT_EQ(TrackSharePicLogic::panelStatistic(*figuresOf(0, 0), 3)->value, QStringLiteral("0.0"));
    ASSERT_TRUE(panel.timeSpanLabel());
    EXPECT_EQ(panel.timeSpanLabel()->y(), panel.ownerLabel()->y()) << "a short span stands beside the owner";
    EXPECT_EQ(panel.geometry().bottom() + 1, platform::kDefaultWindowSize.height());
    // An offset of two widths is the third page, index 2. Setting it in code is no finger swipe,
    // so the end of the scroll is reported by hand.
    panel.scrollView()->setContentOffset(QPointF(2 * platform::kDefaultWindowSize.width(), 0));
    panel.scrollViewDidEndDecelerating(panel.scrollView());
    EXPECT_EQ(panel.pageControl()->currentPage(), 2);
    // The other direction: a click on the page control scrolls the pages. The offset may take a
    // while to arrive, so the test waits for it.
    panel.pageControlClick(0);
    EXPECT_TRUE(testing_support::waitUntil([&] { return panel.scrollView()->contentOffset().x() == 0; }));

    // The panel built earlier keeps its layout checks; the long name is meant for the new, narrow
    // panel, where owner and span no longer fit on one line.
    info->setCreaterName(QStringLiteral("一位名字特别特别长的户外旅行者"));
    TrakcShareSubView narrow(info, QSize(320, 568));
    ASSERT_TRUE(narrow.timeSpanLabel());
    EXPECT_GT(narrow.timeSpanLabel()->y(), narrow.ownerLabel()->y()) << "no room: the span goes under the owner";
    EXPECT_EQ(narrow.timeSpanLabel()->x(), 36);
    // Bold 20 on a screen 320 wide, 25 on a wider one.
    EXPECT_TRUE(narrow.labelWithTag(1)->text().contains(QStringLiteral("font-size:20px"))) << narrow.labelWithTag(1)->text().toStdString();
    EXPECT_TRUE(panel.labelWithTag(1)->text().contains(QStringLiteral("font-size:25px")));

    // Three columns of a panel 335 wide are 112 wide.
    InfoColumnView columns;
    columns.resize(335, 64);
    columns.setItems({{QStringLiteral("a"), {}}, {QStringLiteral("b"), {}}, {QStringLiteral("c"), {}}});
    ASSERT_EQ(columns.columns().size(), 3);
    // 335 / 3 is 111.67, rounded to 112, so the middle column starts at 112. With 7 above, its
    // height of 50 leaves 7 below in the 64 available.
    EXPECT_EQ(columns.columns().at(1)->geometry(), QRect(112, 7, 112, 50));
    // Setting an empty list removes the earlier columns, so a reused view shows no leftovers.
    columns.setItems({});
    EXPECT_TRUE(columns.columns().isEmpty());

    // The swipeable statistics: ascent through the distance formatter, the dots follow.
    auto *screen = new TrackShareViewController;
    screen->setTrackInfo(info);
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    const auto page1 = screen->infoDictionaryOfIndex(1);
    ASSERT_TRUE(page1);
    ASSERT_EQ(page1->size(), 3);
    EXPECT_EQ(page1->at(1).first, QStringLiteral("累计爬升"));
    EXPECT_EQ(page1->at(1).second.string(),
              AttributedStringUtility::formatedStringFromDistance(1500, QFont(), QFont()).string());
    // The previous check uses the same formatter on both sides. This one pins the outcome: 1500 m
    // of ascent is given in kilometres here, while the dark panel shows it as 1500m.
    EXPECT_TRUE(page1->at(1).second.string().contains(QStringLiteral("km")));
    // The pages run from 0 to 2, and an index past them gives no value.
    EXPECT_FALSE(screen->infoDictionaryOfIndex(3));
    EXPECT_EQ(screen->numberOfItems(), 3u);
    screen->pagingView()->setContentOffset(QPointF(screen->pagingView()->width(), 0));
    screen->scrollViewDidEndDecelerating(screen->pagingView());
    EXPECT_EQ(screen->pageControl()->currentPage(), 1);
    testing_support::renderToPng(*window, QStringLiteral("Share/TrackShareViewController"));
}
