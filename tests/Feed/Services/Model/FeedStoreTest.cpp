/*
 * Checks how feed posts are written to and read from the per-user store through
 * DynamicDataManager. The tests share a fixture that opens an empty store and builds posts with a
 * given id and time; id 0 stands for a post that is still unpublished. Saving looks for an
 * existing record first, by server id and then by the store identity the post carries, and the
 * tests follow what this means for updates, duplicates, empty fields, reading windows, the size
 * limit and removal. The last test covers the notes sent when a post is deleted.
 */
#include "support/PendariTest.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

namespace {

// A fresh per-user store, as logging in opens it.
class FeedStore : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        DataBaseManager::clearUserDataCache();
        ArchiverHelper::resetCurrentUserParameters();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(1001);
        // Cleared a second time now that the user's directory exists, so that the first access in
        // a test does not go on with anything cached during the steps above.
        DataBaseManager::clearUserDataCache();
    }
    void TearDown() override
    {
        // Done before the base class tears down, in the reverse order of SetUp.
        DataBaseManager::clearUserDataCache();
        PendariTest::TearDown();
    }

    // Passing 0 as the id gives an unpublished post, despite the name. The author is set because a
    // post saved without one reads back without its extension. The time, in seconds, is what the
    // window and limit tests order by.
    static DynamicInfoPtr publishedPost(qint64 id, qint64 seconds)
    {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = id;
        post->text = QStringLiteral("post %1").arg(id);
        post->issueTime = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->creater = std::make_shared<KorvaIMBaseUserInfo>();
        post->extInfo->creater->uid = 501;
        return post;
    }

    // Counts published and unpublished records alike, since no predicate is given. A result of -1
    // means the query gave nothing back, which keeps it apart from a count of 0.
    static qsizetype recordCount()
    {
        const auto rows = DynamicDataManager::manager()->DBDynamicInfosResultFromPredicate(std::nullopt);
        return rows ? rows->size() : -1;
    }
};

} // namespace

TEST_F(FeedStore, AServerPostReadsBackWhole)
{
    const DynamicInfoPtr post = publishedPost(88, 1700000000);
    post->files = {KorvaFileInfo::initWithFileId(11, 0)};
    post->site = DynamicSiteForms::initWithDictionary({{"siteName", "香山"}});
    post->tagInfo = TagInfo::initWithDictonary({{"id", 7}, {"tagName", "徒步"}});
    post->shareType = 2;
    post->extInfo->zanNum = 12;
    post->extInfo->isZan = true;
    post->extInfo->viewNum = 40;
    post->extInfo->dynamicTargetStatus = DynamicTargetDeleted;
    post->extInfo->typeInfo = TrackAlbumData::initWithDictionary({{"albumId", 31}, {"name", "古道"}});
    post->zanUsers = {std::make_shared<KorvaIMBaseUserInfo>()};
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentId = 900;
    comment->commentContent = QStringLiteral("好看");
    post->comments = {comment};
    post->extInfo->wonderfulState = 1;
    post->imageType = 1;
    post->source = true;
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(post));
    // Saving writes the identity of the record into the post that was passed in. A later save of
    // the same object can find its record by it even without a server id.
    EXPECT_TRUE(post->storeID);

    const DynamicInfoPtr back = DynamicDataManager::manager()->dynamicInfoWithId(88);
    ASSERT_TRUE(back);
    // Compares the whole dictionaries, so a field that gets lost on the way shows up without a
    // check of its own. The extension is compared in the same way through its encoded form.
    EXPECT_EQ(back->getDictionary(), post->getDictionary());
    EXPECT_EQ(back->storeID, post->storeID);
    EXPECT_EQ(back->shareType, 2);
    ASSERT_TRUE(back->extInfo);
    QVariantMap expectedExt = post->extInfo->encodeWithCoder();
    EXPECT_EQ(back->extInfo->encodeWithCoder(), expectedExt);
    // The type is derived from the kind of typeInfo, so the album data has to come back as album
    // data and not just as equal values.
    EXPECT_EQ(back->extInfo->type(), DynamicTypeAlbum);
    EXPECT_EQ(back->comments.size(), 1);
    EXPECT_EQ(back->comments[0]->commentContent, QStringLiteral("好看"));
    EXPECT_EQ(back->zanUsers.size(), 1);
    // Neither stored nor archived.
    EXPECT_EQ(back->extInfo->wonderfulState, 0);
    EXPECT_EQ(back->imageType, 0);
    EXPECT_FALSE(back->source);
}

