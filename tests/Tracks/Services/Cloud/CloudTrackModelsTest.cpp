/*
 * Checks how reply dictionaries become track, album, comment and banner records. No request is
 * made: the tests hand a dictionary straight to a record's builder and compare the fields, with
 * odd values chosen to show how text, nulls, wide numbers and milliseconds are read. Values that
 * only the cloud supplies are set and read through static CloudTrackInfo functions that take the
 * track, and they must not pass into its archive or its copy. Album records, by contrast, must
 * come through both whole.
 */
#include "support/PendariTest.h"

#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/CloudTrackRecords.h"
#include "Tracks/Services/Cloud/NSCommentModel.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QTimeZone>

namespace {

// Gives -1 for an invalid date, so that a missing date is not mistaken for the epoch, which is 0
// and a wanted result in two of the time cases.
qint64 secs(const QDateTime &date)
{
    return date.isValid() ? date.toSecsSinceEpoch() : -1;
}

} // namespace

using CloudTrackModels = PendariTest;

// One reply and the times it should give, in whole seconds. The paused time is the end less the
// start less sportTimeUsed.
struct TimeCase
{
    QVariantMap json;
    qint64 wantStart, wantEnd; // -1: no date
    double wantPaused;
    const char *why;
};

TEST_F(CloudTrackModels, TimesAndPausedTimeFollowTheServerRules)
{
    // In the first row the end is 0 + 3600 and the pause 3600 - 3000 = 600. In the second, 1999
    // and 10999 ms become 1 and 10, so timeUsed is ignored and the pause is 10 - 1 = 9. In the
    // third, -999 and 999 both cut to 0, so the end is taken from timeUsed, 60. In the last, -5 is
    // read as 0 and the pause is the whole 360.
    const TimeCase cases[] = {
        {{{"beginTime", 0}, {"endTime", 0}, {"timeUsed", 3600}, {"sportTimeUsed", 3000}}, 0, 3600, 600,
         "a record without times starts at the epoch and lasts timeUsed"},
        {{{"beginTime", 1999}, {"endTime", 10999}, {"timeUsed", 3600}}, 1, 10, 9,
         "milliseconds are truncated; a begin of one whole second is a real time"},
        {{{"beginTime", -999}, {"endTime", 999}, {"timeUsed", 60}}, 0, 60, 60,
         "both times under one second in either direction count as none"},
        {{{"beginTime", 1700000000000LL}, {"endTime", 1700000360000LL}, {"sportTimeUsed", -5}}, 1700000000, 1700000360,
         360, "a negative moving time counts as none"},
    };
    for (const TimeCase &c : cases) {
        const KorvaTrackInfoPtr track = CloudTrackInfo::initWithDictionary(c.json);
        EXPECT_EQ(secs(track->startTime()), c.wantStart) << c.why;
        EXPECT_EQ(secs(track->endTime()), c.wantEnd) << c.why;
        EXPECT_DOUBLE_EQ(track->pausedTime(), c.wantPaused) << c.why;
    }
}

