// Each outing (O) and event-staff (H) push: its notice text, message type, operation type and
// broadcast, and what it changes in the outing store.

#include "Outings/Services/Business/OutingBusinessFixture.h"

#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"

#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"

#include <functional>

namespace {

// A broadcast by name with its fields as plain values, so one table can check every note.
struct Broadcast
{
    // The note type's own name, which the cases compare with the note name constants.
    QString name;
    QVariantMap fields;
};

// Listens to twelve note types and turns each note into a Broadcast, so a test can push a package
// and then look at m_broadcasts. The static helpers build package bodies field by field, in the
// order in which the handle reads them.
class OutingBusinessPushTest : public OutingBusinessTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the observers exist only while
        // it does.
        OutingBusinessTest::SetUp();
        // Wraps shared pointers and plain values alike, so a test can take a member record back
        // out of the map by its type.
        const auto v = [](auto value) { return QVariant::fromValue(value); };
        record<ApplyJoinActivityNote>([v](const ApplyJoinActivityNote &n) { return QVariantMap{{"memberInfo", v(n.member)}}; });
        record<ApplyJoinResultNote>([v](const ApplyJoinResultNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"accept", v(n.accept)}};
        });
        record<JoinActivityInvitationNote>([v](const JoinActivityInvitationNote &n) {
            return QVariantMap{{"memberInfo", v(n.inviter)}, {"activityID", v(n.activityId)}};
        });
        record<ActivityMemberChangeNote>([v](const ActivityMemberChangeNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"userID", v(n.userId)}, {"type", v(n.type)}};
        });
        record<TellOutNote>([v](const TellOutNote &n) { return QVariantMap{{"activityID", v(n.activityId)}}; });
        // The filing result goes under the key baobei, and that is the key the filing case looks
        // up.
        record<ActivityReportResultNote>([v](const ActivityReportResultNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"baobei", v(n.result)}};
        });
        record<ActivityZanCommentNote>([v](const ActivityZanCommentNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"commentInfo", v(n.comment)}};
        });
        record<ActivityExitNote>([v](const ActivityExitNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"exiter", v(n.exiter)}};
        });
        record<CancelActivityNote>([v](const CancelActivityNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"type", v(n.type)}, {"memberBriefInfo", v(n.publisher)}};
        });
        record<PermissionChangeNote>([v](const PermissionChangeNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"role", v(n.role)}};
        });
        record<ActivityModifyNote>([v](const ActivityModifyNote &n) {
            return QVariantMap{{"activityID", v(n.activityId)}, {"activityName", n.activityName}, {"content", n.content}};
        });
        // The key is activityId here, while the other notes that have an outing id use activityID.
        // Map keys are case-sensitive, so a lookup with the wrong one finds nothing.
        record<ActivityVolunteerChangeNote>([v](const ActivityVolunteerChangeNote &n) {
            return QVariantMap{{"activityId", v(n.activityId)}, {"isVolunteer", n.isVolunteer}};
        });
    }
    // Registers one observer for the note type T, which stores the type's name and the map that
    // fields makes of the note. The token is kept because the callback captures this and has to be
    // removed again in TearDown.
    template <platform::NoteType T>
    void record(std::function<QVariantMap(const T &)> fields)
    {
        m_tokens.append(platform::NotificationCenter::defaultCenter().observe<T>(
            [this, fields](const T &note) { m_broadcasts.append({T::name(), fields(note)}); }));
    }
    void TearDown() override
    {
        // The default center outlives a single test, so an observer left in it would write into a
        // fixture that no longer exists.
        for (quint64 token : m_tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
        OutingBusinessTest::TearDown();
    }

    // Builds the user record that pushes 13, 17, 21 and 39 carry, and 71 when a bill was updated.
    // The login name differs from the nickname, so a notice that showed the wrong one would fail
    // its text check.
    static QByteArray user(qint64 uid, const QString &nick)
    {
        KorvaneIMPackageData data;
        data.addLongData(uid);
        data.addStringData(QStringLiteral("login") + QString::number(uid));
        data.addStringData(nick);
        data.addLongData(0);
        data.addByteData(1);
        data.addLongData(0);
        return data.data();
    }
    // Builds the member summary that pushes 29, 43, 47 and 51 carry, written by the type's own
    // makeData.
    static QByteArray summary(qint64 uid, const QString &nick)
    {
        KRActivityMemberBriefInfo member;
        member.uid = uid;
        member.nickName = nick;
        return member.makeData();
    }
    // Builds the body part of push 37. Type 1 makes it a praise and type 0 a comment. A text that
    // starts with a mark such as <@>77_阿青</@> makes it a reply: the notice names 阿青, or says "you"
    // when the id is the user's own, 1001, and the mark becomes "@阿青 " in front of the rest.
    static QByteArray comment(qint8 type, const QString &text)
    {
        KRActivityCommentInfo info;
        info.commentUser = std::make_shared<KRActivityMemberBriefInfo>();
        info.commentUser->uid = 61;
        info.commentUser->nickName = QStringLiteral("评论人");
        info.commentInfo = std::make_shared<CCommentInfo>();
        info.commentInfo->commentId = 801;
        info.commentInfo->commentType = type;
        info.commentInfo->commentContent = text;
        return info.makeData();
    }
    // The outing id 9 and the name "西山" lead most layouts.
    static KorvaneIMPackageData outingHead()
    {
        // Returned as package data and not as bytes, so the caller can go on adding the fields
        // that follow the head.
        KorvaneIMPackageData data;
        data.addLongData(9);
        data.addStringData(QStringLiteral("西山"));
        return data;
    }

    QList<quint64> m_tokens;
    // Filled by the observers in the order the notes are posted; the table test empties it before
    // each push.
    QList<Broadcast> m_broadcasts;
};

