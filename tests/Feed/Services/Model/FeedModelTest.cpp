/*
 * Checks the feed post and comment models by building them from server-style maps, socket records
 * and archives, then reading the fields back. Most post tests start from one canned server post
 * whose top-level values can be replaced per case, so an expected number such as 88 or 12 comes
 * from that builder unless the test overrides it. Archive tests pass through real bytes and
 * compare with a recursive diff that reports where two archives part. The payload variant in the
 * extension is the thread through the post tests: the server type picks it on reading, and
 * afterwards the type and the archive follow it.
 */
#include "support/PendariTest.h"

#include "Core/Files/KorvaFileDto.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QJsonDocument>

#include <functional>

namespace {

// Adds nothing to PendariTest and only gives these tests their own suite name.
class FeedModel : public PendariTest
{
};

// Stands for a JSON null. The key is still present in the map, so readers meet a null value and
// not a missing key.
const QVariant kFeedModelNull = QVariant::fromValue(nullptr);

// The server sends the payload under "data" as JSON text inside the map, not as a nested object,
// so the builder has to serialise it first. An album with id 31 becomes the text
// {"albumId":31,...}.
QString feedModelJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// Changes replace whole top-level values and are not merged into nested maps: passing "site" drops
// the default name and position together. A key can be overridden or set to null this way, but not
// removed.
QVariantMap feedModelServerPost(const QVariantMap &baseChanges = {}, const QVariantMap &extChanges = {})
{
    // Numbers are deliberately mixed with texts ("88", "12", "116.19"), so each test using the
    // defaults also exercises the conversion. The targetId is 2^32, which would become 0 if any
    // step narrowed it to 32 bits, and issueTime ends in 999 ms to show whether the rest is
    // dropped or rounded.
    QVariantMap base{{"dynamicId", "88"},
                     {"text", "山顶 #徒步#"},
                     {"type", 5},
                     {"targetId", 4294967296LL},
                     {"files", QVariantList{QVariantMap{{"fileId", 11}, {"fileType", 0}, {"width", 640}},
                                            QVariantMap{{"fileId", "12"}, {"fileType", 0}}}},
                     {"site", QVariantMap{{"siteName", "香山"},
                                          {"pos", QVariantMap{{"latitude", 39.99}, {"longitude", "116.19"}, {"altitude", 557}}}}},
                     {"issueTime", 1700000000999LL},
                     {"tagInfo", QVariantMap{{"id", 7}, {"tagName", "徒步"}}}};
    for (auto it = baseChanges.begin(); it != baseChanges.end(); ++it)
        base.insert(it.key(), it.value());
    // The user settings lie beside "creater", not inside it, and the reader is expected to attach
    // them to the author. The default "data" describes an album, which matches base type 5; a case
    // that changes the type usually has to replace "data" as well.
    QVariantMap ext{{"picNum", 2},
                    {"zanNum", "12"},
                    {"commentNum", 3},
                    {"viewNum", 40},
                    {"isZan", "0"},
                    {"distance", 1500},
                    {"targetStatus", 0},
                    {"showOnlyFriends", 1},
                    {"wonderfulState", 1},
                    {"data", feedModelJson({{"albumId", 31}, {"name", "京西古道"}})},
                    {"creater", QVariantMap{{"userId", 501}, {"nickName", "阿山"}, {"picId", 9}}},
                    {"userSettingInfo", QVariantMap{{"authentication", QVariantMap{{"status", 2}, {"level", 3}}}}}};
    for (auto it = extChanges.begin(); it != extChanges.end(); ++it)
        ext.insert(it.key(), it.value());
    // A served comment has three parts: its own fields, its user, and a title next to them. The
    // ids here are plain numbers, and the time is in milliseconds like the post's.
    const QVariantMap comment{{"commentInfo", QVariantMap{{"commentId", 900}, {"type", 0}, {"commentContent", "好看"},
                                                          {"commentTime", 1700000100000LL}, {"businessType", 1},
                                                          {"dataId", 88}}},
                              {"commentUser", QVariantMap{{"userId", 502}, {"nickName", "小明"}}},
                              {"title", "山顶"}};
    return {{"baseInfo", base},
            {"extInfo", ext},
            {"zanUsers", QVariantList{QVariantMap{{"userId", 503}, {"nickName", "小红"}}}},
            {"comments", QVariantList{comment}}};
}

// The archive as bytes and back, as the queue's task file and the store keep it.
QVariantMap feedModelThroughBytes(const QVariantMap &archive)
{
    // A failed unarchive gives an empty map instead of stopping here, so the failure shows up in
    // the caller's later checks.
    const auto back = platform::KeyedArchiver::unarchive(platform::KeyedArchiver::archivedData(archive));
    return back ? back->toMap() : QVariantMap();
}

// The first key path at which two archives differ, "" when they are equal.
std::string feedModelArchiveDifference(const QVariant &a, const QVariant &b, const QString &path = QStringLiteral("/"))
{
    // Maps are walked key by key so that the report can name the exact spot: key b inside map a is
    // reported as /a/b/. Comparing the two maps whole would only say that they differ.
    if (a.typeId() == QMetaType::QVariantMap && b.typeId() == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap();
        const QVariantMap mb = b.toMap();
        // The keys of both sides are joined so that a key found only in the second archive is
        // noticed too; removing duplicates keeps shared keys from being compared twice.
        QStringList keys = ma.keys() + mb.keys();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            // Presence is tested separately because value() returns an invalid QVariant for an
            // absent key, which would look equal to a key that is stored with an invalid value.
            if (!ma.contains(key) || !mb.contains(key))
                return (path + key + QStringLiteral(" only on one side")).toStdString();
            const std::string inner = feedModelArchiveDifference(ma.value(key), mb.value(key), path + key + u'/');
            if (!inner.empty())
                return inner;
        }
        return {};
    }
    if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        // The lengths must match before the loop, since it indexes the second list with positions
        // of the first.
        if (la.size() != lb.size())
            return (path + QStringLiteral(" lengths differ")).toStdString();
        for (qsizetype i = 0; i < la.size(); ++i) {
            const std::string inner = feedModelArchiveDifference(la[i], lb[i], path + QString::number(i) + u'/');
            if (!inner.empty())
                return inner;
        }
        return {};
    }
    // Values of unlike kinds, such as a map against a list, also end up here and compare as
    // unequal. Two numbers of different numeric types still count as equal when their values
    // agree.
    if (a == b)
        return {};
    // The type names are part of the message because a text "12" and a number 12 print the same
    // value and would otherwise look identical in the report.
    return (path + QStringLiteral(": ") + a.toString() + QStringLiteral(" (") + QString::fromLatin1(a.typeName()) +
            QStringLiteral(") vs ") + b.toString() + QStringLiteral(" (") + QString::fromLatin1(b.typeName()) + u')')
        .toStdString();
}

} // namespace

