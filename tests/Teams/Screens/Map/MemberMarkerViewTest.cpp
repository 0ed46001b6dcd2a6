// Member markers and the list of markerMembers at one spot.
#include "Platform/UI/UiTestSupport.h"

#include "Messaging/Kit/Chat/Cells/KorvaIMTitledProfileButton.h"
#include "Teams/Screens/Map/MemberListCalloutView.h"
#include "Teams/Logic/Map/TeamMemberAnnotation.h"
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"
#include "Platform/Foundation/Clock.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The clock is set to this moment for each test, so that the ages shown don't depend on when the
// tests run.
const QDateTime kMarkerNow = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());

// An empty `card` leaves the nickname as the name to show. The position is always 90 seconds old
// against `kMarkerNow`, which reads as one whole minute.
TeamMemberAnnotationPtr markerMember(qint64 uid, const QString &nickName, const QString &card = {}, bool locked = false)
{
    auto annotation = std::make_shared<TeamMemberAnnotation>();
    annotation->memberInfo = std::make_shared<KorvaIMMemberInfo>();
    annotation->memberInfo->uid = uid;
    annotation->memberInfo->nickName = nickName;
    annotation->memberInfo->memberCard = card;
    annotation->memberInfo->mapLock = locked ? 1 : 0;
    annotation->userPosInfo = std::make_shared<KorvaIMUserPosInfo>();
    annotation->userPosInfo->userID = uid;
    annotation->userPosInfo->timeStamp = kMarkerNow.addSecs(-90);
    return annotation;
}

// The uids count from 100 and the names from 1, so the member at index 2 has the uid 102 and the
// name 队员3.
QList<TeamMemberAnnotationPtr> markerMembers(int n)
{
    QList<TeamMemberAnnotationPtr> list;
    for (int i = 0; i < n; ++i)
        list.append(markerMember(100 + i, QStringLiteral("队员%1").arg(i + 1)));
    return list;
}

// Takes picks from the callout and from the marker view in one list, as uid and index. A pick
// without an annotation is recorded with uid 0, which no member made here has.
class MarkerPicks : public MemberListCalloutViewDelegate, public TeamMemberAnnotationViewDelegate
{
public:
    void memberListCalloutView(MemberListCalloutView *, const TeamMemberAnnotationPtr &annotation, int index) override
    {
        picked.append({annotation ? annotation->memberInfo->uid : 0, index});
    }
    void teamMemberAnnotationView(TeamMemberAnnotationView *, const TeamMemberAnnotationPtr &annotation, int index) override
    {
        picked.append({annotation ? annotation->memberInfo->uid : 0, index});
    }
    QList<std::pair<qint64, int>> picked;
};

} // namespace

class MemberMarkerViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        platform::Clock::setNow(kMarkerNow);
        // The host needs a size and must be shown, because the tests tap at points in it and draw
        // it to an image.
        host.resize(375, 300);
        host.show();
    }
    // Callouts and markers are locals of the tests with this widget as parent. They are destroyed
    // before it and leave its children by themselves, so the host doesn't delete them a second
    // time.
    QWidget host;
};

