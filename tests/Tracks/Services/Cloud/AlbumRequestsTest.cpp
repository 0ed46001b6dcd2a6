/*
 * Runs the album requests against a scripted HTTP server and socket, checking both what travels
 * out and what comes back. Most tests script their replies first, call an AlbumAssistObject whose
 * delegate is the recorder AlbumCalls, and wait until the recorder holds the expected number of
 * entries. Only then do they read the recorded values and the requests the server saw. The event
 * count runs on through a whole test, so each later wait names a higher total. The last test has
 * no delegate and hands its callbacks straight to AlbumsHttpHelper.
 */
#include "Tracks/Services/Store/CloudTestFixture.h"

#include "Core/Files/BinaryPackage.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Services/Cloud/AlbumsHttpHelper.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "support/RefusedDefaults.h"

#include <QObject>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// A delegate that records what it is told. Overrides that keep a value store it before adding
// their word to events, so a test that has waited on the size of events finds the value in place.
class AlbumCalls : public QObject, public AlbumAssistObjectDelegate
{
public:
    // The arguments of one responseWithErrorType call. The path is the bare request name,
    // "trackAlbumList" for the route "/trackAlbumList".
    struct Failure
    {
        qint32 code;
        QString message;
        quint64 page;
        QString path;
    };

    void requestTrackAlbumListFinished(AlbumAssistObject &, const std::optional<TrackAlbumList> &albums, quint64 page) override
    {
        lists.append(albums);
        pages.append(page);
        events.append("list");
    }
    void getHotTrackAlbumListFinished(AlbumAssistObject &, const TrackAlbumList &albums) override
    {
        hot = albums;
        events.append("hot");
    }
    void searchTrackAlbumByKeyWordsFinished(AlbumAssistObject &, const TrackAlbumList &albums) override
    {
        searched = albums;
        events.append("search");
    }
    void updateTrackAlbumFinishedAlbumId(AlbumAssistObject &, qint64 id) override
    {
        albumId = id;
        events.append("update");
    }
    void getTrackAlbumDetail(AlbumAssistObject &, const TrackAlbumDataPtr &a) override
    {
        detail = a;
        events.append("detail");
    }
    // These three carry no value that the tests read, so only the event word is kept.
    void assistObjectAddTrackToAlbumFinished(AlbumAssistObject &) override { events.append("added"); }
    void cancelCollectFromAlbumFinished(AlbumAssistObject &, bool) override { events.append("removed"); }
    void assistObjectCommentTheTrackAlbumFinished(AlbumAssistObject &) override { events.append("commented"); }
    void responseWithErrorType(AlbumAssistObject &, qint32 code, const QString &message, quint64 page,
                               const QString &path) override
    {
        failures.append({code, message, page, path});
        events.append("failure");
    }

    // Words in order of arrival. Where several requests are in flight together, the tests rely on
    // the size alone, since the replies may come in any order.
    QStringList events;
    // One entry per callback; an entry without a value is how an empty page is reported.
    QList<std::optional<TrackAlbumList>> lists;
    QList<quint64> pages;
    // Optional, so that a callback which never came differs from one that brought an empty list.
    std::optional<TrackAlbumList> hot, searched;
    qint64 albumId = 0;
    TrackAlbumDataPtr detail;
    QList<Failure> failures;
};

} // namespace

class AlbumRequests : public CloudTest
{
protected:
    // A fixture member outlives the AlbumAssistObject locals of a test body, which are given its
    // address.
    AlbumCalls calls;
};