// Uses the builder without changes, so each expected value can be looked up in its defaults.
TEST_F(FeedModel, AServerPostReadsEveryPart)
{
    const DynamicInfoPtr post = DynamicInfo::initWithDictionary(feedModelServerPost());
    EXPECT_EQ(post->dynamicId, 88);
    EXPECT_EQ(post->text, QStringLiteral("山顶 #徒步#"));
    EXPECT_EQ(post->type, DynamicTypeAlbum);
    EXPECT_EQ(post->targetId, 4294967296LL);
    ASSERT_EQ(post->files.size(), 2);
    EXPECT_EQ(post->files[1]->fileID(), 12);
    // The list holds pointers to a base type, and width belongs to KorvaFileDto. The cast gives
    // null for another kind of file, so it is asserted before the value is read.
    ASSERT_TRUE(std::dynamic_pointer_cast<KorvaFileDto>(post->files[0]));
    EXPECT_EQ(std::dynamic_pointer_cast<KorvaFileDto>(post->files[0])->width(), 640);
    ASSERT_TRUE(post->site);
    EXPECT_EQ(post->site->siteName, QStringLiteral("香山"));
    EXPECT_DOUBLE_EQ(post->site->pos.coordinate.longitude, 116.19);
    EXPECT_DOUBLE_EQ(post->site->pos.altitude, 557);
    EXPECT_EQ(post->issueTime.toSecsSinceEpoch(), 1700000000) << "the milliseconds are dropped";
    ASSERT_TRUE(post->tagInfo);
    EXPECT_EQ(post->tagInfo->tagId, 7);
    // The builder sends no share type, so this is the field's default.
    EXPECT_EQ(post->shareType, 0);

    ASSERT_TRUE(post->extInfo);
    const DynamicExtInfo &ext = *post->extInfo;
    EXPECT_EQ(ext.zanNum, 12);
    // The server value is the text "0". It has to be read as a number; a test for non-empty text
    // would make it true.
    EXPECT_FALSE(ext.isZan);
    EXPECT_TRUE(ext.showOnlyFriends);
    EXPECT_EQ(ext.distance, 1500);
    EXPECT_EQ(ext.wonderfulState, 1);
    // get_if gives null when the variant holds another alternative, and the shared pointer inside
    // may be null as well, so both are checked.
    const auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&ext.typeInfo);
    ASSERT_TRUE(album && *album);
    EXPECT_EQ((*album)->albumId, 31);
    EXPECT_EQ((*album)->name, QStringLiteral("京西古道"));
    // type() is worked out from the payload held, not copied from the post's own type field. The
    // two agree here because the server type chose the payload.
    EXPECT_EQ(ext.type(), DynamicTypeAlbum);
    ASSERT_TRUE(ext.creater);
    EXPECT_EQ(ext.creater->uid, 501);
    // The settings came from beside the author in the extension map, so finding them on the author
    // shows that they were moved over.
    ASSERT_TRUE(ext.creater->userSettingInfo && ext.creater->userSettingInfo->guideAuthentication);

    ASSERT_EQ(post->zanUsers.size(), 1);
    EXPECT_EQ(post->zanUsers[0]->nickName, QStringLiteral("小红"));
    ASSERT_EQ(post->comments.size(), 1);
    EXPECT_EQ(post->comments[0]->commentId, 900);
    EXPECT_EQ(post->comments[0]->commentUser->nickName, QStringLiteral("小明"));
    EXPECT_EQ(post->comments[0]->title, QStringLiteral("山顶"));
    // Milliseconds are cut for comments too: 1700000100000 becomes 1700000100 seconds.
    EXPECT_EQ(post->comments[0]->commentTime.toSecsSinceEpoch(), 1700000100);
}

