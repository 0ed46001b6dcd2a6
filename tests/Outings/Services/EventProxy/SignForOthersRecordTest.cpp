// Sign-in-for-others records: the upload form by entry kind, the entry and card rules, the
// points a fix may choose, the shared store (two sign-ins of one moment, paging, a re-open) and
// the batch upload on the loopback server, which sends only the logged-in creator's records.

#include "Account/Services/LoggedInTestFixture.h"

#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Outings/Services/EventProxy/SignForOthersRecordCoreData.h"
#include "Outings/Services/EventProxy/SignForOthersUploader.h"
#include "Outings/Logic/EventProxy/SignInForOthersLogic.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <algorithm>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;
namespace Logic = SignInForOthersLogic;

namespace {

// The upload fixture registers its recording handler on this path, and a test that needs other
// replies registers its own handler on the same path.
const QString kBatchPath = QStringLiteral("/activity/batchSignIn");
// The nick name is percent-encoded UTF-8: six bytes, two characters of three bytes, which decode
// to the 山鹰 that the card test expects.
const QString kOwnCard = QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=77&picId=5&nickName=%E5%B1%B1%E9%B9%B0");

// Builds an unsent record the way typed input does, so the text decides its kind: "A1" becomes a
// personal number and "13800138000" a phone number. The name has to be one that recordForTypedText
// accepts, because the result is used without a null check. Creator 42 is the default, which the
// upload tests count on being the logged-in account; they pass 43 for somebody else's record.
SignForOthersRecordModelPtr record(qint64 activity, qint64 ms, const QString &name, qint64 creator = 42)
{
    auto r = Logic::recordForTypedText(name);
    // A fresh id for each call keeps two records of the same event and moment apart in the store,
    // where a known id means a rewrite.
    r->recordId = SignForOthersRecordModel::makeRecordId();
    r->creatorId = creator;
    r->activityID = activity;
    r->time = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    r->groupId = 3;
    r->pointId = 11;
    r->content = QStringLiteral("A组 CP1");
    return r;
}

// Keeps the order of the list, so comparing the result checks the sorting of the store as well as
// its content.
QStringList names(const QList<SignForOthersRecordModelPtr> &records)
{
    QStringList out;
    for (const auto &r : records)
        out << r->displayName;
    return out;
}

} // namespace

// Turns each entry into a record by the typed or the scanned route and compares the complete key
// set of its form, so a surplus key fails as surely as a missing one. Exactly one of phoneNumber,
// personalId and targetUserId may name the participant.
TEST(SignForOthersRecordTest, UploadFormFollowsTheEntryKind)
{
    struct Case
    {
        QString entry;
        bool scanned;
        QStringList keys;
        const char *why;
    };
    // Nine or more characters that are all digits make a phone number; anything else typed is a
    // personal number. " 138001380 " holds nine digits, but its blanks make it a personal number,
    // and it is sent with them.
    const QList<Case> cases{
        {"13800138000", false, {"gmtTime", "groupId", "phoneNumber", "signPointId"}, "11 digits: a phone number"},
        {"123456789", false, {"gmtTime", "groupId", "phoneNumber", "signPointId"}, "9 digits are enough"},
        {"12345678", false, {"gmtTime", "groupId", "personalId", "signPointId"}, "8 digits: a personal number"},
        {"A0017", false, {"gmtTime", "groupId", "personalId", "signPointId"}, "a letter: a personal number"},
        {" 138001380 ", false, {"gmtTime", "groupId", "personalId", "signPointId"}, "kept as entered, blanks too"},
        {kOwnCard, true, {"gmtTime", "groupId", "signPointId", "targetUserId"}, "a card: the user id only"},
    };
    for (const Case &c : cases) {
        SignForOthersRecordModelPtr r = c.scanned ? Logic::recordForScannedText(c.entry) : Logic::recordForTypedText(c.entry);
        ASSERT_TRUE(r) << c.why;
        r->groupId = 3;
        r->pointId = 11;
        // A value below one second shows that gmtTime carries milliseconds: cut to whole seconds,
        // 999 would come out as 0.
        r->time = QDateTime::fromMSecsSinceEpoch(999, QTimeZone::utc());
        const QVariantMap form = r->getSignInReqParams();
        QStringList keys = form.keys();
        // The lists are compared position by position, so a new case has to name its expected keys
        // in alphabetical order.
        keys.sort();
        EXPECT_EQ(keys, c.keys) << c.why;
        EXPECT_EQ(form.value("gmtTime").toLongLong(), 999) << c.why;
        EXPECT_EQ(form.value("signPointId").toLongLong(), 11) << c.why;
        // A card has no typed text to compare; its user id is checked in the card test.
        if (!c.scanned) {
            EXPECT_EQ(form.value(form.contains("phoneNumber") ? "phoneNumber" : "personalId").toString(), c.entry) << c.why;
        }
    }
}