TEST_F(CloudTrackModels, FieldsAreReadWithTheirWidths)
{
    // The id is 2 to the power 53 plus 1, which a double would round to a neighbour, so it must be
    // read from its text as an integer. The trackId entry beside it is a decoy, and the thumbnail
    // needs more than 32 bits.
    const QVariantMap json{
        {"trackid", QStringLiteral("9007199254740993")}, // past a double's exact range, as text
        {"trackId", 5},
        {"name", "西湖"},
        {"totalMileage", 12345},
        {"averageSpeed", 1.5},
        {"markPoints", 3},
        {"privacy", 2},
        {"trackTypeId", 257},
        {"creater", 77},
        {"createrName", "owner"},
        {"label", true},
        {"downloads", 8},
        {"praisedCount", 9},
        {"collectCount", 10},
        {"thumbnail", QVariant(qint64(1) << 40)},
        {"slogan", "go"},
        {"startPosDistance", 12},
        {"recordTime", 1700000000000LL},
    };
    const KorvaTrackInfoPtr t = CloudTrackInfo::initWithDictionary(json);
    EXPECT_EQ(t->trackId(), 9007199254740993LL) << "only the lower-case key is read";
    EXPECT_EQ(t->trackName(), QStringLiteral("西湖"));
    EXPECT_DOUBLE_EQ(t->totalMileage(), 12345);
    EXPECT_DOUBLE_EQ(t->storedAvgSpeed(), 1.5);
    EXPECT_EQ(t->markPointCount(), 3u);
    EXPECT_TRUE(t->privacy()) << "any non-zero privacy is private";
    // 257 is 256 + 1, so the low 8 bits leave 1.
    EXPECT_EQ(t->trackType(), 1) << "the type is cut to 8 bits";
    EXPECT_EQ(t->createrId(), 77);
    EXPECT_TRUE(t->label());
    EXPECT_EQ(CloudTrackInfo::downLoadTimes(*t), 8);
    EXPECT_EQ(CloudTrackInfo::praisedCount(*t), 9);
    EXPECT_EQ(CloudTrackInfo::collectCount(*t), 10);
    EXPECT_EQ(CloudTrackInfo::thumbnail(*t), qint64(1) << 40);
    EXPECT_EQ(CloudTrackInfo::slogan(*t), QStringLiteral("go"));
    EXPECT_EQ(CloudTrackInfo::startPosDistance(*t), 12u);
    EXPECT_EQ(CloudTrackInfo::recordTime(*t), 1700000000000LL);
    EXPECT_FALSE(t->startPos().has_value()) << "a cloud record carries no coordinates";
    EXPECT_EQ(t->trackBackUpMarkStatus(), 0);

    // With only the camel-case key present, the id stays 0.
    EXPECT_EQ(CloudTrackInfo::initWithDictionary({{"trackId", 5}})->trackId(), 0);
}

TEST_F(CloudTrackModels, CloudValuesStayOutOfArchiveAndCopy)
{
    const KorvaTrackInfoPtr t = CloudTrackInfo::initWithDictionary(
        {{"trackid", 4}, {"praisedCount", 9}, {"collectCount", 2}, {"downloads", 8}, {"distance", 700},
         {"thumbnail", 6}, {"slogan", "s"}, {"label", true}, {"name", "kept"}});
    // The archive round trip and the copy have to lose the same values, so both go through the
    // same checks.
    for (const KorvaTrackInfoPtr &other : {KorvaTrackInfo::decode(t->encode()), t->copy()}) {
        ASSERT_TRUE(other);
        // The name survives, which shows that the zeros below come from dropped cloud values and
        // not from an empty track.
        EXPECT_EQ(other->trackName(), QStringLiteral("kept"));
        EXPECT_EQ(CloudTrackInfo::praisedCount(*other), 0);
        EXPECT_EQ(CloudTrackInfo::collectCount(*other), 0);
        EXPECT_EQ(CloudTrackInfo::downLoadTimes(*other), 0);
        EXPECT_EQ(CloudTrackInfo::distanceFromUser(*other), 0);
        EXPECT_EQ(CloudTrackInfo::thumbnail(*other), 0);
        EXPECT_TRUE(CloudTrackInfo::slogan(*other).isNull());
        EXPECT_FALSE(other->label());
    }
}

TEST_F(CloudTrackModels, DistanceFromUserText)
{
    // The rows sit on both sides of each limit. Below 500 the text is fixed, from 500 to 999 it
    // gives the metres, and from 1000 it gives whole kilometres with the rest cut off: 1999 gives
    // 1 and 25400 gives 25.
    const struct { qint64 metres; const char *want; } cases[] = {
        {0, "<500m"}, {499, "<500m"}, {500, "500米"}, {999, "999米"}, {1000, "1km"}, {1999, "1km"}, {25400, "25km"},
    };
    for (const auto &c : cases) {
        auto t = KorvaTrackInfo::create();
        CloudTrackInfo::setDistanceFromUser(*t, c.metres);
        EXPECT_EQ(CloudTrackInfo::distanceFromUserString(*t), QString::fromUtf8(c.want)) << c.metres;
    }
}