// One table drives the handle through its pushes one after another. Each case gives the body, the
// expected notice and the expected broadcast, so a new kind of push needs a new row and no new
// code.
TEST_F(OutingBusinessPushTest, OutingPushesBecomeNoticesAndBroadcasts)
{
    // One push and what must come of it. In the table the insurance and bill cases are the ones
    // with an operation type other than 0, and the same ones have no broadcast.
    struct Case
    {
        const char *what;
        quint8 op;
        // A function and not bytes, so a body is built only when its case runs.
        std::function<QByteArray()> body;
        quint16 type;
        QString text;
        qint64 operationType;
        QString broadcast; // empty: none
        QVariantMap fields; // the plain values expected in it
    };
    // Puts the outing id and name in front of whatever rest adds. The inner function runs after
    // head has returned, so it keeps its own copy of rest.
    const auto head = [](std::function<void(KorvaneIMPackageData &)> rest) {
        return [rest] {
            KorvaneIMPackageData data = outingHead();
            rest(data);
            return data.data();
        };
    };
    const QVariant id9 = QVariant::fromValue(qint64(9));
    const Case cases[] = {
        {"application", 13,
         [] {
             // Here the user record comes first and the outing id and name follow it, so
             // outingHead does not fit. Pushes 17 and 39 are laid out the same way.
             KorvaneIMPackageData data(user(51, QStringLiteral("小李")));
             data.addLongData(9);
             data.addStringData(QStringLiteral("西山"));
             data.addStringData(QStringLiteral("12"));
             return data.data();
         },
         384, QStringLiteral("小李申请加入西山活动"), 0, kApplyJoinActivityNote, {}},
        {"names holding the placeholder", 13,
         [] {
             // Both names hold %@, the mark where a notice text takes its values. Filled in one
             // after the other, the outing name would land inside the nickname 小%@李; the expected
             // text shows both names exactly as sent.
             KorvaneIMPackageData data(user(59, QStringLiteral("小%@李")));
             data.addLongData(9);
             data.addStringData(QStringLiteral("%@山"));
             data.addStringData(QStringLiteral("12"));
             return data.data();
         },
         384, QStringLiteral("小%@李申请加入%@山活动"), 0, kApplyJoinActivityNote, {}},
        {"application refused", 17,
         [] {
             KorvaneIMPackageData data(user(52, QStringLiteral("领队")));
             data.addLongData(9);
             data.addStringData(QStringLiteral("西山"));
             // Shows up in neither the notice nor the broadcast, but it has to be there: the
             // fields are read in order, and the result byte comes after it.
             data.addStringData(QStringLiteral("unused"));
             // The byte for a refusal. It reaches the broadcast unchanged as accept = 2, so accept
             // is a code and not a yes or no: tested as a truth value, a refusal would pass for a
             // yes.
             data.addByteData(2);
             return data.data();
         },
         385, QStringLiteral("您加入西山活动的申请被拒绝"), 0, kApplyJoinResultNote,
         {{QStringLiteral("activityID"), id9}, {QStringLiteral("accept"), 2}}},
        {"invitation", 21, head([](KorvaneIMPackageData &d) { d.addRawData(user(53, QStringLiteral("老王"))); }), 390,
         QStringLiteral("老王邀请您加入西山活动"), 0, kJoinActivityInvitationNote, {{QStringLiteral("activityID"), id9}}},
        {"removed", 29, head([](KorvaneIMPackageData &d) { d.addRawData(summary(54, QStringLiteral("管理"))); }), 394,
         QStringLiteral("您已被踢出西山活动"), 0, kTellOutNote, {{QStringLiteral("activityID"), id9}}},
        {"filing refused", 33,
         head([](KorvaneIMPackageData &d) {
             // A 0 is the refusal, and the string after it is the reason that ends the notice
             // text.
             d.addByteData(0);
             d.addStringData(QStringLiteral("信息不全"));
         }),
         386, QStringLiteral("你发布的“西山”活动报备未通过 原因：信息不全"), 0, kActivityReportResultNote,
         {{QStringLiteral("baobei"), 0}}},
        {"praise", 37, head([](KorvaneIMPackageData &d) { d.addRawData(comment(1, QString())); }), 393,
         QStringLiteral("评论人赞了西山活动"), 0, kActivityZanCommentNote, {}},
        {"comment", 37, head([](KorvaneIMPackageData &d) { d.addRawData(comment(0, QStringLiteral("好路线"))); }), 395,
         QStringLiteral("评论人评论了西山活动\n好路线"), 0, kActivityZanCommentNote, {}},
        {"reply to me", 37,
         head([](KorvaneIMPackageData &d) { d.addRawData(comment(0, QStringLiteral("<@>1001_我自己</@>同去"))); }), 395,
         QStringLiteral("评论人在西山活动中回复了你\n@我自己 同去"), 0, kActivityZanCommentNote, {}},
        {"reply to another", 37,
         head([](KorvaneIMPackageData &d) { d.addRawData(comment(0, QStringLiteral("<@>77_阿青</@>同去"))); }), 395,
         QStringLiteral("评论人在西山活动中回复了阿青\n@阿青 同去"), 0, kActivityZanCommentNote, {}},
        {"quit", 39,
         [] {
             KorvaneIMPackageData data(user(55, QStringLiteral("队员")));
             data.addLongData(9);
             data.addStringData(QStringLiteral("西山"));
             data.addByteData(1);
             return data.data();
         },
         389, QStringLiteral("队员已退出西山活动"), 0, kActivityExitNote, {{QStringLiteral("activityID"), id9}}},
        {"closed, joined", 43,
         head([](KorvaneIMPackageData &d) {
             // Both closing cases send the byte 1. What sets their texts apart is the uid in the
             // summary: 56 is somebody else, so the user merely took part.
             d.addByteData(1);
             d.addRawData(summary(56, QStringLiteral("发起人")));
         }),
         388, QStringLiteral("您参加的“西山”活动已关闭"), 0, kCancelActivityNote, {{QStringLiteral("type"), 1}}},
        {"closed, mine", 43,
         head([](KorvaneIMPackageData &d) {
             d.addByteData(1);
             // The uid is the user's own, so the notice speaks of an outing the user published.
             // This push has no note, so the text ends right after 备注：.
             d.addRawData(summary(1001, QStringLiteral("我自己")));
         }),
         388, QStringLiteral("“西山”活动已被关闭，因为发布信息不符合要求，如有疑问，请联系管理员\n备注："), 0, kCancelActivityNote, {}},
        {"modified", 51,
         head([](KorvaneIMPackageData &d) {
             // The text of the change serves twice, as the whole notice text and as the content of
             // the broadcast.
             d.addStringData(QStringLiteral("改了时间"));
             d.addRawData(summary(57, QStringLiteral("发起人")));
         }),
         396, QStringLiteral("改了时间"), 0, kActivityModifyNote, {{QStringLiteral("content"), QStringLiteral("改了时间")}}},
        {"insurance granted", 67,
         head([](KorvaneIMPackageData &d) {
             // A 1 means granted and a 0 refused; they become the operation types 1 and 2 of the
             // notice.
             d.addByteData(1);
             d.addStringData(QString());
         }),
         398, QStringLiteral("”西山”活动的免费保险申请成功，赶快喊人来参加吧~"), 1, {}, {}},
        {"insurance refused with a note", 67,
         head([](KorvaneIMPackageData &d) {
             d.addByteData(0);
             // For a refusal the note is put at the end of the notice, after 备注：; the text for a
             // granted request has no such part.
             d.addStringData(QStringLiteral("人数不足"));
         }),
         398, QStringLiteral("”西山”活动的免费保险申请失败，如有疑问，请联系管理员\n备注：人数不足"), 2, {}, {}},
        {"bill due", 71, head([](KorvaneIMPackageData &d) { d.addByteData(0); }), 399,
         QStringLiteral("“西山”结束了，快点来更新费用明细吧~"), 3, {}, {}},
        {"bill updated", 71,
         head([](KorvaneIMPackageData &d) {
             // The bytes 0, 2 and 7 give the operation types 3, 4 and 6. Of these three bodies
             // only the one with 2 goes on with a user record; the others end at the byte.
             d.addByteData(2);
             d.addRawData(user(58, QStringLiteral("发起人")));
         }),
         399, QStringLiteral("您参加的“西山”活动更新了费用明细，快来看看吧！"), 4, {}, {}},
        {"rating", 71, head([](KorvaneIMPackageData &d) { d.addByteData(7); }), 399,
         QStringLiteral("你参加的“西山”活动已结束，现在去评价吧！"), 6, {}, {}},
    };
    KRActivityBusinessHandle &handle = KRActivityBusinessHandle::sharedInstance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Notices pile up over the whole table, so each case counts from where the last one ended.
        // The broadcasts are cleared instead.
        const qsizetype before = notices()->received().size();
        m_broadcasts.clear();
        handle.revceivedSeverPushHandle(push('O', c.op, c.body()));
        // The notice arrives some time after the call and has to be waited for. The broadcast is
        // posted within the call, so it is already there when it is checked below.
        ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == before + 1; }));
        const KorvaIMMessagePtr message = notices()->received().last();
        EXPECT_EQ(message->messageHeader().messageType, c.type);
        const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(message->body());
        // The cast gives null for any other kind of body, so this must hold before the fields are
        // read.
        ASSERT_TRUE(body);
        EXPECT_EQ(body->activityID, 9);
        EXPECT_EQ(body->messageDescription, c.text);
        EXPECT_EQ(body->operationType, c.operationType);
        // An insurance or bill push must stay silent on the notification center; having no name to
        // compare, the case ends here.
        if (c.broadcast.isEmpty()) {
            EXPECT_TRUE(m_broadcasts.isEmpty());
            continue;
        }
        ASSERT_EQ(m_broadcasts.size(), 1);
        EXPECT_EQ(m_broadcasts.first().name, c.broadcast);
        // Only the fields named in the case are compared, so a case with an empty map checks the
        // broadcast's name and nothing more.
        for (auto it = c.fields.cbegin(); it != c.fields.cend(); ++it) {
            const QVariant sent = m_broadcasts.first().fields.value(it.key());
            // Text is compared as text and the rest as whole numbers, so an expected int matches a
            // field of another integer type.
            if (it.value().typeId() == QMetaType::QString)
                EXPECT_EQ(sent.toString(), it.value().toString()) << it.key().toStdString();
            else
                EXPECT_EQ(sent.toLongLong(), it.value().toLongLong()) << it.key().toStdString();
        }
    }
}

