/*
 * Checks the map's annotation views: the text, badge, bubble or shape each shows and where it lies
 * relative to its point. A test builds a view over an annotation at 40, 116, changes it through
 * its setters or through the annotation, and reads the geometry back, mostly without a window.
 * Expected sizes that depend on the font are measured with TextSizing, so they hold for whichever
 * font is in use. Reused views are covered too: after a reset or a new annotation, nothing of the
 * former point may remain.
 */
#include "Base/Text/TextSizing.h"
#include "Map/Screens/AnnotationViews/ClusterAnnotationView.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "Map/Kit/AnnotationViews/LocationView.h"
#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"
#include "Map/Screens/AnnotationViews/MarkPointClusterAnnotationView.h"
#include "Map/Screens/AnnotationViews/MilepostAnnotationView.h"
#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Map/Screens/AnnotationViews/NorthCornorAnnotationView.h"
#include "Map/Screens/AnnotationViews/SelectedPointAnnotationView.h"
#include "Platform/UI/ImageView.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

class AnnotationViewsTest : public PendariTest
{
};

std::shared_ptr<PointAnnotation> point(const QString &title = {})
{
    return std::make_shared<PointAnnotation>(LocationCoordinate2D{40, 116}, title);
}

// A picture of a view on a plain map-like ground, so its drawing can be looked at.
void savePicture(AnnotationView &view, const QString &name)
{
    QWidget ground;
    // Twenty more each way, with the view moved in by 10, leaves a margin of 10 on all four sides.
    ground.resize(view.size() + QSize(20, 20));
    ground.setStyleSheet(QStringLiteral("background: rgb(200, 220, 190);"));
    view.setParent(&ground);
    view.move(10, 10);
    view.show();
    testing_support::renderToPng(ground, name);
    // The view belongs to the caller, often on its stack. Left as a child, it would be deleted by
    // the ground's destructor and then a second time by its owner. Taking it out also hides it
    // again.
    view.setParent(nullptr);
}

} // namespace

TEST_F(AnnotationViewsTest, MarkPointClusterShowsBadgeOnlyForClusters)
{
    MarkPointClusterAnnotationView view(point(QStringLiteral("观景台")), QStringLiteral("mark"));
    view.setCount(1);
    EXPECT_FALSE(view.isCluster());
    // isHidden() reads the widget's own hidden state. isVisible() would be false for every child
    // here, because the view itself has not been shown.
    EXPECT_TRUE(view.countLabel()->isHidden());
    EXPECT_FALSE(view.titleBubble()->isHidden()) << "a single mark point keeps its title";

    view.setCount(12);
    EXPECT_TRUE(view.isCluster());
    EXPECT_FALSE(view.countLabel()->isHidden());
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("12"));
    EXPECT_TRUE(view.titleBubble()->isHidden()) << "a cluster shows its count, not one member's title";
    const double textWidth = std::ceil(
        TextSizing::adaptiveLabelSingleLineSizeWithFont(QStringLiteral("12"), view.countLabel()->font()).width());
    const QRect badge = view.countLabel()->geometry();
    EXPECT_EQ(badge.height(), 16);
    // The badge is the text plus 5, but never narrower than its height of 16: a text 9 wide gives
    // 14 and so 16, one 14 wide gives 19.
    EXPECT_EQ(badge.width(), int(std::max(textWidth + 5, 16.0)));
    // QRect::right() is x + width - 1, hence the 1 added to reach the true edge.
    EXPECT_EQ(badge.right() + 1, view.width()) << "the badge sits at the view's right edge";
    savePicture(view, QStringLiteral("Map/MarkPointClusterAnnotationView-12"));

    // Reuse hides the badge before the view shows another point.
    view.reset();
    EXPECT_TRUE(view.countLabel()->isHidden());
    // A point the screen shows without titles stays without one after its cluster dissolves.
    view.setTitleBubbleHidden(true);
    // The title was hidden while the view had no cluster to show, and going back to a count of 1
    // must not bring it out again.
    view.setCount(1);
    EXPECT_TRUE(view.titleBubble()->isHidden());
}