TEST_F(FeedModel, ServerValuesReadTolerantly)
{
    // One row names the rule under test, gives the changes to the base and extension maps, and
    // checks the resulting post. An empty map leaves the defaults of that part in place.
    struct Case
    {
        const char *name;
        QVariantMap base;
        QVariantMap ext;
        // The check is a void function, so a failed ASSERT inside it leaves only that check and
        // the loop goes on with the next row.
        std::function<void(const DynamicInfo &)> check;
    };
    // The time rows follow from whole-number division by 1000: 1234567 gives 1234, while 999 gives
    // 0, and 0 means that the post has no time.
    const QList<Case> cases{
        {"issueTime 1,234,567 ms is 1,234 s", {{"issueTime", 1234567}}, {},
         [](const DynamicInfo &p) { EXPECT_EQ(p.issueTime.toSecsSinceEpoch(), 1234); }},
        {"issueTime 0 is no time", {{"issueTime", 0}}, {}, [](const DynamicInfo &p) { EXPECT_FALSE(p.issueTime.isValid()); }},
        {"issueTime 999 ms truncates to no time", {{"issueTime", 999}}, {},
         [](const DynamicInfo &p) { EXPECT_FALSE(p.issueTime.isValid()); }},
        {"a null site is a site at 0, 0, 0 without name", {{"site", kFeedModelNull}}, {},
         [](const DynamicInfo &p) {
             // A null from the server still builds a site with a zero position. That differs from
             // a default SiteInfo, whose coordinate is invalid and is left out of the request.
             ASSERT_TRUE(p.site);
             EXPECT_EQ(p.site->pos.coordinate.latitude, 0);
             EXPECT_EQ(p.site->pos.altitude, 0);
             EXPECT_TRUE(p.site->siteName.isNull());
         }},
        {"a null tag is a tag 0 without name", {{"tagInfo", kFeedModelNull}}, {},
         [](const DynamicInfo &p) {
             ASSERT_TRUE(p.tagInfo);
             EXPECT_EQ(p.tagInfo->tagId, 0);
             // Without a name there is no full string at all, rather than a pair of empty hash
             // marks.
             EXPECT_FALSE(p.tagInfo->tagFullString());
         }},
        {"a type keeps its low 8 bits", {{"type", 300}}, {}, [](const DynamicInfo &p) { EXPECT_EQ(p.type, 44); }},
        {"a text id is a number, other values are 0", {{"dynamicId", "abc"}, {"targetId", QVariantList{1}}}, {},
         [](const DynamicInfo &p) {
             // Text that is not a number and a value of the wrong kind both end as 0, without an
             // error.
             EXPECT_EQ(p.dynamicId, 0);
             EXPECT_EQ(p.targetId, 0);
         }},
        {"no files is an empty list", {{"files", kFeedModelNull}}, {}, [](const DynamicInfo &p) { EXPECT_TRUE(p.files.isEmpty()); }},
        {"\"data\" as an object gives an empty payload", {}, {{"data", QVariantMap{{"albumId", 31}}}},
         [](const DynamicInfo &p) {
             // The default type 5 still creates an album, but its fields stay at their defaults:
             // the id is 0 and not the 31 in the object, because only JSON text is parsed.
             const auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&p.extInfo->typeInfo);
             ASSERT_TRUE(album && *album);
             EXPECT_EQ((*album)->albumId, 0);
         }},
        {"bad JSON gives an empty payload", {{"type", 3}}, {{"data", "{not json"}},
         [](const DynamicInfo &p) {
             // Type 3 alone decides that an outing is created. The unreadable text only leaves it
             // without content, so type() still answers outing.
             const auto *outing = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&p.extInfo->typeInfo);
             ASSERT_TRUE(outing && *outing);
             EXPECT_EQ((*outing)->activityID, 0);
             EXPECT_EQ(p.extInfo->type(), DynamicTypeOuting);
         }},
        {"a plain post has no payload even with data", {{"type", 0}}, {},
         [](const DynamicInfo &p) {
             // The default album text is still in "data" here. Type 0 ignores it, which keeps the
             // variant at monostate.
             EXPECT_TRUE(std::holds_alternative<std::monostate>(p.extInfo->typeInfo));
             EXPECT_EQ(p.extInfo->type(), DynamicTypeNormal);
         }},
        {"an unknown type has no payload", {{"type", 9}}, {},
         [](const DynamicInfo &p) { EXPECT_TRUE(std::holds_alternative<std::monostate>(p.extInfo->typeInfo)); }},
        {"types 1 and 2 carry a track", {{"type", 2}}, {{"data", feedModelJson({{"trackid", 77}, {"name", "西山"}})}},
         [](const DynamicInfo &p) {
             const auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&p.extInfo->typeInfo);
             ASSERT_TRUE(track && *track);
             EXPECT_EQ((*track)->trackId(), 77);
         }},
        {"isZan 2 is true, counts as texts are numbers", {}, {{"isZan", 2}, {"commentNum", "5"}, {"viewNum", kFeedModelNull}},
         [](const DynamicInfo &p) {
             // Any non-zero number counts as true, here 2, and a null count reads as 0.
             EXPECT_TRUE(p.extInfo->isZan);
             EXPECT_EQ(p.extInfo->commentNum, 5);
             EXPECT_EQ(p.extInfo->viewNum, 0);
         }},
        {"a null author is an empty author", {}, {{"creater", kFeedModelNull}, {"userSettingInfo", kFeedModelNull}},
         [](const DynamicInfo &p) {
             // The settings are nulled together with the author; otherwise the default settings
             // would be attached to the empty author and the last check would fail.
             ASSERT_TRUE(p.extInfo->creater);
             EXPECT_EQ(p.extInfo->creater->uid, 0);
             EXPECT_FALSE(p.extInfo->creater->userSettingInfo);
         }},
    };
    for (const Case &c : cases) {
        // Adds the row's name to any failure reported from inside its check.
        SCOPED_TRACE(c.name);
        // The post is a temporary that lives until the call ends, so a check must not keep a
        // reference to it.
        c.check(*DynamicInfo::initWithDictionary(feedModelServerPost(c.base, c.ext)));
    }

    // No wrapper at all still gives a whole post.
    const DynamicInfoPtr empty = DynamicInfo::initWithDictionary({});
    // Reading an empty dictionary creates the nested parts, so code that shows a served post can
    // rely on them. A post made with the plain constructor has no site or tag.
    EXPECT_TRUE(empty->extInfo && empty->site && empty->tagInfo && empty->extInfo->creater);
    EXPECT_TRUE(empty->comments.isEmpty());
}