// The pushes share one list of notices that is never cleared, so each wait is for a running total:
// the praise is the first, the application the second, the administrators' message the third and
// the recommendation the fourth.
TEST_F(OutingBusinessPushTest, PushDetailsReachTheBodyAndTheBroadcast)
{
    KRActivityBusinessHandle &handle = KRActivityBusinessHandle::sharedInstance();
    // A praise carries its comment in the notice body.
    KorvaneIMPackageData praise = outingHead();
    praise.addRawData(comment(1, QString()));
    handle.revceivedSeverPushHandle(push('O', 37, praise.data()));
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == 1; }));
    const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(notices()->received().last()->body());
    // The notice body holds the comment in encoded form, and decoding it must give back the id 801
    // that comment() wrote.
    EXPECT_EQ(CCommentInfo::initWithCoder(body->commentInfo)->commentId, 801);

    // An application hands the applicant over as a member record with order and role.
    KorvaneIMPackageData apply(user(51, QStringLiteral("小李")));
    apply.addLongData(9);
    apply.addStringData(QStringLiteral("西山"));
    apply.addStringData(QStringLiteral("12"));
    handle.revceivedSeverPushHandle(push('O', 13, apply.data()));
    // Read without a wait, since the broadcast goes out inside the call. The notice of this push
    // is waited for later, together with the next one.
    ASSERT_EQ(m_broadcasts.last().name, kApplyJoinActivityNote);
    // A variant that holds another type gives a null pointer here, which the next check catches.
    const auto member = m_broadcasts.last().fields.value(QStringLiteral("memberInfo")).value<KRActivityMemberInfoPtr>();
    ASSERT_TRUE(member);
    EXPECT_EQ(member->uid, 51);
    EXPECT_EQ(member->orderNum, QStringLiteral("12"));
    EXPECT_EQ(member->memberRole, 1);

    // An administrators' message: no outing name, the content as the detail.
    KorvaneIMPackageData admin;
    // The content follows the id directly. Read as the usual head it would be taken for the outing
    // name, which is why the name is checked to be empty at the end.
    admin.addLongData(9);
    admin.addStringData(QStringLiteral("集合改到东门"));
    handle.revceivedSeverPushHandle(push('O', 75, admin.data()));
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == 3; }));
    const auto adminBody = std::dynamic_pointer_cast<MessageSubKRActivity>(notices()->received().last()->body());
    EXPECT_EQ(notices()->received().last()->messageHeader().messageType, 400);
    EXPECT_EQ(adminBody->detailContent, QStringLiteral("集合改到东门"));
    EXPECT_EQ(adminBody->messageDescription, QStringLiteral("活动管理员给您发了一条消息"));
    EXPECT_TRUE(adminBody->activityName.isEmpty());

    // A recommendation keeps whole seconds of its time.
    KorvaneIMPackageData recommend = outingHead();
    recommend.addByteData(0);
    recommend.addStringData(QStringLiteral("推荐"));
    // The time in milliseconds. Cut to whole seconds, 1500 becomes 1, and 1 second is the 1000
    // milliseconds expected below.
    recommend.addLongData(1500);
    recommend.addLongData(33);
    handle.revceivedSeverPushHandle(push('O', 63, recommend.data()));
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == 4; }));
    EXPECT_EQ(notices()->received().last()->messageHeader().messageType, 397);
    EXPECT_EQ(notices()->received().last()->messageHeader().time.toMSecsSinceEpoch(), 1000);
}

