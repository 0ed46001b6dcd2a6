/*
 * Checks the row with the mark button, the state text and the pause button. The first test stores
 * a recording and a status in the suite, reloads one view again and again and reads the text and
 * picture name it chose; the second measures the layout. Text and picture are decided separately,
 * so a paused recording can change its picture and keep its name.
 */
#include "TodayWidgetFixture.h"

#include "TodayWidget/TodayRecordActionView.h"

#include <QAbstractButton>
#include <QLabel>

class TodayWidgetActionRowTest : public TodayWidgetTest
{
};

TEST_F(TodayWidgetActionRowTest, TheStateNamesTheRecordingAndThePictureFollowsTheStatus)
{
    struct Case
    {
        qint64 trackType;
        qint64 sportType;
        qint64 status;
        const char *state;
        const char *picture;
    };
    // The pause picture goes with status 2 alone; 0, 1 and 3 show the other one. Status 1 or 3
    // replaces the name with the paused text for track type 0, while types 1 and 4 keep theirs.
    const Case cases[] = {
        {1, -1, 2, "驾车中", "icon_today_pause"},
        {1, -1, 1, "驾车中", "icon_today_stop"}, // a paused drive keeps its name
        {3, -1, 2, "轮船中", "icon_today_pause"},
        {4, -1, 3, "飞行中", "icon_today_stop"},
        {0, 18, 2, "徒步中", "icon_today_pause"},
        {0, 18, 3, "暂停中", "icon_today_stop"},
        {0, 1, 1, "暂停中", "icon_today_stop"},
        {0, 1, 2, "跑步中", "icon_today_pause"},
        {2, -1, 2, "轨迹记录中", "icon_today_pause"},
        {0, -1, 2, "轨迹记录中", "icon_today_pause"},
        {0, 500, 2, "轨迹记录中", "icon_today_pause"}, // neither a type nor a position of the table
        {0, 18, 0, "徒步中", "icon_today_stop"},
    };
    TodayRecordActionView view;
    view.resize(279, 44);
    for (const Case &c : cases) {
        setRecording(c.trackType, c.sportType);
        setStatus(c.status);
        view.reloadData();
        EXPECT_EQ(view.stateLabel()->text(), QString::fromUtf8(c.state)) << c.trackType << "/" << c.sportType << "/" << c.status;
        EXPECT_EQ(view.pauseImageName(), QString::fromUtf8(c.picture)) << c.trackType << "/" << c.sportType << "/" << c.status;
    }
}

TEST_F(TodayWidgetActionRowTest, TheButtonsAreSquaresFifteenFromTheEnds)
{
    TodayRecordActionView view;
    view.resize(279, 44);
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is read
    // after this.
    view.show();
    EXPECT_EQ(view.pauseImageName(), QStringLiteral("icon_today_pause")) << "before the first reload";
    EXPECT_EQ(view.addMarkButton()->geometry(), QRect(15, 0, 44, 44));
    EXPECT_EQ(view.pauseButton()->geometry(), QRect(279 - 15 - 44, 0, 44, 44));
    const QRect label = view.stateLabel()->geometry();
    EXPECT_EQ(label.left(), 15 + 44);
    // QRect::right() is left + width - 1, hence the added 1: the label fills 59 to 220, exactly
    // the gap between the two buttons.
    EXPECT_EQ(label.right() + 1, 279 - 15 - 44);
    EXPECT_EQ(label.height(), 30);
    EXPECT_EQ(label.center().y(), view.addMarkButton()->geometry().center().y());
}