// entryRefusal returns a message for refused text and no value for accepted text. Turning the
// missing value into an empty string lets one column of the table hold both results.
TEST(SignForOthersRecordTest, EntryRulesAndTitles)
{
    // The longest entry accepted: 32 characters pass, and one more gives 33 and the "too long"
    // message.
    const QString ok32(32, QLatin1Char('7'));
    // Text of nothing but blanks, tabs and line breaks gets the same message as no text at all.
    const std::pair<QString, QString> cases[] = {
        {QString(), "请输入内容"}, {QStringLiteral(" \n\t "), "请输入内容"},
        {ok32, QString()},         {ok32 + "7", "输入内容太长"},
        {QStringLiteral("A1"), QString()},
    };
    for (const auto &[text, refusal] : cases)
        EXPECT_EQ(Logic::entryRefusal(text).value_or(QString()), refusal) << text.toStdString();
    EXPECT_EQ(Logic::titleForGoingState(KROutdoorActivityNotStarted), QStringLiteral("代签到（活动未开始）"));
    EXPECT_EQ(Logic::titleForGoingState(KROutdoorActivityRunning), QStringLiteral("代签到"));
    EXPECT_EQ(Logic::titleForGoingState(KROutdoorActivityEnded), QStringLiteral("代签到（活动已结束）"));
}

// Adds nothing to PendariTest; the card test gets the set-up of that base, which the plain TEST
// cases here go without.
class SignForOthersCardTest : public PendariTest
{
};