// Sends real packages through the socket instead of calling the handle, so that several handlers
// can be at work at once. Order is checked in two ways: by the sequence of the notices and by the
// role left in the store.
TEST_F(OutingBusinessPushTest, SocketPushesApplyOneAtATimeInArrivalOrder)
{
    testing_support::LoopbackSocketServer socketServer;
    ASSERT_TRUE(socketServer.listen());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The address and port must be in the settings before socketConnect, which takes neither as an
    // argument.
    defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
    defaults.setObject(QString::number(socketServer.port()), kSocketPortSetting);
    const auto store = KRActivityDataBaseManager::manager();
    // A role push changes only an outing that is stored, so the row must exist before the first
    // one arrives.
    ASSERT_TRUE(store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(9, QStringLiteral("西山"), 2))));
    // Registers the handle for the pushes that the socket posts. The tests above can do without it
    // because they call the handle directly.
    KRActivityBusinessHandle::sharedInstance().prepareForHandle();
    KorvaneIMSocketHandle &session = KorvaneIMSocketHandle::defaultHandler();
    // Holds -1 until the answer, then 1 for opened or 0 for refused. It is atomic and shared
    // because the callback may run on another thread and outlast this function.
    auto opened = std::make_shared<std::atomic<int>>(-1);
    session.socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
    // Waits for both ends: the client's answer, and a connection on the server that the pushes can
    // go out on.
    ASSERT_TRUE(testing_support::waitUntil([&] { return *opened >= 0 && socketServer.connectionCount() > 0; }));
    ASSERT_EQ(*opened, 1);

    // Administrators' messages numbered in sending order, with role changes between them:
    // the socket's handlers run 12 at once, the outing pushes still apply in order.
    constexpr int kCount = 36;
    for (int i = 0; i < kCount; ++i) {
        KorvaneIMPackageData body;
        body.addLongData(9);
        // Each third package is a role change, i = 2, 5, 8 and so on to 35, which makes 12 of them
        // among 24 messages.
        if (i % 3 == 2) {
            body.addStringData(QStringLiteral("西山"));
            // The roles take turns: i = 2 gives 2, i = 5 gives 4, i = 8 gives 2 again. The last
            // one, i = 35, gives 5, which no earlier push uses, so a 5 in the store shows that the
            // last change was also applied last.
            body.addByteData(i == kCount - 1 ? 5 : (i % 2 == 0 ? 2 : 4));
            body.addRawData(summary(5, QStringLiteral("op")));
            socketServer.push(KorvaneIMCommand{'O', 47}.word(), body.data(), qint16(i + 1), quint64(kMe));
        } else {
            body.addStringData(QString::number(i));
            socketServer.push(KorvaneIMCommand{'O', 75}.word(), body.data(), qint16(i + 1), quint64(kMe));
        }
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == kCount; }, 10000));
    const QList<KorvaIMMessagePtr> received = notices()->received();
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(received.at(i)->body());
        ASSERT_TRUE(body);
        EXPECT_EQ(received.at(i)->messageHeader().messageType, i % 3 == 2 ? 391 : 400) << "in arrival order";
        // A message shows its own number, so a swap of two messages is seen. Role changes carry no
        // number, and for them the place of type 391 in the sequence is what counts.
        if (i % 3 != 2) {
            EXPECT_EQ(body->detailContent, QString::number(i));
        }
    }
    // Drops outing objects still held in memory and asks for the manager afresh, so that the role
    // comes from the database.
    DataBaseManager::pruneObjectCache();
    EXPECT_EQ(KRActivityDataBaseManager::manager()->baseActivityInfoWithActivityID(9)->myRole, 5) << "the last role change wins";
    // The session is a shared instance, while the server it is connected to ends with this
    // function.
    session.closeSocket();
}