TEST_F(AlbumRequests, EmptyListsAreNothingForUserListsButEmptyForHotAndSearch)
{
    // The two shapes of an empty reply: here the albums key holds an empty list, in the next two
    // routes the key is absent.
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 0}, {"albums", QVariantList{}}});
    server().routeJson("GET", "/hotTrackAlbumList", QVariantMap{{"errCode", 0}});
    server().routeJson("GET", "/searchTrackAlbum", QVariantMap{{"errCode", 0}});
    AlbumAssistObject albums(&calls);
    albums.requestTrackAlbumList(9, TrackAlbumData::CreatedByUser, pageinfoWithPageIndex(2, 10));
    albums.getHotTrackAlbumList(pageinfoWithPageIndex(1, 10));
    albums.searchTrackAlbumByKeyWords(QStringLiteral("山"), pageinfoWithPageIndex(1, 20));
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 3; }));
    ASSERT_EQ(calls.lists.size(), 1);
    EXPECT_FALSE(calls.lists[0].has_value()) << "the list screens still hear of the empty page";
    EXPECT_EQ(calls.pages[0], 2u);
    // The page is that of the user list, 2, although the hot and search requests made after it
    // asked for page 1.
    EXPECT_EQ(albums.currentPage(), 2u);
    ASSERT_TRUE(calls.hot);
    EXPECT_TRUE(calls.hot->isEmpty());
    ASSERT_TRUE(calls.searched);
    EXPECT_TRUE(calls.searched->isEmpty());
    const QUrlQuery list = queryOf("/trackAlbumList");
    // CreatedByUser travels as the number 1.
    EXPECT_EQ(list.queryItemValue("type"), "1");
    EXPECT_EQ(list.queryItemValue("uid"), "9");
    EXPECT_FALSE(queryOf("/hotTrackAlbumList").hasQueryItem("authCode"));
}

TEST_F(AlbumRequests, FailuresNameTheirPathAndOnlyListsTheirPage)
{
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 4}, {"errMsg", "list"}});
    server().routeJson("GET", "/deleteTrackAlbum", QVariantMap{{"errCode", 5}, {"errMsg", "delete"}});
    // A reply that is not JSON, so it holds no errCode to pass on.
    server().route("GET", "/trackAlbumDetail", [](const HttpRequestRecord &) { return HttpResponse::text("x", "text/plain"); });
    AlbumAssistObject albums(&calls);
    albums.requestTrackAlbumList(9, TrackAlbumData::LikedByUser, pageinfoWithPageIndex(3, 10));
    albums.deleteTrackAlbum(12);
    albums.getTrackAlbumDetail(12);
    ASSERT_TRUE(waitUntil([&] { return calls.failures.size() == 3; }));
    // The three replies may arrive in any order, so the failures are looked up by path and not by
    // position.
    QMap<QString, AlbumCalls::Failure> byPath;
    for (const auto &f : calls.failures)
        byPath.insert(f.path, f);
    EXPECT_EQ(byPath["trackAlbumList"].code, 4);
    EXPECT_EQ(byPath["trackAlbumList"].page, 3u);
    EXPECT_EQ(byPath["deleteTrackAlbum"].code, 5);
    // Deleting has no page, and 0 stands for that.
    EXPECT_EQ(byPath["deleteTrackAlbum"].page, 0u);
    // With no readable reply, the code and the text are the client's own: -10000 and a fixed
    // message.
    EXPECT_EQ(byPath["trackAlbumDetail"].code, -10000);
    EXPECT_EQ(byPath["trackAlbumDetail"].message, QStringLiteral("网络异常"));
    EXPECT_EQ(queryOf("/deleteTrackAlbum").queryItemValue("albumId"), "12");
}

TEST_F(AlbumRequests, ANewAlbumNeedsItsIdAndAnEditKeepsTheOneItHad)
{
    AlbumAssistObject albums(&calls);
    // A success that names no album. It answers both of the next two updates, so only their
    // parameters make the difference.
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 0}});
    albums.updateTrackAlbumWithAlbumInfo({{"name", "新专辑"}, {"privacy", 0}});
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 1; }));
    EXPECT_EQ(calls.events[0], QStringLiteral("failure")) << "a success without an id is no album";

    // The reply still has no id, but the parameters do, so the 31 reported comes from the request.
    albums.updateTrackAlbumWithAlbumInfo({{"name", "改名"}, {"albumId", 31}});
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 2; }));
    EXPECT_EQ(calls.albumId, 31);
    const auto sent = server().requestsTo("/updateTrackAlbum").last();
    EXPECT_FALSE(sent.queryValue("p_userId").has_value()) << "the caller's parameters, nothing added";

    // Scripting the same path again replaces its earlier answer. The id is text and equals 2 to
    // the power 40, so it fails to survive if it is cut to 32 bits anywhere on the way.
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 0}, {"albumId", "1099511627776"}});
    albums.updateTrackAlbumWithAlbumInfo({{"name", "新专辑"}});
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 3; }));
    EXPECT_EQ(calls.albumId, 1099511627776LL);
}

