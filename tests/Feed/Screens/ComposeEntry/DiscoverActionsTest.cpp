// The discover page's answers to its rows, through a small page that hosts them: opening each
// kind of item, card praises and their codes, track downloads, the comment bar, article praises,
// the broadcasts of other screens, the compose entry and the links' identity.
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"
#include "Tracks/Services/Model/TrackFixtures.h"

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Screens/DiscoverActions/NewDiscoverActions.h"
#include "Feed/Logic/DiscoverActions/NewDiscoverActionsLogic.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Share/Screens/PostShare/DynamicSharelistViewController.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Logic/Detail/QXOutingDetailLogic.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"
#include "support/TestZip.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;
using Logic = NewDiscoverActionsLogic;

namespace {

// Posts and articles have their frames laid out at this width before they reach a row, and the
// page answers its row width and card heights from it too. A builder with another width would give
// heights that do not fit the rows.
constexpr double kDiscoverActionsWidth = 375;

// Only the id and the name are filled; the tests compare users by uid and use the name for
// mentions.
KorvaIMBaseUserInfoPtr discoverActionsUser(qint64 uid, const QString &nickName)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    return user;
}

// The id ends up in the nested base info, where the actions read it. The source stays 0 unless a
// test is about it, and the praise count starts at 0 and the item unpraised, so tests that need
// another state set it afterwards.
FoundInfoPtr discoverOuting(qint64 id, qint8 source = 0)
{
    auto item = std::make_shared<FoundInfo>();
    item->type = FoundTypeOuting;
    item->title = QStringLiteral("outing %1").arg(id);
    auto outing = std::make_shared<FoundActivityInfo>();
    outing->activityBaseInfo = std::make_shared<KRActivityBaseInfo>();
    outing->activityBaseInfo->activityID = id;
    outing->activityBaseInfo->source = source;
    item->typeInfo = outing;
    return item;
}

// Two calls with the same id give two separate items for one track, which the first-match tests
// depend on.
FoundInfoPtr discoverTrack(qint64 id)
{
    auto item = std::make_shared<FoundInfo>();
    item->type = FoundTypeTrack;
    item->title = QStringLiteral("track %1").arg(id);
    auto track = std::make_shared<FoundTrackInfo>();
    track->trackId = id;
    track->trackAuthorId = 7;
    item->typeInfo = track;
    return item;
}

// The page address and the comment address are separate fields, so a test can tell which of the
// two a tap has opened.
FoundInfoPtr discoverMall(const QString &url, const QString &commentUrl = {})
{
    auto item = std::make_shared<FoundInfo>();
    item->type = FoundTypeMall;
    item->title = QStringLiteral("shop");
    auto mall = std::make_shared<FoundMallInfo>();
    mall->url = url;
    mall->commentUrl = commentUrl;
    item->typeInfo = mall;
    return item;
}

// Each call makes a new object. A second call with the same id therefore serves as another
// screen's copy of the post, equal by id but sharing no state. The ext info has to be there, since
// the tests read and write its counters without checking for null.
DynamicInfoPtr discoverPostInfo(qint64 id)
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->text = QStringLiteral("post %1").arg(id);
    post->extInfo = std::make_shared<DynamicExtInfo>();
    post->extInfo->creater = discoverActionsUser(7, QStringLiteral("hiker"));
    return post;
}

FoundInfoPtr discoverPost(qint64 id)
{
    auto item = std::make_shared<FoundInfo>();
    item->type = FoundTypeDynamic;
    auto found = std::make_shared<FoundDynamicInfo>();
    found->dynamicInfo = discoverPostInfo(id);
    found->dynamicFrame = std::make_shared<DynamicListFrame>();
    // The frame is laid out after the post is filled, because the page takes the row height from
    // it and has no other way to measure a post.
    found->dynamicFrame->setDynamicInfo(found->dynamicInfo, kDiscoverActionsWidth);
    item->typeInfo = found;
    return item;
}

// The sub-type and data id together decide what a tap opens. With sub-type 3 and data id 0, as the
// comment and praise tests use, the article stands for no outing.
FoundInfoPtr discoverArticle(qint64 id, qint64 subType, qint64 dataId, const QString &url = {})
{
    auto item = std::make_shared<FoundInfo>();
    item->type = FoundTypeArticle;
    auto article = std::make_shared<FoundArticleInfo>();
    article->articleId = id;
    article->subType = subType;
    article->dataId = dataId;
    article->url = url;
    article->content = QStringLiteral("article %1").arg(id);
    article->creater = discoverActionsUser(8, QStringLiteral("writer"));
    // Made last, when the content and the writer handed over with the article are in place.
    article->ArticleFrame = ArticleFrameModel::initWithFoundArticleInfo(*article, kDiscoverActionsWidth);
    item->typeInfo = article;
    return item;
}

// Only for items built as posts: the payload is null for another kind and is dereferenced here
// unchecked.
DynamicInfoPtr postOf(const FoundInfoPtr &item)
{
    return item->payload<FoundDynamicInfo>()->dynamicInfo;
}

// A discover page as far as its actions see it: the list, an optional featured row in section
// 0, the real rows of each kind with the actions as their delegate, and a count of reloads.
class DiscoverActionsPage : public UIBaseTableViewController, public NewDiscoverActionsHost
{
public:
    // The page is both the host that answers the questions below and the screen the actions work
    // on. Members have their initial values before this body runs, so a question asked during
    // construction finds an empty list and no featured row.
    DiscoverActionsPage() { actions = new NewDiscoverActions(this, this); }

    platform::ViewController *discoverScreen() override { return this; }
    QList<FoundInfoPtr> discoverFoundList() override { return list; }
    // Compares the shared pointers, not the ids, so an equal item elsewhere in the list stays. The
    // table is not reloaded here; that is a separate call to the host.
    void discoverRemoveFoundInfo(const FoundInfoPtr &item) override { list.removeAll(item); }
    // Tells the actions which section holds the list, and must agree with the section count below:
    // with a featured row the list is section 1, otherwise section 0.
    bool discoverHasFeaturedPosts() override { return featured; }
    platform::TableView *discoverTableView() override { return tableView(); }
    // Only reloads asked for through the host are counted. show() reloads the table directly, so a
    // test can compare the count with one taken earlier and know that the actions caused the
    // difference.
    void discoverReloadData() override
    {
        ++reloads;
        tableView()->reloadData();
    }
    double discoverRowWidth() override { return kDiscoverActionsWidth; }

    int numberOfSectionsInTableView(platform::TableView *) override { return featured ? 2 : 1; }
    int numberOfRowsInSection(platform::TableView *, int section) override
    {
        // Groups as (featured and section 0) ? 1 : list size. With two items and a featured row
        // the sections have 1 and 2 rows; without it the single section has 2.
        return featured && section == 0 ? 1 : int(list.size());
    }
    // The item's type picks the row class, and every row from the list gets its item and then the
    // actions as delegate, so a button pressed in a row reaches the code under test. The featured
    // row is a plain cell with no delegate.
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &path) override
    {
        if (featured && path.section == 0)
            return new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("featured"));
        // The row number indexes the list directly in either section, since the featured row has
        // been dealt with above and takes no place in the list.
        const FoundInfoPtr &item = list.at(path.row);
        if (item->type == FoundTypeDynamic) {
            auto *cell = DynamicListTableViewCell::cellWithTableView(table);
            cell->setFoundInfo(item);
            cell->setDelegate(actions);
            return cell;
        }
        if (item->type == FoundTypeArticle) {
            auto *cell = DiscoverArticleTableViewCell::cellWithTableView(table);
            cell->setFoundInfo(item);
            cell->setDelegate(actions);
            return cell;
        }
        auto *cell = DiscoverTableViewCell::cellWithTableView(table);
        cell->setFoundInfo(item);
        cell->setDelegate(actions);
        return cell;
    }
    // Posts and articles bring a height of their own in their frame; the remaining kinds share the
    // fixed card height.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &path) override
    {
        if (featured && path.section == 0)
            return 60;
        const FoundInfoPtr &item = list.at(path.row);
        // The payload is null when the item is of another kind, so each test falls through to the
        // next.
        if (const auto post = item->payload<FoundDynamicInfo>())
            return post->dynamicFrame->cellHeight();
        if (const auto article = item->payload<FoundArticleInfo>())
            return article->ArticleFrame->cellHeight();
        return DiscoverTableViewCellLogic::rowHeight(kDiscoverActionsWidth);
    }
    void didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &path) override
    {
        // The path goes on unchanged, even for the featured row; it is up to the actions to ignore
        // section 0 then.
        actions->didSelectRowAtIndexPath(path);
    }

    // Null both when the table has no cell at that place and when the cell is of another class, so
    // the tests assert the result before they use it.
    template <class Row>
    Row *rowAt(int section, int row)
    {
        return qobject_cast<Row *>(tableView()->cellForRowAtIndexPath({section, row}));
    }
    // Replaces the whole list. The featured flag has to be set before the reload because the
    // section count depends on it, and the events are processed so that pending layout work is
    // done before a test asks for a row.
    void show(const QList<FoundInfoPtr> &items, bool withFeatured = false)
    {
        list = items;
        featured = withFeatured;
        tableView()->reloadData();
        QApplication::processEvents();
    }

    // Public so that tests can see what a deletion has left.
    QList<FoundInfoPtr> list;
    bool featured = false;
    int reloads = 0;
    NewDiscoverActions *actions = nullptr;
};