TEST_F(CloudTrackModels, TrackListsKeepOrderAndToleratePoorReplies)
{
    // The ids run 2 then 1, so a sorted result would show, and the 7 between them is no track
    // object.
    const QVariantMap reply{{"TrackSimpleInfo", QVariantList{QVariantMap{{"trackid", 2}}, 7, QVariantMap{{"trackid", 1}}}}};
    const CloudTrackList tracks = CloudTrackInfo::tracksFromSearchResult(reply);
    ASSERT_EQ(tracks.size(), 2) << "an element that is no object is skipped";
    EXPECT_EQ(tracks[0]->trackId(), 2);
    EXPECT_EQ(tracks[1]->trackId(), 1);
    // A reply without the key, or one that is not a map at all, gives an empty list, so callers
    // need no check of their own beforehand.
    EXPECT_TRUE(CloudTrackInfo::tracksFromSearchResult(QVariantMap{{"errCode", 0}}).isEmpty());
    EXPECT_TRUE(CloudTrackInfo::tracksFromSearchResult(QByteArray("<html>")).isEmpty());
    // The same reading, with the list's key named by the caller.
    EXPECT_EQ(CloudTrackInfo::tracksFromReply(QVariantMap{{"tracks", QVariantList{QVariantMap{{"trackid", 3}}}}},
                                              QStringLiteral("tracks")).size(), 1);
}

TEST_F(CloudTrackModels, SmallRecordsReadTheirKeys)
{
    const BannerInfo banner = BannerInfo::initWithDictionary(
        {{"id", "12"}, {"type", 300}, {"pic_id", 5}, {"target_url", "https://x"}, {"target_id", 6}, {"sequence", 2}});
    EXPECT_EQ(banner.ID, 12);
    // 300 - 256 = 44.
    EXPECT_EQ(banner.type, 44) << "the type keeps its low 8 bits";
    EXPECT_EQ(banner.picId, 5);
    EXPECT_EQ(banner.targetUrl, QStringLiteral("https://x"));

    // This record reads the camel-case trackId, while the search rows and NSTrackModel read
    // trackid.
    const RecommandTrackInfo recommended = RecommandTrackInfo::initWithDictionary(
        {{"trackId", "31"}, {"name", "r"}, {"thumbnail", 4}, {"markImgs", QVariantList{1, 2}}});
    EXPECT_EQ(recommended.trackId, 31);
    EXPECT_EQ(recommended.markImages.size(), 2);

    // The 999 ms are cut off and not rounded up, and the number and the date must agree on the
    // second.
    const TrackComment comment = TrackComment::initWithDictionary({{"trackCommentId", 3}, {"commentTime", 1700000000999LL}});
    EXPECT_EQ(comment.time, 1700000000);
    EXPECT_EQ(comment.commentTime.toSecsSinceEpoch(), 1700000000);

    const NSTrackModel row = NSTrackModel::initWithDictionary({{"trackid", 8}});
    EXPECT_EQ(row.trackInfo()->trackId(), 8);
    EXPECT_FLOAT_EQ(row.cellHeight(), 88);
}