// A refused text yields a null record, an accepted one a record with the user id and a display
// name. An expected id of 0 marks the refusals in the table, so it can't serve as the id of an
// accepted card.
TEST_F(SignForOthersCardTest, OnlyAUserCardOfOurOwnHostsNamesAParticipant)
{
    struct Case
    {
        QString text;
        qint64 userId; // 0: refused
        QString name;
        const char *why;
    };
    const QList<Case> cases{
        {kOwnCard, 77, QStringLiteral("山鹰"), "own card, nick name decoded"},
        {QStringLiteral("http://www.pendari.app/share/personal_card.htm?userId=78&picId=5&nickName=Ann"), 78, "Ann",
         "http reads as our https link"},
        {QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=79&picId=5"), 79, "79",
         "no nick name: the id stands in"},
        {QStringLiteral("https://evil.example/share/personal_card.htm?userId=77&picId=5&nickName=x"), 0, {}, "foreign host"},
        {QStringLiteral("https://www.pendari.app.evil.example/share/personal_card.htm?userId=77"), 0, {}, "own host as a prefix"},
        {QStringLiteral("https://www.pendari.app/share/share_team.htm?teamId=abc&type=1"), 0, {}, "a team code"},
        {QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=walker"), 0, {}, "id not a number"},
        {QStringLiteral("13800138000"), 0, {}, "plain text"},
    };
    for (const Case &c : cases) {
        const SignForOthersRecordModelPtr r = Logic::recordForScannedText(c.text);
        if (c.userId == 0) {
            EXPECT_FALSE(r) << c.why;
            // The record is null here, and the checks below would dereference it.
            continue;
        }
        ASSERT_TRUE(r) << c.why;
        EXPECT_EQ(r->targetUserId, c.userId) << c.why;
        EXPECT_EQ(r->displayName, c.name) << c.why;
        // With both typed fields empty, the upload form of a scanned card names the participant by
        // targetUserId alone.
        EXPECT_TRUE(r->phoneNumberStr.isEmpty() && r->personalIdStr.isEmpty()) << c.why;
    }
}

// Covers the three conditions for offering a sign-in point: its distance from the fix, a fix with
// usable coordinates, and the age of the fix.
TEST(SignForOthersRecordTest, PointsStrictlyWithin200MetresOfAUsableFreshFix)
{
    KROutdoorActivityInfo event;
    // The length of one degree is measured with the same distance function that the points are
    // judged by, so a wanted number of metres converts to a latitude offset that agrees with it.
    // With roughly 111 km to a degree, 199 m is about 0.0018 degrees.
    const double metresPerDegree = platform::Location(30, 120).distanceFromLocation(platform::Location(31, 120));
    // Point 3 lies exactly at the fix but comes after point 1 in the event. Sorted by distance the
    // result would be 3, 1; the expected 1, 3 shows that the order of the event is kept.
    for (const auto &[id, northMetres] : {std::pair{1, 199.0}, std::pair{2, 200.0}, std::pair{3, 0.0}, std::pair{4, 450.0}}) {
        auto point = std::make_shared<KRActivitySingPoint>();
        point->pointID = id;
        point->coordinate = {30 + northMetres / metresPerDegree, 120};
        event.signPoints.append(point);
    }
    QList<qint64> near;
    for (const auto &p : Logic::pointsNear(event, platform::Location(30, 120)))
        near << p->pointID;
    EXPECT_EQ(near, (QList<qint64>{1, 3})) << "200 m is out; the event's order is kept";

    // A zero in either coordinate makes a fix unusable, even when the other one is plausible.
    EXPECT_FALSE(Logic::isUsableFix(platform::Location(0, 120)));
    EXPECT_FALSE(Logic::isUsableFix(platform::Location(30, 0)));
    EXPECT_TRUE(Logic::isUsableFix(platform::Location(30, 120)));

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'000'000, QTimeZone::utc());
    // The limit is inclusive: a fix 60 seconds old still counts, one of 61 seconds doesn't.
    EXPECT_TRUE(Logic::isFreshFix(now.addSecs(-60), now));
    EXPECT_FALSE(Logic::isFreshFix(now.addSecs(-61), now));
    EXPECT_FALSE(Logic::isFreshFix(QDateTime(), now)) << "no fix yet";
}

class SignForOthersStoreTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // Runs after the base set-up, the same order as in the reopen test below, where the home
        // is set first and the directories are made in it.
        LocalFileManager::initFileDirectories();
    }
};

// Rows are identified by recordId and not by event and time, so two people signed in at the same
// millisecond keep a row each. Writing a known id again updates its row in place.
TEST_F(SignForOthersStoreTest, TwoSignInsOfOneMomentBothSurviveAndRewritesUpdate)
{
    auto store = SignForOthersRecordCoreData::manager();
    const auto first = record(9, 1'767'000'000'000, "A1");
    const auto second = record(9, 1'767'000'000'000, "A2");
    ASSERT_TRUE(store->insertItem(first));
    ASSERT_TRUE(store->insertItem(second));
    EXPECT_EQ(names(store->allItems()), (QStringList{"A2", "A1"})) << "the later write of one moment first";

    // The same object with a changed flag goes in again: the row count stays at 2, and A2 is the
    // one record still unsent.
    first->hasUploaded = true;
    ASSERT_TRUE(store->insertItem(first));
    const auto all = SignForOthersRecordCoreData::manager()->allItems();
    ASSERT_EQ(all.size(), 2) << "rewriting updates the row";
    EXPECT_EQ(names(SignForOthersRecordCoreData::manager()->allNoUploadItems()), QStringList{"A2"});

    // An unknown id makes deleteItem return false and leaves both rows alone.
    EXPECT_FALSE(store->deleteItem(QStringLiteral("no-such-record")));
    EXPECT_EQ(store->allItems().size(), 2);
    EXPECT_TRUE(store->deleteItem(second->recordId));
    EXPECT_EQ(names(SignForOthersRecordCoreData::manager()->allItems()), QStringList{"A1"});
    // markUploaded changes existing rows and doesn't insert, so for a deleted id it returns false
    // and the count stays at 1.
    EXPECT_FALSE(store->markUploaded(second->recordId)) << "a deleted record is not brought back";
    EXPECT_EQ(SignForOthersRecordCoreData::manager()->allItems().size(), 1);
}

