#include "Outings/Services/Insurance/InsuranceRecords.h"
#include "Outings/Services/Leader/GuideRecords.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

const QVariant kNull = QVariant::fromValue(nullptr);

// Through the stored format, so that what a draft file keeps is what is read back.
QVariantMap throughArchive(const QVariantMap &archive)
{
    const auto read = platform::KeyedArchiver::unarchive(platform::KeyedArchiver::archivedData(archive));
    return read ? read->toMap() : QVariantMap();
}

QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

} // namespace

TEST(OutingSideLeaderRecords, AnEmptyApplicationHasOnlyTheAlwaysWrittenKeys)
{
    for (const QVariantMap &source : {QVariantMap(), QVariantMap{{QStringLiteral("resume"), kNull}}}) {
        const GuideInfoPtr info = GuideInfo::initWithDict(source);
        EXPECT_TRUE(info->nickname.isEmpty());
        EXPECT_FALSE(info->birthday);
        ASSERT_TRUE(info->resume) << "the résumé is built even without its key";
        EXPECT_FALSE(info->resume->hasText());
        const QVariantMap written = info->getDictionary();
        EXPECT_EQ(written.keys(), (QStringList{QStringLiteral("cardtype"), QStringLiteral("gender"),
                                               QStringLiteral("picture_back"), QStringLiteral("picture_front"),
                                               QStringLiteral("picture_handler")}));
        for (const QVariant &value : written)
            EXPECT_EQ(value.toLongLong(), 0);
    }
}

TEST(OutingSideLeaderRecords, AnApplicationRoundTripsThroughItsDictionaryAndItsDraftArchive)
{
    const QVariantMap reply{
        {QStringLiteral("nickname"), QStringLiteral("山鹰")},
        {QStringLiteral("gender"), QStringLiteral("2")},
        {QStringLiteral("birthday"), Q_INT64_C(631152000999)},
        {QStringLiteral("name"), QStringLiteral("张三")},
        {QStringLiteral("mobile"), Q_INT64_C(13800000000)}, // a number is read as its text
        {QStringLiteral("cardtype"), 257},                   // low 8 bits kept
        {QStringLiteral("cardcode"), QStringLiteral("110101199001011234")},
        {QStringLiteral("picture_handler"), Q_INT64_C(5000000001)},
        {QStringLiteral("picture_front"), 2},
        {QStringLiteral("picture_back"), 0},
        {QStringLiteral("cityname"), QStringLiteral("成都")},
        {QStringLiteral("guideTimes"), 6},
        {QStringLiteral("resume"), QVariantMap{{QStringLiteral("guideStyle"), QStringLiteral("稳")},
                                              {QStringLiteral("otherDesc"), 42}}},
    };
    const GuideInfoPtr info = GuideInfo::initWithDict(reply);
    EXPECT_EQ(info->gender, GuideInfo::GenderFemale);
    EXPECT_EQ(info->mobile, QStringLiteral("13800000000"));
    EXPECT_EQ(info->cardtype, 1);
    ASSERT_TRUE(info->birthday);
    EXPECT_EQ(*info->birthday, utc(631152000)) << "milliseconds cut to whole seconds";
    EXPECT_EQ(info->resume->textOfKind(NewOutingResume::GuideStyle), QStringLiteral("稳"));
    EXPECT_EQ(info->resume->textOfKind(NewOutingResume::OtherDesc), QStringLiteral("42"));

    const QVariantMap written = info->getDictionary();
    EXPECT_EQ(written.value(QStringLiteral("birthday")).toLongLong(), Q_INT64_C(631152000000));
    EXPECT_EQ(written.value(QStringLiteral("picture_handler")).toLongLong(), Q_INT64_C(5000000001));
    EXPECT_FALSE(written.contains(QStringLiteral("email")));
    EXPECT_FALSE(written.contains(QStringLiteral("resume"))) << "the texts travel by their own request";

    const GuideInfoPtr draft = GuideInfo::initWithCoder(throughArchive(info->encodeWithCoder()));
    EXPECT_EQ(draft->getDictionary(), written);
    EXPECT_EQ(draft->resume->guideStyle, QStringLiteral("稳"));
    EXPECT_EQ(draft->resume->otherDesc, QStringLiteral("42"));
    EXPECT_FALSE(info->encodeWithCoder().contains(QStringLiteral("picture_back"))) << "0 is not archived";

    GuideInfo male;
    male.gender = 0;
    EXPECT_EQ(GuideInfo::initWithCoder(throughArchive(male.encodeWithCoder()))->gender, 0);
}

