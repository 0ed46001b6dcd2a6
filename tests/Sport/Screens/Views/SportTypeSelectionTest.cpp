/*
 * Tests the screen that offers the sport types in a grid. The fixture puts a navigation controller
 * into a visible window, showScreen() pushes the screen without animation and lets pending events
 * lay it out, and choices() records what the screen signals from then on. One test compares the
 * grid with the list read from SportType.plist and chooses its first and last entries. The other
 * loads a list that does not exist and expects the empty label and no signal.
 */
#include "Sport/Screens/Views/SelectSportTypeViewController.h"

#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Sport/Services/SportHelper.h"
#include "support/TestUtilities.h"
#include "Platform/UI/UiTestSupport.h"

#include <QApplication>
#include <QLabel>

#include <memory>

namespace {

class SportTypeSelectionTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        navigation = new platform::NavigationController(new platform::ViewController);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The reverse of SetUp(): the window was made after the base set-up and goes before the
        // base tear-down.
        window.reset();
        UiTest::TearDown();
    }
    SelectSportTypeViewController *showScreen()
    {
        auto *screen = new SelectSportTypeViewController;
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    using Choice = std::pair<qint64, QString>;
    // The slot shares ownership of the list with the caller. The screen is also the context object
    // of the connection, which therefore ends with it.
    static std::shared_ptr<QList<Choice>> choices(SelectSportTypeViewController *screen)
    {
        auto out = std::make_shared<QList<Choice>>();
        QObject::connect(screen, &SelectSportTypeViewController::sportTypeChosen, screen,
                         [out](qint64 type, const QString &title) { out->append({type, title}); });
        return out;
    }
    std::unique_ptr<platform::Window> window;
    platform::NavigationController *navigation = nullptr;
};

TEST_F(SportTypeSelectionTest, EveryTypeIsOfferedFourToARow)
{
    SelectSportTypeViewController *screen = showScreen();
    const QVariantList list = SportHelper::sportTypeList(QStringLiteral("SportType.plist"));
    ASSERT_FALSE(list.isEmpty());
    platform::CollectionView *grid = screen->sportTypesView();
    EXPECT_EQ(grid->numberOfItemsInSection(0), list.size()) << "the last entry too";
    EXPECT_FALSE(screen->emptyLabel()->isVisible());
    const QSizeF item = screen->sizeForItemAtIndexPath(grid, {0, 0});
    EXPECT_DOUBLE_EQ(item.width(), 93);
    EXPECT_DOUBLE_EQ(item.height(), 119.8);
    testing_support::renderToPng(*window, QStringLiteral("Sport/SelectSportTypeViewController"));

    auto *first = qobject_cast<SelectSportTypeViewCell *>(grid->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->typeLab()->text(), list.first().toMap().value(QStringLiteral("title")).toString());
    // Each type shows its own icon from the registry, not a disc with its title's first character.
    for (int i = 0; i < list.size(); ++i) {
        // An index that has no cell at the moment gives null and is passed over, so icons are
        // compared just for the cells that exist.
        auto *cell = qobject_cast<SelectSportTypeViewCell *>(grid->cellForItemAtIndexPath({0, i}));
        if (!cell)
            continue;
        const QString name = list.at(i).toMap().value(QStringLiteral("image")).toString();
        EXPECT_FALSE(cell->imgView()->image().isNull()) << name.toStdString();
        // Equal cache keys mean the same image data, not merely pixels that look alike. The check
        // therefore relies on the registry handing out one shared image for the same name and
        // arguments.
        EXPECT_EQ(cell->imgView()->image().cacheKey(), Icons::imageForName(name, 100, 1).cacheKey()) << name.toStdString();
    }

    const auto chosen = choices(screen);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(first));
    // Stops the test here if the tap was lost, because at(0) below needs an entry.
    ASSERT_EQ(chosen->size(), 1);
    EXPECT_EQ(chosen->at(0).first, list.first().toMap().value(QStringLiteral("type")).toLongLong());
    EXPECT_EQ(chosen->at(0).second, first->typeLab()->text());

    const int last = int(list.size()) - 1;
    // Calling the handler directly needs no tap position, so this works wherever the last row
    // lies.
    screen->didSelectItemAtIndexPath(grid, {0, last});
    ASSERT_EQ(chosen->size(), 2);
    EXPECT_EQ(chosen->at(1).first, list.at(last).toMap().value(QStringLiteral("type")).toLongLong());
}

TEST_F(SportTypeSelectionTest, AMissingListShowsThatThereIsNothingToChoose)
{
    SelectSportTypeViewController *screen = showScreen();
    screen->creatCellData(QStringLiteral("NoSuchList.plist"));
    QApplication::processEvents();
    EXPECT_EQ(screen->sportTypesView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(screen->emptyLabel()->isVisible());
    const auto chosen = choices(screen);
    // Index 0 is already out of range for an empty list; the choice has to be dropped without a
    // signal.
    screen->didSelectItemAtIndexPath(screen->sportTypesView(), {0, 0});
    EXPECT_TRUE(chosen->isEmpty());
    testing_support::renderToPng(*window, QStringLiteral("Sport/SelectSportTypeViewController-empty"));
}

} // namespace