// The logged-in user 42 with the loopback API and message servers, a phone-sized window whose
// stack shows the page, and the other subsystems' screens as recorded routes.
class DiscoverActionsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The order matters: the base fixture gives the login and the HTTP server, the message server
    // must listen before its port can be stored, the settings must be stored before the client
    // connects, and the routes must be in place before the page is shown.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Tests look at the top of the stack right after a tap, without waiting for a transition.
        // The switch is global, so TearDown turns it on again.
        platform::Animation::setEnabled(false);
        network_testing::serveDownloadsById(server());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // The address the link rule compares with: pages under pendari.app get the user's identity
        // and those of other hosts do not.
        defaults.setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
        AccountManager::installMessagingSession();
        socket = std::make_unique<testing_support::LoopbackSocketServer>();
        ASSERT_TRUE(socket->listen());
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(socket->port()), kSocketPortSetting);
        // Three states: -1 while unanswered, 0 for a failed and 1 for an opened connection. The
        // callback holds a share of the value, so an answer that comes after a timed-out wait
        // still has somewhere to write, and the atomic makes its thread irrelevant.
        auto opened = std::make_shared<std::atomic<int>>(-1);
        KorvaneIMSocketHandle::defaultHandler().socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
        ASSERT_TRUE(waitUntil([&] { return *opened >= 0; }));
        // The wait above ends with either answer; this line tells a failed connection from an
        // opened one.
        ASSERT_EQ(int(*opened), 1);
        // The reply is put together when the packet arrives, from the members as they are then. A
        // test sets the code and text before it acts and needs no route of its own; track and
        // outing praises share them.
        socket->route(NewDiscoverActions::kPraiseTrackCommand,
                      [this](const SocketPacketRecord &) { return SocketReply{praiseCode, praiseText, {}}; });
        socket->route(NewDiscoverActions::kPraiseOutingCommand,
                      [this](const SocketPacketRecord &) { return SocketReply{praiseCode, praiseText, {}}; });
        // Article praises travel under this command as well as comments, so tests of both set
        // commentCode and commentText. The body is sent only with code 0; a refusal carries just
        // its code and text.
        socket->route(DynamicSocketHelper::kCommentCommand, [this](const SocketPacketRecord &) {
            KorvaneIMPackageData reply;
            reply.addIntData(1, KorvaneIMPackageData::kLittleEndian);
            // The id of the new comment; the reply test looks for 555 on the comment it finds in
            // the article.
            reply.addLongData(555, KorvaneIMPackageData::kLittleEndian);
            return SocketReply{commentCode, commentText, commentCode == 0 ? reply.data() : QByteArray()};
        });

        // The detail as the route pushes it, standing in for the screen.
        OutingsRoutes::shared().openOuting.install([this](platform::ViewController *, qint64 id, qint8 source) {
            // Outings are written down as id/source, so outing 7 of source 1 reads "outing 7/1"
            // and a lost source shows up in the comparison.
            opened_.append(QStringLiteral("outing %1/%2").arg(id).arg(source));
            // A blank screen on top of the page makes the outing count as open, which the rule of
            // one outing at a time needs.
            navigation->pushViewController(new platform::ViewController, false);
        });
        // This route, like most of the others, only writes down the call and pushes nothing, so
        // the page stays on top.
        TracksRoutes::shared().openCloudTrack.install(
            [this](platform::ViewController *, qint64 id) { opened_.append(QStringLiteral("track %1").arg(id)); });
        ProfileRoutes::shared().openUserHome.install(
            [this](platform::ViewController *, qint64 uid) { opened_.append(QStringLiteral("home %1").arg(uid)); });
        // Both home routes write the same words, so a test checks whose home opens and not by
        // which route. A null user would read "home 0".
        ProfileRoutes::shared().openUserHomeWithUser.install(
            [this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { opened_.append(QStringLiteral("home %1").arg(user ? user->uid : 0)); });
        ProfileRoutes::shared().openPartnerUserHome.install([this](platform::ViewController *, const QString &uid) {
            opened_.append(QStringLiteral("partner %1").arg(uid));
        });
        OutingsRoutes::shared().openOutingComments.install([this](platform::ViewController *, qint64 id, qint64 source) {
            opened_.append(QStringLiteral("outing comments %1/%2").arg(id).arg(source));
        });
        FeedRoutes::shared().openFeedTopic.install(
            [this](platform::ViewController *, qint64 id) { opened_.append(QStringLiteral("topic %1").arg(id)); });
        MediaRoutes::shared().openPhotoBrowser.install(
            [this](platform::ViewController *, const QList<MediaRoutes::PhotoBrowserPicture> &pictures, int index) {
                // The last call wins: pictures and index are replaced and not appended, unlike the
                // entries in opened_.
                browsed = pictures;
                browsedIndex = index;
            });
        MediaRoutes::shared().presentVideoPlayer.install([this](platform::ViewController *, const QUrl &url, const QImage &, qint64 cover) {
            opened_.append(QStringLiteral("video %1 cover %2").arg(url.toString()).arg(cover));
        });
        MediaRoutes::shared().pickPhotoOrVideo.install([this](platform::ViewController *, const MediaRoutes::PhotoOrVideoPickRequest &request) {
            picks.append(request);
        });
        FeedRoutes::shared().openFeedCompose.install(
            [this](platform::ViewController *, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
                // The request is kept for the test and null returned, so no compose screen is
                // made.
                composes.append(request);
                return nullptr;
            });

        showScreenStack();
        // The page comes last because its constructor makes the actions, which from then on may
        // use the routes, the settings and the connection.
        page = new DiscoverActionsPage;
        navigation->pushViewController(page, false);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Screens are closed first, while the routes and the connection they may still use exist.
        closeScreenStack();
        KorvaneIMSocketHandle::defaultHandler().closeSocket();
        // The route objects are shared and outlive the test, while the installed functions hold a
        // pointer to this fixture. An empty function takes their place so that a later test cannot
        // call into a fixture that is gone.
        OutingsRoutes::shared().openOuting.install({});
        TracksRoutes::shared().openCloudTrack.install({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        ProfileRoutes::shared().openPartnerUserHome.install({});
        OutingsRoutes::shared().openOutingComments.install({});
        FeedRoutes::shared().openFeedTopic.install({});
        // SetUp leaves this route alone; it is emptied here for the test that installs the real
        // share routes.
        ShareRoutes::shared().openPostShareList.install({});
        MediaRoutes::shared().openPhotoBrowser.install({});
        MediaRoutes::shared().presentVideoPlayer.install({});
        MediaRoutes::shared().pickPhotoOrVideo.install({});
        FeedRoutes::shared().openFeedCompose.install({});
        // Undoes the hand-set clock of the download test, and runs after the other tests too.
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
        // Dropped here and not left to the destructor. The server is declared before the reply
        // texts, so as a member it would be destroyed after them, while its handlers still refer
        // to them.
        socket.reset();
    }

    platform::ViewController *top() const { return navigation->topViewController(); }
    // Looks only at the page's own view, so a message put on another screen is not found.
    QStringList messages() const { return shownMessages(page->view()); }
    // False when the wait runs out, so callers wrap it in an assertion.
    bool waitForMessage(const QString &text)
    {
        return waitUntil([&] { return messages().contains(text); });
    }
    // The zipped KML of a small track, as "downtrack2" sends it.
    QByteArray zippedTrack(const QString &name)
    {
        // Two points five seconds apart are enough for a track that can be written out as KML and
        // read back.
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(name);
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(30, 12, fixtures::kT0 + 5)})},
            TrackPointDataList{}, info);
        const QString kml = QDir(home()).filePath(QStringLiteral("discover-actions.kml"));
        // EXPECT and not ASSERT in this helper: a fatal assertion returns without a value, which a
        // function returning bytes does not allow.
        EXPECT_TRUE(RouteCreateKml::createKMLFromData(data, kml, true, true));
        QFile file(kml);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        const QString zipPath = QDir(home()).filePath(QStringLiteral("discover-actions.zip"));
        // The archive holds one entry, named "kml", with the bytes read back from the file above.
        testing_support::writeRawZip(zipPath, {{"kml", text}});
        QFile zip(zipPath);
        EXPECT_TRUE(zip.open(QIODevice::ReadOnly));
        return zip.readAll();
    }
    // Counts the requests the server has recorded so far, in all states, held ones included. Only
    // the end of the path is compared, so a prefix in front of it does not matter.
    int trackRequests()
    {
        int count = 0;
        for (const HttpRequestRecord &request : server().requests())
            count += request.path.endsWith(QLatin1String("/downtrack2")) ? 1 : 0;
        return count;
    }

    // A pointer, so that SetUp can create the server after the login and TearDown can drop it at a
    // chosen moment.
    std::unique_ptr<testing_support::LoopbackSocketServer> socket;
    DiscoverActionsPage *page = nullptr;
    // The code and text the next praise and comment replies will carry. Code 0 is an accepted
    // request, and is what a test gets if it sets nothing.
    qint32 praiseCode = 0;
    QString praiseText;
    qint32 commentCode = 0;
    QString commentText;
    // The calls to the recording routes in the order they came. Comparing the whole list also
    // shows that nothing else was opened.
    QStringList opened_;
    QList<MediaRoutes::PhotoBrowserPicture> browsed;
    // -1 until a browser is opened, so index 0 can be told from no call at all.
    int browsedIndex = -1;
    QList<MediaRoutes::PhotoOrVideoPickRequest> picks;
    QList<FeedRoutes::FeedComposeRequest> composes;
};

} // namespace

