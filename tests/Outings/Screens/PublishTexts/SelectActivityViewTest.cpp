// The compact choice of a starting point over a screen: the draft first and marked, the user's
// published outings from the local store in pages of 10 newest first, one marked row at most,
// and the import and cancel answers; with nothing to offer it shows no section at all.

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Platform/UI/Animation.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/MyOutings/ActivitySelectedCell.h"
#include "Outings/Screens/PublishTexts/ActivityModelSelectViewController.h"
#include "Outings/Screens/PublishTexts/SelectActivityView.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimeZone>

#include <algorithm>

using testing_support::renderToPng;

namespace {

// Collects what the view reports. A null selection is appended too, so an import with nothing
// marked shows up as an entry and can be told from a button that reported nothing.
struct Answers : SelectActivityViewDelegate
{
    void viewDidTapCancelButton(SelectActivityView *, QPushButton *) override { ++cancels; }
    void viewDidTapImportButton(SelectActivityView *, QPushButton *, const KRActivityBaseInfoPtr &selected) override
    {
        imports.append(selected);
    }
    int cancels = 0;
    QList<KRActivityBaseInfoPtr> imports;
};

} // namespace

class SelectActivityViewTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // The switch is static and outlives the fixture, so TearDown turns it back on for the
        // tests that follow.
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        account_testing::useStoresOf(kMe);
        // Cleared here and again in TearDown, because a stored draft would add a section in front
        // of the published outings and shift their section index.
        ActivityModelSelectViewController::removeDraft();
        showScreenStack();
    }

    void TearDown() override
    {
        closeScreenStack();
        ActivityModelSelectViewController::removeDraft();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Outings 1..count published by the user, outing n issued on day n (so n is newest last).
    static void publish(int from, int count)
    {
        // The second argument is a count and not a last number: publish(1, 12) saves outings 1 to
        // 12.
        for (int n = from; n < from + count; ++n) {
            auto outing = std::make_shared<KRActivityInfo>();
            outing->activityID = n;
            outing->activityName = QStringLiteral("第%1次活动").arg(n);
            outing->myRole = KRActivityRolePublisher;
            // Issue times lie one day apart in UTC, so newest first has one possible order: outing
            // 12 falls on 13 March 2026, outing 11 on the day before.
            outing->issueTime = QDateTime(QDate(2026, 3, 1).addDays(n), QTime(8, 0), QTimeZone::utc());
            // A fatal assertion in this helper leaves publish() but not the test that called it.
            ASSERT_TRUE(KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing));
        }
    }

    SelectActivityView *showChoice()
    {
        auto *choice = new SelectActivityView;
        // The view gets the address of a fixture member, which is still valid after this helper
        // returns.
        choice->setSelectDelegate(&answers);
        choice->showInview(root->view());
        QApplication::processEvents();
        return choice;
    }

    static QStringList rowNames(SelectActivityView *choice, int section)
    {
        // value() yields an empty list for a section that does not exist, so a missing section
        // gives no names rather than an index error.
        QStringList names;
        for (const KRActivityBaseInfoPtr &outing : choice->dataSourceArray().value(section))
            names << outing->activityName;
        return names;
    }

    // The rows shown marked, by outing name.
    static QStringList markedRows(SelectActivityView *choice)
    {
        QStringList marked;
        // Visible cells alone are searched, so a mark on a row scrolled out of view is not
        // reported.
        for (platform::TableViewCell *cell : choice->tableView()->visibleCells())
            if (auto *row = qobject_cast<ActivitySelectedCell *>(cell); row && row->hasSelected())
                marked << row->activityInfo()->activityName;
        return marked;
    }

    Answers answers;
};