// The server keeps the comment and the connection drops before its answer. Said again, the
// comment carries the token it first went with, so a server that knows its tokens keeps one; the
// same words after an answer are a comment of their own. Without a record of the send, nothing
// goes: a lost answer would then make a copy the server could not tell.
TEST_F(AlbumRequests, ACommentSentAgainAfterALostAnswerIsOneComment)
{
    // Shared pointers, because the route's handler keeps its own copies while the test goes on
    // reading and changing the same values.
    auto kept = std::make_shared<QStringList>(); // the server's comments, one per token
    auto dropAnswer = std::make_shared<bool>(true);
    server().route("GET", "/commentTrackAlbum", [kept, dropAnswer](const HttpRequestRecord &request) {
        const QString token = request.queryValue("commentToken").value_or(QString());
        // Only a new, non-empty token adds an entry, so the size counts distinct comments and not
        // requests. A comment sent without a token would leave it unchanged and fail the checks
        // below.
        if (!token.isEmpty() && !kept->contains(token))
            kept->append(token);
        return *dropAnswer ? HttpResponse::droppedConnection() : HttpResponse::json(QVariantMap{{"errCode", 0}});
    });
    AlbumAssistObject albums(&calls);
    albums.commentTheTrackAlbum(12, QStringLiteral("好美"), 9);
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 1; }));
    EXPECT_EQ(calls.failures.value(0).path, QStringLiteral("commentTrackAlbum"));
    ASSERT_EQ(kept->size(), 1) << "the server has it all the same";

    *dropAnswer = false;
    // A second object has none of the first one's members, so the token has to reach it from a
    // record kept outside the object.
    AlbumAssistObject again(&calls); // another screen, as after a restart
    again.commentTheTrackAlbum(12, QStringLiteral("好美"), 9);
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 2; }));
    EXPECT_EQ(calls.events.last(), QStringLiteral("commented"));
    // Two requests arrived but only one token was kept, which shows that the second carried the
    // token of the first.
    EXPECT_EQ(server().requestsTo("/commentTrackAlbum").size(), 2);
    EXPECT_EQ(kept->size(), 1) << "the copy names the first";

    // The same album, words and third argument as before. The answer just received closed the
    // earlier send, so this one must go out under a new token.
    again.commentTheTrackAlbum(12, QStringLiteral("好美"), 9);
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 3; }));
    EXPECT_EQ(kept->size(), 2) << "said again after an answer, it is a second comment";

    {
        // Refuses the record for as long as the block lasts. The words are new, so no earlier
        // record could serve in its place.
        testing_support::RefusedDefaults refusal;
        again.commentTheTrackAlbum(12, QStringLiteral("再来"), 9);
    }
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 4; }));
    EXPECT_EQ(calls.events.last(), QStringLiteral("failure"));
    // The three are the send whose answer was lost, its repeat and the second comment; the refused
    // one never reached the server.
    EXPECT_EQ(server().requestsTo("/commentTrackAlbum").size(), 3) << "not sent without its record";
}

TEST_F(AlbumRequests, DetailReadsTheWholeReplyAndTrackIdsTravelAsJson)
{
    // The album's fields lie beside errCode at the top level of the reply, with the id as text.
    server().routeJson("GET", "/trackAlbumDetail",
                       QVariantMap{{"errCode", 0}, {"albumId", "88"}, {"name", "a"}, {"trackCount", 2}});
    server().routeJson("GET", "/delTrackFromAlbum", QVariantMap{{"errCode", 0}});
    AlbumAssistObject albums(&calls);
    albums.getTrackAlbumDetail(88);
    albums.cancelCollectTrackFromAlbum(88, {1001, 1002});
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 2; }));
    ASSERT_TRUE(calls.detail);
    EXPECT_EQ(calls.detail->albumId, 88);
    EXPECT_EQ(calls.detail->trackCount, 2);
    // Decoded in full before comparing, since brackets and commas may be percent-encoded in a
    // query.
    EXPECT_EQ(queryOf("/delTrackFromAlbum").queryItemValue("trackIds", QUrl::FullyDecoded), "[1001,1002]");
}