// The two date rules: a résumé entry tests the whole seconds, a birthday the milliseconds.
TEST(OutingSideLeaderRecords, MillisecondsBecomeWholeSecondDates)
{
    const struct
    {
        qint64 milliseconds;
        std::optional<qint64> entrySeconds;
        std::optional<qint64> birthdaySeconds;
    } cases[] = {
        {0, std::nullopt, std::nullopt},
        {999, std::nullopt, 0},
        {-999, std::nullopt, 0},
        {1000, 1, 1},
        {1500, 1, 1},
        {-1500, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.milliseconds);
        const auto entry = OutingResume::initWithDictionary({{QStringLiteral("time"), c.milliseconds}});
        EXPECT_EQ(entry->time.has_value(), c.entrySeconds.has_value());
        if (entry->time && c.entrySeconds) {
            EXPECT_EQ(entry->time->toSecsSinceEpoch(), *c.entrySeconds);
        }
        const auto info = GuideInfo::initWithDict({{QStringLiteral("birthday"), c.milliseconds}});
        EXPECT_EQ(info->birthday.has_value(), c.birthdaySeconds.has_value());
        if (info->birthday && c.birthdaySeconds) {
            EXPECT_EQ(info->birthday->toSecsSinceEpoch(), *c.birthdaySeconds);
        }
    }
}

TEST(OutingSideLeaderRecords, ResumeEntriesAndStatesKeepTheirArchiveKeys)
{
    const QVariantMap entryReply{{QStringLiteral("name"), QStringLiteral("四姑娘山")},
                                 {QStringLiteral("time"), Q_INT64_C(1700000000000)},
                                 {QStringLiteral("certificate"), 31},
                                 {QStringLiteral("certificateData"), QVariantMap{{QStringLiteral("fileID"), 31}}},
                                 {QStringLiteral("id"), Q_INT64_C(9000000000)}};
    const OutingResumePtr entry = OutingResume::initWithDictionary(entryReply);
    ASSERT_TRUE(entry->certificateData);
    const QVariantMap written = entry->getDictionary();
    EXPECT_EQ(written.value(QStringLiteral("id")).toLongLong(), Q_INT64_C(9000000000));
    EXPECT_EQ(written.value(QStringLiteral("time")).toLongLong(), Q_INT64_C(1700000000000));
    EXPECT_FALSE(written.contains(QStringLiteral("certificateData")));
    const QVariantMap archive = entry->encodeWithCoder();
    EXPECT_EQ(archive.value(QStringLiteral("time")).toLongLong(), Q_INT64_C(1700000000000)) << "a number, not a date";
    const OutingResumePtr back = OutingResume::initWithCoder(throughArchive(archive));
    EXPECT_EQ(back->getDictionary(), written);
    EXPECT_TRUE(back->certificateData);
    const OutingResumePtr copy = entry->copy();
    EXPECT_NE(copy->certificateData, entry->certificateData) << "the file record is copied, not shared";

    GuideAuthentication state;
    state.status = 3;
    state.score = 4.5f;
    state.level = 2;
    const QVariantMap stateArchive = state.encodeWithCoder();
    EXPECT_TRUE(stateArchive.contains(QStringLiteral("scoreFloat")));
    EXPECT_FALSE(stateArchive.contains(QStringLiteral("score")));
    EXPECT_EQ(state.getDictionary().value(QStringLiteral("score")).toFloat(), 4.5f);
    EXPECT_FALSE(state.getDictionary().contains(QStringLiteral("days")));
    QVariantMap withoutDays = stateArchive;
    withoutDays.remove(QStringLiteral("days"));
    const auto read = GuideAuthentication::initWithCoder(throughArchive(withoutDays));
    EXPECT_EQ(read->days, 0);
    EXPECT_EQ(read->score, 4.5f);
    EXPECT_TRUE(read->isCertified());

    GuideSimpleInfo profile;
    profile.gender = (Q_INT64_C(1) << 32) + 2;
    profile.nickname = QString(QStringLiteral(""));
    EXPECT_EQ(GuideSimpleInfo::initWithCoder(throughArchive(profile.encodeWithCoder()))->gender, 2)
        << "gender is kept in 32 bits";
    EXPECT_TRUE(profile.getDictionary().value(QStringLiteral("nickname")).isNull()) << "an empty nickname is null";
    EXPECT_FALSE(GuideSimpleInfo().getDictionary().contains(QStringLiteral("nickname")));
}

