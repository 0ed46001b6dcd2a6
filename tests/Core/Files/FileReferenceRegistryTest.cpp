/*
 * Checks when a file on disk may be deleted, given the records that name it in a real store. The
 * fixture installs one check under a fixed key before each test and clears it afterwards, because
 * the registry keeps its checks beyond a single test. Each test writes a file, changes what the
 * store holds or can answer, and then compares the registry's verdict with what is left on disk.
 * Nothing removes a file by itself: the tests call removeIfUnnamed after each change.
 */
#include "Core/DataBase/DataBaseTestSupport.h"

#include "Core/Files/FileReferenceRegistry.h"

#include "support/CategoryLog.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

using platform::FetchRequest;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

// The key the check is installed and cleared under; given to referenceCount, it leaves this check
// out of the count.
const QString kCheck = QStringLiteral("samples");

// A store's check as the stores write theirs: the records whose "name" is the file's path; a
// fetch that fails answers nothing, not zero.
std::optional<qint64> samplesNaming(const FileReferenceRegistry::File &file)
{
    auto store = DataBaseManager::manager();
    FetchRequest request(QStringLiteral("Sample"));
    request.setPredicate(Predicate::equal(QStringLiteral("name"), file.path));
    return store->context()->countForFetchRequest(request);
}

QString written(const QString &name)
{
    // The file is closed when the local QFile goes out of scope, so the bytes are on disk before
    // the caller gets the path.
    const QString path = QDir(LocalFileManager::documentDirectory()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    return path;
}

} // namespace

class FileReferenceRegistryTest : public DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        FileReferenceRegistry::setCheck(kCheck, &samplesNaming);
    }
    void TearDown() override
    {
        // An empty function takes the check out again, while the store it reads is still set up.
        FileReferenceRegistry::setCheck(kCheck, {});
        DataBaseTest::TearDown();
    }

    static ManagedObjectPtr addRecordNaming(DataBaseManager &m, const QString &path)
    {
        // The record exists only in the context until the caller saves, and the removal tests
        // depend on that difference.
        ManagedObjectPtr r = m.context()->insertNewObject(QStringLiteral("Sample"));
        r->setValue(QStringLiteral("name"), path);
        return r;
    }
};

// The file goes only once the deletion of the last record naming it is stored: not while the
// record is stored, and not after the store refused to delete it.
TEST_F(FileReferenceRegistryTest, AFileGoesOnlyOnceTheLastRecordNamingItIsDeletedOnDisk)
{
    const QString picture = written(QStringLiteral("picture.jpg"));
    auto m = DataBaseManager::manager();
    ManagedObjectPtr record = addRecordNaming(*m, picture);
    ASSERT_TRUE(m->save());
    // samplesNaming reads only the path, so the two zeros have no effect on its count.
    const FileReferenceRegistry::File file{0, 0, picture};

    EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed(file), FileReferenceRegistry::Removal::StillNamed);
    EXPECT_TRUE(QFile::exists(picture));

    const platform::StorePtr store = m->persistentStoreCoordinator();
    {
        std::lock_guard lock(store->lock());
        // The trigger aborts every delete on the table, so the next save() fails inside the
        // database. The inner block gives the store's lock back before that save runs.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"Sample\" BEGIN SELECT RAISE(ABORT, 'full'); END")));
    }
    m->context()->deleteObject(record);
    {
        testing_support::CategoryLog log("pendari.database");
        ASSERT_FALSE(m->save());
    }
    EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed(file), FileReferenceRegistry::Removal::StillNamed)
        << "the refused deletion left the record naming it";
    EXPECT_TRUE(QFile::exists(picture));

    {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuse")));
    }
    // The refused save left the record stored, so the deletion is requested a second time now that
    // the trigger is gone.
    m->context()->deleteObject(record);
    ASSERT_TRUE(m->save());
    EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed(file), FileReferenceRegistry::Removal::Removed);
    EXPECT_FALSE(QFile::exists(picture));
}

// A store that cannot be read may name the file: it counts as naming it, whatever the others say.
TEST_F(FileReferenceRegistryTest, AStoreThatCannotBeReadKeepsTheFile)
{
    const QString picture = written(QStringLiteral("unread.jpg"));
    // A second check that answers 0 plays the readable store, so any result other than "unnamed"
    // must come from the unreadable one.
    FileReferenceRegistry::setCheck(QStringLiteral("none"), [](const FileReferenceRegistry::File &) { return std::optional<qint64>(0); });
    // The guard also runs when an ASSERT leaves the test early, so this check can't reach later
    // tests.
    const auto forget = qScopeGuard([] { FileReferenceRegistry::setCheck(QStringLiteral("none"), {}); });
    const FileReferenceRegistry::File file{0, 0, picture};
    EXPECT_FALSE(FileReferenceRegistry::isReferenced(file)) << "readable and unnamed";

    const platform::StorePtr store = DataBaseManager::manager()->persistentStoreCoordinator();
    {
        std::lock_guard lock(store->lock());
        // Without its table the count query fails, and samplesNaming answers nothing instead of a
        // number.
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TABLE \"Sample\"")));
    }
    EXPECT_EQ(FileReferenceRegistry::referenceCount(file), FileReferenceRegistry::kUnreadable);
    // Subtracting a million leaving records from a plain count would make the file look unnamed;
    // the unreadable state must not be reduced that way.
    EXPECT_TRUE(FileReferenceRegistry::isReferenced(file, 1'000'000)) << "whatever number of records is leaving";
    EXPECT_EQ(FileReferenceRegistry::removeIfUnnamed(file), FileReferenceRegistry::Removal::StillNamed);
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(FileReferenceRegistry::referenceCount(file, kCheck), 0) << "the unreadable store left out";
}
