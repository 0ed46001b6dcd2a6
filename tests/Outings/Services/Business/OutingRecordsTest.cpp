/*
 * Checks the summary record of an outing, the ratings attached to it and the name tables for
 * types, states and permissions. fullSummary supplies a filled reply; the tests read it, write it
 * with getDictionaryWithSelf or encodeWithCoder, and read the result again. The rules at the edges
 * matter most: how narrow integers convert, which empty values become null and which lose their
 * key, and how the cover is either a file id or a URL depending on sourceType. Cover tests depend
 * on the file server setting that SetUp registers. Copies are checked for what they share with the
 * source and what they own.
 */
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "support/PendariTest.h"
#include "Outings/Services/Business/OutingRecordsFixtures.h"

using namespace outing_records_test;

namespace {

// An outing with a value in every summary field.
QVariantMap fullSummary()
{
    // sourceType 1 goes with a full cover URL, because such an outing writes the URL back
    // unchanged. The start and issue times carry odd milliseconds, so a form that cuts to seconds
    // would fail the comparisons.
    return fromJson(R"({"outingId": 88, "outingName": "Ridge walk",
        "initiatorInfo": {"userId": 7, "nickName": "Lead", "sourceType": 0},
        "startAddress": "Zhejiang-Hangzhou", "startAddressId": "33-3301", "destination": "A,B",
        "state": 3, "type": [2, 4], "sourceType": 1, "startTime": 1500000000123,
        "endTime": 1500086400000, "myRole": 5, "maxJoinNum": 30, "currentJoinNum": 12,
        "signUpNum": 15, "isOfficial": true, "cost": "AA",
        "coverUrl": "http://partner.example/cover.jpg", "issueTime": 1499000000999,
        "isInsurance": 2, "isAppraise": 1,
        "outingAppraiseBaseInfo": {"score": 4.5, "appraiseNum": 3}})");
}

} // namespace

class OutingRecordsSummaryTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // Cover file ids are read out of URLs of the configured file server.
        ServerEnvironment::registerDefaultNetworkSetting();
    }
};

TEST_F(OutingRecordsSummaryTest, DictionaryRoundTripKeepsEveryField)
{
    const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary(fullSummary());
    EXPECT_EQ(info->activityID, 88);
    EXPECT_EQ(info->activityName, "Ridge walk");
    ASSERT_TRUE(info->createrInfo);
    EXPECT_EQ(info->createrInfo->uid, 7);
    EXPECT_EQ(info->activityState, 3);
    // The type list is optional: no list and an empty list are different states, which the empty
    // record test below tells apart.
    EXPECT_EQ(info->activityTypes, (QList<int>{2, 4}));
    EXPECT_EQ(info->source, 1);
    EXPECT_EQ(info->startTime.toMSecsSinceEpoch(), 1500000000123);
    EXPECT_EQ(info->myRole, KRActivityRolePublisher);
    EXPECT_EQ(info->signUpNum, 15);
    EXPECT_TRUE(info->isOfficial);
    EXPECT_TRUE(info->isAppraise);
    EXPECT_EQ(info->insuranceStatue, KRActivityInsuranceGranted);
    ASSERT_TRUE(info->activityAppraiseInfo);
    EXPECT_DOUBLE_EQ(info->activityAppraiseInfo->score, 4.5);

    const QVariantMap out = info->getDictionaryWithSelf();
    // Converting both maps to JSON makes numbers compare by value, whatever integer type the
    // QVariant holds.
    const QJsonObject outJson = QJsonObject::fromVariantMap(out);
    const QJsonObject inJson = QJsonObject::fromVariantMap(fullSummary());
    for (const char *key : {"outingId", "outingName", "startAddress", "startAddressId", "destination", "state", "type",
                            "sourceType", "startTime", "endTime", "myRole", "maxJoinNum", "currentJoinNum",
                            "signUpNum", "isOfficial", "cost", "coverUrl", "issueTime", "isInsurance"}) {
        const QString k = QString::fromLatin1(key);
        EXPECT_EQ(outJson.value(k), inJson.value(k)) << key;
    }
    // isAppraise is missing from the key list above because the reply gives 1 and the record
    // writes true, which are different JSON values. The type is checked instead.
    EXPECT_EQ(out.value("isAppraise").typeId(), QMetaType::Bool);
    EXPECT_EQ(out.value("isOfficial").typeId(), QMetaType::Bool);
    // 8-bit fields are integers on the wire, never booleans.
    for (const char *key : {"state", "sourceType", "myRole"})
        EXPECT_NE(out.value(QString::fromLatin1(key)).typeId(), QMetaType::Bool) << key;
    // Read as a string so that the check holds whether the id is written as a number or as text.
    EXPECT_EQ(out.value("initiatorInfo").toMap().value("userId").toString(), "7");
    EXPECT_EQ(out.value("outingAppraiseBaseInfo").toMap(),
              (QVariantMap{{"score", 4.5}, {"appraiseNum", qint64(3)}}));

    // The written form reads back to the same record.
    const KRActivityBaseInfoPtr again = KRActivityBaseInfo::initWithDictionary(out);
    // Writing is stable: a record read from its own output writes the same map again.
    EXPECT_EQ(again->getDictionaryWithSelf(), out);
}