TEST_F(AnnotationViewsTest, ClusterBadgeColours)
{
    struct Case
    {
        bool blue, unique;
        QColor colour;
        int top;
        const char *why;
    };
    // The last case sets both flags to show which one wins. Only the unique location moves the
    // badge, from 0 to -2; the view's centre offset stays zero in all three.
    const Case cases[] = {
        {false, false, Qt::red, 0, "plain clusters are red"},
        {true, false, Qt::blue, 0, "blue when asked"},
        {true, true, QColor::fromRgbF(0.497f, 0.649f, 0.0f), -2, "members on one place win, lifted 2 points"},
    };
    for (const Case &c : cases) {
        ClusterAnnotationView view(point(), QStringLiteral("cluster"));
        EXPECT_EQ(view.count(), 1u);
        view.setBlue(c.blue);
        view.setUniqueLocation(c.unique);
        view.setCount(7);
        EXPECT_EQ(view.badgeColor(), c.colour) << c.why;
        EXPECT_EQ(view.countLabel()->y(), c.top) << c.why;
        EXPECT_EQ(view.countLabel()->text(), QStringLiteral("7"));
        EXPECT_EQ(view.centerOffset(), QPointF());
    }
}

TEST_F(AnnotationViewsTest, MilepostPillFollowsItsAnnotationsTitle)
{
    auto post = point(QStringLiteral("5"));
    MilepostAnnotationView view(post, QStringLiteral("post"));
    const QSizeF text = TextSizing::adaptiveLabelSingleLineSizeWith(QStringLiteral("5"), 16);
    const QSizeF pill = MilepostAnnotationView::pillSizeForTitle(QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(pill.height(), text.height() + 4);
    // Padding is 12 across and 4 down, and the width never falls below the height. A text of 9 by
    // 19 would give a height of 23 and a width of max(21, 23) = 23, so a short number gets a pill
    // as wide as it is high.
    EXPECT_DOUBLE_EQ(pill.width(), std::max(text.width() + 12, text.height() + 4));
    EXPECT_EQ(view.label()->text(), QStringLiteral("5"));
    EXPECT_EQ(view.size(), pill.toSize());
    EXPECT_EQ(view.centerOffset(), QPointF()) << "the pill is centred on the post's place";

    // A reused view shows the new post's number at the new width.
    view.setAnnotation(point(QStringLiteral("128")));
    EXPECT_EQ(view.label()->text(), QStringLiteral("128"));
    EXPECT_GT(view.width(), pill.width());
    savePicture(view, QStringLiteral("Map/MilepostAnnotationView-128"));
}

TEST_F(AnnotationViewsTest, LocationViewBubbleAndTexts)
{
    auto location = std::make_shared<LocationAnnotation>(LocationCoordinate2D{40, 116});
    LocationView view(location, QStringLiteral("location"));
    // The distance is set after the view was built, so the view has to follow later changes of its
    // annotation.
    location->setDistence(1234.9);
    EXPECT_EQ(view.distanceText(), QStringLiteral("1234m")) << "truncated, never rounded up";
    EXPECT_EQ(view.bubbleRect(), QRectF(20, 24, 60, 26));
    EXPECT_TRUE(view.dateText().isEmpty());
    savePicture(view, QStringLiteral("Map/LocationView-distance"));

    location->setDate(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 3), Qt::UTC));
    // With a date the bubble grows up and to both sides, while its foot stays put: 24 + 26 and 4 +
    // 46 both end at 50, and both rectangles are centred on x = 50.
    EXPECT_EQ(view.bubbleRect(), QRectF(0, 4, 100, 46));
    // Only the hour is left open, since it depends on the time zone the UTC date is shown in.
    // Month, day, minutes and seconds must match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^03-09 \\d\\d:05:03$")).match(view.dateText()).hasMatch())
        << view.dateText().toStdString();
    savePicture(view, QStringLiteral("Map/LocationView-time"));
}

