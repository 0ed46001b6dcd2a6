#include "Messaging/Kit/Chat/Screen/ChatScreenFixture.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableView.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include "Messaging/MessagingRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <future>

using testing_support::waitUntil;

namespace {

QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString writeJpeg(const QString &folder, const QString &name, const QColor &colour)
{
    QDir().mkpath(folder);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    image.save(path, "JPG");
    return path;
}

KorvaTrackDataPtr smallTrack(const QString &name)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(name);
    info->setTrackType(2);
    QList<TrackPointRecord> points;
    for (int i = 0; i < 3; ++i) {
        TrackPointRecord record;
        record.latitude = 30 + i * 0.001;
        record.longitude = 120 + i * 0.001;
        record.altitude = 10 + i;
        record.time = 1462091400 + i * 10;
        points.append(record);
    }
    return KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, {}, info);
}

QStringList generatedKmlFiles()
{
    return QDir(gGeneratedFileDirectory()).entryList({QStringLiteral("tmp*.kml")}, QDir::Files);
}

} // namespace

// Nobody logged in: the login alert, and no screen.
TEST_F(ChatScreenTest, OpeningNeedsALoggedInUser)
{
    AccountManager::setHasLoggedIn(false);
    EXPECT_EQ(MessagingRoutes::shared().openChat(m_firstTab, peer()), nullptr);
    settle();
    EXPECT_EQ(alertText(), QStringLiteral("提示/请先登录"));
    EXPECT_EQ(m_firstTab->viewControllers().size(), 1);
}

// One chat screen serves every opening: from another tab it switches back to the tab that
// holds it and pops to it; another partner empties its rows and loads theirs.
TEST_F(ChatScreenTest, OpeningReusesTheOneChatScreen)
{
    storeText(kPeer, QStringLiteral("hello"), m_base);
    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(m_firstTab->topViewController(), chat);
    EXPECT_EQ(chat->title(), QStringLiteral("Ann"));
    EXPECT_TRUE(chat->hidesBottomBarWhenPushed());
    EXPECT_EQ(rowTexts(chat), QStringList{QStringLiteral("hello")});

    // Something on top of the chat, and the user on the other tab; a banner tap opens again.
    m_firstTab->pushViewController(new platform::ViewController, false);
    m_tabs->setSelectedIndex(1);
    settle();
    EXPECT_EQ(MessagingRoutes::shared().openChat(nullptr, peer()), chat);
    settle();
    EXPECT_EQ(m_tabs->selectedIndex(), 0);
    EXPECT_EQ(m_firstTab->topViewController(), chat);
    EXPECT_EQ(rowTexts(chat), QStringList{QStringLiteral("hello")}) << "the same partner keeps its rows";

    auto other = std::make_shared<KorvaIMUserInfo>();
    other->uid = 3003;
    other->nickName = QStringLiteral("Bo");
    EXPECT_EQ(MessagingRoutes::shared().openChat(m_firstTab, other), chat);
    settle();
    EXPECT_EQ(chat->title(), QStringLiteral("Bo"));
    EXPECT_TRUE(rowTexts(chat).isEmpty());
}

