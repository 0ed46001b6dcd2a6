/*
 * Checks the text of the widget's figure cells, from the stored figures to the value and caption
 * labels. The first tests call the static refresh function on two loose labels, one item kind at a
 * time, to pin units, rounding and fallbacks. The later ones build a whole TodayDataInfoView,
 * where the stored track and sport type select a list of item kinds and reloadData fills the three
 * cells from it. All of them go through the shared suite, so figures left by one case would be
 * read by the next unless cleared.
 */
#include "TodayWidgetFixture.h"

#include "TodayWidget/TodayDataInfoView.h"

#include <QLabel>

using namespace todaydata;

namespace {

// Every figure a cell may read, cleared between cases.
const QStringList kFigureKeys{kTotalDistance, kMovingTime, kStartTime, kTotalCalorie, kMaxSpeed, kMaxElevation,
                              kTotalClimbUp, kTotalClimbDown, kStepCount, kLastPoint};

// One row of the table: the figures to store, the item kind to show and the two texts expected.
// Without a point no last point is stored at all, which differs from a point that lacks its speed
// or altitude.
struct CellCase
{
    qint64 kind;
    QVariantMap figures;
    std::optional<QVariantList> point; // speed, altitude (an invalid entry is left out)
    QString value;
    QString caption;
};

} // namespace

class TodayWidgetCellsTest : public TodayWidgetTest
{
protected:
    // Clears before it stores, so a case sees its own figures and no others. The last point is
    // among the cleared keys; the rows that expect "0" or "--" without a point depend on that.
    void setFigures(const CellCase &c)
    {
        QVariantMap cleared;
        for (const QString &key : kFigureKeys)
            cleared.insert(key, QVariant());
        suite().setValues(cleared);
        suite().setValues(c.figures);
        if (c.point)
            setLastPoint(c.point->value(0), c.point->value(1));
    }
};

TEST_F(TodayWidgetCellsTest, EachItemKindShowsItsValueAndCaption)
{
    // Taken from the clock the widget reads, so elapsed times come out exact: a start at now -
    // 3700 is 1 h and 100 s ago and shows as 01:01.
    const double now = platform::Clock::currentTime();
    const QVariant none;
    // Distance is cut, not rounded, below 1000 m (999.9 gives 999), while calories round (123.6
    // gives 124). Times switch from mm:ss to hh:mm at 3600 s, and the caption's unit switches with
    // them. Speeds are stored in m/s: 2.5 * 3.6 = 9.0 km/h. Pace is in decimal minutes, not
    // minutes and seconds: 1000 / 2.5 = 400 s, and 400 / 60 = 6.7. Kinds 20 and -1 have no item
    // and expect both labels emptied.
    const CellCase cases[] = {
        {0, {{kTotalDistance, 999.9}}, {}, "999", "里程(m)"},
        {0, {{kTotalDistance, 1000.0}}, {}, "1.0", "里程(km)"},
        {0, {{kTotalDistance, 12345.0}}, {}, "12.3", "里程(km)"},
        {1, {{kMovingTime, 59}}, {}, "00:59", "运动耗时(s)"},
        {1, {{kMovingTime, 3599}}, {}, "59:59", "运动耗时(s)"},
        {1, {{kMovingTime, 3600}}, {}, "01:00", "运动耗时(h)"},
        {1, {{kMovingTime, 3661}}, {}, "01:01", "运动耗时(h)"},
        // The altitude is signed and rounded for every value.
        {2, {}, QVariantList{none, -0.4}, "0", "当前海拔(m)"},
        {2, {}, QVariantList{none, -0.6}, "-1", "当前海拔(m)"},
        {2, {}, QVariantList{none, -20.0}, "-20", "当前海拔(m)"},
        {2, {}, QVariantList{none, 12.6}, "13", "当前海拔(m)"},
        {2, {}, QVariantList{none, QStringLiteral("12")}, "0", "当前海拔(m)"},
        {2, {}, {}, "0", "当前海拔(m)"},
        {3, {{kTotalCalorie, 123.6}}, {}, "124", "热量消耗(kcal)"},
        {4, {{kStartTime, now - 3700}}, {}, "01:01", "全程耗时(h)"},
        {4, {}, {}, "00:00", "全程耗时(s)"},
        {5, {}, QVariantList{-1.0, none}, "0.0", "当前速度(km/h)"},
        {5, {}, QVariantList{2.5, none}, "9.0", "当前速度(km/h)"},
        {6, {{kMovingTime, 400}}, {}, "0.0", "运动均速(km/h)"},
        {6, {{kTotalDistance, 1000.0}, {kMovingTime, 400}}, {}, "9.0", "运动均速(km/h)"},
        {7, {{kTotalDistance, 3600.0}, {kStartTime, now - 3600}}, {}, "3.6", "全程均速(km/h)"},
        {7, {{kStartTime, now - 3600}}, {}, "0.0", "全程均速(km/h)"},
        {8, {{kMaxSpeed, 10.0}}, {}, "36.0", "最快速度(km/h)"},
        {9, {{kMaxElevation, 1520.4}}, {}, "1520", "最大高度(m)"},
        {10, {{kTotalClimbUp, 88.4}}, {}, "88", "累计爬升(m)"},
        {11, {{kTotalClimbDown, 42.0}}, {}, "42", "累计下降(m)"},
        {12, {}, QVariantList{2.5, none}, "6.7", "当前配速(min/km)"},
        // No pace without forward speed: standing still, an invalid (negative) speed, a crawl.
        {12, {}, QVariantList{0.0, none}, "--", "当前配速"},
        {12, {}, QVariantList{-1.0, none}, "--", "当前配速"},
        {12, {}, QVariantList{0.01, none}, "--", "当前配速"},
        {12, {}, {}, "--", "当前配速"},
        {13, {{kTotalDistance, 1000.0}, {kMovingTime, 400}}, {}, "6.7", "运动平均配速(min/km)"},
        {13, {{kMovingTime, 400}}, {}, "--", "运动平均配速"},
        {13, {{kTotalDistance, 100.0}}, {}, "--", "运动平均配速"},
        {14, {{kStepCount, 5321}}, {}, "5321", "步数(步)"},
        {20, {{kTotalDistance, 5000.0}}, {}, "", ""},
        {-1, {{kTotalDistance, 5000.0}}, {}, "", ""},
    };
    QLabel value;
    QLabel caption;
    for (const CellCase &c : cases) {
        setFigures(c);
        // The labels are shared by all cases and start each one with a marker text, so a kind that
        // should empty them cannot pass by leaving them alone.
        value.setText(QStringLiteral("old"));
        caption.setText(QStringLiteral("old"));
        TodayDataInfoView::refreshRecordDataforTitleLabel(&value, &caption, c.kind, 375);
        EXPECT_EQ(value.text(), c.value) << "kind " << c.kind << " " << c.caption.toStdString();
        EXPECT_EQ(caption.text(), c.caption) << "kind " << c.kind << " " << c.value.toStdString();
    }
}