TEST_F(OutingRecordsSummaryTest, EightBitFieldsReadLeniently)
{
    struct Case { QVariant value; qint8 expected; const char *why; };
    // The same value goes into three 8-bit fields, which must convert alike. Only the low 8 bits
    // count: 259 = 256 + 3 gives 3, and 255 is 0xFF, which is -1 when signed. Text that is no
    // number, null and a missing key all give 0.
    const Case cases[] = {
        {3, 3, "number"},
        {QStringLiteral("3"), 3, "numeric text"},
        {true, 1, "boolean"},
        {259, 3, "low 8 bits of a wide number"},
        {255, -1, "signed reading"},
        {QStringLiteral("abc"), 0, "non-numeric text"},
        {QVariant::fromValue(nullptr), 0, "null"},
        {QVariant(), 0, "missing"},
    };
    for (const Case &c : cases) {
        QVariantMap dictionary;
        // The invalid QVariant of the last row means the key is left out, which is a different
        // input from a null under the key.
        if (c.value.isValid()) {
            dictionary.insert("state", c.value);
            dictionary.insert("myRole", c.value);
            dictionary.insert("sourceType", c.value);
        }
        const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary(dictionary);
        EXPECT_EQ(info->activityState, c.expected) << c.why;
        EXPECT_EQ(info->myRole, c.expected) << c.why;
        EXPECT_EQ(info->source, c.expected) << c.why;
    }
}

