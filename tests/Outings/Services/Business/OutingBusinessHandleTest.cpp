// The business handle against the loopback server: the user's lists reconciled into the
// outing store, the one back-off timer, the error checks of the single requests and the
// member cache.

#include "Outings/Services/Business/OutingBusinessFixture.h"

#include "support/TestUtilities.h"

#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Network/HttpClientEngine.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// A missing list is read as an empty one, so a caller sees no ids instead of dereferencing an
// empty optional. The ids come back in ascending order, whatever order the list held them in.
QList<qint64> idsOf(const std::optional<QList<KRActivityBaseInfoPtr>> &list)
{
    QList<qint64> ids;
    for (const auto &activity : list.value_or(QList<KRActivityBaseInfoPtr>()))
        ids.append(activity->activityID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Runs the event loop twenty times without waiting, because handling one event may queue another
// that only a later pass delivers. It goes before checks that nothing more has happened; where
// something is expected, waitUntil is used instead.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

class OutingBusinessHandleTest : public OutingBusinessTest
{
};

// The store starts out of step with the server, and each kind of difference has its own outing:
// renamed, added, dropped and never in a role. After the two lists are loaded, pushes change the
// same rows, so the counts at the end build on those in the middle.
TEST_F(OutingBusinessHandleTest, CompleteListsReconcileTheStoreAcrossPages)
{
    const auto store = KRActivityDataBaseManager::manager();
    // Stored before: 1 joined, 2 applied (the server dropped it), 5 published (renamed on the
    // server), 6 published (gone from the server), 7 with no role.
    for (const auto &[id, name, role] : std::initializer_list<std::tuple<qint64, const char *, int>>{
             {1, "old one", 2}, {2, "dropped", 1}, {5, "old five", 5}, {6, "gone", 5}, {7, "none", 0}})
        ASSERT_TRUE(store->saveActivityInfoToDatabase(KRActivityBaseInfo::initWithDictionary(outing(id, QString::fromUtf8(name), role))));
    // Ids 1 and 2, with roles 2 and 1, are the joined ones. The two rows with role 5 and the one
    // with role 0 do not count here.
    ASSERT_EQ(store->countOfJoinedActivity(), 2);

    // The joined list as the server will answer it: outing 1 under a new name, outing 3 that is
    // not stored yet, and no outing 2.
    joined().append(outing(1, QStringLiteral("new one"), 2));
    joined().append(outing(3, QStringLiteral("added"), 1));
    for (qint64 id = 100; id < 118; ++id) // exactly 20 entries: a second page is asked and is empty
        joined().append(outing(id, QStringLiteral("filler"), 2));
    published().append(outing(5, QStringLiteral("new five"), 5));

    const ListAnswer joinedAnswer = loadList(KRActivityBusinessHandle::kJoinedList);
    ASSERT_EQ(joinedAnswer.code, 0);
    EXPECT_EQ(joinedAnswer.activities->size(), 20);
    // A page as long as pageSize leaves open whether more follows, so the end shows only in a
    // second, empty page. The 20 entries come from the first page alone.
    const auto pages = server().requestsTo(kListPath);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(1).queryValue(QStringLiteral("currPageIndex")), QStringLiteral("2"));
    EXPECT_EQ(pages.at(1).queryValue(QStringLiteral("pageSize")), QStringLiteral("20"));
    // The session's code rides in a header, never in the URL.
    EXPECT_EQ(pages.at(0).header("authCode"), kAuthCode.toUtf8());
    EXPECT_FALSE(pages.at(0).queryValue(QStringLiteral("authCode")).has_value());
    EXPECT_FALSE(pages.at(0).rawQuery.contains(kAuthCode.toUtf8()));

    // Both lists must be in before the rows are checked: outing 6 had the publisher's role, so it
    // can only be missed in this second list.
    ASSERT_EQ(loadList(KRActivityBusinessHandle::kPublishedList).code, 0);

    // Joined now means outings 1 and 3 and the 18 fillers, 20 in all. Created means outing 5
    // alone, since outing 6 has lost its role.
    EXPECT_EQ(store->countOfJoinedActivity(), 20);
    EXPECT_EQ(store->countOfCreatedActivity(), 1);
    EXPECT_EQ(store->baseActivityInfoWithActivityID(1)->activityName, QStringLiteral("new one"));
    EXPECT_EQ(store->baseActivityInfoWithActivityID(5)->activityName, QStringLiteral("new five"));
    // Outings the server no longer lists keep their rows with no role.
    for (qint64 gone : {2, 6}) {
        const auto row = store->baseActivityInfoWithActivityID(gone);
        ASSERT_TRUE(row) << gone;
        EXPECT_EQ(row->myRole, 0) << gone;
    }
    // Role 1 belongs to the joined range as well, which is why outing 3 is found there. Outing 2
    // had that role too and must have left the range although its row is still stored.
    EXPECT_TRUE(idsOf(store->getJoinedActivitysInRange(KRActivityDataBaseManager::kAll)).contains(3));
    EXPECT_FALSE(idsOf(store->getJoinedActivitysInRange(KRActivityDataBaseManager::kAll)).contains(2));

    // Roles from pushes: outing 3 handed over to the user (47), outing 1 removed (29).
    KorvaneIMPackageData roleBody;
    // The body is read by position, so the fields must be added in this order: outing id, name,
    // the new role as one byte, and a member summary, left at its defaults here.
    roleBody.addLongData(3);
    roleBody.addStringData(QStringLiteral("added"));
    roleBody.addByteData(5);
    roleBody.addRawData(KRActivityMemberBriefInfo().makeData());
    KRActivityBusinessHandle::sharedInstance().revceivedSeverPushHandle(push('O', 47, roleBody.data()));
    KorvaneIMPackageData removeBody;
    // A removal has no role byte; the member summary follows the name directly.
    removeBody.addLongData(1);
    removeBody.addStringData(QStringLiteral("new one"));
    removeBody.addRawData(KRActivityMemberBriefInfo().makeData());
    KRActivityBusinessHandle::sharedInstance().revceivedSeverPushHandle(push('O', 29, removeBody.data()));
    // Outing 3 moves from joined to created, which makes 2 created outings, 5 and 3. Joined falls
    // from 20 to 18, one for outing 3 and one for the removed outing 1.
    EXPECT_EQ(store->countOfCreatedActivity(), 2);
    EXPECT_EQ(store->countOfJoinedActivity(), 18);
    // A removal push deletes the row, while an outing that is merely absent from a list keeps its
    // row with role 0.
    EXPECT_FALSE(store->baseActivityInfoWithActivityID(1));
}

TEST_F(OutingBusinessHandleTest, StartingTheHandleLoadsBothListsAndRegistersOnce)
{
    // One outing for each list, so the two counts reaching 1 show that both lists were loaded
    // without a call to loadList.
    joined().append(outing(11, QStringLiteral("j"), 2));
    published().append(outing(12, QStringLiteral("p"), 5));
    KRActivityBusinessHandle &handle = KRActivityBusinessHandle::sharedInstance();
    handle.prepareForHandle();
    // Called a second time on purpose. The wait below would pass with one registration or two; the
    // push posted afterwards tells them apart.
    handle.prepareForHandle();
    const auto store = KRActivityDataBaseManager::manager();
    ASSERT_TRUE(testing_support::waitUntil([&] { return store->countOfJoinedActivity() == 1 && store->countOfCreatedActivity() == 1; }));

    // One registration: a posted push is applied once (a second application would find no row
    // to delete, but would give a second notice).
    KorvaneIMPackageData body;
    body.addLongData(11);
    body.addStringData(QStringLiteral("j"));
    body.addRawData(KRActivityMemberBriefInfo().makeData());
    const KorvaneIMPackageSend package = push('O', 29, body.data());
    // Posted to the notification center and not handed to the handle, so it arrives through the
    // observer that prepareForHandle registered.
    platform::NotificationCenter::defaultCenter().post(SeverDataPushNote{std::make_shared<KorvaneIMPackageSend>(package)});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !notices()->received().isEmpty(); }));
    // The wait ends at the first notice, so a second one gets its chance to arrive before the
    // count is read.
    settle();
    EXPECT_EQ(notices()->received().size(), 1);
    EXPECT_EQ(store->countOfJoinedActivity(), 0);
}

