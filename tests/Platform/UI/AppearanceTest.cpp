#include "UiTestSupport.h"

#include "Platform/UI/Appearance.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

using namespace platform;

using AppearanceTest = UiTest;

TEST_F(AppearanceTest, ControlsTakeTheLookSetBeforeTheyAreMade)
{
    Appearance::shared() = {}; // the toolkit's own look, as before start-up sets one
    NavigationBar before;
    Switch offBefore;
    const QColor barBefore = before.barTintColor();
    EXPECT_FALSE(offBefore.tintColor().isValid()) << "no outline by default";

    Appearance::shared() = Appearance::applicationLook();

    NavigationBar bar;
    EXPECT_EQ(bar.barTintColor(), QColor(43, 154, 88));
    EXPECT_EQ(bar.tintColor(), QColor(Qt::white));
    EXPECT_EQ(bar.titleColor(), QColor(Qt::white));
    Switch control;
    EXPECT_EQ(control.tintColor(), QColor(54, 166, 108));
    EXPECT_EQ(control.onTintColor(), QColor(54, 166, 108));
    TableViewCell cell(TableViewCell::Style::Default, QStringLiteral("cell"));
    EXPECT_EQ(cell.tintColor(), QColor(54, 166, 108));
    TableView plain(TableView::Style::Plain);
    EXPECT_EQ(plain.backgroundColor(), QColor(239, 239, 244)) << "the look replaces the style's own background";

    EXPECT_EQ(before.barTintColor(), barBefore) << "controls already made keep their colours";
    EXPECT_FALSE(offBefore.tintColor().isValid());

    // A control's own setter still wins over the look.
    bar.setBarTintColor(Qt::black);
    EXPECT_EQ(bar.barTintColor(), QColor(Qt::black));
}

// Every test starts from the application's look, so the screens it renders look as they do for a
// user; what a test changes in the look is gone after it, and the toolkit's default is back.
TEST_F(AppearanceTest, EachTestStartsFromTheApplicationsLook)
{
    EXPECT_EQ(Appearance::shared(), Appearance::applicationLook());
    NavigationBar bar;
    EXPECT_EQ(bar.barTintColor(), QColor(43, 154, 88));
    EXPECT_EQ(bar.titleColor(), QColor(Qt::white));

    Appearance::shared().navigationBarTint = QColor(Qt::red);
    TearDown();
    EXPECT_EQ(Appearance::shared(), Appearance{});
    SetUp();
    EXPECT_EQ(Appearance::shared(), Appearance::applicationLook());
}