// ---- the rules without widgets

// The page data caches what it shows: each test in a home of its own, never the user's.
using DiscoverActionsLogicTest = PendariTest;

TEST_F(DiscoverActionsLogicTest, EachKindOpensItsScreen)
{
    using Kind = Logic::OpenTarget::Kind;
    // Expected target per item; the last field names the case in a failure, since the loop runs
    // all of them from the same lines.
    struct Case
    {
        FoundInfoPtr item;
        Kind kind;
        qint64 id, source;
        QString url;
        const char *why;
    };
    // A shop payload with a usable address but a foreign type. The expected result is Nothing, so
    // the type decides and the payload is not consulted.
    auto unknown = discoverMall(QStringLiteral("https://www.pendari.app/x"));
    unknown->type = 4;
    // An article with sub-type 1 and data id 42 becomes outing 42 of source 1 although it has an
    // address; with sub-type 2, or with data id 0, the same kind of article falls back to its
    // address. A post's target has id 0 even for post 9, so whoever opens it takes the post from
    // the item.
    const Case cases[] = {
        {discoverOuting(7, 1), Kind::Outing, 7, 1, {}, "an outing with its source"},
        {discoverTrack(8), Kind::CloudTrack, 8, 0, {}, "a cloud track"},
        {discoverMall(QStringLiteral("https://shop.example/1")), Kind::WebPage, 0, 0, QStringLiteral("https://shop.example/1"),
         "a shop item's page"},
        {discoverPost(9), Kind::Post, 0, 0, {}, "a post"},
        {discoverArticle(1, 1, 42, QStringLiteral("https://a.example/")), Kind::Outing, 42, 1, {},
         "an article standing for outing 42 of source 1"},
        {discoverArticle(2, 0, 43, QStringLiteral("https://a.example/")), Kind::Outing, 43, 0, {}, "sub-type 0 too"},
        {discoverArticle(3, 2, 42, QStringLiteral("https://a.example/2")), Kind::WebPage, 0, 0,
         QStringLiteral("https://a.example/2"), "sub-type 2 is a page"},
        {discoverArticle(4, 1, 0, QStringLiteral("https://a.example/3")), Kind::WebPage, 0, 0,
         QStringLiteral("https://a.example/3"), "no data id: a page"},
        {unknown, Kind::Nothing, 0, 0, {}, "an unknown kind"},
    };
    for (const Case &c : cases) {
        const Logic::OpenTarget target = Logic::openTarget(*c.item);
        EXPECT_EQ(target.kind, c.kind) << c.why;
        EXPECT_EQ(target.id, c.id) << c.why;
        EXPECT_EQ(target.source, c.source) << c.why;
        EXPECT_EQ(target.url, c.url) << c.why;
    }
}

TEST_F(DiscoverActionsLogicTest, CardButtonsAndPraiseCodes)
{
    using Action = Logic::CardAction;
    struct ActionCase
    {
        qint64 itemType, operate;
        Action action;
    };
    // The button number has a meaning only together with the item type: 1 is a praise on outings
    // and tracks but nothing on a shop item, 2 is comments for outings and shops, 3 is the
    // download of a track.
    const ActionCase actions[] = {
        {FoundTypeOuting, 1, Action::PraiseOuting},   {FoundTypeOuting, 2, Action::OutingComments},
        {FoundTypeTrack, 1, Action::PraiseTrack},     {FoundTypeTrack, 3, Action::DownloadTrack},
        {FoundTypeMall, 2, Action::ShopComments},     {FoundTypeMall, 1, Action::None},
        {FoundTypeDynamic, 1, Action::None},
    };
    for (const ActionCase &c : actions)
        EXPECT_EQ(Logic::cardAction(c.itemType, c.operate), c.action) << c.itemType << "/" << c.operate;

    struct ReplyCase
    {
        bool outing;
        qint32 code;
        const char *text;
        bool counted, marked;
        const char *message;
    };
    // The code for "already praised" differs: 50001 for tracks and 11018 for outings, and each is
    // an ordinary refusal for the other kind. On a duplicate the server's "dup" gives way to a
    // fixed sentence, while a refusal shows the server's text, or nothing if that is empty. A
    // success is counted with markedPraised false, so the caller has to mark the item on either
    // flag.
    const ReplyCase replies[] = {
        {false, 0, "", true, false, ""},
        {false, 50001, "dup", false, true, "您已赞过该轨迹"},
        {false, 11018, "服务器忙", false, false, "服务器忙"},
        {false, 3, "", false, false, ""},
        {true, 0, "", true, false, ""},
        {true, 11018, "dup", false, true, "您已赞过该活动"},
        {true, 50001, "服务器忙", false, false, "服务器忙"},
    };
    for (const ReplyCase &c : replies) {
        // The texts are stored as UTF-8 bytes, so they are converted explicitly before they go in
        // and before they are compared.
        const Logic::CardPraiseReply reply = c.outing ? Logic::outingPraiseReply(c.code, QString::fromUtf8(c.text))
                                                      : Logic::trackPraiseReply(c.code, QString::fromUtf8(c.text));
        EXPECT_EQ(reply.counted, c.counted) << c.outing << " " << c.code;
        EXPECT_EQ(reply.markedPraised, c.marked) << c.outing << " " << c.code;
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message)) << c.outing << " " << c.code;
    }
}

TEST_F(DiscoverActionsLogicTest, TheOutingPraiseCarriesWholeSeconds)
{
    // The id has five different bytes, so it exposes both a swapped byte order and a cut to 32
    // bits, which would lose the leading 01.
    KorvaneIMPackageData body(Logic::outingPraiseBody(0x0102030405LL, 1766200000));
    // 27 bytes: the id, a second 64-bit number, one byte, an empty string that takes 2 bytes, and
    // the time. This is checked first because each extraction below takes its bytes off the front,
    // so their order is the order of the fields.
    EXPECT_EQ(body.length(), 8 + 8 + 1 + 2 + 8);
    EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), 0x0102030405LL);
    EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), 0);
    EXPECT_EQ(body.extractByte(), 1) << "a praise";
    EXPECT_EQ(body.extractString(), QString()) << "no text";
    EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), 1766200000) << "seconds, not ms";
    // Nothing may follow the time; the five extractions have used up the body.
    EXPECT_TRUE(body.isEmpty());
}