// Arrivals are stored on the socket's workers while the main thread may be waiting for them
// (closing the socket does): the worker never waits for the main thread. A message of the
// chat on screen is stored read, one of another chat or of a chat off screen unread, and the
// rows change on the main thread.
TEST_F(ChatScreenTest, AnArrivalOnAWorkerNeverWaitsForTheMainThread)
{
    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    auto arrival = [&](qint64 sender, const QString &text) {
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader &header = message->messageHeader();
        header.senderID = sender;
        header.receiverID = kMe;
        header.receiverType = 0;
        header.messageType = 0;
        header.time = m_base;
        message->setTextBody(text);
        return message;
    };
    // Received on a worker while this thread blocks; a relay that waits for it is released
    // afterwards so the test can end.
    auto receiveBlocking = [](const QList<KorvaIMMessagePtr> &messages) {
        std::future<void> worker = std::async(std::launch::async, [messages] {
            for (const KorvaIMMessagePtr &message : messages)
                MessageHandler::sharedInstance().silenceReceiveMessage(message);
        });
        const bool finished = worker.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        while (worker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QApplication::processEvents();
        return finished;
    };
    auto isRead = [](const KorvaIMMessagePtr &message) { return (message->status() & KorvaIMMessage::kReadBit) != 0; };

    const KorvaIMMessagePtr mine = arrival(kPeer, QStringLiteral("on my way"));
    const KorvaIMMessagePtr other = arrival(3003, QStringLiteral("elsewhere"));
    EXPECT_TRUE(receiveBlocking({mine, other})) << "the worker waited for the main thread";
    EXPECT_TRUE(isRead(mine));
    EXPECT_FALSE(isRead(other));
    EXPECT_TRUE(rowTexts(chat).isEmpty()) << "the worker does not touch the rows";
    settle();
    EXPECT_EQ(rowTexts(chat), QStringList{QStringLiteral("on my way")});

    // Covered by another screen the chat is off screen: its arrivals stay unread.
    m_firstTab->pushViewController(new platform::ViewController, false);
    settle();
    const KorvaIMMessagePtr later = arrival(kPeer, QStringLiteral("still there?"));
    EXPECT_TRUE(receiveBlocking({later}));
    EXPECT_FALSE(isRead(later));
}

// The dispatcher's banner opens the chat of its message through the route.
TEST_F(ChatScreenTest, BannerTapOpensTheMessagesChat)
{
    ASSERT_TRUE(MessagingRoutes::shared().openChat.isInstalled());
    const KorvaIMMessagePtr message = storeText(kPeer, QStringLiteral("ping"), m_base);
    // The opener the start-up installs, as the banner calls it.
    MessagingRoutes::shared().openChat(nullptr, message->chatter());
    settle();
    auto *chat = qobject_cast<DialogViewController *>(m_firstTab->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->chatter()->ID(), kPeer);
    EXPECT_EQ(rowTexts(chat), QStringList{QStringLiteral("ping")});
}

// The bar's button opens the partner: a person's home page, a team's page; a dismissed team
// only says it is gone.
TEST_F(ChatScreenTest, TheBarButtonOpensThePersonOrTheTeam)
{
    QList<qint64> homes;
    ProfileRoutes::shared().openUserHome.install([&](platform::ViewController *, qint64) { ADD_FAILURE() << "the chat holds the person's record"; });
    ProfileRoutes::shared().openUserHomeWithUser.install([&](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user ? user->uid : 0); });
    QList<QPair<platform::ViewController *, qint64>> teams;
    TeamsRoutes::shared().openTeam.install(
        [&](platform::ViewController *from, qint64 teamId) { teams.append({from, teamId}); });

    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->navigationItem()->rightBarButtonItem(), nullptr);
    chat->navigationItem()->rightBarButtonItem()->trigger();
    EXPECT_EQ(homes, QList<qint64>{kPeer});
    EXPECT_TRUE(teams.isEmpty());

    constexpr qint64 kTeam = 4242;
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = kTeam;
    team->teamName = QStringLiteral("山野队");
    ASSERT_EQ(MessagingRoutes::shared().openChat(m_firstTab, team), chat);
    settle();
    ASSERT_NE(chat->navigationItem()->rightBarButtonItem(), nullptr) << "a team chat has the team's button";
    chat->navigationItem()->rightBarButtonItem()->trigger();
    ASSERT_EQ(teams.size(), 1);
    EXPECT_EQ(teams.first().first, chat);
    EXPECT_EQ(teams.first().second, kTeam);

    ASSERT_TRUE(ContactMananger::manager()->saveTeamInfo(team, true));
    ContactMananger::manager()->saveTeamAsDismissed(kTeam);
    chat->navigationItem()->rightBarButtonItem()->trigger();
    settle();
    EXPECT_EQ(teams.size(), 1) << "a dismissed team opens nothing";
    EXPECT_EQ(alertText(), QStringLiteral("队伍不存在"));
    EXPECT_EQ(homes.size(), 1);
}

