/*
 * Drives a MessageTapHandler with taps, long presses and message events, and checks what it asks
 * of its surroundings. Navigation goes through shared route objects, whose recorded handlers add a
 * line to `opened`; voice, download, store and clipboard work goes to ChatTapFakeServices, and row
 * changes go to ChatTapFakeHost. Each keeps its own ordered log, so tests compare whole sequences
 * and an unexpected extra call fails too. Playback ends only when end() runs, from the test or
 * from the handler's stop call, and its callback makes the handler save the message and start the
 * next voice.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "support/TestUtilities.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Screens/Chat/Actions/MessageEditMenu.h"
#include "Messaging/Screens/Chat/Actions/MessageTapHandler.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"
#include "Messaging/Screens/Chat/Cells/VoiceMessageCell.h"
#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Navigation/Screens/SearchViews/MarkLocationViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Feedback/FeedbackRoutes.h"
#include "Media/MediaRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The chat screen's side: one list of rows, the cells it shows, and a line per call.
class ChatTapFakeHost : public MessageTapHost
{
public:
    platform::ViewController *chatViewController() override { return screen; }
    qint64 chatterId() const override { return 2002; }
    quint8 chatterReceiverType() const override { return 0; }
    // Cells are matched by message identity. Null means that the message has no cell on screen,
    // which is the normal case in the tests that leave `cells` empty.
    MessageCell *visibleCellForMessage(const KorvaIMMessagePtr &message) override
    {
        for (MessageCell *cell : cells)
            if (cell->message() == message)
                return cell;
        return nullptr;
    }
    // indexOf gives -1 for a cell that is not in the list, so taking a cell out of `cells` is how
    // a test says that its row has gone.
    int rowOfCell(MessageCell *cell) override { return int(cells.indexOf(cell)); }
    void removeMessageRow(int row) override
    {
        calls << QStringLiteral("remove row %1").arg(row);
        // This drops only the pointer. The cell widget stays alive under its parent window, so the
        // handler may still hold it after its row is removed.
        cells.removeAt(row);
    }
    void deactivateInputBar() override { calls << QStringLiteral("input bar at rest"); }
    bool isContactBeMask() override { return masked; }
    void didDeleteMessage(const KorvaIMMessagePtr &) override { calls << QStringLiteral("did delete"); }

    // Borrowed, and null unless a test sets it; tests that look at a presented alert or at a
    // navigation stack do so before the tap.
    platform::ViewController *screen = nullptr;
    QList<MessageCell *> cells;
    QStringList calls;
    bool masked = false;
};

// The voice player, the dispatcher and the store as the handler sees them.
class ChatTapFakeServices
{
public:
    // The callbacks capture this object, so it must outlive the handler they are given to.
    MessageTapServices services()
    {
        MessageTapServices s;
        s.isVoicePlaying = [this] { return bool(playing); };
        s.currentVoiceMessage = [this] { return playing; };
        // Playback starts at once and stays in `playing` until end(). The finished callback is
        // only stored here, which lets a test decide when the voice is over.
        s.playVoice = [this](const KorvaIMMessagePtr &message, std::function<void(const KorvaIMMessagePtr &)> finished) {
            calls << QStringLiteral("play %1").arg(name(message));
            playing = message;
            m_finished = std::move(finished);
            return true;
        };
        // Stopping runs the end notice inside the call. A tap that stops one voice and starts
        // another therefore logs "ended 1" before "play 2" within the same tap.
        s.stopVoice = [this] { end(); };
        s.downloadFile = [this](const KorvaIMMessagePtr &message) {
            calls << QStringLiteral("download %1").arg(name(message));
            // Only the status moves. A test completes the download itself by setting the file path
            // and status and then calling didChangeStatusOfMessage.
            message->setGoingStatus(KorvaIMMessage::Downloading);
        };
        s.saveMessage = [this](const KorvaIMMessagePtr &message) { calls << QStringLiteral("save %1").arg(name(message)); };
        // The attempt is logged even when it is refused, so a test can tell a refused deletion
        // from one that was never tried.
        s.deleteMessage = [this](const KorvaIMMessagePtr &message) {
            calls << QStringLiteral("delete %1").arg(name(message));
            return !refuseDeletes;
        };
        s.loadImageList = [this](qint64 chatter, quint8 type) {
            calls << QStringLiteral("images of %1/%2").arg(chatter).arg(type);
            return imageList;
        };
        s.copyText = [this](const QString &text) { calls << QStringLiteral("copy %1").arg(text); };
        return s;
    }

    // The playback ends (at the end of the voice, or stopped): the player's end notice.
    void end()
    {
        // `playing` is cleared before the callback runs, because the callback may start the next
        // voice and set it again. Clearing it afterwards would wipe out that new voice.
        const KorvaIMMessagePtr stopped = std::exchange(playing, nullptr);
        calls << QStringLiteral("ended %1").arg(name(stopped));
        // Nothing is stored before the first playVoice, and calling an empty std::function throws.
        if (m_finished)
            m_finished(stopped);
    }

    // Log names are the milliseconds within the second. fileMessage adds its number to a base
    // ending in three zeros, so message 5 is logged as "5"; this works for numbers up to 999.
    static QString name(const KorvaIMMessagePtr &message)
    {
        return message ? QString::number(message->messageHeader().time.toMSecsSinceEpoch() % 1000) : QStringLiteral("none");
    }

    KorvaIMMessagePtr playing;
    // Mixes the two kinds of entry the handler must match: a qint64 server id, or a string with a
    // local path.
    QVariantList imageList;
    QStringList calls;
    bool refuseDeletes = false; // the store keeps every message

private:
    std::function<void(const KorvaIMMessagePtr &)> m_finished;
};

// Wires the handler to the fakes and replaces the routes it may use with recorders. A test calls
// the handler directly and then reads `opened`, `fakes.calls` and `host.calls`.
class ChatActionsTest : public ChatCellTest
{
protected:
    void SetUp() override
    {
        ChatCellTest::SetUp();
        // A picture is written as its server id, or as its file name when the id is 0. The suffix
        // tells whether the picture at the start index got a widget to grow from; value() gives an
        // empty picture for an index outside the list, so a bad index shows up in the text.
        record(MediaRoutes::shared().openPhotoBrowser, [this](platform::ViewController *, const QList<MediaRoutes::PhotoBrowserPicture> &pictures, int index) {
            QStringList shown;
            for (const auto &picture : pictures)
                shown << (picture.fileId ? QString::number(picture.fileId) : QUrl(picture.url).fileName());
            opened << QStringLiteral("photos %1 at %2%3")
                          .arg(shown.join(u','))
                          .arg(index)
                          .arg(pictures.value(index).thumbView ? QStringLiteral(" from the bubble") : QString());
        });
        record(NavigationRoutes::shared().openMarkLocation, [this](platform::ViewController *, const platform::Location &location) {
            opened << QStringLiteral("location %1,%2").arg(location.coordinate().latitude).arg(location.coordinate().longitude);
        });
        record(PointsRoutes::shared().openReceivedPointDetail, [this](platform::ViewController *, const InterestPointDataPtr &point) {
            opened << QStringLiteral("received point %1").arg(point->name());
        });
        record(TracksRoutes::shared().openTrackMessageDetail, [this](platform::ViewController *, const KorvaIMMessagePtr &message) {
            // Only the file name is logged, since the folder depends on the test's home directory.
            opened << QStringLiteral("track file %1").arg(QFileInfo(message->file()->localFilePath()).fileName());
        });
        // A received track file must not come this way. If it did, this line would appear in
        // `opened` and break the comparison.
        record(TracksRoutes::shared().openLocalTrackDetail, [this](platform::ViewController *, const KorvaTrackDataPtr &) {
            opened << QStringLiteral("stored track");
        });
        record(OutingsRoutes::shared().openOuting, [this](platform::ViewController *, qint64 id, qint8 source) {
            opened << QStringLiteral("outing %1/%2").arg(id).arg(source);
        });
        // Made last, when the recorders are in place. It keeps a pointer to the host and callbacks
        // into the fakes.
        handler = std::make_unique<MessageTapHandler>(&host, fakes.services());
    }

    void TearDown() override
    {
        // The handler goes first, while the host, the fakes and the cells it may refer to still
        // exist.
        handler.reset();
        // The routes are shared objects that outlive the fixture, and the recorders capture this
        // fixture or locals of a test. Left installed, they would be called with dangling
        // references by a later test.
        for (const auto &uninstall : m_recorded)
            uninstall();
        ChatCellTest::TearDown();
    }


    // Installs a handler on a route and remembers how to clear it. The route is held by reference,
    // so it must live until TearDown, as the shared route objects do. Clearing installs an empty
    // handler and does not bring back an earlier one.
    template <typename Route, typename Handler>
    void record(Route &route, Handler handler)
    {
        route.install(handler);
        m_recorded.push_back([&route] { route.install({}); });
    }

    // A file message from the peer, named by the milliseconds of its time.
    KorvaIMMessagePtr fileMessage(int name, qint32 fileType, const QString &localFile = {}, qint64 fileId = 0,
                                  qint64 sender = kPeer)
    {
        // The message type is 4 for pictures, voices and tracks alike; the file type in the body
        // tells them apart.
        KorvaIMMessagePtr m = message(sender, QString(), 4);
        m->messageHeader().time = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + name);
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = fileType;
        file->setFileID(fileId);
        // Without a local file the path stays unset, which is how the tests describe a file that
        // has not been downloaded.
        if (!localFile.isEmpty())
            file->setLocalFilePath(writeFile(localFile));
        m->setBody(file);
        return m;
    }

    // Makes the file (the handler only plays or opens what exists) and returns its path.
    QString writeFile(const QString &fileName)
    {
        const QString path = QDir(home()).filePath(fileName);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The same few bytes are written whatever the extension, even for .jpg and .kml, so tests
        // using these files can rely on their existence and path but not on their content.
        file.write("#!AMR\n");
        return path;
    }

    // The host and the fakes are declared before the handler, so even without TearDown they would
    // be destroyed after it.
    ChatTapFakeHost host;
    ChatTapFakeServices fakes;
    std::unique_ptr<MessageTapHandler> handler;
    QStringList opened;
    // Puts each recorded route back to no handler.
    std::vector<std::function<void()>> m_recorded;
};

// ---- what a tap on a bubble opens

TEST_F(ChatActionsTest, ABubbleTapOpensWhatTheMessageCarries)
{
    auto point = std::make_shared<InterestPointData>();
    point->setName(QStringLiteral("Summit hut"));

    // `make` is a function so that a message and its file are created only when its turn comes.
    // `opened` and `calls` are the complete logs expected after one tap.
    struct Case
    {
        const char *why;
        std::function<KorvaIMMessagePtr()> make;
        QStringList opened;
        QStringList calls;
    };
    // The picture list is 11, b.jpg, 12. Id 12 is found at index 2 and the path of b.jpg at index
    // 1. Id 99 is not found, so the browser starts at 0 and gets no bubble, because the picture
    // shown there is not the one tapped.
    const std::vector<Case> cases = {
        {"a picture opens the chat's pictures at its own, oldest first",
         [&] { return fileMessage(1, MessageSubFile::kPicture, {}, 12); },
         {"photos 11,b.jpg,12 at 2 from the bubble"},
         {"images of 2002/0"}},
        {"a picture without a server id is found by its local path",
         [&] { return fileMessage(2, MessageSubFile::kPicture, "b.jpg"); },
         {"photos 11,b.jpg,12 at 1 from the bubble"},
         {"images of 2002/0"}},
        {"a picture the list does not hold opens at the first",
         [&] { return fileMessage(3, MessageSubFile::kMapDrawing, {}, 99); },
         {"photos 11,b.jpg,12 at 0"},
         {"images of 2002/0"}},
        {"a position opens the marked location",
         [&] {
             KorvaIMMessagePtr m = message(kPeer, QString(), 1);
             m->setBody(std::make_shared<MessagePositionBody>(KorvaIMPosInfo::initWithCoordinate(30.5, 114.25)));
             return m;
         },
         {"location 30.5,114.25"},
         {}},
        {"a point opens its detail offering to keep it",
         [&] {
             KorvaIMMessagePtr m = message(kPeer, QString(), 2);
             m->setBody(std::make_shared<MessageInterestPointBody>(point));
             return m;
         },
         {"received point Summit hut"},
         {}},
        {"a downloaded track opens its file",
         [&] { return fileMessage(4, MessageSubFile::kTrack, "walk.kml"); },
         {"track file walk.kml"},
         {}},
        {"a track never downloaded starts its download",
         [&] {
             // A tap on a track without a file depends on its status: not downloaded and failed
             // both request the file, while downloading must not request it a second time.
             KorvaIMMessagePtr m = fileMessage(5, MessageSubFile::kTrack);
             m->setGoingStatus(KorvaIMMessage::NotDownloaded);
             return m;
         },
         {},
         {"download 5"}},
        {"a track whose download failed starts it again",
         [&] {
             KorvaIMMessagePtr m = fileMessage(6, MessageSubFile::kTrack);
             m->setGoingStatus(KorvaIMMessage::DownloadFailed);
             return m;
         },
         {},
         {"download 6"}},
        {"a track still downloading does nothing",
         [&] {
             KorvaIMMessagePtr m = fileMessage(7, MessageSubFile::kTrack);
             m->setGoingStatus(KorvaIMMessage::Downloading);
             return m;
         },
         {},
         {}},
        {"a voice without its file does nothing",
         [&] { return fileMessage(8, MessageSubFile::kVoice); },
         {},
         {}},
        {"an outing share goes to the outing's route with its source",
         [&] {
             KorvaIMMessagePtr m = message(kPeer, QString(), 5);
             auto share = std::make_shared<MessageSubActivityShare>();
             share->activityID = 42;
             share->source = 1;
             m->setBody(share);
             return m;
         },
         {"outing 42/1"},
         {}},
        {"a text does nothing", [&] { return message(kPeer, QStringLiteral("hi")); }, {}, {}},
    };
    // The path has to equal the one fileMessage builds for "b.jpg"; both come from writeFile,
    // which gives the same path for the same name.
    fakes.imageList = {qint64(11), writeFile("b.jpg"), qint64(12)};
    QWidget bubble;
    for (const Case &c : cases) {
        // One handler serves all the cases, so the logs are emptied before each tap to keep the
        // cases apart.
        opened.clear();
        fakes.calls.clear();
        const KorvaIMMessagePtr m = c.make();
        // No cell is passed, so the handler has to work from the message and the bubble widget
        // alone.
        handler->didTappedMessageBubble(nullptr, m, &bubble);
        EXPECT_EQ(opened, c.opened) << c.why;
        EXPECT_EQ(fakes.calls, c.calls) << c.why;
    }
}

TEST_F(ChatActionsTest, PicturesOpenNoBrowserWhenTheChatHasNone)
{
    // An empty list must end the tap before anything visible happens: no browser opens and the
    // input bar keeps its state.
    fakes.imageList = {};
    handler->didTappedMessageBubble(nullptr, fileMessage(1, MessageSubFile::kPicture, {}, 12), nullptr);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("input bar at rest")));

    fakes.imageList = {qint64(12)};
    handler->didTappedMessageBubble(nullptr, fileMessage(1, MessageSubFile::kPicture, {}, 12), nullptr);
    // The tap passed no bubble widget, so the line lacks the "from the bubble" suffix even though
    // the picture was found.
    EXPECT_EQ(opened, QStringList{"photos 12 at 0"});
    EXPECT_TRUE(host.calls.contains(QStringLiteral("input bar at rest")));
}

TEST_F(ChatActionsTest, TheBlockedContactNoticeAsksOnlyWhileThePartnerIsBlocked)
{
    platform::ViewController screen;
    host.screen = &screen;
    // Type 260 marks the notice. The same message is tapped twice, so only the host's masked flag
    // can explain the different results.
    KorvaIMMessagePtr notice = message(kPeer, QStringLiteral("blocked"), 260);
    handler->didTappedMessageBubble(nullptr, notice, nullptr);
    EXPECT_EQ(screen.presentedViewController(), nullptr);

    host.masked = true;
    handler->didTappedMessageBubble(nullptr, notice, nullptr);
    // The cast gives null when nothing or another kind of screen was presented, so it is checked
    // before the title is read.
    auto *alert = qobject_cast<platform::AlertController *>(screen.presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("确定要取消屏蔽该联系人？"));
}

// ---- links

TEST_F(ChatActionsTest, LinksCarryTheUserOnlyToTheOwnHostsExactly)
{
    // The setting names the www host with a trailing slash, while the cases also expect the bare
    // domain and its subdomains to count as own hosts.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
    struct Case
    {
        const char *link;
        bool auth;
        const char *why;
    };
    // A link qualifies with https, the default port and a host that is the own domain or lies
    // below it. A suffix has to start at a dot, so a longer name that merely ends in the same
    // letters fails. Text before an @ is the user part of a URL and not its host, and a query says
    // nothing about the host.
    const Case cases[] = {
        {"https://pendari.app/help", true, "the own host"},
        {"https://www.pendari.app/a?b=1", true, "the own host with www"},
        {"HTTPS://WWW.PENDARI.APP/", true, "case does not matter"},
        {"https://pendari.app:443/x", true, "the https port written out"},
        {"http://www.pendari.app/a", false, "plain http"},
        {"https://www.pendari.app:8443/a", false, "another port"},
        {"https://shop.pendari.app/", true, "a subdomain of the maker's domain"},
        {"https://evilpendari.app/", false, "a host that only ends like it"},
        {"https://www.pendari.app.evil.example/", false, "a host that only begins like it"},
        {"https://evil.example/?r=https://www.pendari.app/", false, "the host in the query"},
        {"https://www.pendari.app@evil.example/", false, "the host as the user name"},
        {"ftp://www.pendari.app/", false, "not a web page"},
    };
    // QUrl lower-cases the scheme and host while parsing, so the upper-case link compares equal to
    // the setting.
    for (const Case &c : cases)
        EXPECT_EQ(MessageTapHandler::linkCarriesUserAuth(QUrl(QString::fromLatin1(c.link))), c.auth) << c.why;

    // What the tap pushes.
    auto *root = new platform::ViewController;
    auto navigation = std::make_unique<platform::NavigationController>(root);
    host.screen = root;
    // The page still opens for a foreign host; only the user's identity is withheld, so the
    // address arrives unchanged.
    handler->didTappedUrl(nullptr, QStringLiteral("https://www.pendari.app.evil.example/x"));
    auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->auth());
    EXPECT_EQ(page->url(), QStringLiteral("https://www.pendari.app.evil.example/x")) << "no user id added";

    handler->didTappedUrl(nullptr, QStringLiteral("www.pendari.app/news"));
    // The second page lies on top of the first, so the top screen has to be read again.
    page = qobject_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->auth()) << "an address without a scheme is opened over https";
}

TEST_F(ChatActionsTest, TheAvatarOfASystemNoticeOpensNothing)
{
    std::vector<qint64> homes;
    // The two routes are told apart by sign: a home opened by bare id is stored negated, one
    // opened with a user record as it is. The expected single positive kPeer therefore also proves
    // which route was taken.
    record(ProfileRoutes::shared().openUserHome, [&](platform::ViewController *, qint64 uid) { homes.push_back(-uid); });
    record(ProfileRoutes::shared().openUserHomeWithUser, [&](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.push_back(user->uid); });
    auto system = std::make_shared<KorvaIMBaseUserInfo>();
    system->uid = -1;
    auto ann = std::make_shared<KorvaIMBaseUserInfo>();
    ann->uid = kPeer;
    handler->didTappedUserHead(nullptr, system);
    handler->didTappedUserHead(nullptr, ann);
    EXPECT_EQ(homes, std::vector<qint64>{kPeer}) << "the head's record opens the home";
}

// ---- voice playback

TEST_F(ChatActionsTest, TappingVoicesPlaysOneAtATime)
{
    // Both files exist from the start, so no download interferes and the logs show only playing,
    // ending and saving.
    const KorvaIMMessagePtr a = fileMessage(1, MessageSubFile::kVoice, "a.amr");
    const KorvaIMMessagePtr b = fileMessage(2, MessageSubFile::kVoice, "b.amr");

    handler->didTappedMessageBubble(nullptr, a, nullptr);
    EXPECT_EQ(fakes.calls, (QStringList{"play 1", "save 1"})) << "the first playback marks it read and played at once";
    // All the bits of the mask must be set, not just one of them, hence the comparison with the
    // mask itself.
    EXPECT_EQ(a->storedStatus() & KorvaIMMessage::kOperatedBits, KorvaIMMessage::kOperatedBits);
    EXPECT_EQ(handler->playingAudioMessage(), a);

    fakes.calls.clear();
    handler->didTappedMessageBubble(nullptr, b, nullptr);
    // The tap stops voice 1, whose end notice saves it and then starts voice 2. Voice 2 is saved
    // at its start because this is its first playback.
    EXPECT_EQ(fakes.calls, (QStringList{"ended 1", "save 1", "play 2", "save 2"}))
        << "another voice stops the first and starts from its end notice";
    EXPECT_EQ(handler->playingAudioMessage(), b);

    fakes.calls.clear();
    handler->didTappedMessageBubble(nullptr, b, nullptr);
    EXPECT_EQ(fakes.calls, (QStringList{"ended 2", "save 2"})) << "the playing voice stops, nothing follows";
    EXPECT_EQ(handler->playingAudioMessage(), nullptr);

    fakes.calls.clear();
    // Voice 1 already carries the played bits, so starting it saves nothing, and the one save
    // comes from its end notice.
    handler->didTappedMessageBubble(nullptr, a, nullptr);
    fakes.end();
    EXPECT_EQ(fakes.calls, (QStringList{"play 1", "ended 1", "save 1"})) << "played before: stored only at its end";
}

TEST_F(ChatActionsTest, VoicesArrivingDuringAPlaybackPlayAfterItInOrder)
{
    const KorvaIMMessagePtr playing = fileMessage(1, MessageSubFile::kVoice, "a.amr");
    handler->didTappedMessageBubble(nullptr, playing, nullptr);

    // One to fetch first, one already here.
    KorvaIMMessagePtr fetched = fileMessage(2, MessageSubFile::kVoice);
    // This voice has no file yet, so on arrival it must be requested at once, even though its turn
    // to play comes later.
    fetched->setGoingStatus(KorvaIMMessage::NotDownloaded);
    const KorvaIMMessagePtr here = fileMessage(3, MessageSubFile::kVoice, "c.amr");
    const KorvaIMMessagePtr mine = fileMessage(4, MessageSubFile::kVoice, "d.amr", 0, kMe);
    fakes.calls.clear();
    handler->didReceiveMessage(fetched);
    handler->didReceiveMessage(here);
    handler->didReceiveMessage(mine);
    // The repeated arrival must neither request the file again nor queue the voice twice; the
    // sequence below plays it once.
    handler->didReceiveMessage(fetched);
    EXPECT_EQ(fakes.calls, QStringList{"download 2"}) << "nothing interrupts the voice playing; own voices never queue";
    EXPECT_EQ(handler->nextAutoPlayMessage(), fetched);

    // Its download completes while the first still plays: it waits for the end.
    fakes.calls.clear();
    // The path is set before the status is announced, since the handler needs the file in place
    // when it hears of the change.
    fetched->file()->setLocalFilePath(writeFile("b.amr"));
    fetched->setGoingStatus(KorvaIMMessage::Done);
    handler->didChangeStatusOfMessage(fetched);
    EXPECT_TRUE(fakes.calls.isEmpty());

    // Each end notice starts the next voice in order of arrival, 2 and then 3. Both are new, so
    // both are saved as they start and again as they end.
    fakes.end();
    EXPECT_EQ(fakes.calls, (QStringList{"ended 1", "save 1", "play 2", "save 2"}));
    fakes.calls.clear();
    fakes.end();
    EXPECT_EQ(fakes.calls, (QStringList{"ended 2", "save 2", "play 3", "save 3"}));
    fakes.calls.clear();
    fakes.end();
    EXPECT_EQ(fakes.calls, (QStringList{"ended 3", "save 3"}));
    // The queue is empty after the third voice, and the own voice 4 never appeared in it.
    EXPECT_EQ(handler->nextAutoPlayMessage(), nullptr);
}

TEST_F(ChatActionsTest, AVoiceStillDownloadingAtTheEndPlaysOnceItArrives)
{
    handler->didTappedMessageBubble(nullptr, fileMessage(1, MessageSubFile::kVoice, "a.amr"), nullptr);
    KorvaIMMessagePtr slow = fileMessage(2, MessageSubFile::kVoice);
    slow->setGoingStatus(KorvaIMMessage::NotDownloaded);
    KorvaIMMessagePtr failing = fileMessage(3, MessageSubFile::kVoice);
    failing->setGoingStatus(KorvaIMMessage::NotDownloaded);
    const KorvaIMMessagePtr last = fileMessage(4, MessageSubFile::kVoice, "d.amr");
    // Arrival fixes the order 2, 3, 4. The first two go to Downloading through the fake, while 4
    // already has its file but may not overtake them.
    handler->didReceiveMessage(slow);
    handler->didReceiveMessage(failing);
    handler->didReceiveMessage(last);

    fakes.calls.clear();
    fakes.end();
    EXPECT_EQ(fakes.calls, (QStringList{"ended 1", "save 1"})) << "the next in line has no file yet: the others wait for it";

    fakes.calls.clear();
    slow->file()->setLocalFilePath(writeFile("b.amr"));
    slow->setGoingStatus(KorvaIMMessage::Done);
    // Nothing is playing now, so the status change itself has to start the voice; no end notice
    // will come to do it.
    handler->didChangeStatusOfMessage(slow);
    EXPECT_EQ(fakes.calls, (QStringList{"play 2", "save 2"}));

    // A download that fails is skipped.
    fakes.calls.clear();
    // When voice 2 ends, 3 is next and still downloading, so playback pauses. The failure notice
    // then removes 3 and starts 4, which is why all four entries land in one log.
    fakes.end();
    failing->setGoingStatus(KorvaIMMessage::DownloadFailed);
    handler->didChangeStatusOfMessage(failing);
    EXPECT_EQ(fakes.calls, (QStringList{"ended 2", "save 2", "play 4", "save 4"}));
}

TEST_F(ChatActionsTest, StoppingOrLeavingDropsTheVoicesWaiting)
{
    const KorvaIMMessagePtr a = fileMessage(1, MessageSubFile::kVoice, "a.amr");
    handler->didTappedMessageBubble(nullptr, a, nullptr);
    handler->didReceiveMessage(fileMessage(2, MessageSubFile::kVoice, "b.amr"));
    fakes.calls.clear();
    // A second tap on the playing voice clears the queue before it stops. A natural end, as in the
    // tests above, would have gone on to voice 2.
    handler->didTappedMessageBubble(nullptr, a, nullptr);
    EXPECT_EQ(fakes.calls, (QStringList{"ended 1", "save 1"})) << "stopped by hand: the queued voice does not start";

    handler->didTappedMessageBubble(nullptr, a, nullptr);
    handler->didReceiveMessage(fileMessage(3, MessageSubFile::kVoice, "c.amr"));
    fakes.calls.clear();
    // Leaving the screen has the same result as stopping by hand: the playing voice is saved and
    // the queued one is forgotten.
    handler->stopPlayback();
    EXPECT_EQ(fakes.calls, (QStringList{"ended 1", "save 1"}));
    EXPECT_EQ(handler->nextAutoPlayMessage(), nullptr);
}

TEST_F(ChatActionsTest, AVisibleVoiceCellBlinksWhileItPlays)
{
    const KorvaIMMessagePtr a = fileMessage(1, MessageSubFile::kVoice, "a.amr");
    const KorvaIMMessagePtr b = fileMessage(2, MessageSubFile::kVoice, "b.amr");
    // The cells belong to the test window, so the list in the host only borrows them.
    auto *cellA = new VoiceMessageCell(0, kSizeLimit, QStringLiteral("voice"), &window());
    auto *cellB = new VoiceMessageCell(0, kSizeLimit, QStringLiteral("voice"), &window());
    placeRow(cellA, a);
    placeRow(cellB, b);
    // The end notice carries just a message, so the handler needs the host's list to get back to
    // the cell that should stop blinking.
    host.cells = {cellA, cellB};
    // The mark may be absent or hidden, and both count as not shown. isVisibleTo asks about the
    // state relative to the cell, so the answer does not depend on the window being on screen.
    ASSERT_TRUE(cellA->unreadMark() && cellA->unreadMark()->isVisibleTo(cellA)) << "a received clip nobody played";

    handler->didTappedMessageBubble(cellA, a, cellA->bubbleView());
    EXPECT_TRUE(cellA->animateContinue());
    EXPECT_FALSE(cellA->unreadMark() && cellA->unreadMark()->isVisibleTo(cellA)) << "played: the mark goes";

    // One tap changes both cells: the first gets its end notice and then the second starts.
    handler->didTappedMessageBubble(cellB, b, cellB->bubbleView());
    EXPECT_FALSE(cellA->animateContinue()) << "the first stops blinking at its end notice";
    EXPECT_TRUE(cellB->animateContinue());

    handler->didTappedMessageBubble(cellB, b, cellB->bubbleView());
    EXPECT_FALSE(cellB->animateContinue());
    EXPECT_EQ(fakes.playing, nullptr);
}

// ---- the routes the taps use

TEST_F(ChatActionsTest, TheRoutesOpenTheScreensOfPositionsPointsAndTrackFiles)
{
    // The recorders are cleared before the real routes go in, because clearing afterwards would
    // wipe those out. Emptying the list also keeps TearDown from touching the routes installed
    // here.
    for (const auto &uninstall : std::exchange(m_recorded, {}))
        uninstall();
    ScreenRoutes::install();
    auto *root = new platform::ViewController;
    auto navigation = std::make_unique<platform::NavigationController>(root);
    host.screen = root;

    KorvaIMMessagePtr position = message(kPeer, QString(), 1);
    position->setBody(std::make_shared<MessagePositionBody>(KorvaIMPosInfo::initWithCoordinate(30.5, 114.25)));
    handler->didTappedMessageBubble(nullptr, position, nullptr);
    // Each screen is read from the top of the stack right after its tap, and a null cast means
    // that another screen, or none, was pushed.
    auto *map = qobject_cast<MarkLocationViewController *>(navigation->topViewController());
    ASSERT_NE(map, nullptr);
    EXPECT_DOUBLE_EQ(map->location().coordinate().latitude, 30.5);
    EXPECT_DOUBLE_EQ(map->location().coordinate().longitude, 114.25);

    auto point = std::make_shared<InterestPointData>();
    KorvaIMMessagePtr pointMessage = message(kPeer, QString(), 2);
    pointMessage->setBody(std::make_shared<MessageInterestPointBody>(point));
    handler->didTappedMessageBubble(nullptr, pointMessage, nullptr);
    auto *detail = qobject_cast<LocalPointDetailViewController *>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // The screen must hold the very object from the message and not a copy, so the pointers are
    // compared.
    EXPECT_EQ(detail->pointData(), point);
    EXPECT_TRUE(detail->needInput()) << "a received point is offered to be kept";

    const KorvaIMMessagePtr track = fileMessage(4, MessageSubFile::kTrack, "walk.gpx");
    handler->didTappedMessageBubble(nullptr, track, nullptr);
    auto *trackScreen = qobject_cast<LocalTrackDetailTransitionViewController *>(navigation->topViewController());
    ASSERT_NE(trackScreen, nullptr);
    EXPECT_TRUE(trackScreen->isOpenKmlOrGpx()) << "a file, not a stored track: no edit menu";
    ASSERT_NE(trackScreen->trackDetailVC(), nullptr);
    // The track screen wraps an inner one, and the address of the file has to reach that inner
    // screen as a local file URL.
    EXPECT_EQ(trackScreen->trackDetailVC()->kmlOrGpxUrl(), QUrl::fromLocalFile(track->file()->localFilePath()));
}

// ---- the message menu

TEST_F(ChatActionsTest, TheMenuOffersDeleteAlwaysCopyForTextsAndNoticesReportForReceived)
{
    // `entries` lists the titles in menu order. The position matters, since the tests below
    // trigger actions by index.
    struct Case
    {
        quint16 type;
        qint64 sender;
        quint8 style;
        QStringList entries;
        const char *why;
    };
    // Delete is always offered in style 0. Copy depends on the type: texts and notices have it,
    // while voices and positions do not. Report needs another user as the sender, so own messages
    // and the notice from -2 lack it. Style 1 gives no entries at all.
    const Case cases[] = {
        {0, kPeer, 0, {"删除", "复制", "举报该消息"}, "a received text"},
        {0, kMe, 0, {"删除", "复制"}, "an own text"},
        {4, kMe, 0, {"删除"}, "an own voice"},
        {4, kPeer, 0, {"删除", "举报该消息"}, "a received voice"},
        {1, kPeer, 0, {"删除", "举报该消息"}, "a received position"},
        {9, -2, 0, {"删除", "复制"}, "a system notice: nobody behind it to report"},
        {260, kPeer, 0, {"删除", "复制", "举报该消息"}, "the blocked-contact notice is a notice"},
        {0, kPeer, 1, {}, "no menu in another cell style"},
    };
    for (const Case &c : cases) {
        QStringList entries;
        // The menu entries come from a static function of the message and the style, so the cases
        // need no cell, host or handler.
        for (const ChatMessageMenuItem &item : MessageTapHandler::menuItemsForMessage(*message(c.sender, "x", c.type, c.type == 9 ? 6 : 0), c.style))
            entries << item.title;
        EXPECT_EQ(entries, c.entries) << c.why;
    }
}

TEST_F(ChatActionsTest, TheReportEntryReportsTheUserOnTheAvatar)
{
    QList<FeedbackRoutes::ReportTarget> reported;
    record(FeedbackRoutes::shared().presentReport, [&reported](platform::ViewController *, const FeedbackRoutes::ReportTarget &target) {
        reported.append(target);
    });
    auto *cell = new TextMessageCell(0, kSizeLimit, QStringLiteral("text"), &window());
    const KorvaIMMessagePtr received = message(kPeer, QStringLiteral("rude words"));
    // The time ends in 456 milliseconds, so a report that rounded to whole seconds would fail the
    // check below.
    received->messageHeader().time = QDateTime::fromMSecsSinceEpoch(1'700'000'123'456, Qt::UTC);
    placeRow(cell, received);
    host.cells = {cell};

    handler->didLongPressOnmessageCell(cell);
    ASSERT_NE(handler->menu(), nullptr);
    // The report entry is the third of three, so the size is asserted before index 2 is used.
    ASSERT_EQ(handler->menu()->actions().size(), 3);
    handler->menu()->actions().at(2)->trigger();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].userId, kPeer);
    EXPECT_EQ(reported[0].targetId, kPeer) << "a chat message is reported on its sender";
    EXPECT_EQ(reported[0].targetType, 16u);
    EXPECT_EQ(reported[0].messageTime, 1'700'000'123'456) << "the header time in whole milliseconds";

    // The cell still exists and is still the one being edited, but the host now answers -1 for its
    // row, which must be enough to stop the report.
    host.cells.clear();
    handler->reportMessage();
    EXPECT_EQ(reported.size(), 1) << "a cell without a row reports nothing";
}

TEST_F(ChatActionsTest, MenuEntriesActOnTheirRowOnlyWhileItExists)
{
    auto *first = new TextMessageCell(0, kSizeLimit, QStringLiteral("text"), &window());
    auto *second = new TextMessageCell(0, kSizeLimit, QStringLiteral("text"), &window());
    placeRow(first, message(kPeer, QStringLiteral("first")));
    placeRow(second, message(kPeer, QStringLiteral("second words")));
    // `second` is row 1, so a deletion that used the wrong cell would show in the returned row
    // number.
    host.cells = {first, second};

    handler->didLongPressOnmessageCell(second);
    ASSERT_NE(handler->menu(), nullptr);
    QStringList titles;
    for (QAction *action : handler->menu()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"删除", "复制", "举报该消息"}));
    EXPECT_EQ(handler->editingCell(), second);
    EXPECT_FALSE(testing_support::renderToPng(*handler->menu(), QStringLiteral("Chat/MessageMenu")).isEmpty());
    const QImage drawn = handler->menu()->grab().toImage();
    // One pixel near the top edge, at half the width, is sampled. An unpainted menu would be
    // transparent there with alpha 0, while 150 of 255 leaves room for a see-through plate.
    EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, 2)), 150) << "the dark plate is drawn";

    handler->menu()->actions().at(1)->trigger();
    EXPECT_EQ(fakes.calls, QStringList{"copy second words"});
    EXPECT_FALSE(handler->menu()->isVisible()) << "a choice closes the menu";

    // A deletion the store refused keeps the row and tells nobody it went.
    fakes.calls.clear();
    fakes.refuseDeletes = true;
    // The result is the row that was removed, or -1 when nothing was. The store is asked first, so
    // a refusal leaves the host untouched and the same cell selected, ready for another try.
    EXPECT_EQ(handler->deleteSelectedMessage(), -1);
    EXPECT_EQ(fakes.calls, QStringList{"delete " + ChatTapFakeServices::name(second->message())});
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
    EXPECT_EQ(handler->editingCell(), second);

    fakes.calls.clear();
    fakes.refuseDeletes = false;
    EXPECT_EQ(handler->deleteSelectedMessage(), 1);
    EXPECT_EQ(fakes.calls, QStringList{"delete " + ChatTapFakeServices::name(second->message())});
    // The row leaves the list before the host is told of the deletion, so at that notice the
    // host's rows no longer include the message.
    EXPECT_EQ(host.calls, (QStringList{"remove row 1", "did delete"}));

    // The row has gone: a late action does nothing.
    fakes.calls.clear();
    host.calls.clear();
    // The long press happens while `first` still has a row, and the list is emptied afterwards.
    // This matches a message that disappears while its menu is open.
    handler->didLongPressOnmessageCell(first);
    host.cells.clear();
    handler->copyContent();
    // With no row left the store is not asked at all, unlike the refused deletion above, which did
    // log its attempt.
    EXPECT_EQ(handler->deleteSelectedMessage(), -1);
    EXPECT_TRUE(fakes.calls.isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());
}

} // namespace