TEST_F(DiscoverActionsLogicTest, OnlyTheMakersHttpsPagesGetTheIdentity)
{
    // This fixture does not run the page tests' SetUp, so the base address has to be stored here.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
    struct Case
    {
        const char *link;
        bool auth;
    };
    const Case cases[] = {
        {"https://www.pendari.app/shop?id=1", true}, {"https://pendari.app/a", true},
        {"http://www.pendari.app/a", false},         {"https://shop.pendari.app/a", true}, 
        {"https://evil.example/a", false},           {"https://www.pendari.app.evil.example/", false},
        {"www.pendari.app/a", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Logic::linkCarriesUserAuth(QString::fromLatin1(c.link)), c.auth) << c.link;
    // The settings object is shared, so the address is taken out again.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(kWebBaseUrlSetting);
}

// ---- opening items

TEST_F(DiscoverActionsTest, SelectingAnItemOpensItsScreenAndOneOutingAtATime)
{
    // A track payload whose type is changed to one the page does not know; it becomes row 5.
    auto unknown = discoverTrack(99);
    unknown->type = 4;
    // Rows 0 to 5: outing 7, track 8, a shop page, an article for outing 42, an article with a web
    // page, and the unknown kind. The paths below count on this order.
    page->show({discoverOuting(7, 1), discoverTrack(8), discoverMall(QStringLiteral("https://www.pendari.app/shop/1")),
                discoverArticle(1, 1, 42), discoverArticle(2, 2, 42, QStringLiteral("https://evil.example/a")), unknown});

    // The first tap makes the route push a screen, and the second comes while that screen is still
    // on the stack.
    page->actions->didSelectRowAtIndexPath({0, 0});
    page->actions->didSelectRowAtIndexPath({0, 0});
    EXPECT_EQ(opened_, QStringList{QStringLiteral("outing 7/1")})
        << "the partner's outing 7, and a second tap while it is open opens nothing";
    page->actions->didSelectRowAtIndexPath({0, 3});
    EXPECT_EQ(opened_.size(), 1) << "the article's outing waits for the open one too";
    navigation->popToViewController(page, false);
    // Qt carries out a deferred delete on return to the event loop or when it is sent explicitly
    // like this. The popped outing screen must really be gone before the next outing may open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page->actions->didSelectRowAtIndexPath({0, 3});
    EXPECT_EQ(opened_.last(), QStringLiteral("outing 42/1")) << "closed: the article's outing of source 1 opens";
    navigation->popToViewController(page, false);
    QApplication::processEvents();

    page->actions->didSelectRowAtIndexPath({0, 1});
    EXPECT_EQ(opened_.last(), QStringLiteral("track 8"));

    struct PageCase
    {
        int row;
        QString url;
        bool auth;
    };
    // Row 2 is a shop item on the maker's host and row 4 an article on a foreign one: both open
    // the web page, but only the first with the user's identity.
    const PageCase pages[] = {{2, QStringLiteral("https://www.pendari.app/shop/1"), true},
                              {4, QStringLiteral("https://evil.example/a"), false}};
    for (const PageCase &c : pages) {
        page->actions->didSelectRowAtIndexPath({0, c.row});
        auto *web = qobject_cast<QWebViewController *>(top());
        ASSERT_TRUE(web) << c.row;
        // The address handed over is compared. It is taken from originalUrl when the web page has
        // kept one there, and from url otherwise.
        EXPECT_EQ(web->originalUrl().isEmpty() ? web->url() : web->originalUrl(), c.url);
        EXPECT_EQ(web->auth(), c.auth) << c.url.toStdString();
        EXPECT_TRUE(web->hidesBottomBarWhenPushed());
        navigation->popToViewController(page, false);
        QApplication::processEvents();
    }

    // The depth of the stack is compared because an unknown kind leaves no other trace to look
    // for.
    const int before = int(navigation->viewControllers().size());
    page->actions->didSelectRowAtIndexPath({0, 5});
    EXPECT_EQ(navigation->viewControllers().size(), before) << "an unknown kind opens nothing";
}

TEST_F(DiscoverActionsTest, WithFeaturedPostsTheListIsSectionOne)
{
    const FoundInfoPtr post = discoverPost(9);
    page->show({discoverTrack(8), post}, true);
    // With the section ignored this path would mean track 8, the first item of the list, so an
    // empty opened_ proves that the section is looked at.
    page->actions->didSelectRowAtIndexPath({0, 0});
    EXPECT_TRUE(opened_.isEmpty()) << "the featured row handles its own taps";
    page->actions->didSelectRowAtIndexPath({1, 0});
    EXPECT_EQ(opened_, QStringList{QStringLiteral("track 8")});

    // Row 1 of section 1 is the second item of the list, so the featured row does not shift the
    // numbering. The detail is a real screen on the stack and not a recorded route.
    page->actions->didSelectRowAtIndexPath({1, 1});
    auto *detail = qobject_cast<DynamicDetailViewController *>(top());
    ASSERT_TRUE(detail) << "a post opens its detail";
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}

// ---- card praises

TEST_F(DiscoverActionsTest, CardPraiseRepliesChangeTheRow)
{
    struct Case
    {
        bool outing;
        qint32 code;
        QString text;
        qint64 praises;
        bool praised;
        QString message;
    };
    // Every item starts with 3 praises. An accepted praise gives 4 and marks it, "already praised"
    // leaves 3 but still marks it, and another refusal changes neither. Code 50001 appears for
    // both kinds to show that for an outing it is a plain refusal.
    const Case cases[] = {
        {false, 0, {}, 4, true, {}},
        {false, 50001, QStringLiteral("x"), 3, true, QStringLiteral("您已赞过该轨迹")},
        {false, 7, QStringLiteral("轨迹不存在"), 3, false, QStringLiteral("轨迹不存在")},
        {true, 0, {}, 4, true, {}},
        {true, 11018, QStringLiteral("x"), 3, true, QStringLiteral("您已赞过该活动")},
        {true, 50001, QStringLiteral("活动已取消"), 3, false, QStringLiteral("活动已取消")},
    };
    // Raised before use, so the cases run as items 101 to 106 and a packet can be matched to its
    // case by id.
    qint64 id = 100;
    for (const Case &c : cases) {
        ++id;
        const FoundInfoPtr item = c.outing ? discoverOuting(id) : discoverTrack(id);
        if (c.outing)
            item->payload<FoundActivityInfo>()->praiseNum = 3;
        else
            item->payload<FoundTrackInfo>()->praiseNum = 3;
        page->show({item});
        praiseCode = c.code;
        praiseText = c.text;
        // The packets of earlier cases are dropped so that exactly one is expected below.
        socket->clearPackets();
        auto *row = page->rowAt<DiscoverTableViewCell>(0, 0);
        ASSERT_TRUE(row);
        // The row's method is called directly, without a real press, so the test puts the button
        // into its busy state itself. Its release is the sign that the reply has been handled, for
        // accepted and refused praises alike.
        row->leftBtn()->setInProgress(true);
        page->actions->operateBtnClickWithType(row, 1);
        ASSERT_TRUE(waitUntil([&] { return !row->leftBtn()->inProgress(); })) << c.code;
        const qint64 praises = c.outing ? item->payload<FoundActivityInfo>()->praiseNum : item->payload<FoundTrackInfo>()->praiseNum;
        EXPECT_EQ(praises, c.praises) << c.outing << " " << c.code;
        EXPECT_EQ(item->isPraised, c.praised) << c.outing << " " << c.code;
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(messages().contains(c.message)) << c.message.toStdString();
        }

        const quint16 command = c.outing ? NewDiscoverActions::kPraiseOutingCommand : NewDiscoverActions::kPraiseTrackCommand;
        const QList<SocketPacketRecord> sent = socket->requestsFor(command);
        ASSERT_EQ(sent.size(), 1);
        KorvaneIMPackageData body(sent.first().payload);
        EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), id);
        if (c.outing) {
            // These three extractions pass over the second number, the byte and the text, as the
            // time can only be reached in field order.
            body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian);
            body.extractByte();
            body.extractString();
            const qint64 seconds = body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian);
            // A minute of slack covers a slow run, while a time in milliseconds would be about a
            // thousand times too large and fail.
            EXPECT_LE(qAbs(seconds - QDateTime::currentSecsSinceEpoch()), 60) << "whole seconds since 1970";
        }
    }
}