TEST_F(CloudTrackModels, AlbumRecordsReadLooselyAndCopyWhole)
{
    // Each value comes in a type that a loose reader has to accept: digits as text, a number for a
    // name, and 1 for a flag.
    const TrackAlbumDataPtr album = TrackAlbumData::initWithDictionary({
        {"albumId", "1234567890123"}, {"userId", 7}, {"nickName", QVariant::fromValue(nullptr)}, {"name", 12},
        {"likeCount", "12"}, {"privacy", 1}, {"createTime", 1700000000123LL}, {"hasLiked", 1},
    });
    EXPECT_EQ(album->albumId, 1234567890123LL) << "a digit string is a number";
    EXPECT_TRUE(album->nickname.isNull()) << "JSON null is no text";
    EXPECT_EQ(album->name, QStringLiteral("12")) << "a number is read as its text";
    EXPECT_EQ(album->likeCount, 12);
    EXPECT_EQ(album->createTime, 1700000000123LL) << "a millisecond time needs all 64 bits";

    const TrackAlbumDataPtr copy = album->copy();
    // Compares the records themselves, not the pointers. The change below then shows that the copy
    // shares nothing with the album that a new name could alter.
    EXPECT_EQ(*copy, *album);
    copy->name = QStringLiteral("changed");
    EXPECT_EQ(album->name, QStringLiteral("12"));

    // The encoded form must bring back a record equal to the album, null nickname included.
    const TrackAlbumDataPtr restored = TrackAlbumData::initWithCoder(album->encodeWithCoder());
    EXPECT_EQ(*restored, *album);
    EXPECT_EQ(album->ID(), album->albumId);
    EXPECT_EQ(TrackAlbumData::placeHolderImage(), QStringLiteral("icon-default"));
}

TEST_F(CloudTrackModels, CommentsReadTimesMentionsAndMeasureInTheScreenWidth)
{
    const NSCommentModelPtr plain = NSCommentModel::initWithDictionary(
        {{"trackCommentId", 9}, {"commentTime", 1700000000123LL}, {"commentContent", "nice"}});
    EXPECT_EQ(plain->time(), 1700000000) << "a millisecond time is divided";
    EXPECT_EQ(plain->atUserId(), 0);
    EXPECT_GT(plain->contentSize().height(), 2);
    // The row is as high as its measured text plus 60 for the rest.
    EXPECT_FLOAT_EQ(plain->contentHeight(), float(plain->contentSize().height()) + 60);

    // This value has 11 digits, whereas the millisecond time above has 13. It is kept as it
    // stands, not divided.
    const NSCommentModelPtr seconds = NSCommentModel::initWithDictionary({{"commentTime", 99999999999LL}});
    EXPECT_EQ(seconds->time(), 99999999999LL) << "a smaller value is already seconds";

    // A space before the marker does not hide the mention. The id is the number before the
    // underscore and the name is what follows it, up to the closing marker.
    const NSCommentModelPtr mention = NSCommentModel::initWithDictionary(
        {{"commentContent", QStringLiteral(" <@>1001_阿山</@>同去")}});
    EXPECT_EQ(mention->atUserId(), 1001);
    EXPECT_EQ(mention->atUser().nickName, QStringLiteral("阿山"));

    // The text gets the screen width less 100: 375 - 100 = 275.
    EXPECT_DOUBLE_EQ(NSCommentModel::measuringWidth(375), 275);
    // A long text wraps in that width: more lines, a taller row.
    const NSCommentModelPtr longText = NSCommentModel::initWithDictionary({{"commentContent", QString(200, QChar(u'字'))}});
    EXPECT_GT(longText->contentSize().height(), 3 * plain->contentSize().height());
    EXPECT_LE(longText->contentSize().width(), 275.5);
}

TEST_F(CloudTrackModels, MentionMarkupNeedsItsWholeForm)
{
    // The whole form is the opening marker, a numeric id, an underscore, a name and the closing
    // marker. Each false row breaks one part of it.
    const struct { const char *text; bool found; const char *why; } cases[] = {
        {"<@>7_a</@>hi", true, "the plain form"},
        {"<@>7_a hi", false, "no closing marker"},
        {"<@>x_a</@>hi", false, "the id is not a number"},
        {"hi <@>7_a</@>", false, "the marker must lead"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseMessageWithHiglightRange(QString::fromUtf8(c.text)).has_value(), c.found) << c.why;
    // In the text shown, the markers and the id give way to an @, the name and a space, and the
    // rest of the message follows.
    EXPECT_EQ(parseMessageWithHiglightRange(QStringLiteral("<@>7_a</@>hi"))->text, QStringLiteral("@a hi"));
}