TEST_F(FeedModel, TheRequestDictionaryCarriesBaseFieldsAndUploadedFilesOnly)
{
    const DynamicInfoPtr post = DynamicInfo::initWithDictionary(feedModelServerPost());
    // Only the middle file has an id. The two with just a local path have nothing the server could
    // refer to, so the list shrinks from three to one.
    post->files = {KorvaFileInfo::initWithFileAtPath(QStringLiteral("/tmp/a.jpg"), 0), KorvaFileInfo::initWithFileId(12, 0),
                   KorvaFileInfo::initWithFileAtPath(QStringLiteral("/tmp/c.jpg"), 0)};
    // These three are set to non-default values so that the key list below proves they are left
    // out, and not merely skipped for being unset.
    post->shareType = 2;
    post->imageType = 1;
    post->source = true;
    const QVariantMap request = post->getDictionary();
    // QVariantMap keeps its keys sorted, so the list can be compared in alphabetical order. The
    // comparison is exact: a new key in the request has to be added here.
    EXPECT_EQ(request.keys(), (QStringList{"dynamicId", "files", "issueTime", "site", "tagInfo", "targetId", "text", "type"}));
    const QVariantList files = request.value("files").toList();
    ASSERT_EQ(files.size(), 1) << "files not yet uploaded stay out";
    EXPECT_EQ(files[0].toMap().value("fileId").toLongLong(), 12);
    // Seconds are scaled back to milliseconds, so the 999 ms of the original time are gone after a
    // read and a write.
    EXPECT_EQ(request.value("issueTime").toLongLong(), 1700000000000LL);
    EXPECT_EQ(request.value("targetId").toLongLong(), 4294967296LL);
    const QVariantMap site = request.value("site").toMap();
    EXPECT_EQ(site.value("siteName").toString(), QStringLiteral("香山"));
    EXPECT_DOUBLE_EQ(site.value("pos").toMap().value("longitude").toDouble(), 116.19);
    EXPECT_EQ(request.value("tagInfo").toMap(), (QVariantMap{{"id", 7}, {"tagName", "徒步"}}));

    // A new post: no site, no tag, no time, no files uploaded, no text.
    const QVariantMap fresh = DynamicInfo().getDictionary();
    // Site and tag vanish as keys when unset, while the other six are written even when they hold
    // nothing: an unset time goes out as 0 and the files as an empty list.
    EXPECT_EQ(fresh.keys(), (QStringList{"dynamicId", "files", "issueTime", "targetId", "text", "type"}));
    EXPECT_EQ(fresh.value("text").toString(), QString(""));
    EXPECT_TRUE(fresh.value("files").toList().isEmpty());
    EXPECT_EQ(fresh.value("issueTime").toLongLong(), 0);

    // A tag without a name writes its id alone; a site without position or name is empty.
    DynamicBaseInfo tagged;
    tagged.tagInfo = std::make_shared<TagInfo>();
    tagged.tagInfo->tagId = 4;
    // The site key stays in the request because a site is set, but its map is empty, as neither
    // the name nor the invalid coordinate is written.
    tagged.site = SiteInfo{}; // no name, the invalid coordinate
    const QVariantMap taggedRequest = tagged.getDictionary();
    EXPECT_EQ(taggedRequest.value("tagInfo").toMap(), (QVariantMap{{"id", 4}}));
    EXPECT_TRUE(taggedRequest.value("site").toMap().isEmpty());
}