// Writes 45 records, opens the store anew on the same home and then reads everything back, so each
// check below also shows that the data reached the disk.
TEST_F(SignForOthersStoreTest, PagesNewestFirstPerEventAndSurviveAReopen)
{
    {
        // The inner block ends the life of this handle and of the records before the registry is
        // reset, so nothing below reads through the old ones.
        auto store = SignForOthersRecordCoreData::manager();
        QList<SignForOthersRecordModelPtr> records;
        // Every third record belongs to event 8 (0, 3, up to 42, so 15 of them) and the other 30
        // to event 9. The times rise by one second, which makes P44 the newest. P44 is also the
        // single record of creator 43.
        for (int i = 0; i < 45; ++i)
            records << record(i % 3 == 0 ? 8 : 9, 1'767'000'000'000 + i * 1000, QStringLiteral("P%1").arg(i),
                              i == 44 ? 43 : 42);
        ASSERT_TRUE(store->saveItems(records));
    }
    // As if the application started again in the same home.
    platform::SharedRegistry::resetAll();
    // Objects released with deleteLater wait for an event loop, which isn't running here.
    // Delivering their deletion now destroys them before the store is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(platform::Paths::setHome(home()));
    LocalFileManager::initFileDirectories();

    auto store = SignForOthersRecordCoreData::manager();
    // Event 0 stands for all events and a length of 0 for no limit, so all 45 rows come back.
    const auto every = store->itemsForActivityID(0, {0, 0});
    ASSERT_EQ(every.size(), 45);
    EXPECT_EQ(every.first()->displayName, "P44");
    EXPECT_EQ(every.last()->displayName, "P0");
    // The range is an offset and a length. Offset 20 in the newest-first order is P(44 - 20) =
    // P24, and the last of the 20 rows, at offset 39, is P5.
    const auto page2 = store->itemsInRange({20, 20});
    ASSERT_EQ(page2.size(), 20);
    EXPECT_EQ(page2.first()->displayName, "P24") << "rows 21 to 40 of the newest-first order";
    EXPECT_EQ(page2.last()->displayName, "P5");

    const auto event8 = store->itemsForActivityID(8, {0, 20});
    ASSERT_EQ(event8.size(), 15);
    EXPECT_TRUE(std::all_of(event8.begin(), event8.end(), [](const auto &r) { return r->activityID == 8; }));
    // The newest record of event 8 is number 42, so its text is P42 and its time is 42 seconds
    // after the base. "P42" holds a letter, which makes it a personal number with an empty phone
    // field.
    const auto back = event8.first();
    EXPECT_EQ(back->content, QStringLiteral("A组 CP1"));
    EXPECT_EQ(back->time, QDateTime::fromMSecsSinceEpoch(1'767'000'042'000, QTimeZone::utc()));
    EXPECT_TRUE(back->phoneNumberStr.isEmpty());
    EXPECT_EQ(back->personalIdStr, "P42");
    EXPECT_EQ(store->noUploadItemsOfCreator(43).size(), 1);
    EXPECT_EQ(store->noUploadItemsOfCreator(42).size(), 44);
    // Creator 0 matches nobody here, unlike event 0 above, which matches all.
    EXPECT_TRUE(store->noUploadItemsOfCreator(0).isEmpty());
}

// Puts a recording handler on the batch path of the loopback server. Tests set the reply
// beforehand through the shared `answer` and afterwards look at the collected bodies, headers and
// queries.
class SignForOthersUploadTest : public LoggedInTest
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        server().route("POST", kBatchPath, [this](const HttpRequestRecord &request) {
            bodies.append(request.json().toMap());
            authHeaders.append(QString::fromUtf8(request.header("authCode")));
            queries.append(QString::fromUtf8(request.rawQuery));
            // Read when a request arrives, so a test can assign a new `answer` between two sends
            // without registering the route again.
            return answer;
        });
    }
    void TearDown() override
    {
        // Some tests here set the clock by hand. It is shared by the whole process, so a clock
        // left that way would reach the tests that run later.
        platform::Clock::resume();
        LoggedInTest::TearDown();
    }
    HttpResponse answer = HttpResponse::json(QVariantMap{{"errCode", 0}});
    QList<QVariantMap> bodies;
    QStringList authHeaders;
    QStringList queries;
};