TEST_F(SelectActivityViewTest, DraftComesFirstMarkedAndOneRowAtMostStaysMarked)
{
    auto draft = std::make_shared<KRActivityInfo>();
    draft->activityName = QStringLiteral("没写完的穿越");
    ASSERT_TRUE(ActivityModelSelectViewController::writeDraft(*draft, QTextDocumentFragment::fromPlainText(QStringLiteral("带好头灯"))));
    publish(1, 12);

    SelectActivityView *choice = showChoice();
    ASSERT_EQ(choice->parentWidget(), root->view());
    EXPECT_EQ(choice->geometry(), root->view()->rect());
    const int w = root->view()->width();
    const int h = root->view()->height();
    // With a root 400 wide and 800 high this is x 30, y 160, width 340, height 480. Below a height
    // of 400 a fifth would be less than 80, and the top edge stays at 80.
    EXPECT_EQ(choice->contentView()->geometry(), QRectF(30, std::max(h / 5.0, 80.0), w - 60, h * 3 / 5.0).toRect())
        << "a fifth down, three fifths high";
    ASSERT_EQ(choice->tableView()->numberOfSections(), 2);
    EXPECT_EQ(choice->titleForSection(0), QStringLiteral("已保存的活动信息"));
    EXPECT_EQ(choice->titleForSection(1), QStringLiteral("已发布的活动"));
    EXPECT_EQ(rowNames(choice, 0), QStringList{QStringLiteral("没写完的穿越")});
    EXPECT_EQ(rowNames(choice, 1).size(), 10);
    EXPECT_EQ(rowNames(choice, 1).first(), QStringLiteral("第12次活动")) << "newest first";
    // One page of ten has been read and the index already stands at 2.
    EXPECT_EQ(choice->currentPageIndex(), 2);
    EXPECT_EQ(markedRows(choice), QStringList{QStringLiteral("没写完的穿越")});
    EXPECT_EQ(choice->importButton()->text(), QStringLiteral("导入"));
    EXPECT_EQ(choice->cancelButton()->text(), QStringLiteral("取消"));
    renderToPng(*window, "Outing/SelectActivityView");

    // Calls the load-more handler directly instead of scrolling. The second page brings the two
    // outings left of twelve, and a page shorter than ten marks the list as fully loaded.
    choice->korvaneLoadMoreControlDidTriggerLoadMore(choice->loadMoreControl());
    EXPECT_EQ(rowNames(choice, 1).size(), 12);
    EXPECT_EQ(rowNames(choice, 1).last(), QStringLiteral("第1次活动"));
    EXPECT_TRUE(choice->allLoaded());

    // Another row takes the mark; tapping it again leaves nothing marked and nothing to import.
    choice->didSelectRowAtIndexPath(choice->tableView(), {1, 1});
    // Row 1 of section 1 is the second newest outing. The draft lost its mark without being tapped
    // itself.
    EXPECT_EQ(markedRows(choice), QStringList{QStringLiteral("第11次活动")});
    choice->didSelectRowAtIndexPath(choice->tableView(), {1, 1});
    EXPECT_TRUE(markedRows(choice).isEmpty());
    EXPECT_FALSE(choice->selectedActivity());
    choice->importButton()->click();
    ASSERT_EQ(answers.imports.size(), 1);
    EXPECT_FALSE(answers.imports.first()) << "no row marked: nothing is imported";

    // The draft comes with its rich description; the overlay stays until its delegate acts.
    choice->didSelectRowAtIndexPath(choice->tableView(), {0, 0});
    choice->importButton()->click();
    ASSERT_EQ(answers.imports.size(), 2);
    ASSERT_TRUE(answers.imports.last());
    EXPECT_EQ(ActivityModelSelectViewController::richDescriptionOf(answers.imports.last()).toPlainText(), QStringLiteral("带好头灯"));
    // The button does no more than tell the delegate, and Answers just counts, so the overlay is
    // still visible afterwards.
    choice->cancelButton()->click();
    EXPECT_EQ(answers.cancels, 1);
    EXPECT_TRUE(choice->isVisible());

    // A tap on the dimmed ground, outside the content, takes the overlay away.
    QPointer<SelectActivityView> gone(choice);
    // An x of 10 lies left of the content's 30 pixel margin, so the tap misses the content
    // whatever the window height.
    ui_testing::tap(window.get(), choice->mapTo(window.get(), QPointF(10, choice->height() - 10)));
    EXPECT_FALSE(choice->parentWidget()) << "off the screen at once";
    // Leaving the parent and being destroyed are separate steps. The QPointer turns null on
    // destruction, which is given up to two seconds.
    testing_support::waitUntil([&] { return gone.isNull(); }, 2000);
    EXPECT_FALSE(gone) << "and freed";
}

TEST_F(SelectActivityViewTest, NothingToOfferShowsNoSectionAndTenOutingsEndOnAnEmptyPage)
{
    SelectActivityView *empty = showChoice();
    EXPECT_FALSE(empty->hasDraft());
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(empty->allLoaded()) << "an empty store is the end of the list, not a page that failed";
    empty->importButton()->click();
    ASSERT_EQ(answers.imports.size(), 1);
    EXPECT_FALSE(answers.imports.first());
    empty->dissmisView();

    // Ten outings fill the first page exactly, so the end of the list shows only when a second
    // page is asked for and comes back empty, adding no rows.
    publish(1, 10);
    SelectActivityView *ten = showChoice();
    ASSERT_EQ(ten->tableView()->numberOfSections(), 1);
    // Without a draft the published outings move up from section 1 to section 0.
    EXPECT_EQ(ten->titleForSection(0), QStringLiteral("已发布的活动"));
    EXPECT_FALSE(ten->allLoaded()) << "a full page may have more behind it";
    EXPECT_TRUE(markedRows(ten).isEmpty()) << "without a draft nothing starts marked";
    ten->korvaneLoadMoreControlDidTriggerLoadMore(ten->loadMoreControl());
    EXPECT_TRUE(ten->allLoaded());
    EXPECT_EQ(rowNames(ten, 0).size(), 10);
}