// The server pushes a notice again on the next connection when the answer to it was lost with
// the last one: a notice carries no id and no time of its own, and it is stored and shown once
// all the same, and answered again. The same words twice on one connection are two notices.
TEST_F(OutingBusinessPushTest, ANoticePushedAgainAfterALostConnectionIsStoredAndShownOnce)
{
    testing_support::LoopbackSocketServer socketServer;
    ASSERT_TRUE(socketServer.listen());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
    defaults.setObject(QString::number(socketServer.port()), kSocketPortSetting);
    KRActivityBusinessHandle::sharedInstance().prepareForHandle();
    KorvaneIMSocketHandle &session = KorvaneIMSocketHandle::defaultHandler();
    const auto connect = [&] {
        // A new flag for each attempt, so that a late answer to an earlier one cannot pass for
        // this one.
        auto opened = std::make_shared<std::atomic<int>>(-1);
        // Accepted connections are counted over the whole test. The second call must see the count
        // rise from 1 to 2, or the lost connection would be taken for the new one.
        const int before = socketServer.acceptedCount();
        session.socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
        return testing_support::waitUntil([&] { return *opened == 1 && socketServer.acceptedCount() > before; });
    };
    ASSERT_TRUE(connect());

    // The same text gives the same bytes, so nothing in the body tells a copy from a notice that
    // was said again.
    const auto adminMessage = [](const QString &text) {
        KorvaneIMPackageData body;
        body.addLongData(9);
        body.addStringData(text);
        return body.data();
    };
    const quint16 command = KorvaneIMCommand{'O', 75}.word();
    // The numbers 1 and 2 here become 7 and 8 for the copies, so a copy cannot be recognised by
    // its number either.
    socketServer.push(command, adminMessage(QStringLiteral("集合改到东门")), 1, quint64(kMe));
    socketServer.push(command, adminMessage(QStringLiteral("带好头灯")), 2, quint64(kMe));
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == 2; }));

    // The connection goes before the server reads the answers; it sends both again.
    socketServer.dropConnections();
    // The session must have noticed the loss before it connects again.
    ASSERT_TRUE(testing_support::waitUntil([&] { return session.status() == KorvaneIMSocketHandle::Closed; }));
    ASSERT_TRUE(connect());
    // Forgets the packets of the first connection, so that the three answers counted below belong
    // to the three pushes that follow.
    socketServer.clearPackets();
    socketServer.push(command, adminMessage(QStringLiteral("集合改到东门")), 7, quint64(kMe));
    socketServer.push(command, adminMessage(QStringLiteral("带好头灯")), 8, quint64(kMe));
    // The pushes 7 and 8 match the two notices of the lost connection, one each. This one repeats
    // words already heard on the present connection, so it is new: 2 + 1 = 3 notices.
    socketServer.push(command, adminMessage(QStringLiteral("集合改到东门")), 9, quint64(kMe)); // said again
    ASSERT_TRUE(testing_support::waitUntil([&] { return socketServer.pushAnswers().size() == 3; }))
        << "the copies are answered too, so the server forgets them";
    // Waits for at least three, so that one too many does not look like a timeout; the exact list
    // is compared below.
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() >= 3; }));
    testing_support::waitUntil([] { return false; }, 300); // a late copy would show by now
    QStringList shown;
    for (const KorvaIMMessagePtr &message : notices()->received())
        if (const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(message->body()))
            shown << body->detailContent;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("集合改到东门"), QStringLiteral("带好头灯"), QStringLiteral("集合改到东门")}));
    // What is stored is checked apart from what is shown, since a copy kept off the screen could
    // still have added a row.
    int stored = 0;
    for (const KorvaIMMessagePtr &message : LocalMessageManager::manager()->loadMessagesInRange({0, LocalMessageManager::kToTheEnd}))
        stored += message->messageHeader().messageType == 400 ? 1 : 0;
    EXPECT_EQ(stored, 3) << "each notice has one row";
    session.closeSocket();
}

