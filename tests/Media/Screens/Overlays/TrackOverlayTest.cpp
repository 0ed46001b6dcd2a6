// The track watermark: its figures and their texts, its fit to the photo, the track line of
// every segment in one frame, the place name from geocoding and the two buttons.

#include "Media/Logic/Overlays/QXTrackOverlayLogic.h"
#include "Media/Screens/Overlays/QXTrackOverlayView.h"
#include "Media/Logic/Editor/OverlayTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/Dispatch.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

using overlay_test::PhotoStage;

namespace {

// Fixed in UTC so that elapsed times come out the same in whatever time zone the tests run. The
// fixes, the end time and the mark point are offsets from this instant.
const QDateTime kTrackStart = QDateTime::fromSecsSinceEpoch(1462091400, Qt::UTC);

TrackPointRecord trackOverlayFix(double lat, double lon, double seconds)
{
    TrackPointRecord r;
    r.latitude = lat;
    r.longitude = lon;
    r.altitude = 1800;
    r.horizontalAccuracy = 5;
    // The caller gives seconds after kTrackStart, but the record holds absolute seconds since the
    // epoch, so the start is added here. Altitude and accuracy are the same for all the fixes,
    // which leaves position and time as the only differences between points.
    r.time = double(kTrackStart.toSecsSinceEpoch()) + seconds;
    return r;
}

TrackSegment trackOverlaySegment(const QList<TrackPointRecord> &points)
{
    return TrackSegment(points.constData(), quint64(points.size()));
}

// Two segments with a gap between them: the western one ends at 120.02, the eastern one
// starts at 120.05. The mark point was taken 1 h 2 min 3 s after the start.
KorvaTrackDataPtr trackOverlayTwoSegments(TrackPointDataPtr *markOut = nullptr, const QString &address = QString())
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("北山环线"));
    info->setStartTime(kTrackStart);
    info->setEndTime(kTrackStart.addSecs(7200));
    // The mileage is deliberately far from the straight line between start and mark point, which
    // is a little over 2 km for these coordinates. The tests can therefore tell which of the two a
    // distance was taken from.
    info->setTotalMileage(8642);
    // The pause lies between 1200 s and 4000 s. In longitude the track covers 120.00 to 120.06,
    // and the pixel columns checked further down are worked out from these numbers.
    const TrackSegmentList segments{
        trackOverlaySegment({trackOverlayFix(30.00, 120.00, 0), trackOverlayFix(30.00, 120.01, 600),
                             trackOverlayFix(30.01, 120.02, 1200)}),
        trackOverlaySegment({trackOverlayFix(30.00, 120.05, 4000), trackOverlayFix(30.02, 120.06, 5000)}),
    };
    auto mark = std::make_shared<TrackPointData>();
    mark->setName(QStringLiteral("北山顶"));
    // With the default argument the address is a null string, so the point has only its name to
    // show and asks for geocoding. Tests that want a settled place name pass an address.
    mark->setAddress(address);
    mark->setCoordinate(QGeoCoordinate(30.01, 120.02));
    mark->setAltitude(2500.26);
    mark->setCreateTime(kTrackStart.addSecs(3723));
    mark->setPointType(TrackPointData::kMarkPointType);
    // The caller gets the same shared object that the track holds, not a copy. Changing the time
    // or address through it afterwards also changes the point inside the track.
    if (markOut)
        *markOut = mark;
    return KorvaTrackData::create(segments, TrackPointDataList{mark}, info);
}

// Which columns of a picture hold any drawn pixel.
QList<bool> trackOverlayInkedColumns(const QImage &image)
{
    // The index is a column of image pixels, not of layout points. A column counts as soon as one
    // pixel has alpha above 0, so the soft edge of an antialiased line counts too. The inner loop
    // stops at the first such pixel.
    QList<bool> columns(image.width(), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height() && !columns[x]; ++y)
            columns[x] = qAlpha(image.pixel(x, y)) > 0;
    return columns;
}

} // namespace

