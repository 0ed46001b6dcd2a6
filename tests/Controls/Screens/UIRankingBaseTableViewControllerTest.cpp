#include "Platform/UI/UiTestSupport.h"

#include "Controls/Screens/UIRankingBaseTableViewController.h"
#include "Platform/UI/TableView.h"

#include <QApplication>

using platform::TableView;

TEST_F(UiTest, RankingBaseScreenGroupsOncePerTickAndAnswersOnlyItsOwnTable)
{
    UIRankingBaseTableViewController screen;
    TableView *table = screen.tableView();
    EXPECT_EQ(table->numberOfSections(), 0) << "no sections before the first grouping";

    const auto name = [](const QVariant &object) { return object.toString(); };
    screen.sortTableListWithObjectArray({QStringLiteral("Bo")}, name);
    screen.sortTableListWithObjectArray({QStringLiteral("Cy"), QStringLiteral("ann")}, name);
    screen.sortTableListWithObjectArray({QStringLiteral("Cy"), QStringLiteral("ann"), QString::fromUtf8("曾")}, name);
    QApplication::processEvents();
    EXPECT_EQ(screen.groupingCount(), 1) << "three lists in one tick, one grouping";
    EXPECT_EQ(screen.letterIndexArr(), (QStringList{"A", "C", "Z"}));
    EXPECT_EQ(table->numberOfSections(), 3) << "the table reloaded with the grouping";
    EXPECT_EQ(screen.objectAtIndexPath({2, 0}).toString(), QString::fromUtf8("曾"));
    EXPECT_FALSE(screen.objectAtIndexPath({3, 0}).isValid());
    EXPECT_EQ(screen.titleForHeaderInSection(table, 1), QStringLiteral("C"));
    EXPECT_EQ(screen.heightForHeaderInSection(table, 1), UIRankingBaseTableViewController::kSectionHeaderHeight);
    EXPECT_EQ(screen.sectionIndexTitlesForTableView(table), (QStringList{"A", "C", "Z"}));
    ASSERT_NE(screen.sectionIndexView(), nullptr);
    EXPECT_EQ(screen.sectionIndexView()->findChildren<QWidget *>().size(), 3) << "one index entry per initial";

    TableView results;
    EXPECT_EQ(screen.numberOfSectionsInTableView(&results), 1);
    EXPECT_EQ(screen.titleForHeaderInSection(&results, 0), QString());
    EXPECT_EQ(screen.heightForHeaderInSection(&results, 0), 0);
    EXPECT_TRUE(screen.sectionIndexTitlesForTableView(&results).isEmpty());

    screen.sortTableListWithObjectArray({QStringLiteral("Dee")}, name);
    EXPECT_EQ(screen.letterIndexArr(), QStringList{"D"}) << "a question before the tick sees the new list";
    QApplication::processEvents();
    EXPECT_EQ(screen.groupingCount(), 2);
    EXPECT_EQ(screen.objectsMatching(QStringLiteral("d")), QVariantList{QStringLiteral("Dee")});
}
