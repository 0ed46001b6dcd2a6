/*
 * Checks the detailed outing record with its tracks, members, gather sites, cost bill and rating.
 * fullDetail supplies a filled reply, and the tests take it through the dictionary form, the
 * archive form and copies, mostly by comparing what getDictionaryWithSelf writes before and after.
 * The member list is missing from that written form, so it has to be checked on the record itself.
 * The detail extends a summary record, and several tests hand a detail a summary's data or archive
 * to show which part changes. The remaining cases pin down when a value is written as null,
 * written as empty or left out.
 */
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "support/PendariTest.h"
#include "Outings/Services/Business/OutingRecordsFixtures.h"

using namespace outing_records_test;

namespace {

// A detail reply with a value in every detail field.
QVariantMap fullDetail()
{
    // Several times end in odd milliseconds (500 and 1) so that cutting to whole seconds would be
    // noticed. sponsorOutingNum is text although the record keeps a number, and the coordinates
    // are exact binary fractions.
    return fromJson(R"({"outingId": 5, "outingName": "Lake loop", "sourceType": 0, "coverUrl": 0,
        "outingTrackInfos": [{"trackId": 11, "trackCoverId": 12, "trackName": "Loop", "elapsedTime": 3600.5,
                              "totalDistance": 12000.25, "hisPointNum": 4}],
        "outingMemberList": [{"userId": 21, "nickName": "M1"}, {"userId": 22, "nickName": "M2"}],
        "endApplyTime": 1600000000500, "gatherSite": "North gate", "gatherSiteLat": 30.25,
        "gatherSiteLon": 120.125, "gatherTime": 1600000360000,
        "sites": [{"id": 1, "name": "Gate", "lat": 30.5, "lon": 120.5, "time": 1600000000001}],
        "sponsorOutingNum": "9", "commentNum": 3, "zanNum": 4, "isZan": true, "zteamId": 777,
        "outingLines": "<p>Bring water</p>",
        "feeInfo": {"feeDetail": "Bus 30", "updateUser": {"userId": 7, "nickName": "Lead"}, "updateTime": 1600000000000},
        "guideAppraiseBaseInfo": {"score": 4.5, "appraiseNum": 10}})");
}

} // namespace

class OutingRecordsDetailTest : public PendariTest
{
};

TEST_F(OutingRecordsDetailTest, DictionaryRoundTripKeepsTheDetail)
{
    const KRActivityInfoPtr info = KRActivityInfo::initWithDictionary(fullDetail());
    EXPECT_EQ(info->activityName, "Lake loop") << "the summary part is read first";
    ASSERT_EQ(info->trackInfos.size(), 1);
    EXPECT_EQ(info->trackInfos.first()->trackName, "Loop");
    EXPECT_DOUBLE_EQ(info->trackInfos.first()->totalMileage, 12000.25);
    ASSERT_EQ(info->frontMembers.size(), 2);
    EXPECT_EQ(info->frontMembers.at(1)->uid, 22);
    EXPECT_EQ(info->endApplyTime.toMSecsSinceEpoch(), 1600000000500);
    EXPECT_DOUBLE_EQ(info->coordinate.latitude, 30.25);
    EXPECT_EQ(info->activityNumForCeater, 9);
    EXPECT_TRUE(info->everPrised);
    EXPECT_EQ(info->zteamId, 777);
    ASSERT_EQ(info->gatherSites.size(), 1);
    EXPECT_EQ(info->gatherSites.first()->gatherTime().toMSecsSinceEpoch(), 1600000000001);
    ASSERT_TRUE(info->activityFeeInfo);
    ASSERT_TRUE(info->activityFeeInfo->updateUser);
    EXPECT_EQ(info->activityFeeInfo->updateUser->nickName, "Lead");
    ASSERT_TRUE(info->guideAppraiseBaseInfo);
    EXPECT_EQ(info->guideAppraiseBaseInfo->appraiseNum, 10);

    const QVariantMap out = info->getDictionaryWithSelf();
    EXPECT_FALSE(out.contains("outingMemberList")) << "the member list is the server's";
    // Both sides become JSON objects first, so numbers compare by value and not by the C++ type
    // held in the QVariant.
    const QJsonObject outJson = QJsonObject::fromVariantMap(out);
    const QJsonObject inJson = QJsonObject::fromVariantMap(fullDetail());
    // Two reply keys are left out here because their written form differs: outingMemberList is not
    // written at all, and sponsorOutingNum arrives as text and is compared as a number below.
    for (const char *key : {"outingTrackInfos", "endApplyTime", "gatherSite", "gatherSiteLat", "gatherSiteLon",
                            "gatherTime", "sites", "commentNum", "zanNum", "isZan", "zteamId", "outingLines",
                            "feeInfo", "guideAppraiseBaseInfo"}) {
        const QString k = QString::fromLatin1(key);
        // The bill is compared by its own two values. The editor inside it is not compared as a
        // whole; its nickName was checked on the record above.
        if (k == "feeInfo") {
            EXPECT_EQ(outJson.value(k).toObject().value("feeDetail"), inJson.value(k).toObject().value("feeDetail"));
            EXPECT_EQ(outJson.value(k).toObject().value("updateTime"), inJson.value(k).toObject().value("updateTime"));
            continue;
        }
        EXPECT_EQ(outJson.value(k), inJson.value(k)) << key;
    }
    EXPECT_EQ(out.value("sponsorOutingNum").toLongLong(), 9);
    // A second trip must change nothing: reading what was written and writing it again gives the
    // same map, including the defaults added the first time.
    EXPECT_EQ(KRActivityInfo::initWithDictionary(out)->getDictionaryWithSelf(), out);
}