TEST(QXTrackOverlayLogic, FiguresReadInMetresOrKilometresAndTheUnitApart)
{
    struct Case
    {
        double metres;
        const char *number, *unit;
        const char *why;
    };
    // The limit is strict: exactly 1000 stays in metres, while 1000.01 is divided by 1000 and
    // rounds to 1.00 km. Zero must give a proper figure too, since a point without a track shows
    // it.
    const Case distances[] = {
        {1000, "1000.00", "m", "1000 m is not yet above a kilometre"},
        {1000.01, "1.00", "km", "above 1000 m in kilometres"},
        {1500, "1.50", "km", "two decimals"},
        {0, "0.00", "m", "no track summary"},
    };
    for (const Case &c : distances) {
        const QXTrackOverlayLogic::Figure figure = QXTrackOverlayLogic::distanceFigure(c.metres);
        EXPECT_EQ(figure.number, QString::fromUtf8(c.number)) << c.why;
        EXPECT_EQ(figure.unit, QString::fromUtf8(c.unit)) << c.why;
    }
    // Altitude has one decimal where distance has two, so 2500.26 rounds up to 2500.3. It stays in
    // metres although it is above 1000.
    EXPECT_EQ(QXTrackOverlayLogic::altitudeFigure(2500.26).number, QStringLiteral("2500.3"));
    EXPECT_EQ(QXTrackOverlayLogic::altitudeFigure(2500.26).unit, QStringLiteral("m"));
}

TEST(QXTrackOverlayLogic, ValuesComeFromTheMarkPointAndItsTrack)
{
    TrackPointDataPtr mark;
    const KorvaTrackDataPtr track = trackOverlayTwoSegments(&mark);
    // The last argument chooses the source of the distance: true means no recording is going on
    // and gives the straight line from the start, false gives the track's mileage.
    const QXTrackOverlayLogic::Values idle = QXTrackOverlayLogic::values(mark, track, true);
    // Rebuilt from the first fix and the mark point, so the expected distance comes from the
    // platform's own calculation and not from a number typed in here. A centimetre of tolerance
    // allows for rounding on the way.
    const platform::Location start({30.00, 120.00}, 1800, 10, 10, -1, -1, kTrackStart);
    const platform::Location photoPlace({30.01, 120.02}, 2500.26, 10, 10, -1, -1, mark->createTime());
    EXPECT_NEAR(idle.distance, start.distanceFromLocation(photoPlace), 0.01) << "as the crow flies from the start";
    EXPECT_EQ(idle.duration, QStringLiteral("01:02:03"));
    EXPECT_DOUBLE_EQ(idle.altitude, 2500.26);
    EXPECT_EQ(idle.placeName, QStringLiteral("北山顶")) << "the name while there is no address";
    EXPECT_TRUE(idle.needsGeocoding);

    // While a recording runs or is paused the mileage is shown.
    EXPECT_DOUBLE_EQ(QXTrackOverlayLogic::values(mark, track, false).distance, 8642);

    // Without a photo time the whole track's time; an address is the place name.
    mark->setCreateTime(QDateTime());
    mark->setAddress(QStringLiteral("文一西路"));
    const QXTrackOverlayLogic::Values untimed = QXTrackOverlayLogic::values(mark, track, false);
    EXPECT_EQ(untimed.duration, QStringLiteral("02:00:00"));
    EXPECT_EQ(untimed.placeName, QStringLiteral("文一西路"));
    EXPECT_FALSE(untimed.needsGeocoding);

    // A point of no track: zeros, shown as such.
    auto lonely = std::make_shared<TrackPointData>();
    // Both a null track and a point with nothing set are valid input. The duration is still a full
    // text of zeros, so the label keeps its shape.
    const QXTrackOverlayLogic::Values none = QXTrackOverlayLogic::values(lonely, nullptr, true);
    EXPECT_EQ(none.distance, 0);
    EXPECT_EQ(none.duration, QStringLiteral("00:00:00"));
    EXPECT_TRUE(none.placeName.isEmpty());
}

