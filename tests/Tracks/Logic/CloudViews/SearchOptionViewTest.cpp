/*
 * Uses the search option list and the track type selector the way a host would: set what to show,
 * tap, and read back what was reported. OptionHost is data source and delegate in one, so the rows
 * it hands out and the choices it receives can be compared directly. The option type has to be set
 * before rows are tapped, and in the area columns each tap decides what the next column holds. The
 * selector is tested apart from the list, with a small host of its own.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Navigation/Screens/SearchViews/SearchOptionCell.h"
#include "Navigation/Kit/SearchViews/SearchOptionView.h"
#include "Tracks/Screens/CloudViews/TrackTypeSelectorView.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Builds a finished model. Children are passed in as plain maps, so a nested tree goes through the
// model's own reading of dictionaries.
NSAreaModelPtr node(const QString &name, qint64 id, const QVariantList &children = {})
{
    return NSAreaModel::initWithDictinary({{"name", name}, {"id", id}, {"children", children}});
}

// Stays a map, unlike the result of node(), because it is meant for a parent's list of children.
QVariantMap leaf(const QString &name, qint64 id)
{
    return {{"name", name}, {"id", id}};
}

// Rows from a small tree, and every choice reported.
class OptionHost : public SearchOptionViewDataSouce, public SearchOptionViewDelegate
{
public:
    // The tree is read at the time of the call, so a test can change it and set the option type
    // again. Track types are handed out as codes and sort orders as titles, which is why a chosen
    // type comes back as its code and a chosen sort order as its row number.
    QVariantList itemsWithType(SearchOptionView *, qint8 type) override
    {
        if (type == SearchOptionView::TrackType)
            return {0, 8, 1};
        if (type == SearchOptionView::SortOrder)
            return {QStringLiteral("综合排序"), QStringLiteral("按标注点数"), QStringLiteral("最近记录")};
        QVariantList areas;
        for (const NSAreaModelPtr &area : tree)
            areas.append(QVariant::fromValue(area));
        return areas;
    }
    // Nothing is filtered, so the length of the list shows exactly how often the view has
    // reported.
    void searchOptionViewDidChoose(SearchOptionView *, qint8 type, const QVariant &item, const QString &title) override
    {
        choices.append({type, item, title});
    }
    struct Choice { qint8 type; QVariant item; QString title; };
    QList<NSAreaModelPtr> tree;
    QList<Choice> choices;
};

} // namespace

class SearchOptionViewTest : public CloudScreensTest
{
protected:
    // The base set-up has to run first. The tree covers the different depths: one province has a
    // city with districts and a city without, the other has nothing below it. The height of 300
    // given to the view becomes its default height.
    void SetUp() override
    {
        CloudScreensTest::SetUp();
        QVariantMap city{{"name", "杭州"}, {"id", 3301}, {"children", QVariantList{leaf("西湖区", 330106), leaf("余杭区", 330110)}}};
        host.tree = {node("浙江", 33, {city, leaf("宁波", 3302)}), node("上海", 31)};
        view = std::make_unique<SearchOptionView>();
        view->resize(375, 300);
        view->setDataSource(&host);
        view->setDelegate(&host);
    }
    // Declared before view on purpose: members are destroyed in reverse order, so the view is gone
    // before the host it points to.
    OptionHost host;
    std::unique_ptr<SearchOptionView> view;
};

// The height is 44 per row, capped at the default. Three types need 3 × 44 = 132; forty areas and
// the row for the country would need 41 × 44 = 1804 and are held at 300.
TEST_F(SearchOptionViewTest, ListsTakeTheirRowsHeightUpToTheDefault)
{
    view->setOptionType(SearchOptionView::TrackType);
    EXPECT_EQ(view->viewDefaultHeight(), 300);
    EXPECT_EQ(view->height(), 132) << "three rows of 44";
    auto *all = qobject_cast<SearchOptionCell *>(view->cellForRowAtIndexPath(view->typeOrQueueTableView(), {0, 0}));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->textLabelView()->text(), QStringLiteral("全部"));
    EXPECT_TRUE(all->isChosen()) << "type 0 is chosen at start";
    host.tree.clear();
    for (int i = 0; i < 40; ++i)
        host.tree.append(node(QStringLiteral("省%1").arg(i), 100 + i));
    view->setOptionType(SearchOptionView::Area);
    EXPECT_EQ(view->height(), 300) << "forty areas: the default height";
}

// Each column starts with a row for the whole level above it, so two provinces make three rows and
// two cities make three as well. Row 0 of the city column therefore reports the province, 33, and
// row 0 of the first column reports the country with id 0.
TEST_F(SearchOptionViewTest, AreaColumnsOpenDownwardsAndReportOnlyFinalChoices)
{
    view->setOptionType(SearchOptionView::Area);
    platform::TableView *first = view->areaFirstTableView();
    platform::TableView *second = view->areaSecondTableView();
    platform::TableView *third = view->areaThirdTableView();
    EXPECT_EQ(view->numberOfRowsInSection(first, 0), 3);
    EXPECT_EQ(view->numberOfRowsInSection(second, 0), 0) << "the country has no children";

    view->chooseRow(first, 1); // 浙江, with cities
    EXPECT_TRUE(host.choices.isEmpty()) << "a province with cities only opens its column";
    EXPECT_EQ(view->numberOfRowsInSection(second, 0), 3);
    view->chooseRow(second, 0); // 全部城市
    ASSERT_EQ(host.choices.size(), 1);
    EXPECT_EQ(host.choices[0].item.value<NSAreaModelPtr>()->areaId(), 33);
    EXPECT_EQ(host.choices[0].item.value<NSAreaModelPtr>()->name(), QStringLiteral("浙江"));

    view->chooseRow(second, 1); // 杭州
    EXPECT_EQ(view->numberOfRowsInSection(third, 0), 3);
    // Row 0 stands for the whole city, so row 2 is the second district, 330110.
    view->chooseRow(third, 2);
    ASSERT_EQ(host.choices.size(), 2);
    EXPECT_EQ(host.choices[1].item.value<NSAreaModelPtr>()->areaId(), 330110);
    EXPECT_EQ(view->selectedArea()->areaId(), 330110);
    view->chooseRow(third, 2);
    EXPECT_EQ(host.choices.size(), 2) << "the chosen row cannot be chosen again";

    // Returning to the country empties both lower columns, although a city and a district were
    // chosen before.
    view->chooseRow(first, 0); // 全国
    ASSERT_EQ(host.choices.size(), 3);
    EXPECT_EQ(host.choices[2].item.value<NSAreaModelPtr>()->areaId(), 0);
    EXPECT_EQ(view->numberOfRowsInSection(second, 0), 0);
    EXPECT_EQ(view->numberOfRowsInSection(third, 0), 0);
}

// For a type, row 1 of {0, 8, 1} is reported as 8. For a sort order, row 2 is reported as 2
// together with its title.
TEST_F(SearchOptionViewTest, TypeAndSortChoicesReportTheirValues)
{
    view->setOptionType(SearchOptionView::TrackType);
    view->chooseRow(view->typeOrQueueTableView(), 1);
    ASSERT_EQ(host.choices.size(), 1);
    EXPECT_EQ(host.choices[0].type, SearchOptionView::TrackType);
    EXPECT_EQ(host.choices[0].item.toInt(), 8);
    EXPECT_EQ(host.choices[0].title, KorvaTrackInfo::nameOfTrackType(8));
    EXPECT_EQ(view->selectedTrackType(), 8);
    view->setOptionType(SearchOptionView::SortOrder);
    view->chooseRow(view->typeOrQueueTableView(), 0);
    EXPECT_EQ(host.choices.size(), 1) << "sort row 0 is already chosen";
    view->chooseRow(view->typeOrQueueTableView(), 2);
    ASSERT_EQ(host.choices.size(), 2);
    EXPECT_EQ(host.choices[1].item.toLongLong(), 2);
    EXPECT_EQ(host.choices[1].title, QStringLiteral("最近记录"));
    EXPECT_EQ(view->selectedQueue(), 2);
}

// The unknown id uses up the one preselection: it leaves both levels empty, and the valid province
// set after it is ignored. The country's row shows as chosen meanwhile, because its own id is 0 as
// well.
TEST_F(SearchOptionViewTest, APreselectionHappensOnceAndAnUnknownIdClearsThePath)
{
    const QList<NSAreaModelPtr> &provinces = AreaDataManager::shareAreaDataManager().items();
    if (provinces.isEmpty())
        GTEST_SKIP() << "no area resource in this build";
    host.tree = provinces;
    view->setOptionType(SearchOptionView::Area);
    view->setSelectedArea(node(QStringLiteral("nowhere"), 987654321));
    EXPECT_FALSE(view->firstSelectedArea());
    EXPECT_FALSE(view->secondSelectedArea());
    auto *country = qobject_cast<SearchOptionCell *>(view->cellForRowAtIndexPath(view->areaFirstTableView(), {0, 0}));
    ASSERT_TRUE(country);
    EXPECT_TRUE(country->isChosen()) << "a missing level compares as id 0";
    EXPECT_EQ(view->numberOfRowsInSection(view->areaSecondTableView(), 0), 0);
    view->setSelectedArea(provinces.first());
    EXPECT_FALSE(view->firstSelectedArea()) << "only the first preselection counts";
}

// Type 3 is set before the selector is shown and must appear as the checked button. Clicking that
// button twice reports 3 twice.
TEST_F(SearchOptionViewTest, TheTypeSelectorMarksAndReportsEveryTap)
{
    struct Host : TrackTypeSelectorViewDelegate
    {
        void trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *, qint8 type) override { types.append(type); }
        QList<qint8> types;
    } host;
    auto *parent = new platform::ViewController;
    show(parent);
    TrackTypeSelectorView *selector = TrackTypeSelectorView::createViewFromNib();
    selector->setDelegate(&host);
    selector->setSelectedTrackType(3);
    selector->showInView(parent->view());
    EXPECT_EQ(selector->parentWidget(), parent->view());
    // Buttons carry their type code in the tag property. If none has the tag 3, the pointer stays
    // null and the assertion after the loop stops the test.
    QPushButton *three = nullptr;
    for (QPushButton *button : selector->trackTypeButtons())
        if (button->property("tag").toInt() == 3)
            three = button;
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->isChecked());
    // Each code needs an icon under three names; for code 3 these are icon-track-type-3,
    // icon-track-type-big-3 and icon-track-type-big-outline-3.
    for (qint8 code : TrackTypeSelectorView::trackTypeCodes())
        for (const char *prefix : {"icon-track-type-", "icon-track-type-big-", "icon-track-type-big-outline-"}) {
            const QString name = QString::fromLatin1(prefix) + QString::number(code);
            bool known = false;
            Icons::idForName(name, &known);
            EXPECT_TRUE(known) << name.toStdString() << " has no icon";
        }
    for (QPushButton *button : selector->trackTypeButtons())
        EXPECT_TRUE(button->text().isEmpty() && !button->icon().isNull()) << "a type shows its icon, not a letter";
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackTypeSelectorView"));
    three->click();
    three->click();
    EXPECT_EQ(host.types, (QList<qint8>{3, 3})) << "an already selected button still reports";
    EXPECT_TRUE(selector->isVisible()) << "the host closes it";
    selector->close();
    EXPECT_FALSE(selector->parentWidget());
    // close() has taken the selector out of its parent, so no parent will delete it and the test
    // has to.
    delete selector;
}