// Both pushes change the store and are announced, but only the first finds a row to change.
TEST_F(OutingBusinessPushTest, RoleChangeAndRemovalChangeOnlyStoredOutings)
{
    const auto store = KRActivityDataBaseManager::manager();
    ASSERT_TRUE(store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(9, QStringLiteral("西山"), 2))));
    KRActivityBusinessHandle &handle = KRActivityBusinessHandle::sharedInstance();
    const auto rolePush = [&](qint64 id, quint8 role) {
        KorvaneIMPackageData data;
        data.addLongData(id);
        data.addStringData(QStringLiteral("x"));
        data.addByteData(role);
        data.addRawData(summary(5, QStringLiteral("op")));
        handle.revceivedSeverPushHandle(push('O', 47, data.data()));
    };
    rolePush(9, 5);
    // Read straight after the call, with no wait: the store has changed by the time the handle
    // returns. Going from role 2 to 5 moves the outing from the joined count to the created one.
    EXPECT_EQ(store->baseActivityInfoWithActivityID(9)->myRole, 5);
    EXPECT_EQ(store->countOfCreatedActivity(), 1);
    EXPECT_EQ(store->countOfJoinedActivity(), 0);
    rolePush(404, 2); // not stored: nothing to change, the notice still goes out
    // A role push must not create a row for an outing it does not find.
    EXPECT_FALSE(store->baseActivityInfoWithActivityID(404));
    // One notice for each push, the one without a stored outing included.
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == 2; }));
    EXPECT_EQ(m_broadcasts.last().name, kPermissionChangeNote);
}