TEST_F(AnnotationViewsTest, NorthSectorAndBearingLabel)
{
    struct Case
    {
        double angle;
        bool clockWise;
        QString text;
        bool labelBelow;
        double insideBearing, outsideBearing; // radians from north, probed at half the radius
    };
    // Angles are in radians and the label's degrees are cut, not rounded: 0.5 is 28.6 degrees and
    // reads 28, 2.0 is 114.6 and reads 114. The inside bearing has the sign of the sweep, positive
    // for clockwise and negative for the other way, and the outside one lies across north from it.
    const Case cases[] = {
        {0.5, true, QStringLiteral("28º"), true, 0.25, -0.25},
        {2.0, true, QStringLiteral("114º"), false, 1.5, -0.5},
        {0.5, false, QStringLiteral("28º"), true, -0.25, 0.25},
    };
    for (const Case &c : cases) {
        auto north = std::make_shared<NorthCornorAnnotation>(LocationCoordinate2D{40, 116});
        north->setRadius(50);
        north->setAngle(c.angle);
        north->setClockWise(c.clockWise);
        NorthCornorAnnotationView view(north, QStringLiteral("north"));
        EXPECT_EQ(view.bearingText(), c.text);
        const QRectF box = view.labelBoxRect();
        EXPECT_EQ(box.size(), QSizeF(36, 24));
        EXPECT_DOUBLE_EQ(box.center().x(), 50);
        // The sector's centre is at (50, 100) and its radius is 50. Below, the box starts at 134;
        // above, it starts at 16 and ends at 40, which is 10 clear of the circle's top at 50.
        EXPECT_DOUBLE_EQ(box.top(), c.labelBelow ? 100 + 24 + 10 : 100 - 50 - 24 - 10);
        const auto probe = [](double bearing) {
            // Bearing 0 points up and y grows downwards, so the cosine is subtracted: bearing 0
            // gives (50, 75), and 0.25 gives about (56.2, 75.8). Half the radius keeps the probe
            // well away from the arc.
            return QPointF(50 + 25 * std::sin(bearing), 100 - 25 * std::cos(bearing));
        };
        const QPainterPath sector = view.sectorPath();
        EXPECT_TRUE(sector.contains(probe(c.insideBearing))) << c.text.toStdString() << " clockwise " << c.clockWise;
        EXPECT_FALSE(sector.contains(probe(c.outsideBearing))) << c.text.toStdString() << " clockwise " << c.clockWise;
    }
    auto north = std::make_shared<NorthCornorAnnotation>(LocationCoordinate2D{40, 116});
    north->setAngle(2.0);
    NorthCornorAnnotationView view(north, QStringLiteral("north"));
    savePicture(view, QStringLiteral("Map/NorthCornorAnnotationView-114"));
}

TEST_F(AnnotationViewsTest, SelectedPinStandsOnThePoint)
{
    SelectedPointAnnotationView view(point(), QStringLiteral("pin"));
    // Half of the height 35 is 17.5, and 32 - 17.5 makes the 14.5 used below.
    EXPECT_EQ(view.pinView()->geometry(), QRect(0, 0, 25, 35));
    // The point lies 32 points below the pin's top: the view's centre is 14.5 above it.
    EXPECT_EQ(view.centerOffset(), QPointF(0, -14.5));
}