TEST_F(FeedModel, TheArchiveGivesBackTheWholePostWithEveryPayloadKind)
{
    auto track = KorvaTrackInfo::create();
    track->setTrackId(71);
    track->setTrackName(QStringLiteral("西山"));
    // With this mark the track is expected to report itself as a sport record.
    track->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    auto outing = KRActivityBaseInfo::initWithDictionary({{"outingId", 61}, {"outingName", "夜爬"}});
    auto team = KorvaIMTeamInfo::initWithDictionary({{"id", 41}, {"name", "蓝队"}});
    auto album = TrackAlbumData::initWithDictionary({{"albumId", 31}, {"name", "古道"}});
    auto point = InterestPointData::initWithDictionary({{"name", "泉水"}});
    // Each payload is paired with the type that type() must compute from it. A new alternative of
    // the variant needs a row here to have its archive form covered.
    const QList<std::pair<DynamicPayload, qint8>> payloads{
        {std::monostate(), DynamicTypeNormal}, {track, DynamicTypeSport}, {outing, DynamicTypeOuting},
        {team, DynamicTypeTeam},               {album, DynamicTypeAlbum}, {point, DynamicTypeInterestPoint}};

    for (const auto &[payload, computedType] : payloads) {
        // The cast to int matters for the message: a qint8 is a character type and would print as
        // a character.
        SCOPED_TRACE(int(computedType));
        const DynamicInfoPtr post = DynamicInfo::initWithDictionary(feedModelServerPost());
        post->files.append(KorvaFileInfo::initWithFileAtPath(QStringLiteral("/tmp/local.jpg"), 0));
        post->shareType = 1;
        post->imageType = 1;
        post->source = true;
        // The post itself keeps server type 5 while the payload changes, so the computed type can
        // only be right if it survives through the payload.
        post->extInfo->typeInfo = payload;
        post->extInfo->dynamicTargetStatus = DynamicTargetPrivate;
        const QVariantMap archive = post->encodeWithCoder();

        // Reading goes through the base class on purpose. The class named in the archive must
        // bring back the derived post, or the extension, likes and comments would be lost.
        const DynamicBaseInfoPtr read = DynamicBaseInfo::initWithCoder(feedModelThroughBytes(archive));
        const auto back = std::dynamic_pointer_cast<DynamicInfo>(read);
        ASSERT_TRUE(back) << "the archive names its class";
        // The user and payload records settle their empty texts on their first read; from
        // then on the archive is a fixed point.
        const QVariantMap again = back->encodeWithCoder();
        // The second archive is read and written once more and must come out unchanged. Comparing
        // with the first archive would fail on the texts that settle.
        EXPECT_EQ(feedModelArchiveDifference(DynamicBaseInfo::initWithCoder(feedModelThroughBytes(again))->encodeWithCoder(), again), "");
        // Only these three keys hold user or payload records. With them removed, the post's own
        // fields have to match the very first archive without any settling.
        QVariantMap ownKeys = archive;
        ownKeys.remove("extInfo");
        ownKeys.remove("zanUsers");
        ownKeys.remove("comments");
        QVariantMap ownBack = again;
        ownBack.remove("extInfo");
        ownBack.remove("zanUsers");
        ownBack.remove("comments");
        EXPECT_EQ(feedModelArchiveDifference(ownBack, ownKeys), "");
        EXPECT_EQ(back->targetId, 4294967296LL);
        // Two files from the server plus the local one. The request leaves the local file out, but
        // the archive must keep it so that it can still be uploaded after a restart.
        EXPECT_EQ(back->files.size(), 3) << "the archive keeps files not yet uploaded";
        EXPECT_EQ(back->shareType, 1);
        EXPECT_EQ(back->imageType, 1);
        EXPECT_TRUE(back->source);
        EXPECT_EQ(back->issueTime, post->issueTime);
        ASSERT_TRUE(back->extInfo);
        EXPECT_EQ(back->extInfo->type(), computedType);
        EXPECT_EQ(back->extInfo->dynamicTargetStatus, DynamicTargetPrivate);
        // The server post set the flag to 1, so the 0 shows that it was dropped and not that it
        // was never set.
        EXPECT_EQ(back->extInfo->wonderfulState, 0) << "the featured flag is never archived";
        EXPECT_EQ(back->comments[0]->commentUser->nickName, QStringLiteral("小明"));
        EXPECT_EQ(back->getDictionary(), post->getDictionary());
    }

    // A post made on the device: nothing but what was set comes back.
    DynamicBaseInfo bare;
    const DynamicBaseInfoPtr bareBack = DynamicBaseInfo::initWithCoder(feedModelThroughBytes(bare.encodeWithCoder()));
    // A base post must stay a base post; the class name in the archive works in both directions.
    EXPECT_FALSE(std::dynamic_pointer_cast<DynamicInfo>(bareBack));
    EXPECT_FALSE(bareBack->site);
    EXPECT_FALSE(bareBack->tagInfo);
    // isNull is stricter than isEmpty: an unset text may not come back as an empty one.
    EXPECT_TRUE(bareBack->text.isNull());
    EXPECT_FALSE(bareBack->issueTime.isValid());
}