TEST_F(OutingBusinessPushTest, OtherOperationsAndModulesDoNothing)
{
    KRActivityBusinessHandle &handle = KRActivityBusinessHandle::sharedInstance();
    KorvaneIMPackageData body = outingHead();
    body.addByteData(1);
    // The body has a valid outing id and name, so it is the operation number alone that keeps
    // these pushes from having an effect.
    for (quint8 op : {quint8(14), quint8(15), quint8(73), quint8(0)})
        handle.revceivedSeverPushHandle(push('O', op, body.data()));
    // Operation 13 is an application under the letter O. Under another letter it must be passed
    // over, so the module is compared as well as the number.
    handle.revceivedSeverPushHandle(push('F', 13, body.data()));
    // A member change is broadcast without a notice.
    KorvaneIMPackageData change;
    change.addLongData(9);
    change.addLongData(51);
    change.addByteData(3);
    handle.revceivedSeverPushHandle(push('O', 23, change.data()));
    // Six pushes were sent and one broadcast came out, so the five before the member change added
    // none.
    ASSERT_EQ(m_broadcasts.size(), 1);
    EXPECT_EQ(m_broadcasts.first().name, kActivityMemberChangeNote);
    EXPECT_EQ(m_broadcasts.first().fields.value(QStringLiteral("userID")).toLongLong(), 51);
    // Notices arrive after the call, so an immediate check would find none in either case. The
    // background queues get time to finish first.
    platform::Dispatch::waitForGlobalQueues(2000);
    EXPECT_TRUE(notices()->received().isEmpty());
}