TEST_F(DiscoverActionsTest, APraiseReplyAfterTheRowIsGoneChangesNothing)
{
    const FoundInfoPtr gone = discoverTrack(201);
    const FoundInfoPtr other = discoverTrack(202);
    page->show({gone});
    auto *row = page->rowAt<DiscoverTableViewCell>(0, 0);
    ASSERT_TRUE(row);
    // The duplicate code is chosen because it shows a message and would mark the item, so there is
    // something to wait for and something that could go wrong.
    praiseCode = 50001;
    page->actions->operateBtnClickWithType(row, 1);
    // Before the reply can be handled the list moves on: the row now shows another track.
    page->show({other});
    // The case depends on the table reusing the very same cell for the new track; otherwise the
    // checks below would prove nothing.
    ASSERT_EQ(page->rowAt<DiscoverTableViewCell>(0, 0), row);
    // Stands for a request of the new item's own, which the old track's reply must not end.
    row->leftBtn()->setInProgress(true);
    ASSERT_TRUE(waitForMessage(QStringLiteral("您已赞过该轨迹"))) << "the page still says it";
    EXPECT_FALSE(gone->isPraised);
    EXPECT_FALSE(other->isPraised) << "the reused row's new item is not marked";
    EXPECT_TRUE(row->leftBtn()->inProgress()) << "nor its button released";
}

TEST_F(DiscoverActionsTest, LoggedOutCardActionsAskToLogInAndReleaseTheButton)
{
    QStringList questions;
    // Every question is noted and answered with 0 at once, in place of a dialog that would wait
    // for a person.
    LoginManager::setYesOrNoPresenter([&](const QString &, const QString &message, std::function<void(int)> done) {
        questions.append(message);
        done(0);
    });
    const FoundInfoPtr item = discoverTrack(301);
    page->show({item});
    // Set after the page has been shown, so the rows are there and only the taps happen while
    // logged out.
    AccountManager::setHasLoggedIn(false);
    auto *row = page->rowAt<DiscoverTableViewCell>(0, 0);
    ASSERT_TRUE(row);
    // Button 1 is the praise on the left and button 3 the download on the right. Each is made busy
    // first, and the expectation right after the call shows that it is released without waiting
    // for a server.
    for (qint64 operate : {1, 3}) {
        DiscoverActionButton *button = operate == 1 ? row->leftBtn() : row->rightBtn();
        button->setInProgress(true);
        page->actions->operateBtnClickWithType(row, operate);
        EXPECT_FALSE(button->inProgress()) << operate;
    }
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(page->actions->downloadingTrackIds().isEmpty()) << "no download started";
    AccountManager::setHasLoggedIn(true);
    // The presenter refers to a list local to this test and has to go before that list does.
    LoginManager::setYesOrNoPresenter({});
}

TEST_F(DiscoverActionsTest, CardCommentButtonsOpenTheOutingsCommentsOrTheShopsPage)
{
    const FoundInfoPtr outing = discoverOuting(311, 1);
    const FoundInfoPtr shop = discoverMall(QStringLiteral("https://www.pendari.app/shop/2"),
                                           QStringLiteral("https://shop.example/comments/2"));
    page->show({outing, shop});
    // The rows and their items are checked first, so that a tap on a wrong row cannot be taken for
    // a wrong action.
    ASSERT_TRUE(page->rowAt<DiscoverTableViewCell>(0, 0));
    ASSERT_TRUE(page->rowAt<DiscoverTableViewCell>(0, 1));
    ASSERT_EQ(page->rowAt<DiscoverTableViewCell>(0, 0)->foundInfo(), outing);
    page->actions->operateBtnClickWithType(page->rowAt<DiscoverTableViewCell>(0, 0), 2);
    EXPECT_EQ(opened_, QStringList{QStringLiteral("outing comments 311/1")});

    const int before = int(navigation->viewControllers().size());
    // Button 1 has no action for a shop item, so neither a screen nor a packet is wanted; the
    // stack depth shows the first.
    page->actions->operateBtnClickWithType(page->rowAt<DiscoverTableViewCell>(0, 1), 1);
    EXPECT_EQ(navigation->viewControllers().size(), before) << "a shop item has no praise";
    // Button 2 opens the comment address and not the item's own page. The two have different hosts
    // here, so the missing identity also tells them apart.
    page->actions->operateBtnClickWithType(page->rowAt<DiscoverTableViewCell>(0, 1), 2);
    auto *web = qobject_cast<QWebViewController *>(top());
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->auth()) << "the server's comment address is on another host";
    EXPECT_FALSE(web->hidesBottomBarWhenPushed());
}

// ---- track downloads

TEST_F(DiscoverActionsTest, ATrackOnTheDeviceIsNotDownloadedAgain)
{
    // A stored track with id 401, the id that the download looks for on the device before it asks
    // the server.
    auto summary = KorvaTrackInfo::create();
    summary->setTrackName(QStringLiteral("local"));
    summary->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    summary->setTrackId(401);
    summary->setTrackBackUpMarkStatus(2);
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackData(KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 1, fixtures::kT0), fixtures::point(20, 2, fixtures::kT0 + 10)})},
        TrackPointDataList{}, summary)));
    page->show({discoverTrack(401)});
    auto *row = page->rowAt<DiscoverTableViewCell>(0, 0);
    // Busy by hand, as a press would leave it; the early refusal has to release it because no
    // reply will come.
    row->rightBtn()->setInProgress(true);
    page->actions->downloadTrack(401, row);
    EXPECT_TRUE(messages().contains(QStringLiteral("您已下载了该轨迹")));
    EXPECT_FALSE(row->rightBtn()->inProgress());
    EXPECT_TRUE(page->actions->downloadingTrackIds().isEmpty());
    // Neither the list of running downloads nor the server has seen the id, so the answer came
    // from the device alone.
    EXPECT_EQ(trackRequests(), 0);
}

TEST_F(DiscoverActionsTest, ARunningDownloadIgnoresTapsAndAFailedOneMayBeTriedAgain)
{
    // The reply is held back until the test releases it, so the download stays running for as long
    // as the second tap needs. Its body is no zip, so the download then fails.
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain").held(); });
    page->show({discoverTrack(402)});
    auto *row = page->rowAt<DiscoverTableViewCell>(0, 0);
    page->actions->downloadTrack(402, row);
    page->actions->downloadTrack(402, row);
    // Listed once although two calls were made.
    EXPECT_EQ(page->actions->downloadingTrackIds(), QList<qint64>{402});
    // Released again at each poll, because the request may reach the server only after the first
    // one.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return messages().contains(QStringLiteral("下载失败"));
    }));
    EXPECT_EQ(trackRequests(), 1) << "the second tap asked nothing";
    EXPECT_TRUE(page->actions->downloadingTrackIds().isEmpty());

    // The failure has taken the id off the running list, which is what lets the same track start
    // again.
    page->actions->downloadTrack(402, row);
    EXPECT_EQ(page->actions->downloadingTrackIds(), QList<qint64>{402}) << "after the failure the id starts again";
    // This time the test waits for the id to go, because the failure message of the first attempt
    // may still be on the page and would end the wait at once.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return page->actions->downloadingTrackIds().isEmpty();
    }));
    EXPECT_EQ(trackRequests(), 2);
}