TEST_F(FeedModel, ACopyIsDeep)
{
    const DynamicInfoPtr post = DynamicInfo::initWithDictionary(feedModelServerPost());
    post->storeID = platform::ObjectId();
    const DynamicInfoPtr copy = post->copyDynamic();
    // Equality is checked before anything is changed; the edits below then show that the equal
    // parts are not shared.
    EXPECT_EQ(feedModelArchiveDifference(copy->encodeWithCoder(), post->encodeWithCoder()), "");
    // Each edit goes through a different nested object. Had the copy taken over the pointer, the
    // edit would appear in the source, for example 99 likes where 12 are expected.
    copy->extInfo->zanNum = 99;
    copy->extInfo->creater->nickName = QStringLiteral("改");
    copy->site->siteName = QStringLiteral("改");
    copy->tagInfo->tagName = QStringLiteral("改");
    copy->comments[0]->commentContent = QStringLiteral("改");
    copy->zanUsers[0]->nickName = QStringLiteral("改");
    std::get<std::shared_ptr<TrackAlbumData>>(copy->extInfo->typeInfo)->name = QStringLiteral("改");
    EXPECT_EQ(post->extInfo->zanNum, 12);
    EXPECT_EQ(post->extInfo->creater->nickName, QStringLiteral("阿山"));
    EXPECT_EQ(post->site->siteName, QStringLiteral("香山"));
    EXPECT_EQ(post->tagInfo->tagName, QStringLiteral("徒步"));
    EXPECT_EQ(post->comments[0]->commentContent, QStringLiteral("好看"));
    EXPECT_EQ(post->zanUsers[0]->nickName, QStringLiteral("小红"));
    EXPECT_EQ(std::get<std::shared_ptr<TrackAlbumData>>(post->extInfo->typeInfo)->name, QStringLiteral("京西古道"));

    // From a base post: not its picture kind or tag, and no extension.
    post->imageType = 1;
    // Although a full post is passed, only its base part is taken, so the result has the two files
    // but neither extension nor comments. The picture kind was set to 1 just above so that the 0
    // means something.
    const DynamicInfoPtr fromBase = DynamicInfo::initWithBaseInfo(*post);
    EXPECT_EQ(fromBase->dynamicId, 88);
    EXPECT_EQ(fromBase->files.size(), 2);
    EXPECT_EQ(fromBase->imageType, 0);
    EXPECT_FALSE(fromBase->tagInfo);
    EXPECT_FALSE(fromBase->extInfo);
    EXPECT_TRUE(fromBase->comments.isEmpty());
}

