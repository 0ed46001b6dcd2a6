/*
 * Checks a chooser that offers outings to start from: a system template, the user's saved draft
 * and a paged list of published outings. The fixture feeds the list from memory through a source
 * with a count and a page function, records which pages are asked for, and can make single pages
 * fail. Choices come back through a delegate that collects them. Drafts are files kept by user, so
 * setting up and tearing down remove the draft while the test user is logged in.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Views/KRImageView.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/ArchiverHelper.h"
#include "Outings/Screens/PublishTexts/ActivityModelSelectViewController.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

using testing_support::renderToPng;

namespace {

// Keeps the chosen outings in order, so a test can tell no choice from one choice and look at what
// was handed over.
struct ChosenOuting : ActivityModelSelectViewControllerDelegate
{
    void activityModelSelectViewControllerSelectedActivity(ActivityModelSelectViewController *,
                                                           const KRActivityBaseInfoPtr &outing) override
    {
        chosen.append(outing);
    }
    QList<KRActivityBaseInfoPtr> chosen;
};

// Builds an outing with only an id and a name. Drafts here use id 0, the same id the system
// template carries.
KRActivityInfoPtr namedOuting(qint64 id, const QString &name)
{
    auto outing = std::make_shared<KRActivityInfo>();
    outing->activityID = id;
    outing->activityName = name;
    return outing;
}

} // namespace

// The template chooser over a published list of `published` outings (newest first) whose
// pages fail while `failingPages` holds them; the draft belongs to user 42.
class OutingModelsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // The draft's path depends on who is logged in, so this has to follow the login in the
        // base class; TearDown removes the draft before the base class ends its part for the same
        // reason.
        ActivityModelSelectViewController::removeDraft();
        // The template page is asked of this machine, where nothing answers.
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://127.0.0.1:1/"), kWebBaseUrlSetting);
        showScreenStack();
    }

    void TearDown() override
    {
        closeScreenStack();
        ActivityModelSelectViewController::removeDraft();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(kWebBaseUrlSetting);
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Sets the source and the delegate before the push, because the first page is loaded on
    // opening. `published` and `failingPages` must be filled before the call if they are to affect
    // that page.
    ActivityModelSelectViewController *openChooser()
    {
        auto *screen = new ActivityModelSelectViewController;
        ActivityModelSelectViewController::PublishedSource source;
        source.count = [this] { return qint64(published.size()); };
        source.page = [this](qint32 start, qint32 length) -> std::optional<QList<KRActivityBaseInfoPtr>> {
            // Turns an offset into a page number from 1: start 0 gives 1, and start 20 with length
            // 10 gives 3. Failed requests are noted too, since this comes before the check.
            pagesAsked.append(start / length + 1);
            // No value means the request failed; an empty list means there is nothing more at that
            // offset. The chooser has to treat the two differently.
            if (failingPages.contains(start / length + 1))
                return std::nullopt;
            // mid() cuts at the end of the list: with 25 outings, start 20 gives five, and with 10
            // outings, start 10 gives none.
            return published.mid(start, length);
        };
        screen->setPublishedSource(source);
        screen->setDelegate(&delegate);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    static QStringList names(const QList<KRActivityBaseInfoPtr> &outings)
    {
        QStringList out;
        for (const KRActivityBaseInfoPtr &outing : outings)
            out << outing->activityName;
        return out;
    }

    QList<KRActivityBaseInfoPtr> published;
    QSet<qint64> failingPages;
    QList<qint64> pagesAsked;
    ChosenOuting delegate;
};

TEST_F(OutingModelsTest, PagesOfTenNeverSkipAFailedPage)
{
    // 25 outings make pages of 10, 10 and 5, so the last page is a short one.
    for (int i = 0; i < 25; ++i)
        published.append(namedOuting(1000 - i, QStringLiteral("活动%1").arg(i)));
    failingPages = {2};
    ActivityModelSelectViewController *screen = openChooser();
    EXPECT_EQ(screen->title(), QStringLiteral("我的模板"));
    ASSERT_EQ(screen->publishedSectionArray().size(), 10);
    // The index names the page to ask for next, not the last one loaded.
    EXPECT_EQ(screen->currentPageIndex(), 2);

    EXPECT_FALSE(screen->loadActivityWithPageIndex(screen->currentPageIndex()));
    EXPECT_EQ(screen->publishedSectionArray().size(), 10) << "nothing appended for the failed page";
    EXPECT_EQ(screen->currentPageIndex(), 2) << "the failed page is asked again";
    EXPECT_FALSE(screen->allLoaded());

    failingPages.clear();
    screen->loadMore();
    screen->loadMore();
    // Page 1 on opening, page 2 failed, then page 2 again and page 3. A failure that moved the
    // index on would show 1, 2, 3 and lose ten outings.
    EXPECT_EQ(pagesAsked, (QList<qint64>{1, 2, 2, 3}));
    ASSERT_EQ(screen->publishedSectionArray().size(), 25);
    // Looks across the seam of the pages: item 9 ends page 1 and items 10 and 11 begin page 2,
    // with no gap and no repeat.
    EXPECT_EQ(names(screen->publishedSectionArray()).mid(9, 3),
              (QStringList{QStringLiteral("活动9"), QStringLiteral("活动10"), QStringLiteral("活动11")}));
    EXPECT_TRUE(screen->allLoaded());
    screen->loadMore();
    EXPECT_EQ(pagesAsked.size(), 4) << "nothing asked after all loaded";
    EXPECT_EQ(screen->sectionTitles(), (QStringList{QStringLiteral("系统模板活动规范模板"), QStringLiteral("已发布的活动")}));
    renderToPng(*window, QStringLiteral("outing_templates"));
}

TEST_F(OutingModelsTest, ExactlyTenLeavesTheFooterReadyAndAnEmptyPageEndsIt)
{
    for (int i = 0; i < 10; ++i)
        published.append(namedOuting(500 + i, QStringLiteral("线路%1").arg(i)));
    ActivityModelSelectViewController *screen = openChooser();
    // A full page does not tell whether more follow, so the list is not yet complete. The next
    // request starts at 10, gets an empty list, and that ends it without adding rows.
    EXPECT_FALSE(screen->allLoaded());
    screen->loadMore();
    EXPECT_TRUE(screen->allLoaded());
    EXPECT_EQ(screen->publishedSectionArray().size(), 10);
}

TEST_F(OutingModelsTest, PublishedRowsShowEachOutingsOwnCoverAtTheSmallSize)
{
    published.append(namedOuting(601, QStringLiteral("有封面")));
    // The stored address is built with 92, while the row is expected to show the same file id with
    // 34. Different ids on the two rows show that neither takes the other's cover.
    published.first()->setCoverPicUrl(NSParameterHelper::urlForFileID(77, 92));
    published.append(namedOuting(602, QStringLiteral("另一张封面")));
    published.last()->setCoverPicUrl(NSParameterHelper::urlForFileID(78, 92));
    published.append(namedOuting(603, QStringLiteral("没有封面")));
    ActivityModelSelectViewController *screen = openChooser();
    ASSERT_EQ(screen->publishedSectionArray().size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // rows of an earlier build
    QStringList shown;
    // Finds the covers by object name. Rows replaced by a rebuild stay in the tree until their
    // deferred deletion runs, and would be listed here as well.
    for (KRImageView *cover : screen->view()->findChildren<KRImageView *>(QStringLiteral("templateCover")))
        shown << cover->imageUrl();
    EXPECT_EQ(shown, (QStringList{NSParameterHelper::urlForFileID(77, 34), NSParameterHelper::urlForFileID(78, 34), QString()}))
        << "a row without a cover keeps the placeholder";
    renderToPng(*navigation->view(), "Outing/PublishTexts/ActivityModelSelectViewController-covers");
}

TEST_F(OutingModelsTest, TheDraftBelongsToTheUserWhoSavedIt)
{
    auto draft = namedOuting(0, QStringLiteral("未完成的活动"));
    draft->destination = QStringLiteral("太白山");
    // The rich description keeps its picture in the draft.
    QTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText(QStringLiteral("山顶看日出"));
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QTextImageFormat image;
    image.setName(QStringLiteral("pendari-picture://sunrise"));
    image.setWidth(30);
    image.setHeight(20);
    image.setProperty(AttributedStringHtml::kAttachmentImageProperty, picture);
    cursor.insertImage(image);
    ASSERT_TRUE(ActivityModelSelectViewController::writeDraft(*draft, QTextDocumentFragment(&text)));
    // Kept for later: the path changes with the user, and the end of the test compares it and
    // writes to this very file.
    const QString mine = ActivityModelSelectViewController::draftPath();
    EXPECT_TRUE(mine.endsWith(QStringLiteral("user42/creatActivityDraft.draft"))) << mine.toStdString();

    QTextDocumentFragment rich;
    KRActivityInfoPtr read = ActivityModelSelectViewController::readDraft(&rich);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->activityName, QStringLiteral("未完成的活动"));
    EXPECT_EQ(read->destination, QStringLiteral("太白山"));
    EXPECT_EQ(read->activityID, 0);
    EXPECT_TRUE(rich.toPlainText().startsWith(QStringLiteral("山顶看日出")));
    QTextDocument back;
    // The fragment goes into a document because a selection needs one. The five characters take
    // positions 0 to 4, so the picture is what lies between 5 and 6.
    QTextCursor(&back).insertFragment(rich);
    QTextCursor last(&back);
    last.setPosition(5);
    last.setPosition(6, QTextCursor::KeepAnchor);
    EXPECT_EQ(AttributedStringHtml::imageOfFirstAttachment(last.selection()).size(), QSize(30, 20));

    ActivityModelSelectViewController *screen = openChooser();
    // Nothing is published, so that section is missing and the draft is section 1, which the
    // selection below relies on.
    EXPECT_EQ(screen->sectionTitles(), (QStringList{QStringLiteral("系统模板活动规范模板"), QStringLiteral("已保存的活动信息")}));
    screen->selectRow(1, 0);
    ASSERT_EQ(delegate.chosen.size(), 1);
    EXPECT_EQ(delegate.chosen.first()->activityName, QStringLiteral("未完成的活动"));
    navigation->popToRootViewController(false);

    // Another user sees no draft and saves one of their own; the first is untouched.
    account_testing::markLoggedIn(43, QStringLiteral("0c0d"));
    // The user and the stores are switched together, here and on the way back, so that the draft
    // calls work for the new user.
    account_testing::useStoresOf(43);
    EXPECT_NE(ActivityModelSelectViewController::draftPath(), mine);
    EXPECT_FALSE(ActivityModelSelectViewController::readDraft());
    ASSERT_TRUE(ActivityModelSelectViewController::writeDraft(*namedOuting(0, QStringLiteral("别人的"))));
    // Removes only user 43's draft. The first user's must still be readable after switching back.
    ActivityModelSelectViewController::removeDraft();
    account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"));
    account_testing::useStoresOf(kMe);
    ASSERT_TRUE(ActivityModelSelectViewController::readDraft());
    EXPECT_EQ(ActivityModelSelectViewController::readDraft()->activityName, QStringLiteral("未完成的活动"));

    // A file that is not an archived outing is no draft.
    QFile broken(mine);
    // Truncating drops the valid archive, and closing writes the new bytes out before readDraft
    // opens the same path.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not an archive");
    broken.close();
    EXPECT_FALSE(ActivityModelSelectViewController::readDraft());
}

TEST_F(OutingModelsTest, TheSystemTemplateCarriesTheCachedTextAndThePageComesOverTls)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://web.example/home?x=1"), kWebBaseUrlSetting);
    // From the configured address only the host is kept: http becomes https, and the path and the
    // query are replaced.
    EXPECT_EQ(ActivityModelSelectViewController::modelPageUrl(), QUrl(QStringLiteral("https://web.example/event_app/event_jieshao.htm")));
    ArchiverHelper::saveCacheData(QStringLiteral("<p>活动规范</p>"), QStringLiteral("activityModelCacheKey"), false);
    // The saved text may not be readable at once, so the test waits until the cache returns it
    // before building the template from it.
    ASSERT_TRUE(testing_support::waitUntil(
        [] { return ActivityModelSelectViewController::cachedModelText() == QStringLiteral("<p>活动规范</p>"); }));
    const KRActivityInfoPtr model = ActivityModelSelectViewController::modleActivityInfo();
    EXPECT_EQ(model->activityID, 0);
    EXPECT_EQ(model->detailsDescription, QStringLiteral("<p>活动规范</p>"));

    // Back to the local address before a chooser opens, so that no page is asked of the host set
    // above.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://127.0.0.1:1/"), kWebBaseUrlSetting);
    ActivityModelSelectViewController *screen = openChooser();
    // The right bar button alone chooses nothing; the delegate hears of the system template only
    // when its row is selected.
    screen->tapRightBar();
    EXPECT_TRUE(delegate.chosen.isEmpty()) << "nothing chosen yet";
    screen->selectRow(0, 0);
    ASSERT_EQ(delegate.chosen.size(), 1);
    EXPECT_EQ(delegate.chosen.first()->activityID, 0);
}