TEST(OutingSideLeaderRecords, TheResumeBundleAlwaysHasAStateAndNeverAnEmptyList)
{
    const auto space = GuideAuthenticationSpaceDto::initWithDictionary({{QStringLiteral("resumes"), QVariantList()}});
    ASSERT_TRUE(space->authentication);
    EXPECT_EQ(space->authentication->status, 0);
    ASSERT_TRUE(space->guideSimpleInfo);
    EXPECT_FALSE(space->resumes) << "an empty array leaves no list";
    EXPECT_FALSE(space->resume);
    EXPECT_FALSE(GuideAuthenticationSpaceDto::initWithDictionary({{QStringLiteral("resume"), kNull}})->resume);

    const QVariantMap reply{
        {QStringLiteral("authentication"), QVariantMap{{QStringLiteral("status"), 3}, {QStringLiteral("level"), 5}}},
        {QStringLiteral("resumes"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("a")}},
                                                 QVariantMap{{QStringLiteral("name"), QStringLiteral("b")}}}},
        {QStringLiteral("resume"), QVariantMap{{QStringLiteral("outingFootprint"), QStringLiteral("川西")}}},
        {QStringLiteral("guideSimpleInfo"), QVariantMap{{QStringLiteral("nickname"), QStringLiteral("山鹰")}}},
    };
    const auto full = GuideAuthenticationSpaceDto::initWithDictionary(reply);
    ASSERT_TRUE(full->resumes);
    ASSERT_EQ(full->resumes->size(), 2);
    EXPECT_EQ(full->resumes->at(1)->name, QStringLiteral("b"));
    const auto back = GuideAuthenticationSpaceDto::initWithCoder(throughArchive(full->encodeWithCoder()));
    EXPECT_EQ(back->getDictionary(), full->getDictionary());
    ASSERT_TRUE(back->resume);
    EXPECT_EQ(back->resume->outingFootprint, QStringLiteral("川西"));
    EXPECT_FALSE(full->getDictionary().contains(QStringLiteral("resume")));
}

// Reading an application: lenient numbers, texts from numbers, and what the forms show.
TEST(OutingSideInsuranceRecords, AnApplicationReadsLenientlyAndWritesEveryKey)
{
    const struct
    {
        const char *label;
        QVariantMap source;
        qint64 outingId;
        QString birthday;
        QString cardName;
        QString sexName;
    } cases[] = {
        {"numeric texts", {{QStringLiteral("outingId"), QStringLiteral("5000000000")}, {QStringLiteral("sex"), 1}},
         Q_INT64_C(5000000000), QString(), QStringLiteral("身份证"), QStringLiteral("女")},
        {"a number birthday", {{QStringLiteral("birthday"), 19900101}, {QStringLiteral("cardType"), 2}}, 0,
         QStringLiteral("19900101"), QStringLiteral("护照"), QStringLiteral("男")},
        {"odd codes", {{QStringLiteral("cardType"), 7}, {QStringLiteral("sex"), 9}, {QStringLiteral("outingId"), kNull}}, 0,
         QString(), QStringLiteral("身份证"), QStringLiteral("女")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto info = KRActivityInsuranceApplyInfo::initWithDictionary(c.source);
        EXPECT_EQ(info->activityId, c.outingId);
        EXPECT_EQ(info->birthday, c.birthday);
        EXPECT_EQ(info->cardTypeName(), c.cardName);
        EXPECT_EQ(info->sexName(), c.sexName);
    }

    KRActivityInsuranceApplyInfo applicant;
    applicant.mobile = QString(QStringLiteral(""));
    applicant.cardCode = QStringLiteral("E1234");
    const QVariantMap written = applicant.getDictionaryWithSelf();
    EXPECT_EQ(written.size(), 8);
    EXPECT_TRUE(written.value(QStringLiteral("name")).isNull()) << "a missing name is null, not left out";
    EXPECT_TRUE(written.value(QStringLiteral("mobile")).isNull()) << "an empty mobile is null";
    EXPECT_EQ(KRActivityInsuranceApplyInfo::initWithDictionary(written)->cardCode, QStringLiteral("E1234"));
}

TEST(OutingSideInsuranceRecords, AProductKeepsItsOptionListsAsTheReplyGivesThem)
{
    const QVariantMap reply{
        {QStringLiteral("type"), kNull},
        {QStringLiteral("name"), QStringLiteral("户外意外险")},
        {QStringLiteral("insureItems"),
         QVariantList{QVariantMap{{QStringLiteral("optionType"), 2}, {QStringLiteral("optionName"), QStringLiteral("意外身故")},
                                  {QStringLiteral("description"), QStringLiteral("10万")}},
                      QVariantMap{{QStringLiteral("optionType"), QStringLiteral("1")},
                                  {QStringLiteral("optionName"), QStringLiteral("医疗")}}}},
    };
    const auto product = QXInsuranceBaseinfo::initWithDic(reply);
    EXPECT_EQ(product->type, 0);
    EXPECT_EQ(product->picId, 0);
    EXPECT_FALSE(product->otherEvents) << "no key, no list";
    ASSERT_TRUE(product->insuranceEvents);
    ASSERT_EQ(product->insuranceEvents->size(), 2);
    EXPECT_EQ(product->insuranceEvents->at(0)->eventName, QStringLiteral("意外身故"));
    EXPECT_EQ(product->insuranceEvents->at(0)->eventType, 2);
    EXPECT_EQ(product->insuranceEvents->at(1)->eventType, 1);
    EXPECT_FALSE(product->starDate.isValid()) << "the cover dates are the outing's, not the reply's";

    QVariantMap withEmpty = reply;
    withEmpty.insert(QStringLiteral("otherItems"), QVariantList());
    const auto empty = QXInsuranceBaseinfo::initWithDic(withEmpty);
    ASSERT_TRUE(empty->otherEvents);
    EXPECT_TRUE(empty->otherEvents->isEmpty());
}