// A single space counts as no keywords. There is no wait before the check, so the failure has to
// be reported before the search call returns.
TEST_F(AlbumRequests, AnAlbumSearchNeedsKeywords)
{
    AlbumAssistObject albums(&calls);
    albums.searchTrackAlbumByKeyWords(QStringLiteral(" "), pageinfoWithPageIndex(1, 20));
    ASSERT_EQ(calls.failures.size(), 1);
    EXPECT_EQ(calls.failures[0].path, QStringLiteral("searchTrackAlbum"));
    EXPECT_TRUE(server().requestsTo("/searchTrackAlbum").isEmpty());
}

TEST_F(AlbumRequests, AddingTracksGoesOverTheSocket)
{
    auto &socket = connectSocket();
    socket.route(AlbumAssistObject::kAddTrackToAlbumCommand, [](const SocketPacketRecord &request) {
        // Refuse the second request: an album id of 2.
        QByteArray body = request.payload;
        // The album id leads the body. It is taken from a copy because the recorded request is
        // const.
        const qint64 album = BinaryPackage::extractLonglong(body);
        // A default SocketReply is a success, which is what the first call gets. For album 2 the
        // reply carries code 9 and a text, and both must reach the delegate unchanged.
        return std::optional<SocketReply>(album == 2 ? SocketReply{9, QStringLiteral("满了"), {}} : SocketReply{});
    });
    AlbumAssistObject albums(&calls);
    albums.addTrackToAlbum(5, {});
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 1; }));
    EXPECT_EQ(calls.events[0], QStringLiteral("added"));
    albums.addTrackToAlbum(2, {7, 8});
    ASSERT_TRUE(waitUntil([&] { return calls.events.size() == 2; }));
    ASSERT_EQ(calls.failures.size(), 1);
    EXPECT_EQ(calls.failures[0].code, 9);
    EXPECT_EQ(calls.failures[0].message, QStringLiteral("满了"));
    EXPECT_EQ(calls.failures[0].path, QStringLiteral("addTrackToAlbum"));

    const auto sent = socket.requestsFor(AlbumAssistObject::kAddTrackToAlbumCommand);
    ASSERT_EQ(sent.size(), 2);
    // The body is the album id in 8 bytes, the number of tracks in 2 bytes, then 8 bytes for each
    // track id, all with the low byte first. An empty list still sends its count, so album 5 with
    // no tracks makes 10 bytes.
    EXPECT_EQ(sent[0].payload, QByteArray::fromHex("0500000000000000" "0000"));
    // Album 2, a count of 2, then tracks 7 and 8: 8 + 2 + 16 = 26 bytes.
    EXPECT_EQ(sent[1].payload, QByteArray::fromHex("0200000000000000" "0200" "0700000000000000" "0800000000000000"));
    // A like body is the 8-byte album id followed by one byte for the action, here 2 for
    // CancelLike.
    EXPECT_EQ(AlbumAssistObject::likeAlbumBody(5, TrackAlbumData::CancelLike), QByteArray::fromHex("050000000000000002"));
}

TEST_F(AlbumRequests, TheBlockHelperPassesCodesOnAsTheyCome)
{
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 0}});
    server().routeJson("GET", "/deleteTrackAlbum", QVariantMap{{"errCode", 6}, {"errMsg", "no"}});
    // The outer optional tells whether the callback ran, the inner one whether it brought a list.
    std::optional<std::optional<TrackAlbumList>> listed;
    qint32 deleteCode = 0;
    QString deleteText;
    AlbumsHttpHelper::albumTrackAlbumList(9, 1, 1, 10, [&](qint32 code, const QString &, const std::optional<TrackAlbumList> &a) {
        EXPECT_EQ(code, 0);
        listed = a;
    });
    AlbumsHttpHelper::albumDeleteTrackAlbum(3, [&](qint32 code, const QString &text) {
        deleteCode = code;
        deleteText = text;
    });
    // The scripted delete code is 6, so a deleteCode other than 0 shows that its callback has run.
    ASSERT_TRUE(waitUntil([&] { return listed.has_value() && deleteCode != 0; }));
    // The helper reports a reply without albums as no list, just as the delegate hears of an empty
    // user list.
    EXPECT_FALSE(listed->has_value());
    EXPECT_EQ(deleteCode, 6);
    EXPECT_EQ(deleteText, QStringLiteral("no"));
}