TEST_F(FeedStore, RecordsAreFoundByIdThenByIdentity)
{
    auto manager = DynamicDataManager::manager();
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(88, 10)));
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(88, 11)));
    EXPECT_EQ(recordCount(), 1) << "one server id, one record";

    // Two fresh unpublished posts make two records; one read back updates its own.
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(0, 20)));
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(0, 21)));
    EXPECT_EQ(recordCount(), 3);
    const auto unissued = manager->allUnissuedDynamicInfos();
    ASSERT_TRUE(unissued);
    ASSERT_EQ(unissued->size(), 2);
    // This object was read from the store and so carries its identity. That is why saving it again
    // updates a record, while the fresh posts with id 0 above each added one.
    DynamicInfoPtr queued = unissued->at(0);
    queued->text = QStringLiteral("edited");
    ASSERT_TRUE(manager->saveDynamicInfo(queued));
    EXPECT_EQ(recordCount(), 3);
    // Once published it keeps that record under its new id.
    queued->dynamicId = 89;
    ASSERT_TRUE(manager->saveDynamicInfo(queued));
    EXPECT_EQ(recordCount(), 3);
    ASSERT_TRUE(manager->dynamicInfoWithId(89));
    EXPECT_EQ(manager->dynamicInfoWithId(89)->text, QStringLiteral("edited"));

    // Removing a post that was never stored removes nothing; by id and by identity work.
    EXPECT_TRUE(manager->removeDynamicWithInfo(publishedPost(0, 30)));
    // The removal above reported success although there was nothing to remove, so its result does
    // not tell whether a record went away.
    EXPECT_EQ(recordCount(), 3);
    EXPECT_TRUE(manager->removeDynamicWithId(88));
    EXPECT_FALSE(manager->dynamicInfoWithId(88));
    // One unpublished post is left, because the other became 89. The count goes from 3 to 2 with
    // the removal of 88 and to 1 with this one; what remains is 89.
    const auto left = manager->allUnissuedDynamicInfos();
    ASSERT_TRUE(left && left->size() == 1);
    EXPECT_TRUE(manager->removeDynamicWithInfo(left->at(0)));
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(FeedStore, DuplicateRecordsOfOneIdCollapseOnTheNextSave)
{
    auto manager = DynamicDataManager::manager();
    for (int i = 0; i < 3; ++i) {
        // Rows are inserted directly through the context, since saveDynamicInfo would find the
        // record of id 88 and update it instead of adding another.
        const auto row = manager->context()->insertNewObject(DBDynamicInfo::kEntity);
        DBDynamicInfo::setDynamicInfo(row, *publishedPost(88, 10 + i));
    }
    ASSERT_TRUE(manager->save());
    ASSERT_EQ(recordCount(), 3);
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(publishedPost(88, 50)));
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(FeedStore, EmptyColumnsKeepEarlierValuesAndAPostWithoutAuthorHasNoExtension)
{
    auto manager = DynamicDataManager::manager();
    DynamicInfoPtr post = publishedPost(88, 10);
    post->files = {KorvaFileInfo::initWithFileId(11, 0), KorvaFileInfo::initWithFileId(12, 0)};
    ASSERT_TRUE(manager->saveDynamicInfo(post));
    // A new object with the same id but neither files nor tag. The save finds the record by id,
    // and the empty file list does not overwrite the two stored files.
    DynamicInfoPtr again = publishedPost(88, 10);
    ASSERT_TRUE(manager->saveDynamicInfo(again));
    EXPECT_EQ(manager->dynamicInfoWithId(88)->files.size(), 2) << "a save without files keeps the stored ones";
    EXPECT_FALSE(manager->dynamicInfoWithId(88)->tagInfo) << "saved without a tag";

    again->tagInfo = TagInfo::initWithDictonary({{"id", 7}, {"tagName", "徒步"}});
    ASSERT_TRUE(manager->saveDynamicInfo(again));
    ASSERT_TRUE(manager->dynamicInfoWithId(88)->tagInfo);
    EXPECT_EQ(manager->dynamicInfoWithId(88)->tagInfo->tagName, QStringLiteral("徒步"));

    // A base post has no extension to store, so it reads back with a null one; code that reads
    // posts has to check before using it.
    auto base = std::make_shared<DynamicBaseInfo>();
    base->dynamicId = 90;
    ASSERT_TRUE(manager->saveDynamicBaseInfo(base));
    const DynamicInfoPtr baseBack = manager->dynamicInfoWithId(90);
    ASSERT_TRUE(baseBack);
    EXPECT_FALSE(baseBack->extInfo);
    EXPECT_TRUE(baseBack->comments.isEmpty());

    DynamicInfoPtr authorless = publishedPost(91, 10);
    authorless->extInfo->creater.reset();
    // This count is lost: without an author the extension as a whole does not come back, whatever
    // else was set in it.
    authorless->extInfo->zanNum = 5;
    ASSERT_TRUE(manager->saveDynamicInfo(authorless));
    EXPECT_FALSE(manager->dynamicInfoWithId(91)->extInfo);
}