TEST_F(AnnotationViewsTest, MarkPointTitleBubbleIsHeldBetweenItsBoundsAndTapsReachThePin)
{
    // One character is widened to the lower bound of 40 and forty characters are held at the upper
    // bound of 100. The image case sets bounds of its own and comes out at 60, the image's width.
    struct Case
    {
        const char *what;
        QString title;
        bool image;
        double titleWidth;
    } cases[] = {
        {"one character", QStringLiteral("桥"), false, 40},
        {"long title", QString(40, QChar(0x6865)), false, 100},
        {"image only", QString(), true, 60},
    };
    QImage thumb(60, 60, QImage::Format_ARGB32);
    thumb.fill(Qt::red);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MarkPointAnnotationView view(point(), QStringLiteral("mark"));
        view.resize(34, 31);
        view.setTitle(c.title, MarkPointAnnotationView::Normal);
        if (c.image) {
            view.setMaxTitleBubbleSize({140, 60});
            view.setMinTitleBubbleSize({60, 31.5});
            view.setTitleImage(thumb, MarkPointAnnotationView::Normal);
        }
        // The view is not shown in this loop, so the layout is asked for directly before any
        // geometry is read.
        view.layoutSubviews();
        ASSERT_FALSE(view.titleBubble()->isHidden());
        EXPECT_DOUBLE_EQ(view.titleFrame().width(), c.titleWidth);
        // The bubble is 10 wider than its title: 40 gives 50, 100 gives 110 and 60 gives 70.
        EXPECT_EQ(view.titleBubble()->width(), int(std::ceil(c.titleWidth + 10)));
        EXPECT_EQ(view.titleBubble()->geometry().bottom() + 1, view.imageButton()->geometry().top()) << "it sits on the pin";
        EXPECT_EQ(view.titleBubble()->geometry().center().x(), view.imageButton()->geometry().center().x());
        if (!c.image) {
            EXPECT_DOUBLE_EQ(view.titleFrame().height(), 22.5);
            EXPECT_EQ(view.titleBubble()->height(), 37) << "36.5 points, whole pixels";
        } else {
            // This is 9 under the maximum height of 60 set above, just as the 22.5 of a text title
            // is 9 under 31.5, the maximum a reset view has.
            EXPECT_DOUBLE_EQ(view.titleFrame().height(), 51);
        }
    }

    {
        // As a map screen dresses a new view before the map shows it: the pin keeps the
        // owner's size although the view's resize events arrive only at the show.
        QWidget map;
        // The map is its parent and deletes it at the end of the block, so a plain pointer is
        // enough.
        auto *dressed = new MarkPointAnnotationView(point(), QStringLiteral("mark"), &map);
        dressed->setGeometry(0, 0, 30, 30);
        dressed->setTitle(QStringLiteral("水源"), MarkPointAnnotationView::Normal);
        dressed->layoutSubviews();
        map.show();
        EXPECT_EQ(dressed->pinSize(), QSize(30, 30));
        EXPECT_EQ(dressed->imageButton()->size(), QSize(30, 30));
        // The bubble's height is added on top of the pin's 30. Taking the grown height for the
        // pin's size at the show would stretch the pin.
        EXPECT_EQ(dressed->height(), 30 + dressed->titleBubble()->height());
    }

    MarkPointAnnotationView view(point(), QStringLiteral("mark"));
    view.resize(34, 31);
    EXPECT_TRUE(view.titleBubble()->isHidden()) << "no title, no image: no bubble";
    view.setTitle(QStringLiteral("水源"), MarkPointAnnotationView::Normal);
    // A colour other than white, so that finding white after the reset below proves something.
    view.setTitleColor(Qt::yellow, MarkPointAnnotationView::Normal);
    view.setTitleBubbleHidden(true);
    EXPECT_TRUE(view.titleBubble()->isHidden());
    view.setTitleBubbleHidden(false);
    int taps = 0;
    view.setTarget([&taps](MarkPointAnnotationView *) { ++taps; });
    view.show();
    // The click goes to the bubble itself, in its own coordinates, and must still reach the target
    // set on the view.
    QTest::mouseClick(view.titleBubble(), Qt::LeftButton, {}, view.titleBubble()->rect().center());
    EXPECT_EQ(taps, 1) << "a tap on the bubble is one on the pin";

    view.setMaxTitleBubbleSize({10, 10});
    view.reset();
    EXPECT_TRUE(view.titleBubble()->isHidden());
    EXPECT_EQ(view.maxTitleBubbleSize(), QSizeF(100, 31.5));
    EXPECT_EQ(view.titleColorForState(MarkPointAnnotationView::Normal), QColor(Qt::white));
    // The reset hid the bubble, so a title brings it back first. The click then lands on a bubble
    // in use, and the unchanged count shows that the target was dropped.
    view.setTitle(QStringLiteral("水源"), MarkPointAnnotationView::Normal);
    QTest::mouseClick(view.titleBubble(), Qt::LeftButton, {}, view.titleBubble()->rect().center());
    EXPECT_EQ(taps, 1) << "after a reset taps call nothing";
}
