/*
 * Checks a cache that keeps each value in a file named after its key, either shared or in the
 * current user's own folder. Saves run in the background, so the tests wait for the global queues
 * before reading a value back. The folders must be made first: until then the cache paths are null
 * and a save leaves nothing behind.
 */
#include "support/PendariTest.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>

class ArchiverHelperTest : public PendariTest
{
protected:
    // Resets the cached per-user state before the folder of uid becomes the current one. User
    // changes in these tests go through here, so that a later per-user call works in the new
    // folder.
    static void switchUser(qint64 uid)
    {
        DataBaseManager::clearUserDataCache();
        ArchiverHelper::resetCurrentUserParameters();
        LocalFileManager::createUserDirectoryForUser(uid);
    }
};

TEST_F(ArchiverHelperTest, NothingIsReadOrWrittenBeforeTheFoldersExist)
{
    EXPECT_TRUE(ArchiverHelper::publicCacheDir().isNull());
    EXPECT_TRUE(ArchiverHelper::userCacheDir().isNull());
    ArchiverHelper::saveCacheData(QStringLiteral("v"), QStringLiteral("k"));
    // Without this wait a save still queued could run after the folders are made below and write
    // its file after all.
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_FALSE(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("k")).isValid());
    LocalFileManager::initFileDirectories();
    EXPECT_FALSE(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("k")).isValid()) << "the early save wrote nothing";
    EXPECT_TRUE(ArchiverHelper::userCacheDir().isNull()) << "no user folder yet";
}

TEST_F(ArchiverHelperTest, SharedAndPerUserValuesRoundTripAndFollowTheUser)
{
    LocalFileManager::initFileDirectories();
    switchUser(0);
    EXPECT_EQ(ArchiverHelper::userCacheDir(), QDir(gDocumentDirectory()).filePath(QStringLiteral("user0/myCache")));
    EXPECT_EQ(ArchiverHelper::cachePathForKey(QStringLiteral("equipmentSearchHistory"), false),
              QDir(gDocumentDirectory()).filePath(QStringLiteral("myCache/equipmentSearchHistory.cache")));

    const QVariantMap shared{{"list", QVariantList{1, 2, 3}}};
    ArchiverHelper::saveCacheData(shared, QStringLiteral("equipmentSearchHistory"));
    // The shared save may still be queued when the user changes; it has to land in the shared
    // folder all the same.
    switchUser(5);
    ArchiverHelper::saveCacheData(QStringLiteral("mine"), QStringLiteral("upLoadSettingDataDate"), true);
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("equipmentSearchHistory")).toMap(), shared);
    EXPECT_EQ(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("upLoadSettingDataDate"), true).toString(), QStringLiteral("mine"));

    switchUser(0);
    // User 0 never saved this key, so the load gives an invalid value and not the one of user 5.
    EXPECT_FALSE(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("upLoadSettingDataDate"), true).isValid());
    EXPECT_TRUE(QFileInfo::exists(QDir(gDocumentDirectory()).filePath(QStringLiteral("user5/myCache/upLoadSettingDataDate.cache"))))
        << "the previous user's file stays";
    EXPECT_EQ(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("equipmentSearchHistory")).toMap(), shared)
        << "shared values do not move with the user";
}

TEST_F(ArchiverHelperTest, KeysNameOneFileInTheCacheFolder)
{
    LocalFileManager::initFileDirectories();
    // A key becomes a file name, so one with a separator or a parent reference could lead out of
    // the cache folder. Such keys get a null path.
    for (const char *key : {"../escape", "a/b", "..", ""})
        EXPECT_TRUE(ArchiverHelper::cachePathForKey(QString::fromLatin1(key), false).isNull()) << key;
    // Many saves of one key land whole, the last one winning.
    for (int i = 0; i < 20; ++i)
        ArchiverHelper::saveCacheData(QVariantList{i, QString(1000, QLatin1Char('x'))}, QStringLiteral("busy"));
    platform::Dispatch::waitForGlobalQueues();
    // Only completeness is checked here, as a file cut short would not give both entries and all
    // 1000 characters; the next test looks at which save wins.
    const QVariantList back = ArchiverHelper::loadCachedDataWithKey(QStringLiteral("busy")).toList();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].toString().size(), 1000);
}

TEST_F(ArchiverHelperTest, TheNewestOfManyQuickSavesOfAKeyIsTheOneKept)
{
    LocalFileManager::initFileDirectories();
    switchUser(0);
    // The saves run side by side in the background; an older one must never land last.
    for (int round = 0; round < 5; ++round) {
        // The last of the 201 saves carries 200. The round number is stored too, so in round 1 a
        // leftover {0, 200} cannot pass for {1, 200}.
        for (int i = 0; i <= 200; ++i)
            ArchiverHelper::saveCacheData(QVariantList{round, i}, QStringLiteral("pointNames"));
        platform::Dispatch::waitForGlobalQueues();
        EXPECT_EQ(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("pointNames")).toList(), (QVariantList{round, 200}));
    }
}