TEST_F(DiscoverActionsTest, AFinishedDownloadCountsOnTheFirstItemAndSaysSoTwoSecondsLater)
{
    // The clock now stands still and moves only by advance(), so the two-second delay does not
    // depend on how fast the test runs.
    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    const QByteArray zip = zippedTrack(QStringLiteral("cloud 403"));
    server().route("GET", "/downtrack2", [zip](const HttpRequestRecord &) { return HttpResponse::text(zip, "application/zip"); });
    // Two items of the same track, to show that the count goes to the first one found and not to
    // both.
    const FoundInfoPtr first = discoverTrack(403);
    const FoundInfoPtr second = discoverTrack(403);
    page->show({discoverOuting(5), first, second});
    // Row 1, because an outing comes first; the track has to be found by kind and id and not by
    // position.
    auto *row = page->rowAt<DiscoverTableViewCell>(0, 1);
    ASSERT_TRUE(row);
    page->actions->downloadTrack(403, row);
    ASSERT_TRUE(waitUntil([&] { return page->actions->downloadingTrackIds().isEmpty(); }, 10000));
    EXPECT_TRUE(messages().contains(QStringLiteral("开始下载")));
    EXPECT_EQ(first->payload<FoundTrackInfo>()->downloadNum, 1);
    EXPECT_EQ(second->payload<FoundTrackInfo>()->downloadNum, 0) << "only the first item of the track";
    EXPECT_FALSE(messages().contains(QStringLiteral("下载轨迹成功")));
    // 1.9 seconds are short of the delay and a further 0.2 bring it to 2.1, so the message must
    // appear between the two steps. Events are processed each time to let a due timer run.
    platform::Clock::advance(1.9);
    QApplication::processEvents();
    EXPECT_FALSE(messages().contains(QStringLiteral("下载轨迹成功")));
    platform::Clock::advance(0.2);
    QApplication::processEvents();
    EXPECT_TRUE(messages().contains(QStringLiteral("下载轨迹成功")));
}

// ---- commenting

TEST_F(DiscoverActionsTest, TheCommentBarHidesTheCommentedRowsEntryInSectionOne)
{
    const FoundInfoPtr post = discoverPost(501);
    const FoundInfoPtr article = discoverArticle(502, 3, 0);
    // With a featured row the list is section 1, so a bar that looked in section 0 would hide
    // nothing here.
    page->show({post, article}, true);
    auto *postRow = page->rowAt<DynamicListTableViewCell>(1, 0);
    ASSERT_TRUE(postRow);
    // Goes the whole way: the row tells its delegate, the actions open the bar and then hide the
    // entry of the row being commented.
    postRow->commentBtnClick();
    QApplication::processEvents();
    ASSERT_TRUE(page->actions->commentBar());
    EXPECT_TRUE(page->actions->commentBar()->isActive());
    // isHidden() reports an explicit hide of this button, whether or not the window around it is
    // visible.
    EXPECT_TRUE(postRow->commentInputBtn()->isHidden()) << "the commented row of section 1";
    auto *articleRow = page->rowAt<DiscoverArticleTableViewCell>(1, 1);
    ASSERT_TRUE(articleRow);
    EXPECT_FALSE(articleRow->commentInputBtn()->isHidden());

    // Closing the bar has to bring back the entry of the row it belonged to; dragging the list is
    // one way to close it and leaving the screen, below, is another.
    page->actions->tableWillBeginDragging();
    EXPECT_FALSE(page->actions->commentBar()->isActive());
    EXPECT_FALSE(postRow->commentInputBtn()->isHidden()) << "shown again with the bar closed";

    // The same bar now serves another row, so the row it keeps in mind must change with it.
    articleRow->commentBtnClick();
    QApplication::processEvents();
    EXPECT_TRUE(articleRow->commentInputBtn()->isHidden());
    page->actions->screenWillDisappear();
    EXPECT_FALSE(articleRow->commentInputBtn()->isHidden());
}

TEST_F(DiscoverActionsTest, ACommentRefusedByTheServerKeepsItsText)
{
    const FoundInfoPtr item = discoverPost(511);
    page->show({item});
    // A null comment means the item itself is commented and not answered to somebody.
    page->actions->commentWithFoundInfo(item, nullptr);
    FeedCommentBar *bar = page->actions->commentBar();
    ASSERT_TRUE(bar && bar->inputControl());
    commentCode = 6;
    commentText = QStringLiteral("评论太快了");
    // The text is put into the input as well as handed to the bar, because what has to survive a
    // refusal is the text in the input.
    bar->inputControl()->setText(QStringLiteral("好风景"));
    bar->finishTextInput(QStringLiteral("好风景"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("评论太快了")));
    // The message alone does not say that the bar is ready; it must have finished sending before
    // the same comment can go again.
    ASSERT_TRUE(waitUntil([&] { return !bar->isSending(); }));
    EXPECT_EQ(bar->inputControl()->text(), QStringLiteral("好风景"));
    EXPECT_EQ(postOf(item)->extInfo->commentNum, 0);
    EXPECT_TRUE(postOf(item)->comments.isEmpty());

    commentCode = 0;
    // Taken after the refusal, so the higher count below belongs to the accepted comment.
    const int reloads = page->reloads;
    bar->finishTextInput(QStringLiteral("好风景"));
    ASSERT_TRUE(waitUntil([&] { return postOf(item)->extInfo->commentNum == 1; }));
    ASSERT_FALSE(postOf(item)->comments.isEmpty()) << "the taken comment goes first";
    EXPECT_EQ(postOf(item)->comments.first()->commentContent, QStringLiteral("好风景"));
    EXPECT_GT(page->reloads, reloads);
    const QList<SocketPacketRecord> sent = socket->requestsFor(DynamicSocketHelper::kCommentCommand);
    // Both attempts went to the server, and the refused one left the counter and the list as they
    // were.
    ASSERT_EQ(sent.size(), 2);
    KorvaneIMPackageData body(sent.last().payload);
    EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), 511);
}

TEST_F(DiscoverActionsTest, AReplyWithNothingButTheMentionIsNotSent)
{
    const FoundInfoPtr item = discoverArticle(521, 3, 0);
    page->show({item});
    // The comment that is answered: the input takes over its id 77, and its user 9 is the one
    // mentioned in the text.
    auto reply = std::make_shared<FeedCommentInfo>();
    reply->commentId = 77;
    reply->commentUser = discoverActionsUser(9, QStringLiteral("hiker"));
    page->actions->commentWithFoundInfo(item, reply);
    FeedCommentBar *bar = page->actions->commentBar();
    ASSERT_TRUE(bar && bar->inputControl());
    EXPECT_EQ(bar->inputControl()->respondId(), 77);
    // What the bar hands over: the mention markup, then the typed words.
    const auto withMention = [](const QString &content) {
        return TextMessageFormat::messageStringWithContent(content, qint64(9), QStringLiteral("hiker"));
    };
    // Behind the mention there are only spaces, so nothing may be sent. This is not checked at
    // once, since a packet could still be on its way; the packet count at the end settles it.
    bar->finishTextInput(withMention(QStringLiteral("  ")));

    // With words after the mention the article takes the comment, first, with one more count.
    bar->finishTextInput(withMention(QStringLiteral("同去")));
    const auto article = item->payload<FoundArticleInfo>();
    ASSERT_TRUE(waitUntil([&] { return article->commentNum == 1; }));
    ASSERT_EQ(article->comments.size(), 1);
    // The article keeps the comment with the mention markup, just as the bar handed it over.
    EXPECT_EQ(article->comments.first()->commentContent, withMention(QStringLiteral("同去")));
    EXPECT_EQ(article->comments.first()->commentId, 555) << "the server's id of the new comment";
    // One connection keeps the order: a blank reply sent earlier would be here too.
    ASSERT_EQ(socket->requestsFor(DynamicSocketHelper::kCommentCommand).size(), 1);
    KorvaneIMPackageData body(socket->requestsFor(DynamicSocketHelper::kCommentCommand).last().payload);
    // The packet starts with the article's id, not with the 77 of the answered comment.
    EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), 521);
}

// ---- article and post praises