TEST(QXTrackOverlayLogic, TheWatermarkFitsThePhotoShown)
{
    struct Case
    {
        double photoHeight;
        QRectF box;
        double logoScale;
        QXTrackOverlayLogic::Fonts fonts;
        double gap, userBottomAbovePhoto;
        const char *why;
    };
    // The overlay is a 375 x 667 phone screen, and the photo starts 100 below its top in all the
    // cases. The right edge of the box stays at 360, 15 in from the overlay's edge, while its left
    // edge moves as the box shrinks.
    const QSizeF overlay(375, 667);
    const double top = 100;
    // The logo follows the side of the box against its full 80: a side of 25 gives 25 / 80 =
    // 0.3125. Empty braces for the fonts mean the default sizes. The fonts stay above zero even
    // when the box has shrunk to nothing.
    const Case cases[] = {
        {120, {280, top + 15, 80, 80}, 1, {}, 6, 6, "120 high: full box inside the photo, gap 6"},
        {60, {335, top + 15, 25, 25}, 25.0 / 80, {4, 6, 6, 6, 15}, 0, 0, "60 high: small box, small fonts, no gap"},
        {281.25, {280, top + 15, 80, 80}, 1, {}, 10, 15, "a landscape photo on the screen"},
        {600, {280, 55, 80, 80}, 1, {}, 10, 15, "nearly the whole screen: the box keeps its place"},
        {20, {360, top + 15, 0, 0}, 0, {1, 2, 2, 2, 5}, 0, 0, "too small for the box"},
    };
    for (const Case &c : cases) {
        const QRectF photo(0, top, 375, c.photoHeight);
        const QXTrackOverlayLogic::Layout layout = QXTrackOverlayLogic::layout(photo, overlay, 667);
        EXPECT_EQ(layout.box, c.box) << c.why;
        EXPECT_DOUBLE_EQ(layout.logoScale, c.logoScale) << c.why;
        EXPECT_EQ(layout.fonts, c.fonts) << c.why;
        EXPECT_DOUBLE_EQ(layout.gap, c.gap) << c.why;
        // The bottom of a QRectF is exactly top plus height. For the landscape case that is 100 +
        // 281.25 = 381.25, and 15 less puts the foot of the user line at 366.25.
        EXPECT_DOUBLE_EQ(layout.userBottom, photo.bottom() - c.userBottomAbovePhoto) << c.why;
    }
}

TEST(QXTrackOverlayLogic, EverySegmentIsDrawnInTheFrameOfTheWholeTrack)
{
    const KorvaTrackDataPtr track = trackOverlayTwoSegments();
    // One polygon comes back for each segment, and they go to the drawing together. Scaling them
    // one at a time would stretch both to the full width and lose the gap between them.
    const QList<QPolygonF> lines = QXTrackOverlayLogic::trackLines(track->trackSegments());
    ASSERT_EQ(lines.size(), 2);
    const QImage image = QXTrackOverlayLogic::drawTrackLines(lines, 160, Qt::white);
    // Bounded by the box, whatever the track's size in map points (millions here).
    ASSERT_EQ(image.size(), QSize(160, 160));
    // The track is wider than it is high, so its width decides the scale. On 160 pixels the west
    // segment reaches to about column 53 and the east one begins at about 133. The loop checks
    // only 62 to 124, which leaves room for the thickness of the line.
    const QList<bool> columns = trackOverlayInkedColumns(image);
    // The track spans 0.06 degrees of longitude: the west segment the first third, the east
    // one the last sixth, nothing between 120.02 and 120.05.
    EXPECT_TRUE(columns[10]) << "west segment";
    EXPECT_TRUE(columns[150]) << "east segment, where it lies, not moved onto the west one";
    for (int x = 62; x < 125; ++x)
        EXPECT_FALSE(columns[x]) << "the gap between the segments, column " << x;

    // A null image, not an empty 160 x 160 one, is the sign for nothing to draw. The view test
    // below relies on it when a track without segments leaves the old picture standing.
    EXPECT_TRUE(QXTrackOverlayLogic::drawTrackLines({}, 160, Qt::white).isNull()) << "no line, no picture";
}

class QXTrackOverlayViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        m_stage = std::make_unique<PhotoStage>(overlay_test::photo(4000, 3000));
        // The stage is the parent and so owns the overlay. m_overlay is a plain pointer that must
        // not be used once m_stage has been reset.
        m_overlay = new QXTrackOverlayView(m_stage.get());
        m_overlay->setDelegate(m_stage.get());
        m_overlay->setGeometry(m_stage->rect());
    }
    void TearDown() override
    {
        // Takes the overlay down with the stage before the base class cleans up. A test may
        // already have reset the stage itself; a second reset does nothing.
        m_stage.reset();
        PendariTest::TearDown();
    }
    // As the editor does it: the track, then the mark point, then once shown a reload.
    void open(const KorvaTrackDataPtr &track, const TrackPointDataPtr &mark)
    {
        m_overlay->setTrackData(track);
        m_overlay->setTrackPoint(mark);
        m_stage->show();
        m_overlay->reloadData();
        // The line is drawn in the background, so the picture can be read only after the drawing
        // flag has dropped. The events processed afterwards let layout and label updates settle
        // before positions are compared.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !m_overlay->isDrawingThumbnail(); }));
        QApplication::processEvents();
    }

    std::unique_ptr<PhotoStage> m_stage;
    QXTrackOverlayView *m_overlay = nullptr;
};

TEST_F(QXTrackOverlayViewTest, ATwoSegmentTrackShowsItsLineAndFiguresOverThePhoto)
{
    TrackPointDataPtr mark;
    // The address is given so that the place name is settled from the start and does not depend on
    // a geocoder's answer.
    const KorvaTrackDataPtr track = trackOverlayTwoSegments(&mark, QStringLiteral("北高峰"));
    open(track, mark);

    const QXTrackOverlayLogic::Figure distance = QXTrackOverlayLogic::distanceFigure(m_overlay->distence());
    EXPECT_EQ(distance.unit, QStringLiteral("km"));
    EXPECT_TRUE(m_overlay->distenceLabel()->text().contains(distance.number));
    EXPECT_EQ(m_overlay->durationLabel()->text(), QStringLiteral("01:02:03"));
    EXPECT_TRUE(m_overlay->altitudeLabel()->text().contains(QStringLiteral("2500.3")));
    EXPECT_EQ(m_overlay->nameLabel()->text(), QStringLiteral("北高峰"));
    EXPECT_EQ(m_overlay->userLabel()->text(), QStringLiteral("via 维克萨途岚宝"));

    // The line of both segments, in the box at the top right of the photo.
    ASSERT_FALSE(m_overlay->thunbImage().isNull());
    // The picture has twice the box's 80 points in each direction. Column 90 below falls in the
    // gap, which runs from about 53 to 133.
    EXPECT_EQ(m_overlay->thunbImage().size(), QSize(160, 160));
    const QList<bool> columns = trackOverlayInkedColumns(m_overlay->thunbImage());
    EXPECT_TRUE(columns[10] && columns[150]);
    EXPECT_FALSE(columns[90]);
    const QRectF photo = m_stage->photoRect();
    EXPECT_EQ(m_overlay->thunbContainer()->geometry(), QRect(280, qRound(photo.top() + 15), 80, 80));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. The 1
    // added here and below turns it into the real edge, so the 5 is the gap between box and logo.
    EXPECT_EQ(m_overlay->logoImageView()->geometry().top(), m_overlay->thunbContainer()->geometry().bottom() + 1 + 5);
    // The lines stack upwards from the photo's foot.
    EXPECT_EQ(m_overlay->userLabel()->geometry().bottom() + 1, std::lround(photo.bottom() - 15));
    EXPECT_EQ(m_overlay->nameLabel()->geometry().bottom() + 1 + 10, m_overlay->userLabel()->geometry().top());
    EXPECT_LT(m_overlay->distenceLabel()->geometry().bottom(), m_overlay->durationLabel()->geometry().top());
    EXPECT_GT(m_overlay->distenceLabel()->geometry().top(), photo.top());
    testing_support::renderToPng(*m_stage, QStringLiteral("Media/QXTrackOverlayView"));

    // A reload draws the line afresh; no line leaves the box as it was.
    const qint64 before = m_overlay->thunbImage().cacheKey();
    // The track has an info but no segments, and the mark point is then taken away as well. The
    // figures must fall back to zeros even though the picture stays.
    m_overlay->setTrackData(KorvaTrackData::create({}, TrackPointDataList{}, KorvaTrackInfo::create()));
    m_overlay->setTrackPoint(nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_overlay->isDrawingThumbnail(); }));
    EXPECT_EQ(m_overlay->thunbImage().cacheKey(), before);
    EXPECT_EQ(m_overlay->durationLabel()->text(), QStringLiteral("00:00:00"));
}