TEST_F(OutingBusinessHandleTest, FailedListsShareOneBackOffTimerThatLogoutCancels)
{
    // The clock is set by hand so that the delays can be passed with advance instead of real
    // waiting.
    platform::Clock::setNow(platform::Clock::now());
    joined().append(outing(21, QStringLiteral("j"), 2));
    // Both lists are refused with this code until failListsWith(0) below, so each load and each
    // retry in between fails.
    failListsWith(7);
    const ListAnswer refused = loadList(KRActivityBusinessHandle::kJoinedList);
    EXPECT_EQ(refused.code, 7);
    EXPECT_EQ(refused.message, QStringLiteral("稍后再试"));
    EXPECT_FALSE(refused.activities);
    KRActivityBusinessHandle &handle = KRActivityBusinessHandle::sharedInstance();
    EXPECT_TRUE(handle.hasRetryTimer());
    EXPECT_DOUBLE_EQ(handle.nextRetryDelay(), KRActivityBusinessHandle::kFirstRetrySeconds);
    ASSERT_EQ(loadList(KRActivityBusinessHandle::kPublishedList).code, 7);
    // The set holds the list types still to be retried, 0 and 1 for these two lists, while a
    // single timer serves them both.
    EXPECT_EQ(handle.pendingRetryTypes(), (QSet<qint32>{0, 1})) << "both wait on the same timer";
    EXPECT_DOUBLE_EQ(handle.nextRetryDelay(), KRActivityBusinessHandle::kFirstRetrySeconds) << "a second failure adds no timer";

    // Forgets the requests of the two first loads, so that the counts below are of retries alone.
    server().clearRequests();
    // One second short of the delay. The later advance by 2 ends one second past it: first - 1 + 2
    // = first + 1.
    platform::Clock::advance(KRActivityBusinessHandle::kFirstRetrySeconds - 1);
    settle();
    EXPECT_TRUE(server().requestsTo(kListPath).isEmpty()) << "nothing before the delay";
    platform::Clock::advance(2);
    // Both conditions are needed: the server sees the two requests before the handle has dealt
    // with their replies, and only after those is the timer set again with the longer delay.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server().requestsTo(kListPath).size() == 2 && handle.hasRetryTimer(); }));
    EXPECT_DOUBLE_EQ(handle.nextRetryDelay(), 2 * KRActivityBusinessHandle::kFirstRetrySeconds) << "then twice as long";

    // The server answers again: the next retry loads the list and the timer ends.
    failListsWith(0);
    // The delay has doubled, so twice the first delay plus one second is just past it.
    platform::Clock::advance(2 * KRActivityBusinessHandle::kFirstRetrySeconds + 1);
    const auto store = KRActivityDataBaseManager::manager();
    ASSERT_TRUE(testing_support::waitUntil([&] { return store->countOfJoinedActivity() == 1; }));
    // The joined count depends on one list only, so it may reach 1 while the other list is still
    // on its way. The timer is checked once neither type is pending.
    ASSERT_TRUE(testing_support::waitUntil([&] { return handle.pendingRetryTypes().isEmpty(); }));
    EXPECT_FALSE(handle.hasRetryTimer());

    // A failure, then logout: no retry ever runs under the next user.
    failListsWith(7);
    ASSERT_EQ(loadList(KRActivityBusinessHandle::kJoinedList).code, 7);
    ASSERT_TRUE(handle.hasRetryTimer());
    // From here the test looks only at the server's requests and leaves the reference alone, since
    // its instance has been released.
    KRActivityBusinessHandle::releaseSharedInstance();
    server().clearRequests();
    // Ten times the longest delay is beyond whatever step the back-off had reached, so a timer
    // that had outlived the logout would have come due.
    platform::Clock::advance(10 * KRActivityBusinessHandle::kLongestRetrySeconds);
    settle();
    EXPECT_TRUE(server().requestsTo(kListPath).isEmpty());
}