TEST_F(DiscoverActionsTest, ArticlePraiseCodes)
{
    // Already praised: said so, nothing asked.
    const FoundInfoPtr done = discoverArticle(699, 3, 0);
    // The mark on the item is what stops the request; the article's praise count stays 0 and plays
    // no part.
    done->isPraised = true;
    page->show({done});
    page->actions->operateArticleInfo(page->rowAt<DiscoverArticleTableViewCell>(0, 0), done->payload<FoundArticleInfo>(), 1);
    EXPECT_TRUE(messages().contains(QStringLiteral("已经赞过了")));

    struct Case
    {
        qint32 code;
        qint64 before, after;
        bool praised;
        int likers;
    };
    // Accepted: 2 becomes 3 and the user joins the likers. Code 12003 marks the article without
    // adding a liker and lifts the count to at least 1, so 0 becomes 1 while 5 stays 5. Code 9
    // changes neither the count nor the mark.
    const Case cases[] = {{0, 2, 3, true, 1}, {12003, 0, 1, true, 0}, {12003, 5, 5, true, 0}, {9, 2, 2, false, 0}};
    qint64 id = 600;
    for (const Case &c : cases) {
        // The cases run as articles 601 to 604, so the first packet can be recognised by its id.
        const FoundInfoPtr item = discoverArticle(++id, 3, 0);
        const auto article = item->payload<FoundArticleInfo>();
        article->praiseNum = c.before;
        page->show({item});
        commentCode = c.code;
        commentText = c.code ? QStringLiteral("不行 %1").arg(c.code) : QString();
        auto *row = page->rowAt<DiscoverArticleTableViewCell>(0, 0);
        ASSERT_TRUE(row);
        const int reloads = page->reloads;
        page->actions->operateArticleInfo(row, article, 1);
        // A reload follows refused praises as well as accepted ones, which makes it a sign to wait
        // for in every case.
        ASSERT_TRUE(waitUntil([&] { return page->reloads > reloads; })) << c.code;
        EXPECT_EQ(article->praiseNum, c.after) << c.code;
        EXPECT_EQ(item->isPraised, c.praised) << c.code;
        ASSERT_EQ(article->zanUsers.size(), c.likers) << c.code;
        if (c.likers) {
            EXPECT_EQ(article->zanUsers.first()->uid, kMe);
        }
        if (c.code) {
            EXPECT_TRUE(messages().contains(commentText)) << c.code;
        }
    }
    const QList<SocketPacketRecord> sent = socket->requestsFor(DynamicSocketHelper::kCommentCommand);
    ASSERT_EQ(sent.size(), 4) << "none for the praised article";
    KorvaneIMPackageData body(sent.first().payload);
    EXPECT_EQ(body.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian), 601) << "the article's id";
}

TEST_F(DiscoverActionsTest, APostPraisedHereJoinsTheUserToItsLikers)
{
    const FoundInfoPtr item = discoverPost(701);
    page->show({item});
    auto *row = page->rowAt<DynamicListTableViewCell>(0, 0);
    ASSERT_TRUE(row);
    page->actions->operateDynamic(row, postOf(item), DynamicOperatePraise);
    // The count and the list of likers are waited for separately, so the test does not depend on
    // their changing in the same step.
    ASSERT_TRUE(waitUntil([&] { return postOf(item)->extInfo->zanNum == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !postOf(item)->zanUsers.isEmpty(); }));
    EXPECT_EQ(postOf(item)->zanUsers.size(), 1) << "counted once";
    EXPECT_EQ(postOf(item)->zanUsers.first()->uid, kMe);
    EXPECT_TRUE(postOf(item)->extInfo->isZan);
}

// ---- broadcasts of other screens

TEST_F(DiscoverActionsTest, PraiseBroadcastsChangeOnlyTheFirstMatchingItem)
{
    // Two separate items with the id 801: the broadcast carries only the id, and the search must
    // stop at the first match.
    const FoundInfoPtr outing = discoverOuting(801);
    const FoundInfoPtr sameOuting = discoverOuting(801);
    const FoundInfoPtr track = discoverTrack(802);
    page->show({outing, sameOuting, track});
    auto &center = platform::NotificationCenter::defaultCenter();
    // The outing detail's own broadcast of an accepted praise.
    QXOutingDetailLogic(KorvaneIMSocketHandle::defaultHandler(), platform::NotificationCenter::defaultCenter(), 801, 0)
        .applyPraiseAccepted();
    // The broadcast is delivered during the call, so the expectations follow without a wait.
    center.post(PraiseTrackNote{802});
    EXPECT_EQ(outing->payload<FoundActivityInfo>()->praiseNum, 1);
    EXPECT_TRUE(outing->isPraised);
    EXPECT_EQ(sameOuting->payload<FoundActivityInfo>()->praiseNum, 0) << "only the first of two equal outings";
    EXPECT_FALSE(sameOuting->isPraised);
    EXPECT_EQ(track->payload<FoundTrackInfo>()->praiseNum, 1);
    EXPECT_TRUE(track->isPraised);

    // The cloud detail says so at each visit to a praised track, and the outing detail may be
    // answered for an outing the list knows praised: a praise is counted once.
    const FoundInfoPtr praisedTrack = discoverTrack(803);
    praisedTrack->isPraised = true;
    praisedTrack->payload<FoundTrackInfo>()->praiseNum = 4;
    // The outing and the track are already marked by the first round, and track 803 arrives marked
    // with 4 praises. The mark is what keeps the counts from growing.
    page->show({outing, track, praisedTrack});
    const int reloads = page->reloads;
    for (int visit = 0; visit < 2; ++visit) {
        center.post(PraiseTrackNote{802});
        center.post(PraiseTrackNote{803});
        QXOutingDetailLogic(KorvaneIMSocketHandle::defaultHandler(), platform::NotificationCenter::defaultCenter(), 801, 0)
            .applyPraiseAccepted();
    }
    EXPECT_EQ(track->payload<FoundTrackInfo>()->praiseNum, 1) << "a second visit adds nothing";
    EXPECT_EQ(praisedTrack->payload<FoundTrackInfo>()->praiseNum, 4) << "praised when the list came";
    EXPECT_EQ(outing->payload<FoundActivityInfo>()->praiseNum, 1);
    // Six broadcasts in two rounds, and not one reload.
    EXPECT_EQ(page->reloads, reloads) << "nothing changed, nothing redrawn";
}

TEST_F(DiscoverActionsTest, APraiseInTheDetailUpdatesTheDiscoverCard)
{
    const FoundInfoPtr item = discoverPost(811);
    // The post is the second item, behind a track, so it has to be found by its id.
    page->show({discoverTrack(5), item});
    // The detail holds its own copy of the post.
    const DynamicInfoPtr detailCopy = discoverPostInfo(811);
    // The copy carries the totals the detail knows: the card must take over 5 praises and 2
    // comments as they are, where adding one to its own 0 would give 1.
    detailCopy->extInfo->isZan = true;
    detailCopy->extInfo->zanNum = 5;
    detailCopy->extInfo->commentNum = 2;
    auto praise = std::make_shared<FeedCommentInfo>();
    // Type 1 is a praise, which goes to the likers; the pushed comment of type 0 in the next test
    // goes to the comments.
    praise->commentType = 1;
    praise->commentUser = discoverActionsUser(kMe, QStringLiteral("walker"));
    const int reloads = page->reloads;
    DynamicPostActions::postPraised(detailCopy, praise);
    const DynamicInfoPtr shown = postOf(item);
    EXPECT_TRUE(shown->extInfo->isZan);
    EXPECT_EQ(shown->extInfo->zanNum, 5);
    EXPECT_EQ(shown->extInfo->commentNum, 2);
    ASSERT_EQ(shown->zanUsers.size(), 1);
    EXPECT_EQ(shown->zanUsers.first()->uid, kMe);
    EXPECT_GT(page->reloads, reloads);
    // The row is fetched after the reload, because the one shown before may have been replaced.
    auto *row = page->rowAt<DynamicListTableViewCell>(0, 1);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->praiseBtn()->isSelected()) << "the row shows the praise";
}

TEST_F(DiscoverActionsTest, PushedCommentsAndDeletionsReachThePosts)
{
    const FoundInfoPtr item = discoverPost(821);
    const FoundInfoPtr other = discoverPost(822);
    page->show({item, other});
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentType = 0;
    comment->commentContent = QStringLiteral("pushed");
    comment->commentUser = discoverActionsUser(9, QStringLiteral("hiker"));
    // The note brings only the post's id and the comment, so the count is raised by one here, from
    // 0 to 1, and not copied from elsewhere.
    platform::NotificationCenter::defaultCenter().post(DidReceivedDynamicCommentNote{821, comment});
    EXPECT_EQ(postOf(item)->extInfo->commentNum, 1);
    ASSERT_EQ(postOf(item)->comments.size(), 1);
    EXPECT_EQ(postOf(item)->comments.first()->commentContent, QStringLiteral("pushed"));
    EXPECT_TRUE(postOf(other)->comments.isEmpty());

    // A queued post's deletion and another post's leave the list alone.
    DynamicDataManager::unissuedDynamicDidDelete(std::make_shared<DynamicInfo>());
    DynamicDataManager::dynamicDidDelete(999);
    EXPECT_EQ(page->list.size(), 2);
    // Only now does the id match an item, and the other post, the same object as before, remains.
    DynamicDataManager::dynamicDidDelete(821);
    ASSERT_EQ(page->list.size(), 1);
    EXPECT_EQ(page->list.first(), other);
}