TEST_F(OutingRecordsSummaryTest, EmptyRecordWritesNullsAndLeavesUnsetTimesOut)
{
    const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary({});
    ASSERT_TRUE(info->createrInfo) << "the publisher is built even without the key";
    // No type list at all, as opposed to an empty one.
    EXPECT_FALSE(info->activityTypes);
    EXPECT_FALSE(info->startTime.isValid());

    const QVariantMap out = info->getDictionaryWithSelf();
    // The publisher built from nothing is written like a freshly constructed member, not as null.
    EXPECT_EQ(out.value("initiatorInfo").toMap(), KRActivityMemberBriefInfo().getDictionaryWithSelf());
    // Missing texts and the missing type list keep their keys with null, so whoever reads the map
    // finds the key without a value.
    for (const char *key : {"outingName", "startAddress", "startAddressId", "destination", "type", "cost", "coverUrl"})
        EXPECT_TRUE(isJsonNull(out, QString::fromLatin1(key))) << key;
    // Times and the nested rating have no null form here; an unset one leaves no key behind.
    for (const char *key : {"startTime", "endTime", "issueTime", "outingAppraiseBaseInfo"})
        EXPECT_FALSE(out.contains(QString::fromLatin1(key))) << key;
    for (const char *key : {"outingId", "state", "sourceType", "myRole", "maxJoinNum", "currentJoinNum", "signUpNum",
                            "isInsurance"})
        EXPECT_EQ(out.value(QString::fromLatin1(key)).toLongLong(), 0) << key;

    // An empty text is null too; an empty type list stays a list; no publisher is null.
    info->activityName = QStringLiteral("");
    // The optional now holds a list without elements, so "type" changes from null to an empty
    // list.
    info->activityTypes = QList<int>{};
    // Null is written for the publisher only after the pointer is cleared by hand, since the
    // dictionary reader creates one even for an empty reply.
    info->createrInfo = nullptr;
    const QVariantMap edited = info->getDictionaryWithSelf();
    EXPECT_TRUE(isJsonNull(edited, "outingName"));
    EXPECT_TRUE(isJsonNull(edited, "initiatorInfo"));
    EXPECT_EQ(edited.value("type").typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(edited.value("type").toList().isEmpty());
}

TEST_F(OutingRecordsSummaryTest, TimesKeepMillisecondsAndNullIsNoTime)
{
    struct Case { QVariant value; bool set; qint64 ms; };
    // 0 is a real start time, the epoch itself, and is written back as 0. This differs from the
    // gather time of a detail, where values up to 1000 count as unset. Null is what means no time
    // here.
    const Case cases[] = {
        {qint64(1500000000123), true, 1500000000123},
        {QStringLiteral("1500000000999"), true, 1500000000999},
        {qint64(0), true, 0},
        {QVariant::fromValue(nullptr), false, 0},
    };
    for (const Case &c : cases) {
        const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary({{"startTime", c.value}});
        EXPECT_EQ(info->startTime.isValid(), c.set) << c.ms;
        const QVariantMap out = info->getDictionaryWithSelf();
        EXPECT_EQ(out.contains("startTime"), c.set);
        if (c.set) {
            EXPECT_EQ(out.value("startTime").toLongLong(), c.ms);
        }
    }
    // Writing cuts toward zero.
    EXPECT_EQ(activityMillisecondsFromTime(activityTimeFromMilliseconds(-1500)), -1500);
}

TEST_F(OutingRecordsSummaryTest, CoverIsAFileIdForOurOutingsAndAUrlForPartners)
{
    // The expected URL is built by the same helper the record is compared against, so the test
    // does not depend on the address of the server.
    const QString fileUrl = NSParameterHelper::urlForFileID(12345, 0);
    struct Case { QVariant cover; int source; QString url; qint64 id; QVariant written; const char *why; };
    // With source 0 the cover is a file id: 12345 becomes a file server URL for display and is
    // written back as the text "12345". With source 1 the URL is kept and written as it is. The
    // fourth row shows both sides: a foreign URL on a source 0 outing can still be displayed, but
    // it gives no id and is written as null.
    const Case cases[] = {
        {12345, 0, fileUrl, 12345, QStringLiteral("12345"), "number"},
        {QStringLiteral("12345"), 0, fileUrl, 12345, QStringLiteral("12345"), "numeric text"},
        {QStringLiteral("http://partner.example/c.jpg"), 1, QStringLiteral("http://partner.example/c.jpg"), 0,
         QStringLiteral("http://partner.example/c.jpg"), "partner URL"},
        {QStringLiteral("http://partner.example/c.jpg"), 0, QStringLiteral("http://partner.example/c.jpg"), 0,
         QVariant::fromValue(nullptr), "our outing without a file id"},
        {0, 0, QString(), 0, QVariant::fromValue(nullptr), "zero"},
        {QVariant(), 0, QString(), 0, QVariant::fromValue(nullptr), "missing"},
    };
    for (const Case &c : cases) {
        QVariantMap dictionary{{"sourceType", c.source}};
        if (c.cover.isValid())
            dictionary.insert("coverUrl", c.cover);
        const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary(dictionary);
        EXPECT_EQ(info->coverPicUrl(), c.url) << c.why;
        EXPECT_EQ(info->coverPicID(), c.id) << c.why;
        const QVariant written = info->getDictionaryWithSelf().value("coverUrl");
        // The type is compared as well as the text, because a null and an empty string both turn
        // into an empty string in the next check.
        EXPECT_EQ(written.typeId(), c.written.typeId()) << c.why;
        EXPECT_EQ(written.toString(), c.written.toString()) << c.why;
        // A cover with a file id gets a new URL for the requested specification. Without an id
        // there is nothing to build from, so the stored URL comes back unchanged.
        const QString sized = info->urlOfCoverPicWithSpecification(21);
        EXPECT_EQ(sized, c.id ? NSParameterHelper::urlForFileID(c.id, 21) : c.url) << c.why;
    }
}

TEST_F(OutingRecordsSummaryTest, ArchiveKeepsEveryFieldAndTheStoredCoverId)
{
    const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary(fullSummary());
    const QVariantMap archive = archived(info->encodeWithCoder());
    // These keys have to stay as they are for archives already written to remain readable.
    // ACoverPicID exists here in addition to coverUrl, so the id need not be worked out from the
    // URL again.
    for (const char *key : {"outingId", "outingName", "initiatorInfo", "startAddress", "startAddressId", "destination",
                            "state", "type", "sourceType", "startTime", "endTime", "coverUrl", "myRole", "maxJoinNum",
                            "currentJoinNum", "signUpNum", "isOfficial", "issueTime", "ACoverPicID", "isInsurance",
                            "cost", "isAppraise", "outingAppraiseBaseInfo"})
        EXPECT_TRUE(archive.contains(QString::fromLatin1(key))) << key;

    const KRActivityBaseInfoPtr back = KRActivityBaseInfo::initWithCoder(archive);
    EXPECT_EQ(back->getDictionaryWithSelf(), info->getDictionaryWithSelf());
    EXPECT_EQ(back->issueTime.toMSecsSinceEpoch(), 1499000000999);
    EXPECT_EQ(back->createrInfo->nickName, "Lead");

    // The archived file id wins over the one the URL gives.
    QVariantMap withId = info->encodeWithCoder();
    // The two sources disagree on purpose: the URL leads to 5 and the stored id is 6. Getting 6
    // shows which one is used.
    withId.insert("coverUrl", NSParameterHelper::urlForFileID(5, 0));
    withId.insert("ACoverPicID", qint64(6));
    EXPECT_EQ(KRActivityBaseInfo::initWithCoder(archived(withId))->coverPicID(), 6);

    // An empty record archives no objects and reads back empty.
    KRActivityBaseInfo empty;
    const QVariantMap emptyArchive = archived(empty.encodeWithCoder());
    for (const char *key : {"outingName", "initiatorInfo", "type", "startTime", "coverUrl", "cost", "outingAppraiseBaseInfo"})
        EXPECT_FALSE(emptyArchive.contains(QString::fromLatin1(key))) << key;
    const KRActivityBaseInfoPtr emptyBack = KRActivityBaseInfo::initWithCoder(emptyArchive);
    // An archive without a publisher gives none, whereas the dictionary reader builds an empty
    // one. Code that takes records from both sources has to expect a null createrInfo.
    EXPECT_FALSE(emptyBack->createrInfo);
    EXPECT_FALSE(emptyBack->activityTypes);
    EXPECT_FALSE(emptyBack->startTime.isValid());
}

TEST_F(OutingRecordsSummaryTest, CopiesAreIndependentButShareThePublisher)
{
    const KRActivityBaseInfoPtr info = KRActivityBaseInfo::initWithDictionary(fullSummary());
    // Set first, so that its absence in the copy proves it was dropped and not merely unset to
    // begin with.
    info->storeID = platform::ObjectId();
    const KRActivityBaseInfoPtr copy = info->copyWithZone();
    EXPECT_EQ(copy->getDictionaryWithSelf(), info->getDictionaryWithSelf());
    // Pointer comparison: both records refer to one publisher object, so a change made to it
    // through the copy also shows in the source.
    EXPECT_EQ(copy->createrInfo, info->createrInfo);
    EXPECT_FALSE(copy->storeID) << "the store row belongs to the source";
    // A summary copies as a summary and does not turn into a detail.
    EXPECT_FALSE(std::dynamic_pointer_cast<KRActivityInfo>(copy));

    copy->activityName = QStringLiteral("Other");
    // The type list and the rating are changed in place, not replaced. The source would change
    // with them if either were shared the way the publisher is.
    copy->activityTypes->append(9);
    copy->activityAppraiseInfo->score = 1;
    EXPECT_EQ(info->activityName, "Ridge walk");
    EXPECT_EQ(info->activityTypes, (QList<int>{2, 4}));
    EXPECT_DOUBLE_EQ(info->activityAppraiseInfo->score, 4.5);

    KRActivityBaseInfo target;
    target.copyPropertiesFromSourceObject(*info);
    EXPECT_EQ(target.getDictionaryWithSelf(), info->getDictionaryWithSelf());
    // The cover id does not have to appear in the written form, which for this partner outing
    // holds the URL, so it is compared on its own.
    EXPECT_EQ(target.coverPicID(), info->coverPicID());
}

TEST_F(OutingRecordsSummaryTest, VocabularyNames)
{
    // Fifteen names stand for codes 0 to 14, where the position in the array is the code.
    // Inserting a name in the middle would shift the codes after it, which the checks of 4 and 14
    // below would catch.
    EXPECT_EQ(KRActivityBaseInfo::activityTypeNameArray().size(), 15);
    EXPECT_EQ(KRActivityBaseInfo::activityTypeNameArray().last(), "Geocaching");

    struct TypeCase { qint8 code; std::optional<QString> name; };
    // 14 is the last valid code. Both 15 and -1 give no value instead of reading outside the
    // table.
    const TypeCase types[] = {{0, QStringLiteral("全部")}, {4, QStringLiteral("骑行")}, {14, QStringLiteral("Geocaching")},
                              {15, std::nullopt}, {-1, std::nullopt}};
    for (const TypeCase &c : types)
        EXPECT_EQ(KRActivityBaseInfo::nameWithActivityType(c.code), c.name) << int(c.code);

    struct NameCase { QString name; std::optional<qint8> code; };
    // The reverse lookup must agree with the table above, and it answers an unknown or missing
    // name with no value. 0 could not serve for that, since it is the code of a real name.
    const NameCase names[] = {{QStringLiteral("骑行"), 4}, {QStringLiteral("全部"), 0},
                              {QStringLiteral("Geocaching"), 14},
                              // an unknown name is no type at all, not the last one
                              {QStringLiteral("飞行"), std::nullopt}, {QString(), std::nullopt}};
    for (const NameCase &c : names)
        EXPECT_EQ(KRActivityBaseInfo::activityTypeOfName(c.name), c.code) << c.name.toStdString();

    EXPECT_EQ(KRActivityBaseInfo::nameWithActivityState(0), QStringLiteral("召集中"));
    EXPECT_EQ(KRActivityBaseInfo::nameWithActivityState(6), QStringLiteral("已关闭"));
    // States run from 0 to 6, so 7 is the first code past the end and has no name.
    EXPECT_EQ(KRActivityBaseInfo::nameWithActivityState(7), std::nullopt);
    EXPECT_EQ(KRActivityBaseInfo::nameWithActivityState(-1), std::nullopt);
    EXPECT_EQ(KRActivityBaseInfo::getPermissionName(6), QStringLiteral("财务"));
    // Permissions treat unknown codes differently from types and states: 9 and -3 give a fixed
    // text saying there is no relation, so a caller gets something to show.
    EXPECT_EQ(KRActivityBaseInfo::getPermissionName(9), QStringLiteral("没有任何关系"));
    EXPECT_EQ(KRActivityBaseInfo::getPermissionName(-3), QStringLiteral("没有任何关系"));
}

TEST_F(OutingRecordsSummaryTest, RatingsLeaveZerosOut)
{
    KRAppraiseBaseInfo empty;
    // A rating of zero with no votes writes an empty map in both forms, so zero and missing cannot
    // be told apart after reading it back.
    EXPECT_TRUE(empty.getDictionaryWithSelf().isEmpty());
    EXPECT_TRUE(empty.encodeWithCoder().isEmpty());

    // The score comes as text and is converted, as other numeric fields are.
    const KRAppraiseBaseInfoPtr rating = KRAppraiseBaseInfo::initWithDictionary({{"score", "3.5"}, {"appraiseNum", 8}});
    EXPECT_DOUBLE_EQ(rating->score, 3.5);
    EXPECT_EQ(rating->appraiseNum, 8);
    const KRAppraiseBaseInfoPtr back = KRAppraiseBaseInfo::initWithCoder(archived(rating->encodeWithCoder()));
    EXPECT_DOUBLE_EQ(back->score, 3.5);
    EXPECT_EQ(back->appraiseNum, 8);

    // A full rating nests its summary and leaves an empty tag list out.
    const KRAppraiseInfoPtr full = KRAppraiseInfo::initWithDictionary(
        fromJson(R"({"appraiseBaseInfo": {"score": 4, "appraiseNum": 2}, "outingImpressions": []})"));
    // An empty list in the reply leaves the tags unset, and so the written form has no key for
    // them.
    EXPECT_FALSE(full->outingImpressions);
    EXPECT_EQ(full->getDictionaryWithSelf(),
              (QVariantMap{{"appraiseBaseInfo", QVariantMap{{"score", 4.0}, {"appraiseNum", qint64(2)}}}}));

    const KRAppraiseInfoPtr tagged = KRAppraiseInfo::initWithDictionary(fromJson(
        R"({"appraiseBaseInfo": {"score": 5}, "outingImpressions": [{"content": "Fun", "type": 1, "num": 4}, 7, {"content": "Calm"}]})"));
    ASSERT_TRUE(tagged->outingImpressions);
    // The number 7 between the two tags is skipped without leaving a gap, so "Calm" is third in
    // the reply but has index 1 here.
    ASSERT_EQ(tagged->outingImpressions->size(), 2) << "only dictionaries make tags";
    // "Calm" came without type and num; both are 0 and are left out when written.
    EXPECT_EQ(tagged->outingImpressions->at(1)->getDictionaryWithSelf(), (QVariantMap{{"content", "Calm"}}));
    // The cast shows that the copy is still a full rating with its tags, and not just the part the
    // return type promises.
    const auto copy = std::dynamic_pointer_cast<KRAppraiseInfo>(tagged->copyWithZone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getDictionaryWithSelf(), tagged->getDictionaryWithSelf());
    const KRAppraiseInfoPtr fromArchive = KRAppraiseInfo::initWithCoder(archived(tagged->encodeWithCoder()));
    EXPECT_EQ(fromArchive->getDictionaryWithSelf(), tagged->getDictionaryWithSelf());

    // An impression of type 0 and count 0 writes and archives only its text.
    KRImpression plain;
    plain.content = QStringLiteral("Nice");
    EXPECT_EQ(plain.getDictionaryWithSelf(), (QVariantMap{{"content", "Nice"}}));
    EXPECT_EQ(plain.encodeWithCoder(), (QVariantMap{{"content", "Nice"}}));
}
