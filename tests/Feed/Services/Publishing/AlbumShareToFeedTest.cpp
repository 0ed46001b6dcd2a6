/*
 * Drives the album form from opening to saving and checks what reaches the feed. The fixture
 * answers the album call with id 77 and the feed call with id 9100, and a test then opens the
 * form, saves it and waits for the post to pass through QXDynamicIssueManager's queue. The created
 * posts are read back from the recorded requests. The share choice lives in the user defaults and
 * the queue is a shared object, so both outlast a single form. Waiting is by condition, since the
 * requests finish asynchronously.
 */
#include "Feed/Services/Model/FeedServiceFixture.h"

#include "Controls/Buttons/KRButton.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Tracks/Screens/CloudViews/CreateAlbumViewController.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

// The album form in a window, the album and feed calls on loopback.
class AlbumShareToFeedTest : public FeedServiceTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the routes below are added to the server that
        // http() returns.
        FeedServiceTest::SetUp();
        platform::Animation::setEnabled(false);
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        http().routeJson("GET", QStringLiteral("/updateTrackAlbum"), QVariantMap{{"errCode", 0}, {"albumId", 77}});
        http().route("*", QStringLiteral("/dynamic/createDynamic"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"dynamicId", 9100}});
        });
    }
    void TearDown() override
    {
        // The window goes first and pending events are run while the base fixture is still up, so
        // nothing left over from the form runs after the server and stores are torn down.
        m_window.reset();
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        FeedServiceTest::TearDown();
    }

    // Operation type 1 makes a new album; other values get an existing album with id 31 to edit.
    // Each call replaces the window's root and both controller pointers, so save() must be given
    // the form opened last.
    CreateAlbumViewController *openForm(qint32 operationType = 1)
    {
        m_root = new platform::ViewController;
        m_navigation = new platform::NavigationController(m_root);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        auto *form = new CreateAlbumViewController;
        form->setOperationType(operationType);
        if (operationType != 1) {
            auto album = TrackAlbumData::create();
            album->albumId = 31;
            album->name = QStringLiteral("旧专辑");
            form->setTrackAlbumData(album);
        }
        // Pushed without animation, so the form is on top of the stack as soon as the events below
        // are processed.
        m_navigation->pushViewController(form, false);
        QApplication::processEvents();
        return form;
    }
    // Returns once the form has been popped and m_root is on top again, which says nothing yet
    // about the post. A failed wait ends only this helper, not the test that called it.
    void save(CreateAlbumViewController *form, const QString &name)
    {
        form->saveName(name);
        form->doneButtonClick();
        ASSERT_TRUE(waitUntil([&] { return m_navigation->topViewController() == m_root; })) << "the form closes";
    }
    // The post is JSON text in the request's "dynamic" parameter. A missing or unreadable
    // parameter gives an empty map, so the caller's field checks fail instead of crashing.
    static QVariantMap createdPost(const HttpRequestRecord &request)
    {
        return QJsonDocument::fromJson(request.parameter(QStringLiteral("dynamic")).value_or(QString()).toUtf8())
            .toVariant()
            .toMap();
    }

    std::unique_ptr<platform::Window> m_window;
    platform::NavigationController *m_navigation = nullptr;
    platform::ViewController *m_root = nullptr;
};

TEST_F(AlbumShareToFeedTest, ANewAlbumIsPostedOnceThroughTheQueueWhenChosen)
{
    CreateAlbumViewController *form = openForm();
    KRButton *share = form->isShareButton();
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isVisible());
    EXPECT_TRUE(share->isSelected()) << "chosen on first use";
    EXPECT_EQ(share->titleForState(KRButton::Normal), QStringLiteral("同步分享到动态"));
    // The done button's geometry is relative to its parent, so adding the parent's position brings
    // it into the coordinates the share button is compared in.
    const QRect done = form->doneButton()->geometry().translated(form->doneButton()->parentWidget()->pos());
    EXPECT_EQ(share->x(), done.x()) << "at the done button's left edge";
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a button at y 100 with
    // height 40 has bottom 139, and the share button belongs at 143.
    EXPECT_EQ(share->y(), done.bottom() + 1 + 3) << "3 points below it";
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/CreateAlbumViewController-shareToFeed"));

    save(form, QStringLiteral("京西古道"));
    ASSERT_TRUE(waitUntil([&] { return creates().size() == 1; }));
    const QVariantMap post = createdPost(creates().first());
    EXPECT_EQ(post.value("type").toInt(), 5);
    EXPECT_EQ(post.value("targetId").toLongLong(), 77) << "the id the album got";
    EXPECT_TRUE(post.value("text").toString().contains(QStringLiteral("京西古道"))) << post.value("text").toString().toStdString();
    // The first request may arrive before the task is finished. Counting again after the queue has
    // emptied shows that the post was not sent twice.
    ASSERT_TRUE(waitUntil([] { return QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask().isEmpty(); }));
    EXPECT_EQ(creates().size(), 1);
}