// Follows one accepted upload from the store to the server and back: the records are filtered by
// creator and sent, the accepted one is marked in the store, and observers receive it with the
// flag already set.
TEST_F(SignForOthersUploadTest, OnlyTheCreatorsRecordsGoAndAnAcceptanceIsStoredAndAnnounced)
{
    auto store = SignForOthersRecordCoreData::manager();
    const auto mine = record(9, 1'767'000'000'000, "13800138000");
    const auto theirs = record(9, 1'767'000'001'000, "B7", 43);
    ASSERT_TRUE(store->saveItems({mine, theirs}));

    QList<SignForOthersRecordModelPtr> announced;
    const auto token = platform::NotificationCenter::defaultCenter().observe<SignForOtherRecordDidUpdateNote>(
        [&](const SignForOtherRecordDidUpdateNote &note) { announced = note.records; });
    // Stays empty until the completion runs, which is what the wait below looks for; the default
    // outcome of a plain variable couldn't be told from a real one.
    std::optional<SignForOthersUploader::Outcome> outcome;
    SignForOthersUploader::uploadPendingRecords(
        HttpClientEngine::shareClientEngine(), platform::NotificationCenter::defaultCenter(),
        [&](SignForOthersUploader::Outcome o, const QString &) { outcome = o; });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // The handler writes to a local variable by reference, so it has to be unregistered before
    // this test returns.
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    EXPECT_EQ(*outcome, SignForOthersUploader::Outcome::Accepted);
    ASSERT_EQ(bodies.size(), 1);
    const QVariantList sent = bodies.first().value("signInReqs").toList();
    ASSERT_EQ(sent.size(), 1) << "another login's record stays behind";
    EXPECT_EQ(sent.first().toMap().value("phoneNumber").toString(), "13800138000");
    EXPECT_EQ(sent.first().toMap().value("gmtTime").toLongLong(), 1'767'000'000'000);
    EXPECT_EQ(authHeaders.first(), "0a0b");
    EXPECT_FALSE(queries.first().contains("authCode")) << "the session never travels in the address";
    EXPECT_TRUE(queries.first().contains("p_terminalType=3"));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first()->recordId, mine->recordId);
    EXPECT_TRUE(announced.first()->hasUploaded);
    EXPECT_EQ(names(SignForOthersRecordCoreData::manager()->allNoUploadItems()), QStringList{"B7"});
}

// Runs three unsuccessful replies one after another against the same stored record, then tries
// with nobody logged in. After each reply the record must still be unsent.
TEST_F(SignForOthersUploadTest, RefusalsAndFailuresLeaveTheRecordsUnsent)
{
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'767'000'000, QTimeZone::utc()));
    auto store = SignForOthersRecordCoreData::manager();
    ASSERT_TRUE(store->insertItem(record(9, 1'767'000'000'000, "A1")));
    // An answer from the server that isn't an acceptance is Refused; an HTTP error is NotSent. The
    // third reply has no errCode, which must not be read as the 0 of an acceptance.
    const std::pair<HttpResponse, SignForOthersUploader::Outcome> cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 12}, {"errMsg", QStringLiteral("编号不存在")}}),
         SignForOthersUploader::Outcome::Refused},
        {HttpResponse::text("busy", "text/plain", 503), SignForOthersUploader::Outcome::NotSent},
        {HttpResponse::json(QVariantMap{{"errMsg", QStringLiteral("无码")}}), SignForOthersUploader::Outcome::Refused},
    };
    for (const auto &[reply, expected] : cases) {
        answer = reply;
        std::optional<SignForOthersUploader::Outcome> outcome;
        QString message;
        SignForOthersUploader::uploadPendingRecords(HttpClientEngine::shareClientEngine(),
                                                    platform::NotificationCenter::defaultCenter(),
                                                    [&](SignForOthersUploader::Outcome o, const QString &m) {
                                                        outcome = o;
                                                        message = m;
                                                    });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, expected);
        if (expected == SignForOthersUploader::Outcome::Refused) {
            EXPECT_FALSE(message.isEmpty());
        }
        EXPECT_EQ(SignForOthersRecordCoreData::manager()->allNoUploadItems().size(), 1);
        // Without this step the record refused in the first case would still be held back, and the
        // third case would end as NotSent without a request.
        platform::Clock::advance(3600); // past a refusal's pause
    }
    // Nobody logged in: nothing is sent at all.
    AccountManager::setHasLoggedIn(false);
    // Emptied so that the last check speaks of this attempt and not of the three before it.
    bodies.clear();
    std::optional<SignForOthersUploader::Outcome> outcome;
    SignForOthersUploader::uploadPendingRecords(
        HttpClientEngine::shareClientEngine(), platform::NotificationCenter::defaultCenter(),
        [&](SignForOthersUploader::Outcome o, const QString &) { outcome = o; });
    // Checked without waiting: with nobody logged in the completion has already run when
    // uploadPendingRecords returns.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, SignForOthersUploader::Outcome::NotSent);
    EXPECT_TRUE(bodies.isEmpty());
}