TEST_F(FeedModel, ThePayloadDecidesTheTypeAndTheUnavailableText)
{
    auto track = KorvaTrackInfo::create();
    track->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    // Server type 1 makes a track from the data, which is then replaced by one with the sport
    // mark.
    const DynamicInfoPtr post = DynamicInfo::initWithDictionary(feedModelServerPost({{"type", 1}}));
    post->extInfo->typeInfo = track;
    EXPECT_EQ(post->extInfo->type(), DynamicTypeSport) << "the server said 1, the payload is a sport record";

    struct Case
    {
        qint8 type;
        qint8 status;
        // An empty optional means that the target is available and there is nothing to show.
        std::optional<QString> text;
    };
    // The type picks the noun and the status the ending: 1 is deleted, 2 made private, 3 faulty
    // data, 4 closed. Status 0 and an unknown status such as 9 give no text.
    const QList<Case> cases{{5, 1, QStringLiteral("该专辑已被删除")},
                            {1, 2, QStringLiteral("该轨迹已被设为私有")},
                            {3, 4, QStringLiteral("该活动已被关闭")},
                            {4, 3, QStringLiteral("该队伍数据有异常")},
                            {3, 0, std::nullopt},
                            {3, 9, std::nullopt}};
    for (const Case &c : cases) {
        const DynamicInfoPtr p = DynamicInfo::initWithDictionary(feedModelServerPost({{"type", c.type}}, {{"targetStatus", c.status}}));
        EXPECT_EQ(p->extInfo->dynamicTargeStatustErrorString(), c.text) << int(c.type) << "/" << int(c.status);
    }
}

TEST_F(FeedModel, TagsAndFactories)
{
    TagInfo tag;
    tag.tagName = QStringLiteral("徒步");
    // The trailing space is part of the result and separates the tag from the text that follows
    // it.
    EXPECT_EQ(tag.tagFullString(), QStringLiteral("#徒步# "));
    tag.tagName.clear();
    EXPECT_FALSE(tag.tagFullString());

    const TagSubjectPtr subject =
        TagSubject::initWithDictonary({{"id", "3"}, {"title", "春游"}, {"picId", 8}, {"url", kFeedModelNull}});
    EXPECT_EQ(subject->subId, 3);
    EXPECT_EQ(subject->picId, 8);
    EXPECT_TRUE(subject->url.isNull());
    // One round trip must already match here, without the settling read that posts and comments
    // are given.
    EXPECT_EQ(TagSubject::initWithCoder(feedModelThroughBytes(subject->encodeWithCoder()))->encodeWithCoder(), subject->encodeWithCoder());

    KorvaIMTeamInfo team;
    team.teamID = 41;
    team.teamName = QStringLiteral("蓝队");
    // Taken before the post is made, in whole seconds. The check uses "not earlier", since both
    // times usually fall in the same second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const DynamicInfoPtr post = DynamicInfo::initWithTeamData(team);
    EXPECT_EQ(post->text, QStringLiteral("创建了一个队伍“蓝队”"));
    EXPECT_EQ(post->type, DynamicTypeTeam);
    EXPECT_EQ(post->targetId, 41);
    EXPECT_GE(post->issueTime.toSecsSinceEpoch(), before);
    // A post made from a team has no site or tag, so it sends the same keys as a fresh one.
    EXPECT_EQ(post->getDictionary().keys(), (QStringList{"dynamicId", "files", "issueTime", "targetId", "text", "type"}));

    TrackAlbumData album;
    album.albumId = 31;
    album.name = QStringLiteral("古道");
    EXPECT_EQ(DynamicInfo::initWithAlbumInfo(album)->text, QStringLiteral("创建了一张专辑“古道”"));
    KRActivityBaseInfo outing;
    outing.activityID = 61;
    outing.activityName = QStringLiteral("夜爬");
    const DynamicInfoPtr outingPost = DynamicInfo::initWithOutingActivity(outing);
    EXPECT_EQ(outingPost->text, QStringLiteral("快来参加我发布的“夜爬”"));
    EXPECT_EQ(outingPost->targetId, 61);
}