TEST_F(MemberMarkerViewTest, CalloutSizeArrowsAndScrollingByTheNumberOfMembers)
{
    // Up to four members the width is the content plus 10: 65 × 4 - 5 + 10 = 265. From five on it
    // stays at 295 with the arrows, and the content scrolls by 65 for each member above four.
    struct Case
    {
        int count;
        int width;
        bool arrows;
        int rightEnd; // where the right arrow stops
    };
    for (const Case &c : {Case{1, 70, false, 0}, Case{4, 265, false, 0}, Case{5, 295, true, 65}, Case{6, 295, true, 130}}) {
        SCOPED_TRACE(c.count);
        MemberListCalloutView callout(QRect(100, 10, 100, 84), &host);
        // Taken before the setup, since that is what changes the width.
        const int centre = callout.geometry().center().x();
        callout.setupWithMemberList(markerMembers(c.count));
        EXPECT_EQ(callout.width(), c.width);
        // One pixel is allowed because a centre in whole pixels shifts when the width turns from
        // even to odd.
        EXPECT_LE(std::abs(callout.geometry().center().x() - centre), 1) << "grown about its centre";
        // The callout hasn't been shown, so `isVisible()` would be false for both arrows.
        // `isVisibleTo` asks whether they would show along with it.
        EXPECT_EQ(callout.leftButton()->isVisibleTo(&callout), c.arrows);
        EXPECT_EQ(callout.rightButton()->isVisibleTo(&callout), c.arrows);
        EXPECT_EQ(callout.profileButtons().size(), c.count);
        EXPECT_EQ(callout.count(), quint64(c.count));
        // Each button takes 65 with its gap, and the last one has no gap of 5 after it: six
        // members give 385.
        EXPECT_EQ(callout.contentWidth(), 65 * c.count - 5);
        callout.leftButtonTapped();
        EXPECT_EQ(callout.contentOffset(), 0) << "the left arrow stays at the start";
        // Four taps are more than the two that six members need, so the offset must stop at the
        // end: 385 - 130 leaves 255, the width of four buttons.
        for (int i = 0; i < 4; ++i)
            callout.rightButtonTapped();
        EXPECT_EQ(callout.contentOffset(), c.rightEnd);
    }
    // A fast fling to the right snaps to whole buttons, at most count × 65.
    MemberListCalloutView callout(QRect(0, 0, 100, 84), &host);
    callout.setupWithMemberList(markerMembers(6));
    // The fling's target is 390 although the arrows stop at 130 for six members: the snapping is
    // bounded by the count and not by the visible width.
    EXPECT_EQ(callout.snappedOffset(50, 0), 65 * 6);
    // Without speed the nearest whole button counts: 97.5 / 65 = 1.5 goes up to 2, which is 130,
    // while 90 / 65 = 1.38 goes down to 1, which is 65.
    EXPECT_EQ(callout.snappedOffset(0, 97.5), 130) << "halves away from zero";
    EXPECT_EQ(callout.snappedOffset(0, 90), 65);
    // A fling to the left from the start must not give a negative offset.
    EXPECT_EQ(callout.snappedOffset(-50, 0), 0);
}

TEST_F(MemberMarkerViewTest, CalloutTitlesPicksAndATapOutsideClosesIt)
{
    MarkerPicks picks;
    MemberListCalloutView callout(QRect(50, 20, 100, 84), &host);
    callout.setDelegate(&picks);
    // Ann has no card name and Bob has one, so the two buttons cover both sources of the title.
    callout.setupWithMemberList({markerMember(1, QStringLiteral("Ann")), markerMember(2, QStringLiteral("Bob"), QStringLiteral("老包"))});
    const QList<QWidget *> buttons = callout.profileButtons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(static_cast<KorvaIMTitledProfileButton *>(buttons.at(0))->title(), QStringLiteral("Ann")) << "no card: the nickname";
    EXPECT_EQ(static_cast<KorvaIMTitledProfileButton *>(buttons.at(1))->title(), QStringLiteral("老包"));
    callout.show();
    ASSERT_TRUE(callout.isShown());
    static_cast<QAbstractButton *>(buttons.at(1))->click();
    ASSERT_EQ(picks.picked.size(), 1);
    // Uid 2 at index 1: the index is the position in the list given to the setup.
    EXPECT_EQ(picks.picked.at(0), (std::pair<qint64, int>{2, 1}));
    EXPECT_TRUE(callout.isShown()) << "a pick keeps it open";

    // A tap inside does nothing; one outside closes it, and the widget under it still gets it.
    QPushButton under(&host);
    // Well clear of the callout, which starts at 50, 20. The tap at 330, 220 lands in the middle
    // of this button.
    under.setGeometry(300, 200, 60, 40);
    under.show();
    int underTaps = 0;
    // The counter shows that the tap which closes the callout isn't swallowed on its way.
    QObject::connect(&under, &QPushButton::clicked, [&underTaps] { ++underTaps; });
    // A point 70 below the callout's top edge is still inside the height of 84 it was made with.
    ui_testing::tap(&host, QPointF(callout.geometry().center().x(), callout.y() + 70));
    QApplication::processEvents();
    EXPECT_TRUE(callout.isShown());
    ui_testing::tap(&host, QPointF(330, 220));
    QApplication::processEvents();
    EXPECT_FALSE(callout.isShown());
    EXPECT_EQ(underTaps, 1);
    // The second round shows that closing works again after a new `show()`, and not just the first
    // time.
    callout.show();
    EXPECT_TRUE(callout.isShown()) << "shown again with a new watch of the window";
    ui_testing::tap(&host, QPointF(330, 220));
    QApplication::processEvents();
    EXPECT_FALSE(callout.isShown());
}

