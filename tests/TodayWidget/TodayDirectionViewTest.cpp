/*
 * Checks the compass part of the widget: the name given to a heading, and the figure, name and
 * rotation the view shows for it. The first test covers the static naming function around the full
 * circle; the second sets headings on a view and reads its labels back.
 */
#include "TodayWidgetFixture.h"

#include "TodayWidget/TodayDirectionView.h"

#include <QLabel>

class TodayWidgetDirectionTest : public TodayWidgetTest
{
};

TEST_F(TodayWidgetDirectionTest, TheSixteenSectorsAndTheirBounds)
{
    const char *const names[] = {"正北", "东北偏北", "东北", "东北偏东", "正东", "东南偏东", "东南", "东南偏南",
                                 "正南", "西南偏南", "西南", "西南偏西", "正西", "西北偏西", "西北", "西北偏北"};
    // Sector i is centred on 22.5 * i and reaches 11.25 to each side, its upper bound included. So
    // 11.25 is still north and 11.26 is the next name. For i = 15 the bound is 348.75, and 348.76
    // wraps round to the first name through the modulo.
    for (int i = 0; i < 16; ++i) {
        const QString name = QString::fromUtf8(names[i]);
        const double centre = 22.5 * i;
        const double upper = centre + 11.25;
        EXPECT_EQ(TodayDirectionView::directionStringForHeading(centre), name) << centre;
        EXPECT_EQ(TodayDirectionView::directionStringForHeading(upper), name) << "the bound belongs below: " << upper;
        EXPECT_EQ(TodayDirectionView::directionStringForHeading(upper + 0.01), QString::fromUtf8(names[(i + 1) % 16]))
            << upper + 0.01;
    }
    EXPECT_EQ(TodayDirectionView::directionStringForHeading(359.9), QStringLiteral("正北"));
    EXPECT_EQ(TodayDirectionView::directionStringForHeading(0), QStringLiteral("正北"));
}

TEST_F(TodayWidgetDirectionTest, TheHeadingTurnsTheRoseAgainstIt)
{
    TodayDirectionView view;
    view.resize(80, 110);
    struct Case
    {
        double heading;
        const char *degrees;
        const char *name;
        double rotation;
    };
    // The degrees are cut, not rounded, while the name uses the full value: 359.9 shows 359° and
    // north. 237.8 lies past the bound at 236.25, so it belongs to the sector centred on 247.5.
    const Case cases[] = {
        {237.8, "237°", "西南偏西", -237.8}, {359.9, "359°", "正北", -359.9}, {90, "90°", "正东", -90}, {0, "0°", "正北", 0},
        // A negative heading is none: no figure, no sector, the rose left as it is drawn.
        {-1, "--", "--", 0},
    };
    for (const Case &c : cases) {
        view.setDirectionAngle(c.heading);
        EXPECT_EQ(view.directionAngle(), c.heading);
        EXPECT_EQ(view.directionValueLabel()->text(), QString::fromUtf8(c.degrees)) << c.heading;
        EXPECT_EQ(view.directionStringLabel()->text(), QString::fromUtf8(c.name)) << c.heading;
        EXPECT_DOUBLE_EQ(view.roseRotation(), c.rotation) << c.heading;
    }
}