TEST_F(TodayWidgetCellsTest, TheCaptionFontFollowsTheScreenWidth)
{
    QLabel value;
    QLabel caption;
    for (const auto &[width, points] : {std::pair{320, 9}, {375, 10}, {414, 11}}) {
        // The kind is arbitrary here; the width passed last is what selects the caption's pixel
        // size.
        TodayDataInfoView::refreshRecordDataforTitleLabel(&value, &caption, 0, width);
        EXPECT_EQ(caption.font().pixelSize(), points) << width;
    }
}

// Without a stored table the defaults answer from memory; the widget writes nothing.
TEST_F(TodayWidgetCellsTest, TheDefaultItemTableIsReadNotStored)
{
    // Track type 0 with sport type 18 selects the list stored under FlagHike, the key that the
    // second half of this test overrides.
    setRecording(0, 18);
    suite().setValues({{kTotalDistance, 3200.0}, {kTotalCalorie, 210.0}, {kMovingTime, 1500}});
    TodayDataInfoView view;
    view.resize(279, 65);
    view.reloadData();
    EXPECT_FALSE(suite().objectForKey(kDataItemLists).isValid()) << "only the application writes the suite";
    const QStringList shown{view.captionLabel(0)->text(), view.captionLabel(1)->text(), view.captionLabel(2)->text()};
    EXPECT_EQ(shown, (QStringList{"里程(km)", "热量消耗(kcal)", "运动耗时(s)"}));
    EXPECT_EQ(view.valueLabel(0)->text(), QStringLiteral("3.2"));
    EXPECT_EQ(view.valueLabel(2)->text(), QStringLiteral("25:00"));

    // The application's table wins once it is there; what is not a number leaves its cell.
    suite().setObject(QVariantMap{{QStringLiteral("FlagHike"), QVariantList{14, QStringLiteral("x")}}}, kDataItemLists);
    // Kind 14 is the step count, as in the table of cases above, so the first cell has to change
    // while the other two stand.
    suite().setInteger(77, kStepCount);
    view.reloadData();
    EXPECT_EQ(view.captionLabel(0)->text(), QStringLiteral("步数(步)"));
    EXPECT_EQ(view.captionLabel(1)->text(), QStringLiteral("热量消耗(kcal)")) << "not a number: kept";
    EXPECT_EQ(view.captionLabel(2)->text(), QStringLiteral("运动耗时(s)")) << "beyond the list: kept";
}

TEST_F(TodayWidgetCellsTest, ARecordingWithoutAKeyLeavesTheCells)
{
    for (const auto &[trackType, sportType] : {std::pair<qint64, qint64>{0, 6}, {2, -1}, {0, -1}}) {
        setRecording(trackType, sportType);
        // A new view for each pair: one that had been filled before would keep its old text and
        // hide whether this reload wrote anything.
        TodayDataInfoView view;
        view.reloadData();
        EXPECT_TRUE(view.valueLabel(0)->text().isEmpty()) << trackType << "/" << sportType;
    }
    // Each recording kind with a key shows its own first item.
    struct Kind
    {
        qint64 trackType;
        qint64 sportType;
        const char *first;
    };
    // Track type 0 is told apart by its sport type, while the other kinds listed here carry -1. No
    // distance is stored in this test, so the distance caption is the one in metres.
    for (const Kind &k : {Kind{1, -1, "当前速度(km/h)"}, Kind{4, -1, "里程(m)"}, Kind{0, 3, "当前海拔(m)"},
                          Kind{0, 5, "累计下降(m)"}, Kind{7, -1, "里程(m)"}}) {
        setRecording(k.trackType, k.sportType);
        TodayDataInfoView view;
        view.reloadData();
        EXPECT_EQ(view.captionLabel(0)->text(), QString::fromUtf8(k.first)) << k.trackType << "/" << k.sportType;
    }
}
