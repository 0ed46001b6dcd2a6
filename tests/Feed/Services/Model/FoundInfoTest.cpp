/*
 * Checks how feed items and shop articles are built from server dictionaries. The helpers make an
 * item as the server sends it: common head fields plus a typeInfo entry that holds JSON text. Each
 * table case feeds one such dictionary to FoundInfo::initWithDict and hands the result to its own
 * check, which looks at the head or at the payload selected by the item's type. The later tests
 * cover article payloads, whose author is pieced together from two levels of the data, and
 * ArticleInfo's refusals and archive round trip.
 */
#include "support/PendariTest.h"

#include "Feed/Services/Model/FoundInfo.h"
#include "Feed/Services/Model/ArticleInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QJsonDocument>

#include <functional>

namespace {

class FoundItems : public PendariTest
{
};

// Compact JSON text, because the payload travels as a string inside the item; a nested map is not
// read, as the object case below shows.
QString foundJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// The defaults mix numbers and numeric strings on purpose: titlePicUrl 321 must come out as text
// and contentPicId "55" as a number.
QVariantMap foundItem(qint64 type, const QVariant &typeInfo, const QVariantMap &changes = {})
{
    QVariantMap dict{{"type", type}, {"title", "山野"}, {"titlePicUrl", 321}, {"contentText", "周末"},
                     {"contentPicId", "55"}, {"time", 1234567}, {"level", 4}, {"isPraised", 2}};
    // An invalid QVariant, which is what {} gives, leaves the key out altogether, so a case can
    // test an item without typeInfo.
    if (typeInfo.isValid())
        dict.insert("typeInfo", typeInfo);
    // Inserting into a QVariantMap replaces an existing key, so changes can override a default
    // such as time as well as add new keys.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        dict.insert(it.key(), it.value());
    return dict;
}

} // namespace