// A chat opened with a friend-list entry (the share-to-friend list hands those over) talks to
// the user's full record, a placeholder with the entry's name until the server's record
// arrives; a user whose messages are blocked then gets the notice after a sent text. The
// reused screen does the same for the next entry.
TEST_F(ChatScreenTest, AFriendListEntryGivesWayToTheFullUserRecord)
{
    constexpr qint64 kBo = 3003;
    // A load of a user joins the one already on its way: one an earlier test left against its
    // server would answer this chat with nothing. Each is waited for to its end first (a new
    // one this server refuses, storing nothing).
    http().route("*", QStringLiteral("/queryUserInfo"), [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 1}});
    });
    for (const qint64 uid : {kPeer, kBo}) {
        const auto ended = std::make_shared<std::atomic<bool>>(false);
        KorvaIMUserInfo::TempUserInfoWithID(uid, [ended](const KorvaIMUserInfoPtr &) { *ended = true; });
        ASSERT_TRUE(waitUntil([&] { return ended->load(); })) << "the loads of user " << uid << " end";
    }

    // The server's answers for each user, counted as they go out: the chat waits on them, not
    // on the clock.
    // Held by the route, which may still answer a cell's late request after the test's body.
    const auto askedForAnn = std::make_shared<std::atomic<int>>(0);
    const auto askedForBo = std::make_shared<std::atomic<int>>(0);
    http().route("*", QStringLiteral("/queryUserInfo"), [askedForAnn, askedForBo](const testing_support::HttpRequestRecord &request) {
        const qint64 uid = request.parameter(QStringLiteral("userId")).value_or(QString()).toLongLong();
        ++*(uid == kPeer ? askedForAnn : askedForBo);
        return testing_support::HttpResponse::json(QVariantMap{
            {QStringLiteral("errCode"), 0},
            {QStringLiteral("userInfo"),
             QVariantMap{{QStringLiteral("userId"), uid},
                         {QStringLiteral("nickName"), uid == kPeer ? QStringLiteral("Ann") : QStringLiteral("Bo B.")},
                         {QStringLiteral("beMaskMsg"), uid == kPeer ? 1 : 0}}}});
    });
    ASSERT_TRUE(connectSession());
    const auto entryFor = [](qint64 uid, const QString &remark) {
        auto entry = std::make_shared<KorvaIMFriendSimpleInfo>();
        entry->uid = uid;
        entry->remark = remark;
        return entry;
    };
    const auto fullRecord = [](DialogViewController *chat) {
        return std::dynamic_pointer_cast<KorvaIMUserInfo>(chat->chatter());
    };
    const auto noticeTypes = [](DialogViewController *chat) {
        QList<int> types;
        for (int row = 0; row < chat->logic().loadedMessageCount(); ++row)
            if (const KorvaIMMessagePtr message = chat->logic().loadedMessageAtIndex(row);
                message->messageHeader().messageType >= 260)
                types << message->messageHeader().messageType;
        return types;
    };
    // The server's record reached the chat: it was asked for, and the chat shows the record
    // under the server's name (the record is filled before the chat takes it on the main queue).
    const auto takesTheServersRecord = [&](DialogViewController *chat, qint64 uid, const QString &name, bool masked) {
        EXPECT_TRUE(waitUntil([&] { return (uid == kPeer ? askedForAnn : askedForBo)->load() > 0; }))
            << "the server is asked for user " << uid;
        return waitUntil([&] {
            const auto record = fullRecord(chat);
            return record && record->uid == uid && !record->isTempUser && chat->title() == name
                   && (record->beMaskMsg != 0) == masked;
        });
    };

    auto *chat = qobject_cast<DialogViewController *>(
        MessagingRoutes::shared().openChat(m_firstTab, entryFor(kPeer, QStringLiteral("Ann of the club"))));
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(fullRecord(chat)) << "the entry never stays the partner";
    EXPECT_EQ(chat->receiverType(), KorvaIMMessage::UserReceiver);
    ASSERT_TRUE(takesTheServersRecord(chat, kPeer, QStringLiteral("Ann"), true)) << "the server's record, blocked";
    EXPECT_EQ(chat->chatter()->ID(), kPeer);
    chat->sendText(QStringLiteral("are you there"));
    ASSERT_TRUE(waitUntil([&] { return noticeTypes(chat) == QList<int>{260}; }))
        << "the blocked-contact notice follows the sent text";

    // Before the server answers: the placeholder, named as the entry.
    EXPECT_EQ(MessagingRoutes::shared().openChat(m_firstTab, entryFor(kBo, QStringLiteral("Bo of the club"))), chat);
    ASSERT_TRUE(fullRecord(chat));
    EXPECT_TRUE(fullRecord(chat)->isTempUser);
    EXPECT_EQ(chat->title(), QStringLiteral("Bo of the club"));
    EXPECT_EQ(chat->chatter()->ID(), kBo);
    ASSERT_TRUE(takesTheServersRecord(chat, kBo, QStringLiteral("Bo B."), false));
    chat->sendText(QStringLiteral("hello Bo"));
    ASSERT_TRUE(waitUntil([&] { return chat->logic().loadedMessageCount() == 1; }));
    settle();
    EXPECT_TRUE(noticeTypes(chat).isEmpty()) << "Bo's messages are not blocked";
}