TEST_F(MemberMarkerViewTest, MarkerShowsNameAgeLockAndLetsTouchesBesideItThrough)
{
    // The age takes the title's place when the name is off, and moves to the subtitle only when
    // both are on. With neither there is no bubble.
    struct Case
    {
        bool name, time;
        bool bubble;
        QString title;
        bool subtitle;
    };
    const TeamMemberAnnotationPtr ann = markerMember(1, QStringLiteral("Ann"));
    // 90 seconds are shown as 1 minute: the rest is dropped and not rounded up to 2.
    const QString age = ann->ageText();
    EXPECT_EQ(age, QStringLiteral("1分钟前"));
    for (const Case &c : {Case{true, false, true, QStringLiteral("Ann"), false}, Case{false, true, true, age, false},
                          Case{true, true, true, QStringLiteral("Ann"), true}, Case{false, false, false, QString(), false}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(c.time).toStdString());
        // The options belong to the annotation, so they are set before the view is made from it,
        // and each case gets a new view.
        ann->isShowMemberName = c.name;
        ann->isShowMemberLocationTime = c.time;
        TeamMemberAnnotationView view(ann, TeamMemberAnnotationView::kReuseIdentifier, &host);
        EXPECT_EQ(view.isBubbleShown(), c.bubble);
        // The last case has no bubble and so no title worth comparing.
        if (c.bubble) {
            EXPECT_EQ(view.shownTitle(), c.title);
        }
        EXPECT_EQ(!view.shownSubtitle().isEmpty(), c.subtitle);
        if (c.subtitle) {
            EXPECT_EQ(view.shownSubtitle(), age);
        }
    }

    ann->isShowMemberName = true;
    ann->isShowMemberLocationTime = true;
    TeamMemberAnnotationView view(ann, TeamMemberAnnotationView::kReuseIdentifier, &host);
    view.move(100, 100);
    view.show();
    // Equal cache keys mean the same shared image data, so this compares which picture is used
    // without comparing pixels.
    EXPECT_EQ(view.imageForState(MarkPointAnnotationView::Normal).cacheKey(),
              TeamMemberAnnotationView::memberPositionImage(false).cacheKey());
    EXPECT_EQ(view.placementRect().size(), QSize(36, 36));
    // The view must be clearly wider than its 36 pixel image, or the point tested at x = 0 would
    // not lie beside the image.
    ASSERT_GT(view.width(), 60) << "as wide as the name bubble";
    EXPECT_TRUE(view.pointInside(view.placementRect().center()));
    EXPECT_FALSE(view.pointInside(QPoint(0, view.placementRect().center().y()))) << "beside the image, the map's";
    // The view is reused for another member here, so the image has to change with the annotation
    // and not only when the view is made.
    view.setAnnotation(markerMember(2, QStringLiteral("Bob"), {}, true));
    EXPECT_EQ(view.imageForState(MarkPointAnnotationView::Normal).cacheKey(),
              TeamMemberAnnotationView::memberPositionImage(true).cacheKey())
        << "a locked member";

    // Two taps: the list opens and closes; a new marker closes it too; picks reach the delegate.
    MarkerPicks picks;
    view.setDelegate(&picks);
    // The same call opens the list and, when it is open, closes it. The members are made anew each
    // time, so what counts is whether a list is shown and not whether it is the same one.
    view.displayMemberList(markerMembers(3));
    ASSERT_TRUE(view.isMemberListShown());
    EXPECT_GE(view.width(), view.memberListView()->width()) << "the view holds the list";
    testing_support::renderToPng(host, QStringLiteral("TeamMap/member_marker_list"));
    static_cast<QAbstractButton *>(view.memberListView()->profileButtons().at(2))->click();
    ASSERT_EQ(picks.picked.size(), 1);
    // The third member of `markerMembers(3)`: 100 + 2 = 102, at index 2.
    EXPECT_EQ(picks.picked.at(0), (std::pair<qint64, int>{102, 2}));
    view.displayMemberList(markerMembers(3));
    EXPECT_FALSE(view.isMemberListShown());
    // Opened once more, so that the new annotation has a list to close.
    view.displayMemberList(markerMembers(3));
    view.setAnnotation(ann);
    EXPECT_FALSE(view.isMemberListShown()) << "another markerMember dismisses the list";
}