TEST_F(OutingBusinessHandleTest, AFailedExchangeReportsTheNetworkText)
{
    // A 503 with plain text holds neither a list nor an errCode. The code and the message the
    // caller gets therefore come from the handle and not from the server.
    server().route("GET", kListPath, [](const HttpRequestRecord &) { return HttpResponse::text("down", "text/plain", 503); });
    const ListAnswer answer = loadList(KRActivityBusinessHandle::kJoinedList);
    EXPECT_EQ(answer.code, KRActivityBusinessHandle::kNetworkFailedCode);
    EXPECT_EQ(answer.message, QStringLiteral("网络不给力哦"));
    EXPECT_FALSE(answer.activities);
}

TEST_F(OutingBusinessHandleTest, SingleRequestsTreatAnErrorCodeAsAFailure)
{
    // The refusal also holds one blank entry under each of the three list keys. A reader that took
    // the list without looking at errCode would report a list and fail the check.
    const QVariantMap refused{{QStringLiteral("errCode"), 5}, {QStringLiteral("errMsg"), QStringLiteral("无权查看")},
                              {QStringLiteral("memberApplyInfo"), QVariantList{QVariantMap{}}},
                              {QStringLiteral("commentInfos"), QVariantList{QVariantMap{}}},
                              {QStringLiteral("outingSignTimes"), QVariantList{QVariantMap{}}}};
    // The routes accept any method, since the sign times go out as a POST while the member and
    // comment reads use GET.
    for (const char *path : {"/outing/reqOutingMembers", "/outing/reqOutingComments", "/outing/reqOutingSignTimes"})
        server().routeJson("*", QString::fromLatin1(path), refused);

    struct Outcome
    {
        // The flags start as the opposite of what is expected, so an outcome counts only if its
        // callback really filled it in.
        bool done = false;
        bool success = true;
        bool hasList = true;
        QString message;
    };
    Outcome members, comments, times;
    // The three requests run at the same time and may be answered in any order. Each callback
    // writes into its own outcome by reference and the wait is for all of them.
    KRActivityBusinessHandle::getActivityMembersWithActivityID(
        9, 0, PageInfo{1, 20}, [&](const QString &m, const std::optional<QList<KRActivityMemberApplyInfoPtr>> &list, bool ok, bool) {
            members = {true, ok, list.has_value(), m};
        });
    KRActivityBusinessHandle::getActivityCommentWithActivityID(
        9, 0, PageInfo{1, 20}, [&](const QString &m, const std::optional<QList<KRActivityCommentInfoPtr>> &list, bool ok, bool) {
            comments = {true, ok, list.has_value(), m};
        });
    // This callback gets the success flag before the list, the other two get it after. The values
    // are put into the order of Outcome here, so the three can be compared in one loop.
    KRActivityBusinessHandle::getActivitySignTimesWithActivityIDs(
        QList<qint64>{9, 10}, [&](const QString &m, bool ok, const std::optional<QVariantList> &list) {
            times = {true, ok, list.has_value(), m};
        });
    ASSERT_TRUE(testing_support::waitUntil([&] { return members.done && comments.done && times.done; }));
    for (const Outcome *outcome : {&members, &comments, &times}) {
        EXPECT_FALSE(outcome->success);
        EXPECT_FALSE(outcome->hasList);
        EXPECT_EQ(outcome->message, QStringLiteral("无权查看"));
    }
    const auto sent = server().requestsTo(QStringLiteral("/outing/reqOutingSignTimes"));
    // Both ids travel in one request, not in one request each.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).method, QByteArray("POST"));
    EXPECT_EQ(sent.at(0).header("authCode"), kAuthCode.toUtf8());
    // The session block in the URL, the ids as a JSON list in the body.
    EXPECT_TRUE(sent.at(0).queryValue(QStringLiteral("p_userId")).has_value());
    EXPECT_TRUE(sent.at(0).queryValue(QStringLiteral("p_terminalType")).has_value());
    EXPECT_FALSE(sent.at(0).isFormBody());
    EXPECT_EQ(sent.at(0).header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(sent.at(0).json(), QVariant(QVariantMap{{QStringLiteral("outingIds"), QVariantList{9, 10}}}));
}

// The detail, member and comment reads share the read rule. The same question asked twice is
// sent once and both callers get its reply; a different question replaces the running one,
// whose caller hears "cancelled" (no failure) once, after the call that replaced it has
// returned, while the live one gets its reply.
TEST_F(OutingBusinessHandleTest, AReadOfTheSameQuestionJoinsAndAnotherReplacesTheRunningOne)
{
    // One reply serves the three paths, each read taking its own key. The detail has to hold an
    // object, because the check below counts it as ok only when an info arrives; the member and
    // comment lists may be empty.
    const QVariantMap reply{{QStringLiteral("errCode"), 0},
                            {QStringLiteral("memberApplyInfo"), QVariantList{}},
                            {QStringLiteral("commentInfos"), QVariantList{}},
                            {QStringLiteral("outingDetailInfo"), QVariantMap{{QStringLiteral("outingId"), 9}}}};
    // A held reply waits until releaseHeld is called, which keeps the first read running while the
    // second one is asked.
    for (const char *path : {"/outing/reqOutingMembers", "/outing/reqOutingComments", "/outing/reqOutingDetail"})
        server().route("GET", QString::fromLatin1(path), [reply](const HttpRequestRecord &) { return HttpResponse::json(reply).held(); });

    // How a call ended: "ok", "failed" or "cancelled".
    using Ask = std::function<void(qint64 outing, std::function<void(QString)> done)>;
    // The cancelled flag is looked at first, so a replaced caller is told apart from a failed one
    // whatever its ok flag says.
    const auto ending = [](bool ok, bool cancelled) {
        return cancelled ? QStringLiteral("cancelled") : ok ? QStringLiteral("ok") : QStringLiteral("failed");
    };
    // Each row hides one read's callback shape behind Ask, so the loop can treat the four alike.
    // Two rows share the member path: one asks for a page, the other fills the member cache.
    const struct
    {
        const char *label;
        QString path;
        Ask ask;
    } calls[] = {
        {"member page", QStringLiteral("/outing/reqOutingMembers"),
         [ending](qint64 outing, auto done) {
             KRActivityBusinessHandle::getActivityMembersWithActivityID(
                 outing, 0, PageInfo{1, 20},
                 [done, ending](const QString &, const std::optional<QList<KRActivityMemberApplyInfoPtr>> &, bool ok,
                                bool cancelled) { done(ending(ok, cancelled)); });
         }},
        {"member cache", QStringLiteral("/outing/reqOutingMembers"),
         [ending](qint64 outing, auto done) {
             KRActivityBusinessHandle::getActivityMembersWithActivityID(
                 outing, 0, [done, ending](const QString &message, bool ok, bool cancelled) {
                     // A cancelled read must bring no text that a screen might show as an error;
                     // in the other cases a message is allowed.
                     EXPECT_TRUE(!cancelled || message.isEmpty());
                     done(ending(ok, cancelled));
                 });
         }},
        {"comment page", QStringLiteral("/outing/reqOutingComments"),
         [ending](qint64 outing, auto done) {
             KRActivityBusinessHandle::getActivityCommentWithActivityID(
                 outing, 0, PageInfo{2, 15},
                 [done, ending](const QString &, const std::optional<QList<KRActivityCommentInfoPtr>> &, bool ok,
                                bool cancelled) { done(ending(ok, cancelled)); });
         }},
        {"detail", QStringLiteral("/outing/reqOutingDetail"),
         [ending](qint64 outing, auto done) {
             KRActivityBusinessHandle::loadActivityInfoByid(
                 outing, 0, [done, ending](qint32 code, const KRActivityInfoPtr &info, bool ok) {
                     // This callback has no cancelled flag, so a cancellation comes as
                     // kCancelledCode. It counts as ok only with the flag set, code 0 and an info
                     // object together.
                     done(ending(ok && code == 0 && info, code == KRActivityBusinessHandle::kCancelledCode));
                 });
         }},
    };
    for (const auto &call : calls) {
        for (const bool same : {true, false}) {
            SCOPED_TRACE(std::string(call.label) + (same ? ", same question" : ", another question"));
            server().clearRequests();
            QStringList answers;
            call.ask(9, [&](const QString &end) { answers << QStringLiteral("first ") + end; });
            // The first read must have reached the server and be held there before the second is
            // asked, or the two would not overlap.
            ASSERT_TRUE(testing_support::waitUntil([&] { return server().heldCount() == 1; }));
            call.ask(same ? 9 : 10, [&](const QString &end) { answers << QStringLiteral("second ") + end; });
            EXPECT_TRUE(answers.isEmpty()) << "nobody is answered inside the second call";
            if (!same) {
                // Only another question sends a request of its own: outing 9, then outing 10,
                // makes two. A joined read sends nothing to wait for.
                ASSERT_TRUE(testing_support::waitUntil([&] { return server().requestsTo(call.path).size() == 2; }));
            }
            // The release is repeated on each poll, so a reply that becomes held after the first
            // release is let go too.
            ASSERT_TRUE(testing_support::waitUntil([&] {
                server().releaseHeld();
                return answers.size() == 2;
            }));
            settle();
            // The order is part of the check: the first caller hears its answer, or its
            // cancellation, before the second.
            EXPECT_EQ(answers, same ? (QStringList{QStringLiteral("first ok"), QStringLiteral("second ok")})
                                    : (QStringList{QStringLiteral("first cancelled"), QStringLiteral("second ok")}));
            EXPECT_EQ(server().requestsTo(call.path).size(), same ? 1 : 2);
            // Nothing may stay held, since the next round begins by waiting for exactly one held
            // reply.
            server().releaseHeld();
            settle();
        }
    }

    // Cancelled from outside (a logout): every caller waiting on the read hears it once.
    QStringList answers;
    calls[0].ask(9, [&](const QString &end) { answers << end; });
    calls[0].ask(9, [&](const QString &end) { answers << end; });
    // Two callers but one held reply, because the second question joined the first.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server().heldCount() == 1; }));
    HttpClientEngine::shareClientEngine().cancelAllRequest();
    ASSERT_TRUE(testing_support::waitUntil([&] { return answers.size() == 2; }));
    // The reply is let go only after the cancel, and it must not bring the callers a further
    // answer.
    server().releaseHeld();
    settle();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("cancelled"), QStringLiteral("cancelled")}));
}