// Lifting a block the server answers after the chat went, or after the reused screen took
// another partner: the user is stored unblocked and the notice goes to that user's
// conversation, not to whoever the screen shows.
TEST_F(ChatScreenTest, ALiftedBlockIsKeptForItsUserWhateverBecameOfTheChat)
{
    constexpr qint64 kBo = 3003;
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "the screen took another partner" : "the chat went");
        http().route("POST", QStringLiteral("/editCustomerMaskState"), [](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
        });
        const auto noticesWith = [](qint64 uid) {
            int count = 0;
            for (const KorvaIMMessagePtr &message :
                 LocalMessageManager::manager()->loadMessageWithChatter(uid, KorvaIMMessage::UserReceiver, StoreRange{0, 50}))
                count += message->messageHeader().messageType == DialogLogic::kUnmaskedNoticeType ? 1 : 0;
            return count;
        };
        const int noticesBefore = noticesWith(kPeer);
        auto ann = peer();
        ann->beMaskMsg = 1;
        ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(ann, true));
        QPointer<DialogViewController> chat(
            qobject_cast<DialogViewController *>(MessagingRoutes::shared().openChat(m_firstTab, ann)));
        ASSERT_TRUE(chat);
        settle();
        ASSERT_TRUE(chat->isContactBeMask());
        chat->cancelMaskContact();
        ASSERT_TRUE(waitUntil([&] { return http().heldCount() == 1; }));
        if (reused) {
            auto bo = std::make_shared<KorvaIMUserInfo>();
            bo->uid = kBo;
            bo->nickName = QStringLiteral("Bo");
            ASSERT_EQ(MessagingRoutes::shared().openChat(m_firstTab, bo), chat);
            settle();
        } else {
            m_firstTab->popToRootViewController(false);
            ASSERT_TRUE(waitUntil([&] {
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !chat;
            })) << "the chat is gone before the answer";
        }

        http().releaseHeld();
        ASSERT_TRUE(waitUntil([&] {
            settle();
            const auto stored = std::dynamic_pointer_cast<KorvaIMUserInfo>(ContactMananger::manager()->userInfoByUserId(kPeer));
            return stored && stored->beMaskMsg == 0;
        }));
        EXPECT_TRUE(waitUntil([&] { return noticesWith(kPeer) == noticesBefore + 1; })) << "Ann's conversation tells it";
        EXPECT_EQ(noticesWith(kBo), 0);
        if (reused) {
            EXPECT_EQ(chat->chatter()->ID(), kBo);
            for (int row = 0; row < chat->logic().loadedMessageCount(); ++row)
                EXPECT_NE(chat->logic().loadedMessageAtIndex(row)->messageHeader().messageType, DialogLogic::kUnmaskedNoticeType)
                    << "Bo's chat shows no notice of Ann's block";
            m_firstTab->popToRootViewController(false);
            settle();
        }
    }
}