// Uses the handler of the H pushes, which is a separate instance from the outing handle but
// reports to the same center and the same list of notices.
TEST_F(OutingBusinessPushTest, StaffPushIsTheLoggedInUsersOnly)
{
    ActivityBusinessHandler &staff = ActivityBusinessHandler::sharedInstance();
    // The user id comes first and decides whether the push is applied at all; the event id, its
    // name and the flag follow.
    const auto staffPush = [&](qint64 userId, quint8 flag) {
        KorvaneIMPackageData data;
        data.addLongData(userId);
        data.addLongData(70);
        data.addStringData(QStringLiteral("越野赛"));
        data.addByteData(flag);
        staff.revceiveSeverPushHandle(push('H', 13, data.data()));
    };
    staffPush(2002, 1);
    // Checked without a wait, since broadcasts are posted within the call.
    EXPECT_TRUE(m_broadcasts.isEmpty());
    staffPush(kMe, 1);
    ASSERT_EQ(m_broadcasts.size(), 1);
    EXPECT_EQ(m_broadcasts.first().name, kActivityVolunteerChangeNote);
    EXPECT_EQ(m_broadcasts.first().fields.value(QStringLiteral("activityId")).toLongLong(), 70);
    EXPECT_TRUE(m_broadcasts.first().fields.value(QStringLiteral("isVolunteer")).toBool());
    staffPush(kMe, 0);
    ASSERT_EQ(m_broadcasts.size(), 2);
    EXPECT_FALSE(m_broadcasts.last().fields.value(QStringLiteral("isVolunteer")).toBool());
    // Two notices, one for each push to kMe, for gaining the role and for losing it. The push for
    // user 2002 would have made a third.
    ASSERT_TRUE(testing_support::waitUntil([&] { return notices()->received().size() == 2; }));
    EXPECT_EQ(notices()->received().first()->messageHeader().messageType, 392);
}

} // namespace