TEST_F(OutingBusinessHandleTest, MemberCacheKeepsWhatScreensShowAndGoesAtLogout)
{
    // Builds one entry in the two parts the server sends, memberInfo and applyInfo. The idCard and
    // insuranceCompany fields are there to be left out of the cache, signature and contactPhone to
    // be kept in it.
    const auto entry = [](qint64 uid, int role, const QString &name) {
        return QVariantMap{{QStringLiteral("memberInfo"), QVariantMap{{QStringLiteral("userId"), uid},
                                                                      {QStringLiteral("nickName"), name},
                                                                      {QStringLiteral("role"), role},
                                                                      {QStringLiteral("signature"), QStringLiteral("山野")},
                                                                      {QStringLiteral("idCard"), QStringLiteral("x")}}},
                           {QStringLiteral("applyInfo"), QVariantMap{{QStringLiteral("name"), name},
                                                                     {QStringLiteral("contactPhone"), QStringLiteral("139")},
                                                                     {QStringLiteral("insuranceCompany"), QStringLiteral("X")},
                                                                     {QStringLiteral("joinTime"), 5}}}};
    };
    // The entries come in neither display order nor without repeats: uid 7 appears twice and uid 9
    // has role 0, so three of the five remain.
    QVariantList members{entry(7, 2, QStringLiteral("m")), entry(8, 1, QStringLiteral("a")), entry(7, 2, QStringLiteral("m")),
                         entry(9, 0, QStringLiteral("none")), entry(10, 4, QStringLiteral("s"))};
    server().routeJson("GET", QStringLiteral("/outing/reqOutingMembers"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("memberApplyInfo"), members}});
    bool done = false, ok = false;
    KRActivityBusinessHandle::getActivityMembersWithActivityID(31, 0, [&](const QString &, bool success, bool) { done = true; ok = success; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    ASSERT_TRUE(ok);

    auto cache = KRActivityBusinessHandle::memberCacheOfActivity(31);
    ASSERT_TRUE(cache);
    const QVariantList list = cache->value(QStringLiteral("MemberInfoArr")).toList();
    // No publisher: no blank first entry. Staff first, then members, then applicants; the
    // repeated member and the role-0 entry are left out.
    ASSERT_EQ(list.size(), 3);
    QList<qint64> order;
    for (const QVariant &e : list)
        order.append(e.toMap().value(QStringLiteral("memberInfo")).toMap().value(QStringLiteral("userId")).toLongLong());
    // Uid 10 has role 4, uid 7 role 2 and uid 8 role 1, which gives 10, 7, 8.
    EXPECT_EQ(order, (QList<qint64>{10, 7, 8}));
    // Uids 10 and 7 count as admitted and uid 8 as waiting, and the two numbers add up to all: 2 +
    // 1 = 3.
    EXPECT_EQ(cache->value(QStringLiteral("AuditSuccessNum")).toLongLong(), 2);
    EXPECT_EQ(cache->value(QStringLiteral("NeedAuditNum")).toLongLong(), 1);
    EXPECT_EQ(cache->value(QStringLiteral("AllNum")).toLongLong(), 3);
    const QVariantMap first = list.first().toMap();
    EXPECT_EQ(first.value(QStringLiteral("memberInfo")).toMap().value(QStringLiteral("signature")), QStringLiteral("山野"))
        << "the sign-up list shows it under the name";
    EXPECT_FALSE(first.value(QStringLiteral("memberInfo")).toMap().contains(QStringLiteral("idCard")));
    EXPECT_FALSE(first.value(QStringLiteral("applyInfo")).toMap().contains(QStringLiteral("insuranceCompany")));
    EXPECT_EQ(first.value(QStringLiteral("applyInfo")).toMap().value(QStringLiteral("contactPhone")), QStringLiteral("139"));
    // Kept for the end of the test, when the file must be gone.
    const QString path = KRActivityBusinessHandle::memberCachePath(31);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/activityMembers/activityID31.txt")));
    // The ReadUser and WriteUser bits describe the user running the program and are masked off.
    // What remains must be the owner's read and write bits alone, with nothing for the group or
    // others.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Two publishers: the later one leads and counts once.
    members.append(entry(40, 5, QStringLiteral("first publisher")));
    members.append(entry(41, 5, QStringLiteral("later publisher")));
    // The route has to be set again: the earlier reply holds its own copy of the list, so
    // appending to members does not reach it.
    server().routeJson("GET", QStringLiteral("/outing/reqOutingMembers"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("memberApplyInfo"), members}});
    // Still true from the first read; without the reset the wait would end before the new reply is
    // in.
    done = false;
    KRActivityBusinessHandle::getActivityMembersWithActivityID(31, 0, [&](const QString &, bool, bool) { done = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    cache = KRActivityBusinessHandle::memberCacheOfActivity(31);
    const QVariantMap lead = cache->value(QStringLiteral("MemberInfoArr")).toList().first().toMap();
    EXPECT_EQ(lead.value(QStringLiteral("memberInfo")).toMap().value(QStringLiteral("userId")).toLongLong(), 41);
    // The two admitted before and the leading publisher, uid 41, make 3. Uid 40 adds nothing.
    EXPECT_EQ(cache->value(QStringLiteral("AuditSuccessNum")).toLongLong(), 3);

    // An error reply leaves the cache as it was.
    server().routeJson("GET", QStringLiteral("/outing/reqOutingMembers"),
                       QVariantMap{{QStringLiteral("errCode"), 3}, {QStringLiteral("memberApplyInfo"), QVariantList{}}});
    done = false;
    KRActivityBusinessHandle::getActivityMembersWithActivityID(31, 0, [&](const QString &, bool success, bool) { done = true; ok = success; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    // The whole cache is compared with the copy read before the error reply, whose empty member
    // list must not have replaced it.
    EXPECT_EQ(KRActivityBusinessHandle::memberCacheOfActivity(31), cache);

    // A release clears the whole cache folder, not just the file of this outing.
    KRActivityBusinessHandle::releaseSharedInstance();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(KRActivityBusinessHandle::memberCacheFolder()));
}

} // namespace