// What the input bar hands over becomes messages to the partner, in order: an empty text
// nothing, a voice under a second nothing (and its file goes), three pictures three messages.
TEST_F(ChatScreenTest, InputBarResultsBecomeMessages)
{
    ASSERT_TRUE(connectSession());
    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    InputControl *bar = chat->inputControl();
    ASSERT_NE(bar, nullptr);

    chat->inputControlDidFinishTextInput(bar, QString());
    EXPECT_TRUE(conversationWithPeer().isEmpty());

    chat->inputControlDidFinishTextInput(bar, QStringLiteral("on the ridge"));
    const QString shortTake = writeFile(home(), QStringLiteral("short.amr"), QByteArray(500, 'a'));
    EXPECT_EQ(chat->makeVoiceMessageAtPath(shortTake, 999), nullptr);
    settle();
    EXPECT_EQ(alertText(), QStringLiteral("提醒/录音时间过短"));
    tapAlertButton(QStringLiteral("确定"));
    EXPECT_FALSE(QFile::exists(shortTake));
    const QString take = writeFile(home(), QStringLiteral("take.amr"), QByteArray(1500, 'a'));
    const KorvaIMMessagePtr voice = chat->makeVoiceMessageAtPath(take, 1000);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->file()->duration, 1000u);
    chat->sendMessage(voice);
    const QString tmp = QDir(home()).filePath(QStringLiteral("picked"));
    chat->inputControlDidFinishImageSelection(bar, {writeJpeg(tmp, QStringLiteral("a.jpg"), Qt::red),
                                                    writeJpeg(tmp, QStringLiteral("b.jpg"), Qt::green),
                                                    writeJpeg(tmp, QStringLiteral("c.jpg"), Qt::blue)});

    ASSERT_TRUE(waitUntil([&] {
        const auto stored = conversationWithPeer();
        return stored.size() == 5 && std::all_of(stored.begin(), stored.end(), [](const KorvaIMMessagePtr &m) {
                   return m->goingStatus() == KorvaIMMessage::Done;
               });
    }));
    settle();
    const auto stored = conversationWithPeer();
    EXPECT_EQ(stored.at(0)->displayString(), QStringLiteral("on the ridge"));
    EXPECT_EQ(stored.at(1)->file()->fileType, MessageSubFile::kVoice);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(stored.at(i)->file()->fileType, MessageSubFile::kPicture);
        EXPECT_EQ(stored.at(i)->file()->imageWidth, 64u);
        EXPECT_EQ(stored.at(i)->messageHeader().receiverID, kPeer);
    }
    // The pictures left the picker's folder for their place by server id, in the list's order.
    EXPECT_TRUE(QDir(tmp).entryList(QDir::Files).isEmpty());
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        const QString path = stored.at(2 + i)->file()->localFilePath();
        ASSERT_FALSE(path.isEmpty());
        const QColor pixel = QImage(path).pixelColor(10, 10);
        EXPECT_NEAR(pixel.red(), colours.at(i).red(), 40) << i;
        EXPECT_NEAR(pixel.green(), colours.at(i).green(), 40) << i;
    }
    EXPECT_EQ(chat->logic().loadedMessageCount(), 5) << "each sent message got its row";
    EXPECT_EQ(sentChats().size(), 5);
}

// A track goes as a KML file written for it; once the message is sent the temporary file is
// gone and the track's one copy sits where its server id says.
TEST_F(ChatScreenTest, TrackFileIsRemovedOnceSent)
{
    ASSERT_TRUE(connectSession());
    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    chat->inputControlDidFinishTracksPick(chat->inputControl(), {smallTrack(QStringLiteral("Ridge"))});
    // Writing the file shows in the one progress view, which closes once it is written.
    const TaskProgressView *progress = TaskProgressView::viewInView(chat->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->task()->state().label, QStringLiteral("正在读取轨迹数据..."));
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = conversationWithPeer();
        return stored.size() == 1 && stored.first()->goingStatus() == KorvaIMMessage::Done;
    }));
    settle();
    EXPECT_TRUE(waitUntil([&] { return !TaskProgressView::viewInView(chat->view()); }));
    const KorvaIMMessagePtr track = conversationWithPeer().first();
    ASSERT_TRUE(track->file()->trackMsgInfo.has_value());
    EXPECT_EQ(track->file()->trackMsgInfo->tilte, QStringLiteral("Ridge"));
    EXPECT_NE(track->file()->fileID(), 0);
    EXPECT_TRUE(generatedKmlFiles().isEmpty()) << generatedKmlFiles().join(u' ').toStdString();
    const QString kept = LocalFileManager::pathForFile(track->file()->fileID(), MessageSubFile::kTrack, 0);
    EXPECT_EQ(track->file()->localFilePath(), kept);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Ridge"));
}