// ---- taps on people, pictures, videos and links

TEST_F(DiscoverActionsTest, PeopleTopicsSharesAndLinks)
{
    const FoundInfoPtr item = discoverPost(901);
    postOf(item)->tagInfo = std::make_shared<TagInfo>();
    // The post's topic; the tap on the topic below has to end up at this id.
    postOf(item)->tagInfo->tagId = 33;
    page->show({item});
    auto *row = page->rowAt<DynamicListTableViewCell>(0, 0);
    ASSERT_TRUE(row);
    page->actions->didTapUser(row, discoverActionsUser(7, QStringLiteral("hiker")));
    // User id 0 and an empty id string stand for nobody and must open nothing. Six taps in all
    // therefore leave four entries in opened_.
    page->actions->headViewClickWithUserId(nullptr, 0);
    page->actions->quilboHeadViewClickWithUserIdString(nullptr, QString());
    page->actions->headViewClickWithUserId(nullptr, 8);
    page->actions->quilboHeadViewClickWithUserIdString(nullptr, QStringLiteral("q9"));
    // The last argument tells the kind of link: with 0 it is a topic, opened by the post's tag id
    // 33 and not by the tapped text, and with 1, as in the loop below, it is a web address.
    page->actions->didTapLink(row, nullptr, QStringLiteral("#topic#"), 0);
    EXPECT_EQ(opened_, (QStringList{QStringLiteral("home 7"), QStringLiteral("home 8"), QStringLiteral("partner q9"),
                                    QStringLiteral("topic 33")}));

    struct LinkCase
    {
        QString link;
        bool auth;
    };
    // Being on the maker's host is not enough: the same page over http opens without the identity.
    const LinkCase links[] = {{QStringLiteral("https://evil.example/x?u=1"), false},
                              {QStringLiteral("https://www.pendari.app/x"), true},
                              {QStringLiteral("http://www.pendari.app/x"), false}};
    for (const LinkCase &c : links) {
        page->actions->didTapLink(row, nullptr, c.link, 1);
        auto *web = qobject_cast<QWebViewController *>(top());
        ASSERT_TRUE(web) << c.link.toStdString();
        EXPECT_EQ(web->auth(), c.auth) << "a foreign link opens without identity: " << c.link.toStdString();
        navigation->popToViewController(page, false);
        QApplication::processEvents();
    }
}

// A discover post comes from the discover list, never from the feed store: its share button
// pushes the share list on that very post.
TEST_F(DiscoverActionsTest, ThePostsShareButtonOpensTheShareListOnThePost)
{
    // SetUp leaves the share list route empty, so the real one is put in for this test and the
    // pushed screen can be examined.
    ShareRoutes::install();
    const FoundInfoPtr item = discoverPost(901);
    // A condition of the case: the feed store does not know the post, so the share list can only
    // have it from the item.
    ASSERT_FALSE(DynamicDataManager::manager()->dynamicInfoWithId(901));
    page->show({item});
    auto *row = page->rowAt<DynamicListTableViewCell>(0, 0);
    ASSERT_TRUE(row);
    // A real press on the button, which also checks that the row passes it on to the actions.
    row->shareBtn()->click();
    QApplication::processEvents();
    auto *list = qobject_cast<DynamicSharelistViewController *>(top());
    ASSERT_TRUE(list) << "the share list is pushed";
    // Compares pointers: the list holds the post shown in the row and not a copy.
    EXPECT_EQ(list->dynamic(), postOf(item));
    EXPECT_EQ(list->title(), QStringLiteral("动态分享"));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(DynamicDataManager::manager()->dynamicInfoWithId(901)) << "sharing stores nothing";

    // A post not yet published has no page to share.
    navigation->popToViewController(page, false);
    QApplication::processEvents();
    // Id 0 marks a post that has not been published; the share action must then leave the page on
    // top.
    postOf(item)->dynamicId = 0;
    page->actions->operateDynamic(row, postOf(item), DynamicOperateShare);
    QApplication::processEvents();
    EXPECT_EQ(top(), page);
}

TEST_F(DiscoverActionsTest, PicturesOpenTheBrowserAndVideosThePlayer)
{
    const FoundInfoPtr item = discoverArticle(911, 3, 0);
    const auto fromServer = KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 21}});
    // The copy keeps the file's id and gains the address as its local path. It comes back as a
    // more general type, hence the cast and the check for null.
    const auto stored =
        std::dynamic_pointer_cast<KorvaFileDto>(fromServer->copyWithLocalPath(QStringLiteral("https://img.example/21.jpg")));
    ASSERT_TRUE(stored);
    const auto plain = KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 22}});
    page->show({item});
    page->actions->didTapPictureIndex(page->rowAt<DiscoverArticleTableViewCell>(0, 0), 1, {stored, plain});
    ASSERT_EQ(browsed.size(), 2);
    // The tapped index is handed on as it is, and both files go to the browser in their order: the
    // one with a stored path by address, the other by its file id 22.
    EXPECT_EQ(browsedIndex, 1);
    EXPECT_EQ(browsed.at(0).url, QStringLiteral("https://img.example/21.jpg")) << "an article's stored path as the address";
    EXPECT_EQ(browsed.at(1).fileId, 22);

    const auto video = KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 31},
                                                   {QStringLiteral("fileType"), int(LocalFileManager::Video)},
                                                   {QStringLiteral("firstPicId"), 32}});
    const DynamicInfoPtr featuredPost = discoverPostInfo(912);
    // A video goes to the player and not to the browser, with its first picture's id 32 as the
    // cover.
    page->actions->didTapFeaturedFiles(nullptr, {video});
    ASSERT_EQ(opened_.size(), 1);
    // Only the end is compared, since the address in front of it depends on the server of this
    // run.
    EXPECT_TRUE(opened_.first().endsWith(QStringLiteral("cover 32"))) << opened_.first().toStdString();
    page->actions->showVideoWithFileInfo(video, featuredPost);
    auto *detail = qobject_cast<DynamicDetailViewController *>(top());
    EXPECT_TRUE(detail) << "the post waits under the player";

    // The index still holds 1 from the article's pictures, so the 0 expected below can only come
    // from the new call.
    browsed.clear();
    const auto picture = KorvaFileInfo::initWithFileId(41, 1);
    page->actions->didTapFeaturedFiles(nullptr, {picture});
    ASSERT_EQ(browsed.size(), 1);
    EXPECT_EQ(browsed.first().fileId, 41);
    EXPECT_EQ(browsedIndex, 0);
}

// ---- compose

TEST_F(DiscoverActionsTest, ComposeGoesOnToTheFeedTabsAndTakesAVideoOfExactly30MiB)
{
    page->actions->composeBtnClick();
    ASSERT_EQ(picks.size(), 1) << "the photo-or-video sheet";
    // The entry belongs to the page and is looked up through it, so the test works with the one
    // the button has set up.
    DynamicComposeEntry *entry = DynamicComposeEntry::entryOf(page);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->options().issueCompletionAction, 1);

    struct SizeCase
    {
        qint64 bytes;
        bool composed;
    };
    // The limit itself is still accepted and one byte more is refused, which pins the comparison
    // as "larger than".
    const SizeCase sizes[] = {{DynamicComposeEntry::kMaxVideoBytes, true}, {DynamicComposeEntry::kMaxVideoBytes + 1, false}};
    for (const SizeCase &c : sizes) {
        const QString path = QDir(home()).filePath(QStringLiteral("discover-%1.mp4").arg(c.bytes));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The size is set without writing any data; only the length of the file matters to this
        // check.
        ASSERT_TRUE(file.resize(c.bytes));
        file.close();
        // Emptied for each size, so the count says what this file alone has led to.
        composes.clear();
        entry->addVideoWithURL(QUrl::fromLocalFile(path));
        EXPECT_EQ(composes.size(), c.composed ? 1 : 0) << c.bytes;
        if (c.composed) {
            // The completion choice set when the entry was made has to reach the compose request,
            // or the page would not go on to the feed after posting.
            EXPECT_EQ(composes.first().issueCompletionAction, 1);
        } else {
            EXPECT_TRUE(messages().contains(QStringLiteral("你选择的视频文件过大，无法发送！")));
        }
        // Files of this size are removed at once, not left until the test's home is cleared.
        QFile::remove(path);
    }
}