TEST_F(QXTrackOverlayViewTest, APlaceWithoutAddressIsNamedByGeocoding)
{
    struct Answer
    {
        // No value means the lookup failed, while a placemark with empty fields means it succeeded
        // but found nothing to say. Both must leave the shown name alone. When both fields are
        // filled, the first one, the street, wins over the place's name.
        std::optional<KRPlaceMark> place;
        QString error;
        const char *shown;
        const char *why;
    };
    const Answer answers[] = {
        {KRPlaceMark{QStringLiteral("文一西路"), QStringLiteral("西溪")}, {}, "文一西路", "the street"},
        {KRPlaceMark{QString(), QStringLiteral("西溪湿地")}, {}, "西溪湿地", "the place's name without a street"},
        {std::nullopt, QStringLiteral("no network"), "北山顶", "a failure keeps the name"},
        {KRPlaceMark{}, {}, "北山顶", "an empty placemark says nothing"},
    };
    for (const Answer &answer : answers) {
        QList<KRLocationService::PlaceMarkAnswer> asked;
        QList<platform::LocationCoordinate2D> where;
        // The fake geocoder only stores the reply, so the test decides when the answer arrives. It
        // refers to lists local to this pass, which is why each pass installs its own before
        // opening a track.
        KRLocationService::sharedService().setPlaceMarkGeocoder(
            [&](const platform::LocationCoordinate2D &point, KRLocationService::PlaceMarkAnswer reply) {
                where.append(point);
                asked.append(std::move(reply));
            });
        TrackPointDataPtr mark;
        const KorvaTrackDataPtr track = trackOverlayTwoSegments(&mark);
        open(track, mark);
        ASSERT_FALSE(asked.isEmpty()) << answer.why;
        EXPECT_EQ(where.last(), (platform::LocationCoordinate2D{30.01, 120.02}));
        EXPECT_EQ(m_overlay->nameLabel()->text(), QStringLiteral("北山顶")) << "the name until the answer";
        // Setting the point and reloading may each start a lookup, so more than one reply can be
        // waiting. The latest one belongs to the state now shown.
        asked.last()(answer.place, answer.error);
        QApplication::processEvents();
        EXPECT_EQ(m_overlay->nameLabel()->text(), QString::fromUtf8(answer.shown)) << answer.why;
        // The address is written into the point only when the answer gave a name. After a failure
        // or an empty placemark it stays empty, so the fallback name is not mistaken for an
        // address.
        const bool named = QString::fromUtf8(answer.shown) != QStringLiteral("北山顶");
        EXPECT_EQ(mark->address(), named ? QString::fromUtf8(answer.shown) : QString()) << answer.why;
    }

    // An answer after the overlay is gone only names the point.
    QList<KRLocationService::PlaceMarkAnswer> late;
    KRLocationService::sharedService().setPlaceMarkGeocoder(
        [&](const platform::LocationCoordinate2D &, KRLocationService::PlaceMarkAnswer reply) { late.append(reply); });
    TrackPointDataPtr mark;
    // open() takes the mark by reference, so it sees the pointer filled in by the first argument
    // whichever argument is evaluated first.
    open(trackOverlayTwoSegments(&mark), mark);
    ASSERT_FALSE(late.isEmpty());
    // The overlay dies with its stage while the test still holds the mark point. The stored reply
    // must therefore work without touching the view.
    m_stage.reset();
    late.last()(KRPlaceMark{QStringLiteral("灵隐路"), {}}, {});
    QApplication::processEvents();
    EXPECT_EQ(mark->address(), QStringLiteral("灵隐路"));
}