// A failed message's mark asks to resend; the network is read when the user answers, so a
// connection that came back while the question was open is used, and one that went is not.
TEST_F(ChatScreenTest, ResendReadsTheNetworkWhenTheUserAnswers)
{
    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    chat->inputControlDidFinishTextInput(chat->inputControl(), QStringLiteral("anyone?"));
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = conversationWithPeer();
        return stored.size() == 1 && stored.first()->goingStatus() == KorvaIMMessage::SendFailed;
    }));
    settle();
    const KorvaIMMessagePtr message = conversationWithPeer().first();
    MessageCell *cell = chat->visableCellWithMessage(*message);
    ASSERT_NE(cell, nullptr);
    auto *failedMark = qobject_cast<QAbstractButton *>(cell->updateMessageStatus());
    ASSERT_NE(failedMark, nullptr) << "the row shows the failed mark";

    // Offline at the tap, online again before the answer: sent.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    failedMark->click();
    settle();
    EXPECT_EQ(alertText(), QStringLiteral("是否重发该消息?"));
    ASSERT_TRUE(connectSession());
    InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
    tapAlertButton(QStringLiteral("是"));
    ASSERT_TRUE(waitUntil([&] { return message->goingStatus() == KorvaIMMessage::Done; }));
    EXPECT_EQ(sentChats().size(), 1);
    EXPECT_EQ(conversationWithPeer().size(), 1) << "the resent message keeps its row";
    EXPECT_EQ(chat->logic().loadedMessageCount(), 1);

    // Online at the tap, offline at the answer: only the alert.
    message->setGoingStatus(KorvaIMMessage::SendFailed);
    chat->messageCellDidTappedFailedIndicator(cell);
    settle();
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    tapAlertButton(QStringLiteral("是"));
    EXPECT_EQ(alertText(), QStringLiteral("网络连接断开"));
    platform::Dispatch::waitForGlobalQueues(5000);
    settle();
    EXPECT_EQ(sentChats().size(), 1);
    EXPECT_EQ(message->goingStatus(), KorvaIMMessage::SendFailed);
    InternetReachability::setStatusOverride({});
}

// A conversation on the screen: both sides, time stamps, a caption row, the input bar.
TEST_F(ChatScreenTest, ConversationPicture)
{
    storeText(kPeer, QStringLiteral("到山顶了吗？"), m_base);
    storeText(kMe, QStringLiteral("快了，还有十分钟"), m_base.addSecs(20));
    storeText(kPeer, QStringLiteral("好，我在观景台等你"), m_base.addSecs(200));
    auto position = KorvaIMMessage::initLocationMessageTo(kMe, 0, KorvaIMPosInfo::initWithLocation(platform::Location(30.25, 120.15)));
    position->messageHeader().senderID = kPeer;
    position->messageHeader().time = m_base.addSecs(230);
    position->setGoingStatus(KorvaIMMessage::Done);
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(position));
    storeText(kMe, QStringLiteral("看到了，马上到"), m_base.addSecs(400));

    DialogViewController *chat = openPeerChat();
    ASSERT_NE(chat, nullptr);
    chat->scrollToButtom();
    settle();
    EXPECT_EQ(chat->tableView()->numberOfRowsInSection(0), 5);
    const auto rows = chat->tableView()->indexPathsForVisibleRows();
    EXPECT_EQ(rows.size(), 5);
    EXPECT_NE(chat->inputControl(), nullptr);
    EXPECT_TRUE(chat->inputControl()->isVisible());
    EXPECT_GE(chat->inputControl()->geometry().top(), chat->tableView()->geometry().bottom());
    testing_support::renderToPng(*m_window, QStringLiteral("Chat/DialogViewController"));
}