TEST_F(FeedModel, CommentsReadFromTheServerTheSocketAndTheArchive)
{
    // The relation settings beside the user become the user's.
    const FeedCommentInfoPtr served = FeedCommentInfo::initWithDictionary(
        {{"commentInfo", QVariantMap{{"commentId", "900"}, {"type", 1}, {"commentContent", "<@>5_阿山</@>好"}}},
         {"commentUser", QVariantMap{{"userId", 502}, {"nickName", "小明"}}},
         {"userSettingInfo", QVariantMap{{"authentication", QVariantMap{{"status", 1}}}}},
         {"title", "山顶"}});
    EXPECT_EQ(served->commentId, 900);
    EXPECT_EQ(served->commentType, 1);
    // A served comment without a sub type gets this marker and not 0, because 0 is itself a value
    // that a comment can carry.
    EXPECT_EQ(served->subType, CCommentInfo::kNoSubType);
    ASSERT_TRUE(served->commentUser->userSettingInfo);
    EXPECT_TRUE(served->commentUser->userSettingInfo->guideAuthentication);
    // The replied user is not a field of its own but is parsed from the mark in the text: the
    // number before the underscore, here 5.
    EXPECT_EQ(served->atUserId(), 5);

    // The push's binary record, whole and cut after the comment's text.
    FeedCommentInfo sent;
    sent.commentUser = std::make_shared<KorvaIMBaseUserInfo>();
    sent.commentUser->uid = 502;
    sent.commentUser->nickName = QStringLiteral("小明");
    sent.commentUser->setPicID(44);
    sent.commentId = 901;
    sent.commentContent = QStringLiteral("好看");
    sent.commentTime = QDateTime::fromSecsSinceEpoch(1700000100, Qt::UTC);
    sent.businessType = 1;
    sent.dataId = 88;
    sent.subType = 0;
    sent.title = QStringLiteral("山顶");
    KorvaneIMPackageData whole(sent.makeData());
    // Reading takes the fields off the front of the package in the order in which they were
    // written, which is why the package is empty afterwards.
    const FeedCommentInfoPtr read = FeedCommentInfo::initByExtractingDataFromData(whole);
    EXPECT_EQ(read->commentUser->uid, 502);
    EXPECT_EQ(read->commentUser->picID(), 44);
    EXPECT_EQ(read->commentId, 901);
    EXPECT_EQ(read->commentContent, QStringLiteral("好看"));
    EXPECT_EQ(read->commentTime, sent.commentTime);
    EXPECT_EQ(read->dataId, 88);
    EXPECT_EQ(read->title, QStringLiteral("山顶"));
    EXPECT_TRUE(whole.data().isEmpty()) << "the record is consumed";

    FeedCommentInfo upToText = sent;
    upToText.title.clear();
    QByteArray bytes = upToText.makeData();
    // user (8 + 2+0 + 2+6 + 8 + 1 + 8), then comment id, type and the text.
    const qsizetype userBytes = 8 + 2 + 0 + 2 + QStringLiteral("小明").toUtf8().size() + 8 + 1 + 8;
    // Adds 8 + 1 + 2 + 6 to the 35, so 52 bytes remain and the cut falls exactly behind the
    // comment's text.
    bytes.truncate(userBytes + 8 + 1 + 2 + QStringLiteral("好看").toUtf8().size());
    KorvaneIMPackageData cut(bytes);
    const FeedCommentInfoPtr partial = FeedCommentInfo::initByExtractingDataFromData(cut);
    EXPECT_EQ(partial->commentContent, QStringLiteral("好看"));
    // Fields behind the cut fall back to no time, 0 or null, while those before it are kept. The
    // sub type becomes 0 here, unlike the marker that a served comment gets.
    EXPECT_FALSE(partial->commentTime.isValid());
    EXPECT_EQ(partial->businessType, 0);
    EXPECT_EQ(partial->dataId, 0);
    EXPECT_EQ(partial->subType, 0);
    EXPECT_TRUE(partial->title.isNull());

    const FeedCommentInfoPtr archived = FeedCommentInfo::initWithCoder(feedModelThroughBytes(read->encodeWithCoder()));
    // As with posts, the first read may settle empty texts, so the fixed point is checked from the
    // second archive on.
    const QVariantMap settled = archived->encodeWithCoder();
    EXPECT_EQ(feedModelArchiveDifference(FeedCommentInfo::initWithCoder(feedModelThroughBytes(settled))->encodeWithCoder(), settled), "");
    EXPECT_EQ(archived->commentId, 901);
    EXPECT_EQ(archived->commentTime, sent.commentTime);
    EXPECT_EQ(archived->title, QStringLiteral("山顶"));
    EXPECT_EQ(archived->commentUser->nickName, QStringLiteral("小明"));

    // A plain comment just sent becomes a feed comment with its fields and replied user.
    CCommentInfo plain;
    plain.commentId = 7;
    plain.commentContent = QStringLiteral("<@>9_老王</@>来");
    const FeedCommentInfoPtr fromPlain = FeedCommentInfo::initWithCCommentInfo(plain);
    EXPECT_EQ(fromPlain->commentId, 7);
    EXPECT_EQ(fromPlain->atUserId(), 9);
    // The plain comment has no user to hand over, so the author stays null and must be set by
    // whoever shows the comment.
    EXPECT_FALSE(fromPlain->commentUser);
}