// A batch the network did not deliver goes at every trigger; one the server refuses waits a
// growing pause, is given up at the limit, and the count is there at the next launch.
TEST_F(SignForOthersUploadTest, OnlyRefusalsHoldRecordsBackAndTheirCountIsKept)
{
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'767'000'000, QTimeZone::utc()));
    ASSERT_TRUE(SignForOthersRecordCoreData::manager()->insertItem(record(9, 1'767'000'000'000, "A1")));
    // Runs one trigger and waits for its outcome. If none comes, the expectation inside fails and
    // NotSent is returned merely to let the test go on.
    auto send = [] {
        std::optional<SignForOthersUploader::Outcome> outcome;
        SignForOthersUploader::uploadPendingRecords(
            HttpClientEngine::shareClientEngine(), platform::NotificationCenter::defaultCenter(),
            [&](SignForOthersUploader::Outcome o, const QString &) { outcome = o; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(SignForOthersUploader::Outcome::NotSent);
    };
    answer = HttpResponse::text("busy", "text/plain", 503);
    // Twelve failures are more than the eight refusals that end the attempts below, so a transport
    // failure that was counted as a refusal would show here as a missing request.
    for (int i = 0; i < 12; ++i)
        send();
    EXPECT_EQ(bodies.size(), 12) << "offline sign-ins are never given up";

    answer = HttpResponse::json(QVariantMap{{"errCode", 12}, {"errMsg", QStringLiteral("编号不存在")}});
    EXPECT_EQ(send(), SignForOthersUploader::Outcome::Refused);
    // The clock hasn't moved since the refusal, so the record is still paused: no request goes out
    // and the total stays at 12 + 1 = 13.
    EXPECT_EQ(send(), SignForOthersUploader::Outcome::NotSent) << "held back during its pause";
    EXPECT_EQ(bodies.size(), 13);
    // Refusals 2 to 8 add seven requests to the 13, which makes 20. An hour between them is longer
    // than the pause in force each time, or the send would end as NotSent.
    for (int refusal = 2; refusal <= 8; ++refusal) {
        platform::Clock::advance(3600);
        EXPECT_EQ(send(), SignForOthersUploader::Outcome::Refused) << refusal;
    }
    EXPECT_EQ(bodies.size(), 20);
    platform::UserDefaults::standardUserDefaults().synchronize();
    // Twice the step that let each earlier retry through, so the missing request is due to the
    // limit of eight and not to a longer pause.
    platform::Clock::advance(7200);
    EXPECT_EQ(send(), SignForOthersUploader::Outcome::NotSent) << "given up";
    EXPECT_EQ(bodies.size(), 20);
    EXPECT_EQ(SignForOthersRecordCoreData::manager()->allNoUploadItems().size(), 1) << "kept, unsent";
}

// The server refuses a batch whole when one record in it is bad: the records then go one by
// one, the good ones are stored as sent, and only the bad one counts a refusal and waits. A
// refusal about the session or the server counts against none of them.
TEST_F(SignForOthersUploadTest, ARefusedBatchIsSentRecordByRecordAndOnlyTheBadOneCounts)
{
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1'767'000'000, QTimeZone::utc()));
    auto store = SignForOthersRecordCoreData::manager();
    ASSERT_TRUE(store->saveItems({record(9, 1'767'000'000'000, "A1"), record(9, 1'767'000'001'000, "A2"),
                                  record(9, 1'767'000'002'000, "A3")}));
    // Lists the participants of one request body. The entries here hold letters, so they travel as
    // personalId.
    const auto carried = [](const QVariantMap &body) {
        QStringList ids;
        for (const QVariant &entry : body.value("signInReqs").toList())
            ids << entry.toMap().value("personalId").toString();
        return ids;
    };
    // Takes the place of the fixture's handler and refuses any body that contains A2, in the batch
    // or alone. `carried` is captured by copy because the server outlives this local.
    server().route("POST", kBatchPath, [this, carried](const HttpRequestRecord &request) {
        bodies.append(request.json().toMap());
        return HttpResponse::json(carried(bodies.last()).contains("A2")
                                      ? QVariantMap{{"errCode", 12}, {"errMsg", QStringLiteral("编号不存在")}}
                                      : QVariantMap{{"errCode", 0}});
    });
    auto send = [] {
        std::optional<SignForOthersUploader::Outcome> outcome;
        SignForOthersUploader::uploadPendingRecords(
            HttpClientEngine::shareClientEngine(), platform::NotificationCenter::defaultCenter(),
            [&](SignForOthersUploader::Outcome o, const QString &) { outcome = o; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(SignForOthersUploader::Outcome::NotSent);
    };
    // One bad record is enough for the whole send to report Refused, although A1 and A3 were
    // accepted on their own.
    EXPECT_EQ(send(), SignForOthersUploader::Outcome::Refused);
    QList<QStringList> sent;
    for (const QVariantMap &body : std::as_const(bodies)) {
        sent << carried(body);
        // The order within a batch isn't part of the rule, so the ids are sorted before the
        // comparison.
        sent.last().sort();
    }
    // The first request has to be the whole batch and stays in place; the single sends after it
    // may come in any order.
    std::sort(sent.begin() + 1, sent.end());
    EXPECT_EQ(sent, (QList<QStringList>{{"A1", "A2", "A3"}, {"A1"}, {"A2"}, {"A3"}})) << "the batch, then each once";
    EXPECT_EQ(names(store->allNoUploadItems()), QStringList{"A2"}) << "the good ones are stored as sent";

    // A2 is the one record still unsent and it is in its pause, so this trigger has nothing to
    // send.
    bodies.clear();
    EXPECT_EQ(send(), SignForOthersUploader::Outcome::NotSent) << "only the refused one waits its pause";
    EXPECT_TRUE(bodies.isEmpty());

    // The session expired: the server's word is about the login, not the sign-in.
    ASSERT_TRUE(store->insertItem(record(9, 1'767'000'003'000, "A4")));
    // The clock still stands, so A2 stays paused and A4 travels alone. Two sends for a code must
    // give two bodies; if the first reply counted as a refusal, the second send would be held back
    // and the size would be 1.
    for (const qint64 code : {1113, 8800}) {
        server().route("POST", kBatchPath, [this, code](const HttpRequestRecord &request) {
            bodies.append(request.json().toMap());
            return HttpResponse::json(QVariantMap{{"errCode", code}, {"errMsg", QStringLiteral("您的登录已经失效，请重新登录")}});
        });
        bodies.clear();
        EXPECT_EQ(send(), SignForOthersUploader::Outcome::NotSent) << code;
        EXPECT_EQ(send(), SignForOthersUploader::Outcome::NotSent) << code;
        EXPECT_EQ(bodies.size(), 2) << code << ": sent at every trigger, no pause";
    }
    QStringList waiting = names(store->allNoUploadItems());
    // The store lists the newest first, A4 before A2, so the names are sorted to match the
    // expected list.
    waiting.sort();
    EXPECT_EQ(waiting, (QStringList{"A2", "A4"}));
}