TEST_F(AlbumShareToFeedTest, TheChoiceIsRememberedAndAnUncheckedSavePostsNothing)
{
    CreateAlbumViewController *form = openForm();
    ASSERT_TRUE(form->isShareButton());
    QTest::mouseClick(form->isShareButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isShareButton()->isSelected());
    // The choice is written by the click itself, before any save, so it would survive leaving the
    // form without saving.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("albumSelected")), QVariant(false));

    save(form, QStringLiteral("不分享"));
    EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask().isEmpty())
        << "no post is queued";
    EXPECT_TRUE(creates().isEmpty());

    // A second form in the same run must read the stored false; the selected state seen on first
    // use is only the default.
    CreateAlbumViewController *again = openForm();
    ASSERT_TRUE(again->isShareButton());
    EXPECT_FALSE(again->isShareButton()->isSelected()) << "the last choice";

    CreateAlbumViewController *edit = openForm(2);
    EXPECT_FALSE(edit->isShareButton()) << "editing offers no post";
}

TEST_F(AlbumShareToFeedTest, WithAPositionThePostCarriesThePlaceOfTheUser)
{
    KRLocationService &location = KRLocationService::sharedService();
    // The location is injected and its address set by hand, so the place name in the post can be
    // checked without a real position or an address lookup.
    location.refrashFakeLocation(platform::Location(39.9925, 116.1882));
    ASSERT_TRUE(location.userLocation() && location.userLocation()->location());
    location.userLocation()->setAddress(QStringLiteral("香山公园"));

    save(openForm(), QStringLiteral("香山"));
    ASSERT_TRUE(waitUntil([&] { return creates().size() == 1; }));
    const QVariantMap site = createdPost(creates().first()).value("site").toMap();
    EXPECT_EQ(site.value("siteName").toString(), QStringLiteral("香山公园"));
    EXPECT_FALSE(site.value("pos").toMap().isEmpty()) << site.keys().join(u',').toStdString();
}

// The share the user chose holds when the queue's file cannot take the post (a folder in the
// file's place): the album's post is published from memory, and the user is told once.
TEST_F(AlbumShareToFeedTest, AChosenShareIsPostedAlsoWhenTheQueueCannotStoreIt)
{
    QStringList told;
    QXDynamicIssueManager::setMessagePresenter([&](const QString &message) { told.append(message); });
    // The guard also runs when an ASSERT leaves the test early. The presenter has to go because it
    // refers to the local list told, and the folder because it would block the queue's file for
    // later tests.
    const auto unhook = qScopeGuard([] {
        QXDynamicIssueManager::setMessagePresenter({});
        QDir(QXDynamicIssueManager::archivePath()).removeRecursively();
    });
    QXDynamicIssueManager::shareDynamicIssueManager(); // the queue's folder, as at launch
    ASSERT_TRUE(QDir().mkpath(QXDynamicIssueManager::archivePath()));
    save(openForm(), QStringLiteral("京西古道"));
    ASSERT_TRUE(waitUntil([&] { return creates().size() == 1; }));
    ASSERT_TRUE(waitUntil([] { return QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask().isEmpty(); }))
        << "published";
    EXPECT_EQ(createdPost(creates().first()).value("targetId").toLongLong(), 77);
    // Comparing with a one-element list checks both the text and that it was shown exactly once.
    EXPECT_EQ(told, QStringList{QXDynamicIssueManager::notStoredText()});
}