TEST_F(QXTrackOverlayViewTest, ButtonsReachTheHostAndStayOutOfThePicture)
{
    TrackPointDataPtr mark;
    open(trackOverlayTwoSegments(&mark, QStringLiteral("北高峰")), mark);
    EXPECT_EQ(m_overlay->backButton()->geometry(), QRect(0, 0, 49, 49));
    EXPECT_EQ(m_overlay->shareButton()->geometry(), QRect(375 - 49, 0, 49, 49));
    m_overlay->backButton()->click();
    m_overlay->shareButton()->click();
    EXPECT_EQ(m_stage->backs, QList<QWidget *>{m_overlay->backButton()});
    EXPECT_EQ(m_stage->shares, QList<QWidget *>{m_overlay->shareButton()});

    // Preparing hides the buttons and ending shows them again, so the two calls belong together
    // around taking the picture. isHidden() looks at the button's own state, independent of
    // whether its parents are on screen.
    m_overlay->prepareSnapshotImage();
    EXPECT_TRUE(m_overlay->backButton()->isHidden());
    EXPECT_TRUE(m_overlay->shareButton()->isHidden());
    EXPECT_FALSE(m_overlay->thunbContainer()->isHidden()) << "the watermark itself is in the picture";
    m_overlay->endSnapshotImage();
    EXPECT_FALSE(m_overlay->backButton()->isHidden());
    EXPECT_FALSE(m_overlay->shareButton()->isHidden());

    // Without a host the buttons do nothing and the whole overlay counts as the photo.
    m_overlay->setDelegate(nullptr);
    m_overlay->backButton()->click();
    EXPECT_EQ(m_stage->backs.size(), 1);
    // Layout is asked for by hand, since removing the delegate does not change the geometry. With
    // the whole 667 counted as the photo, the box sits at 55, as in the nearly full screen case
    // above.
    m_overlay->layoutSubviews();
    EXPECT_EQ(m_overlay->thunbContainer()->geometry(), QRect(280, 55, 80, 80));
}

TEST_F(QXTrackOverlayViewTest, TheUserLineNamesTheLoggedInUser)
{
    struct Case
    {
        bool loggedIn;
        const char *nickName, *userName;
        const char *line;
    };
    // An empty nickname falls back to the user name. In the last case the same user is still
    // saved, so only the login flag decides whether the line names anyone.
    const Case cases[] = {
        {true, "山风", "13800000000", "-- ID : 山风 via 维克萨途岚宝"},
        {true, "", "13800000000", "-- ID : 13800000000 via 维克萨途岚宝"},
        {false, "山风", "13800000000", "via 维克萨途岚宝"},
    };
    for (const Case &c : cases) {
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = 1001;
        me->nickName = QString::fromUtf8(c.nickName);
        me->userName = QString::fromUtf8(c.userName);
        AccountManager::saveLoggedUserInfo(me);
        AccountManager::setHasLoggedIn(c.loggedIn);
        // A fresh overlay is built after the account is set, and its line is read without giving
        // it a track, point or delegate: construction alone fills it.
        QXTrackOverlayView overlay;
        EXPECT_EQ(overlay.userLabel()->text(), QString::fromUtf8(c.line));
    }
    // The login state is static and outlives the fixture, so it is put back for the tests that
    // expect the line without a name.
    AccountManager::setHasLoggedIn(false);
}