TEST_F(FeedStore, WindowsCountFromTheOldestAndComeNewestFirst)
{
    auto manager = DynamicDataManager::manager();
    // An empty store is reported as no result, not as an empty list, and saving an empty list
    // returns false.
    EXPECT_FALSE(manager->allDynamicInfos()) << "an empty store gives none";
    EXPECT_FALSE(manager->allUnissuedDynamicInfos());
    EXPECT_FALSE(manager->saveDynamicInfos({}));
    QList<DynamicInfoPtr> posts;
    for (qint64 t = 1; t <= 5; ++t)
        posts.append(publishedPost(100 + t, t * 10));
    ASSERT_TRUE(manager->saveDynamicInfos(posts));
    const auto times = [&manager](StoreRange range) {
        QList<qint64> found;
        for (const DynamicInfoPtr &post : manager->getIssuedDynamicInfosWithRange(range))
            found.append(post->issueTime.toSecsSinceEpoch());
        return found;
    };
    // The range is a start and a length counted from the oldest. Of 10, 20, 30, 40, 50 it skips
    // one and takes 20, 30, 40, which are then returned newest first.
    EXPECT_EQ(times({1, 3}), (QList<qint64>{40, 30, 20}));

    // A queued post inside the window is left out, not replaced.
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(0, 25)));
    // With the queued post the order is 10, 20, 25, 30, 40, 50, and the window covers 20, 25, 30.
    // Dropping 25 leaves two; 40 does not move up, so a page can be shorter than asked for.
    EXPECT_EQ(times({1, 3}), (QList<qint64>{30, 20}));
    ASSERT_TRUE(manager->allDynamicInfos());
    EXPECT_EQ(manager->allDynamicInfos()->size(), 6);
}

TEST_F(FeedStore, TheStoreKeepsABoundedNumberOfPublishedPosts)
{
    auto manager = DynamicDataManager::manager();
    // Five more than the limit, with times rising with the id, so ids 1 to 5 are the ones to go.
    const qint64 total = DynamicDataManager::kMaxIssuedDynamics + 5;
    QList<DynamicInfoPtr> posts;
    for (qint64 i = 1; i <= total; ++i)
        posts.append(publishedPost(i, 1000 + i));
    ASSERT_TRUE(manager->saveDynamicInfos(posts));
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(0, 1))); // the oldest of all, never dropped
    // The extra one is the unpublished post, which does not count towards the limit.
    EXPECT_EQ(recordCount(), DynamicDataManager::kMaxIssuedDynamics + 1);
    for (qint64 i = 1; i <= 5; ++i)
        EXPECT_FALSE(manager->dynamicInfoWithId(i)) << "the oldest go first: " << i;
    EXPECT_TRUE(manager->dynamicInfoWithId(6));
    EXPECT_TRUE(manager->allUnissuedDynamicInfos());

    // An old post saved now (a detail screen opening it) stays; an older one goes instead.
    ASSERT_TRUE(manager->saveDynamicInfo(publishedPost(9999, 2)));
    EXPECT_TRUE(manager->dynamicInfoWithId(9999));
    // 9999 has time 2 and is older than every other published post, yet the post just saved is
    // spared. The next oldest, 6, makes room, and the count stays the same.
    EXPECT_FALSE(manager->dynamicInfoWithId(6));
    EXPECT_EQ(recordCount(), DynamicDataManager::kMaxIssuedDynamics + 1);
}

TEST_F(FeedStore, ADeletionIsAnnouncedOnce)
{
    QList<DynamicDidDeleteNote> seen;
    auto &center = platform::NotificationCenter::defaultCenter();
    const auto token = center.observe<DynamicDidDeleteNote>([&](const DynamicDidDeleteNote &note) { seen.append(note); });
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(publishedPost(88, 10)));

    // The deletion call, then the deleting screen, report the same deletion.
    DynamicDataManager::dynamicDidDelete(88);
    DynamicDataManager::dynamicDidDelete(88);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].dynamicId, 88);
    EXPECT_EQ(seen[0].unpublished, nullptr);
    // The announcement also removes the stored record; no separate removal was called.
    EXPECT_FALSE(DynamicDataManager::manager()->dynamicInfoWithId(88));

    // Never saved, so the note does not depend on a record. It carries the post itself, as the id
    // 0 could not tell one queued post from another.
    const DynamicInfoPtr queued = publishedPost(0, 10);
    DynamicDataManager::unissuedDynamicDidDelete(queued);
    DynamicDataManager::unissuedDynamicDidDelete(queued);
    DynamicDataManager::unissuedDynamicDidDelete(publishedPost(0, 10));
    ASSERT_EQ(seen.size(), 3) << "once per post: the second queued post is another one";
    EXPECT_EQ(seen[1].unpublished, queued);
    EXPECT_EQ(seen[1].dynamicId, 0);
    // Id 0 names no published post, so nothing is announced.
    DynamicDataManager::dynamicDidDelete(0);
    EXPECT_EQ(seen.size(), 3);
    // The observer writes to a local list by reference and has to be gone before that list is.
    center.removeObserver(token);
}