TEST_F(OutingRecordsDetailTest, WritingRulesOfAnEmptyDetail)
{
    const KRActivityInfoPtr info = KRActivityInfo::initWithDictionary({});
    EXPECT_TRUE(info->trackInfos.isEmpty());
    EXPECT_TRUE(info->frontMembers.isEmpty());
    const QVariantMap out = info->getDictionaryWithSelf();
    // Three ways of writing nothing are kept apart here: a track list without elements is an empty
    // list, missing texts are null under their key, and unset times, positions, sites and nested
    // records have no key.
    EXPECT_EQ(out.value("outingTrackInfos").typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(out.value("outingTrackInfos").toList().isEmpty());
    EXPECT_TRUE(isJsonNull(out, "gatherSite"));
    EXPECT_TRUE(isJsonNull(out, "outingLines"));
    for (const char *key : {"outingMemberList", "endApplyTime", "sites", "gatherSiteLat", "gatherSiteLon", "gatherTime",
                            "feeInfo", "guideAppraiseBaseInfo"})
        EXPECT_FALSE(out.contains(QString::fromLatin1(key))) << key;
    // A plain number has no unset state, so zteamId reads as 0.
    EXPECT_EQ(out.value("zteamId").toLongLong(), 0);

    // A null where a list belongs reads as an empty list.
    const KRActivityInfoPtr nulls = KRActivityInfo::initWithDictionary(
        fromJson(R"({"outingTrackInfos": null, "outingMemberList": null, "outingLines": ""})"));
    EXPECT_TRUE(nulls->trackInfos.isEmpty());
    EXPECT_TRUE(nulls->frontMembers.isEmpty());
    // An empty text is written like a missing one, as null.
    EXPECT_TRUE(isJsonNull(nulls->getDictionaryWithSelf(), "outingLines"));
}

TEST_F(OutingRecordsDetailTest, GatherTimeAndPositionRules)
{
    struct TimeCase { QVariant ms; bool set; };
    // A gather time counts as set only above 1000 ms: 1000 reads as no time, 1001 as a time. Text
    // is converted before the comparison, so the last row is set as well.
    const TimeCase times[] = {{qint64(1000), false}, {qint64(1001), true}, {qint64(0), false}, {QVariant(), false},
                              {QStringLiteral("1600000000000"), true}};
    for (const TimeCase &c : times) {
        QVariantMap dictionary;
        // An invalid QVariant in the table stands for a reply without the key.
        if (c.ms.isValid())
            dictionary.insert("gatherTime", c.ms);
        const KRActivityInfoPtr info = KRActivityInfo::initWithDictionary(dictionary);
        EXPECT_EQ(info->gatherTime.isValid(), c.set) << c.ms.toString().toStdString();
        if (c.set) {
            EXPECT_EQ(info->gatherTime.toMSecsSinceEpoch(), c.ms.toLongLong());
        }
    }

    struct PositionCase { double lat; double lon; bool written; };
    // The pair 0,0 means no position. One zero alone is a real place on the equator or the prime
    // meridian, so both coordinates are then written, the zero included.
    const PositionCase positions[] = {{0, 0, false}, {0, 116.4, true}, {39.9, 0, true}, {-33.9, 151.2, true}};
    for (const PositionCase &c : positions) {
        KRActivityInfo info;
        info.coordinate = {c.lat, c.lon};
        const QVariantMap out = info.getDictionaryWithSelf();
        EXPECT_EQ(out.contains("gatherSiteLat"), c.written) << c.lat << "," << c.lon;
        // Latitude and longitude appear together or not at all; a reader is not left with half a
        // position.
        EXPECT_EQ(out.contains("gatherSiteLon"), c.written) << c.lat << "," << c.lon;
        if (c.written) {
            EXPECT_DOUBLE_EQ(out.value("gatherSiteLat").toDouble(), c.lat);
            EXPECT_DOUBLE_EQ(out.value("gatherSiteLon").toDouble(), c.lon);
        }
    }
}

TEST_F(OutingRecordsDetailTest, GatherSitesAreReadOnlyWhenTheReplyHoldsThem)
{
    const KRActivityInfoPtr info = KRActivityInfo::initWithDictionary(fullDetail());
    const QVariantList sites = info->getDictionaryWithSelf().value("sites").toList();
    ASSERT_EQ(sites.size(), 1);
    // QVariantMap keeps its keys sorted, so this is alphabetical order and not the order of the
    // reply.
    EXPECT_EQ(sites.first().toMap().keys(), (QStringList{"id", "lat", "lon", "name", "time"}));

    // The same record is filled a second time. A missing "sites" key means no news about the sites
    // and leaves them alone, whereas a key that is present replaces them, even with null.
    info->getPropertiesFromDictionary({{"outingName", "Reloaded"}});
    EXPECT_EQ(info->gatherSites.size(), 1) << "a reply without sites keeps them";
    info->getPropertiesFromDictionary({{"sites", QVariant::fromValue(nullptr)}});
    EXPECT_TRUE(info->gatherSites.isEmpty());
}

TEST_F(OutingRecordsDetailTest, GatherSiteEquality)
{
    // Builds a site from its five fields, so that each row below can differ from the base in one
    // of them.
    const auto site = [](qint64 id, const QString &name, double lat, double lon, qint64 time) {
        auto s = std::make_shared<KRActivityGatherSite>();
        s->siteId = id;
        s->name = name;
        s->lat = lat;
        s->lon = lon;
        s->time = time;
        return s;
    };
    const KRActivityGatherSitePtr base = site(1, "Gate", 30.5, 120.5, 1000);
    struct Case { KRActivityGatherSitePtr other; bool equal; const char *why; };
    // Coordinates are compared without tolerance: 30.5000001 against 30.5 already makes another
    // site. Passing no site is allowed and gives false.
    const Case cases[] = {
        {site(1, "Gate", 30.5, 120.5, 1000), true, "same fields"},
        {site(1, "Gate", 30.5, 120.5, 1001), false, "one millisecond later"},
        {site(2, "Gate", 30.5, 120.5, 1000), false, "other id"},
        {site(1, "Gate 2", 30.5, 120.5, 1000), false, "other name"},
        {site(1, "Gate", 30.5000001, 120.5, 1000), false, "other latitude"},
        {nullptr, false, "no site"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(base->isEqualTo(c.other.get()), c.equal) << c.why;
    // The missing name alone decides this: the id matches and the other fields are the same, yet
    // the comparison fails even with the same object on both sides. Code that uses isEqualTo to
    // detect changes will see such a site as changed.
    const KRActivityGatherSitePtr unnamed = site(1, QString(), 0, 0, 0);
    EXPECT_FALSE(unnamed->isEqualTo(unnamed.get())) << "a site without a name equals none, itself included";
    EXPECT_FALSE(unnamed->isEqualTo(site(1, QString(), 0, 0, 0).get()));

    // Equality can stand for a field by field check here because the base has a name; without one,
    // these three checks would fail even for a perfect copy.
    const KRActivityGatherSitePtr copy = base->copyWithZone();
    EXPECT_TRUE(copy->isEqualTo(base.get()));
    EXPECT_TRUE(KRActivityGatherSite::initWithCoder(archived(base->encodeWithCoder()))->isEqualTo(base.get()));
    EXPECT_TRUE(KRActivityGatherSite::initWithDictionary(base->getDictionaryWithSelf())->isEqualTo(base.get()));
}

TEST_F(OutingRecordsDetailTest, CostBillForms)
{
    KRActivityFeeInfo bare;
    bare.feeDetail = QStringLiteral("AA");
    // Without an editor and a time the bill writes just its text, in both forms.
    EXPECT_EQ(bare.getDictionaryWithSelf(), (QVariantMap{{"feeDetail", "AA"}}));
    EXPECT_EQ(bare.encodeWithCoder(), (QVariantMap{{"feeDetail", "AA"}}));
    // The forms differ when the text is missing too: the archive has no key, while the dictionary
    // keeps feeDetail with null.
    EXPECT_TRUE(KRActivityFeeInfo().encodeWithCoder().isEmpty());
    EXPECT_TRUE(isJsonNull(KRActivityFeeInfo().getDictionaryWithSelf(), "feeDetail"));

    const KRActivityFeeInfoPtr fee = KRActivityInfo::initWithDictionary(fullDetail())->activityFeeInfo;
    ASSERT_TRUE(fee);
    const KRActivityFeeInfoPtr back = KRActivityFeeInfo::initWithCoder(archived(fee->encodeWithCoder()));
    EXPECT_EQ(back->getDictionaryWithSelf(), fee->getDictionaryWithSelf());
    // The dictionaries compared above come from the same writer, so the editor's id is also
    // checked against the value in the reply.
    EXPECT_EQ(back->updateUser->uid, 7);

    const KRActivityFeeInfoPtr copy = fee->copyWithZone();
    EXPECT_EQ(copy->getDictionaryWithSelf(), fee->getDictionaryWithSelf());
    ASSERT_TRUE(copy->updateUser);
    // Compares pointers, not contents: a shared editor would let a change in the copy reach the
    // source.
    EXPECT_NE(copy->updateUser, fee->updateUser) << "the copy has its own editor";
    KRActivityFeeInfo emptyText;
    emptyText.feeDetail = QStringLiteral("");
    EXPECT_FALSE(emptyText.copyWithZone()->feeDetail.isNull()) << "an empty text stays empty, not missing";
}

TEST_F(OutingRecordsDetailTest, AttachedTracks)
{
    // A local track is turned into an attached one. Just four values are set, and the mark point
    // count of 6 is what must arrive in pointNum.
    const KorvaTrackInfoPtr local = KorvaTrackInfo::create();
    local->setTrackId(31);
    local->setTrackName(QStringLiteral("Morning"));
    local->setTotalMileage(5400);
    local->setMarkPointCount(6);
    const KRActivityTrackInfoPtr track = KRActivityTrackInfo::initWithTrackInfo(*local);
    EXPECT_EQ(track->trackID, 31);
    EXPECT_EQ(track->trackName, "Morning");
    EXPECT_DOUBLE_EQ(track->totalMileage, 5400);
    EXPECT_EQ(track->pointNum, 6) << "the mark points, not the track points";

    const QVariantMap dictionary = track->getDictionaryWithSelf();
    // Six keys are written although the cover id and the elapsed time were not set, so unset
    // numbers are not left out here as they are in ratings.
    EXPECT_EQ(dictionary.size(), 6);
    EXPECT_EQ(KRActivityTrackInfo::initWithDictionary(dictionary)->getDictionaryWithSelf(), dictionary);
    EXPECT_EQ(KRActivityTrackInfo::initWithCoder(archived(track->encodeWithCoder()))->getDictionaryWithSelf(), dictionary);
    // A missing name keeps its key and is written as null.
    EXPECT_TRUE(isJsonNull(KRActivityTrackInfo().getDictionaryWithSelf(), "trackName"));
}

TEST_F(OutingRecordsDetailTest, ArchiveRoundTripAndOlderArchives)
{
    const KRActivityInfoPtr info = KRActivityInfo::initWithDictionary(fullDetail());
    const QVariantMap archive = archived(info->encodeWithCoder());
    const KRActivityInfoPtr back = KRActivityInfo::initWithCoder(archive);
    // This comparison cannot notice lost members, because the written form has no member list.
    // They are therefore checked separately below, and they do survive the archive.
    EXPECT_EQ(back->getDictionaryWithSelf(), info->getDictionaryWithSelf());
    ASSERT_EQ(back->frontMembers.size(), 2);
    EXPECT_EQ(back->frontMembers.at(0)->nickName, "M1");
    EXPECT_EQ(back->activityFeeInfo->updateUser->nickName, "Lead");

    // An archive written before gather sites existed keeps its single gather place.
    QVariantMap older = info->encodeWithCoder();
    older.remove("sites");
    const KRActivityInfoPtr fromOlder = KRActivityInfo::initWithCoder(archived(older));
    EXPECT_TRUE(fromOlder->gatherSites.isEmpty());
    EXPECT_EQ(fromOlder->gatherSite, "North gate");
    EXPECT_DOUBLE_EQ(fromOlder->coordinate.latitude, 30.25);
    EXPECT_DOUBLE_EQ(fromOlder->coordinate.longitude, 120.125);

    // The summary's archive reads as a detail with empty detail fields.
    const KRActivityInfoPtr fromSummary = KRActivityInfo::initWithCoder(archived(info->KRActivityBaseInfo::encodeWithCoder()));
    EXPECT_EQ(fromSummary->activityName, "Lake loop");
    EXPECT_TRUE(fromSummary->trackInfos.isEmpty());
    EXPECT_FALSE(fromSummary->activityFeeInfo);
}

TEST_F(OutingRecordsDetailTest, CopiesOwnTheirGatherSitesAndBills)
{
    const KRActivityInfoPtr info = KRActivityInfo::initWithDictionary(fullDetail());
    // copyWithZone returns a pointer to the summary type, so the cast shows whether the detail
    // part was copied or sliced away.
    const auto copy = std::dynamic_pointer_cast<KRActivityInfo>(info->copyWithZone());
    ASSERT_TRUE(copy) << "a detail copies as a detail";
    EXPECT_EQ(copy->getDictionaryWithSelf(), info->getDictionaryWithSelf());
    // Pointer comparison: the copy has its own list, but the track objects in it are shared.
    // Editing a track through the copy would change the source as well.
    EXPECT_EQ(copy->trackInfos.first(), info->trackInfos.first()) << "same track elements";
    EXPECT_EQ(copy->createrInfo, info->createrInfo);

    // Changes reach both levels: a field inside a site, and the list that holds the sites. The
    // source must keep one site named "Gate", so the sites themselves are copied. For the tracks
    // only the list is changed.
    copy->gatherSites.first()->name = QStringLiteral("Moved");
    copy->gatherSites.append(std::make_shared<KRActivityGatherSite>());
    copy->trackInfos.clear();
    copy->activityFeeInfo->feeDetail = QStringLiteral("Changed");
    EXPECT_EQ(info->gatherSites.size(), 1);
    EXPECT_EQ(info->gatherSites.first()->name, "Gate");
    EXPECT_EQ(info->trackInfos.size(), 1);
    EXPECT_EQ(info->activityFeeInfo->feeDetail, "Bus 30");

    // Filling a detail from a summary copies the summary and leaves the detail alone.
    KRActivityInfo target;
    // What gets copied depends on the source. A detail brings over its detail fields, with gather
    // sites of their own, as the change of lat shows.
    target.copyPropertiesFromSourceObject(*info);
    EXPECT_EQ(target.getDictionaryWithSelf(), info->getDictionaryWithSelf());
    target.gatherSites.first()->lat = 0;
    EXPECT_DOUBLE_EQ(info->gatherSites.first()->lat, 30.5);
    const KRActivityBaseInfoPtr summary = KRActivityBaseInfo::initWithDictionary({{"outingName", "Summary"}});
    // A summary as source replaces the name, while zteamId 777 from the earlier copy stays.
    target.copyPropertiesFromSourceObject(*summary);
    EXPECT_EQ(target.activityName, "Summary");
    EXPECT_EQ(target.zteamId, 777);
}