TEST_F(FoundItems, TheHeadAndEachPayloadKind)
{
    struct Case
    {
        const char *name;
        QVariantMap dict;
        // An ASSERT that fails inside a check returns from that lambda only, so the remaining
        // cases still run.
        std::function<void(const FoundInfo &)> check;
    };
    const QList<Case> cases{
        {"the head", foundItem(2, foundJson({{"browseNum", "8"}, {"url", "https://s/1"}})),
         [](const FoundInfo &f) {
             EXPECT_EQ(f.titlePicUrl, QStringLiteral("321"));
             EXPECT_EQ(f.contentPicId, 55);
             ASSERT_TRUE(f.time);
             // The item's time is in milliseconds and loses its fraction: 1234567 becomes 1234
             // seconds.
             EXPECT_EQ(f.time->toSecsSinceEpoch(), 1234);
             EXPECT_TRUE(f.isPraised);
             ASSERT_TRUE(f.payload<FoundMallInfo>());
             EXPECT_EQ(f.payload<FoundMallInfo>()->browseNum, 8);
             EXPECT_EQ(f.payload<FoundMallInfo>()->url, QStringLiteral("https://s/1"));
         }},
        {"time 999 ms is no time, isPraised 1 is not praised", foundItem(2, {}, {{"time", 999}, {"isPraised", 1}}),
         [](const FoundInfo &f) {
             // 999 ms is 0 whole seconds, and that leaves the optional time empty instead of
             // giving the epoch.
             EXPECT_FALSE(f.time);
             EXPECT_FALSE(f.isPraised);
         }},
        {"an outing", foundItem(0, foundJson({{"praiseNum", 3}, {"outingInfo", QVariantMap{{"outingId", 61}}}})),
         [](const FoundInfo &f) {
             ASSERT_TRUE(f.payload<FoundActivityInfo>());
             EXPECT_EQ(f.payload<FoundActivityInfo>()->praiseNum, 3);
             EXPECT_EQ(f.payload<FoundActivityInfo>()->activityBaseInfo->activityID, 61);
         }},
        {"a track without typeInfo has empty counts and the item's level", foundItem(1, {}),
         [](const FoundInfo &f) {
             const auto track = f.payload<FoundTrackInfo>();
             ASSERT_TRUE(track);
             EXPECT_EQ(track->trackId, 0);
             EXPECT_EQ(track->downloadNum, 0);
             // The payload has no level of its own here; 4 comes from the head that foundItem
             // fills in.
             EXPECT_EQ(track->level, 4);
         }},
        {"typeInfo as an object gives an empty payload", foundItem(1, QVariantMap{{"trackId", 5}}),
         [](const FoundInfo &f) {
             ASSERT_TRUE(f.payload<FoundTrackInfo>());
             EXPECT_EQ(f.payload<FoundTrackInfo>()->trackId, 0);
         }},
        {"a track", foundItem(1, foundJson({{"downNum", "6"}, {"trackId", 71}, {"trackPicId", 72}})),
         [](const FoundInfo &f) {
             EXPECT_EQ(f.payload<FoundTrackInfo>()->downloadNum, 6);
             EXPECT_EQ(f.payload<FoundTrackInfo>()->trackPicId, 72);
         }},
        {"a post", foundItem(3, foundJson({{"praiseNum", 2}, {"dynamicInfo", QVariantMap{{"baseInfo", QVariantMap{{"dynamicId", 88}}}}}})),
         [](const FoundInfo &f) {
             const auto post = f.payload<FoundDynamicInfo>();
             ASSERT_TRUE(post && post->dynamicInfo);
             EXPECT_EQ(post->dynamicInfo->dynamicId, 88);
             EXPECT_EQ(post->level, 4);
         }},
        {"type 5 has no payload", foundItem(5, foundJson({{"a", 1}})),
         [](const FoundInfo &f) { EXPECT_TRUE(std::holds_alternative<std::monostate>(f.typeInfo)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(*FoundInfo::initWithDict(c.dict));
    }
}

TEST_F(FoundItems, AnArticleTakesItsAuthorFromTheItem)
{
    const QVariantMap article{{"articleFoundInfo", QVariantMap{{"id", 77}, {"userId", 501}, {"praiseNum", "9"},
                                                               {"type", 3}, {"content", "正文"},
                                                               {"picUrls", QVariantList{"https://p/1", "https://p/2", "https://p/3"}},
                                                               {"comments", QVariantList{QVariantMap{{"title", "t"}}}}}}};
    // The article supplies userId 501, while the nickname is the item's title and the gender and
    // settings are the item's own keys. The second argument, 375, decides the picture size checked
    // below.
    const FoundInfoPtr found = FoundInfo::initWithDict(
        foundItem(9, foundJson(article), {{"gender", 1}, {"userSettingInfo", QVariantMap{{"authentication", QVariantMap{}}}}}), 375);
    const auto payload = found->payload<FoundArticleInfo>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->articleId, 77);
    EXPECT_EQ(payload->praiseNum, 9);
    EXPECT_EQ(payload->type, QStringLiteral("3")) << "a number is taken as its text";
    ASSERT_TRUE(payload->creater);
    EXPECT_EQ(payload->creater->uid, 501);
    EXPECT_EQ(payload->creater->nickName, QStringLiteral("山野"));
    EXPECT_EQ(payload->creater->gender(), 1);
    EXPECT_TRUE(payload->creater->userSettingInfo);
    EXPECT_EQ(payload->level, 4);
    ASSERT_EQ(payload->files.size(), 3);
    for (const KorvaFileDtoPtr &file : payload->files) {
        // 187 is half of 375, rounded down; the three pictures get it as both width and height.
        EXPECT_EQ(file->width(), 187);
        EXPECT_EQ(file->height(), 187);
        EXPECT_EQ(file->fileType(), 0);
    }
    EXPECT_EQ(payload->files[1]->storedPath(), QStringLiteral("https://p/2"));
    EXPECT_EQ(payload->comments.size(), 1);
}

TEST_F(FoundItems, ShopArticles)
{
    // An empty map and a value that is not a map both give null, as do an empty list and a bare
    // map where createWithData expects a list.
    EXPECT_FALSE(ArticleInfo::initWithDict(QVariantMap{}));
    EXPECT_FALSE(ArticleInfo::initWithDict(QVariant(3)));
    EXPECT_FALSE(ArticleInfo::createWithData(QVariantList{}));
    EXPECT_FALSE(ArticleInfo::createWithData(QVariantMap{{"id", 5}}));
    // The empty map in the list is dropped rather than failing the whole list, so the article with
    // id 5 ends up at index 0.
    const auto list = ArticleInfo::createWithData(QVariantList{QVariantMap{}, QVariantMap{{"id", 5}, {"title", "护膝"}}});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0)->articleId, 5);
    const QVariantMap archive = list->at(0)->encodeWithCoder();
    // Decoding and encoding again must reproduce the archive exactly, which catches a key that is
    // written but not read back.
    EXPECT_EQ(ArticleInfo::initWithCoder(archive)->encodeWithCoder(), archive);
    EXPECT_EQ(ArticleInfo::initWithCoder(archive)->title, QStringLiteral("护膝"));
}
