/*
 * Exercises the folder tree that DataBaseManager keeps over stored records: paging, naming,
 * removal, moving and refused writes. Each test starts from one manager and one top folder, builds
 * folders and items with the fixture's helpers, and compares counts, names and folder URLs
 * afterwards. An item points at its folder by the URL in parentDirectoryUrl, and a record without
 * one counts as lying in the top folder. The last test makes the database itself refuse folder
 * writes, to compare the models with the store after a failure.
 */
#include "Core/DataBase/DataBaseTestSupport.h"

using platform::ManagedObjectPtr;

namespace {

const QString kTable = QStringLiteral("Sample");

} // namespace

class FolderTreeTest : public DataBaseTest
{
protected:
    // The base set-up declares the entities and makes the file layout, so it runs before a manager
    // is asked for. googletest skips the test body after a fatal failure here, which is why the
    // tests use m and top without checking them.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        m = DataBaseManager::manager();
        ASSERT_TRUE(m);
        top = m->createTopDirectoryForTalbe(kTable, QStringLiteral("我的轨迹"));
        ASSERT_TRUE(top);
    }

    // Inserts count records named prefix0, prefix1 and so on, and stores them with a single save.
    // The returned list keeps the order of insertion, so loose[0] is the record named loose0.
    QList<ManagedObjectPtr> addItems(const KRDirectoryPtr &folder, int count, const QString &prefix)
    {
        QList<ManagedObjectPtr> items;
        for (int i = 0; i < count; ++i) {
            ManagedObjectPtr r = m->context()->insertNewObject(kTable);
            r->setValue(QStringLiteral("name"), QStringLiteral("%1%2").arg(prefix).arg(i));
            // Items of the top folder carry no parent URL at all; writing one here would bypass
            // the rule that the missing parent stands for the top.
            if (folder && !folder->isTopDirectory())
                r->setValue(QStringLiteral("parentDirectoryUrl"), folder->representUrl());
            items << r;
        }
        EXPECT_TRUE(m->save());
        return items;
    }

    // Duplicates are not allowed here, so a name already taken under the parent fails the test.
    // The failure does not stop it, and the caller then gets a null pointer.
    KRDirectoryPtr folder(const QString &name, const KRDirectoryPtr &parent)
    {
        KRDirectoryPtr created = m->createDirectoryWithName(name, parent, false);
        EXPECT_TRUE(created) << name.toStdString();
        return created;
    }

    // A failed count becomes -1, which cannot be mistaken for an expected total of 0.
    qint64 count(const QString &entity)
    {
        return m->context()->countForFetchRequest(platform::FetchRequest(entity)).value_or(-1);
    }

    std::shared_ptr<DataBaseManager> m;
    KRDirectoryPtr top;
};

TEST_F(FolderTreeTest, AFolderIsPagedWithItsSubFoldersFirst)
{
    auto box = folder(QStringLiteral("box"), top);
    for (const char *name : {"a", "b", "c"})
        folder(QString::fromLatin1(name), box);
    addItems(box, 50, QStringLiteral("t"));

    // Turns one page into text: a record gives its name, and a folder gives its name in brackets,
    // so order and kind can be compared together.
    auto names = [&](StoreRange range) {
        QStringList out;
        for (const DirectoryItem &item : m->loadItemsInDirectory(box, kTable, range, QString(), true)) {
            if (const auto *record = std::get_if<ManagedObjectPtr>(&item))
                out << (*record)->value(QStringLiteral("name")).toString();
            else
                out << QStringLiteral("[") + std::dynamic_pointer_cast<KRDirectory>(std::get<1>(item))->name() + QStringLiteral("]");
        }
        return out;
    };
    auto tracks = [](int from, int to) { // store order, reversed within the page
        QStringList out;
        for (int i = to; i >= from; --i)
            out << QStringLiteral("t%1").arg(i);
        return out;
    };
    // Folders and items share one numbering. The 3 folders use up 3 of the 20 places, which leaves
    // 17 for t0 to t16; both groups are listed backwards within the page.
    EXPECT_EQ(names({0, 20}), QStringList({"[c]", "[b]", "[a]"}) + tracks(0, 16));
    // Offset 20 less the 3 folders is item 17, so the page holds t17 to t36.
    EXPECT_EQ(names({20, 20}), tracks(17, 36));
    // Offset 40 starts at item 37, and only 13 of the 50 items are left.
    EXPECT_EQ(names({40, 20}), tracks(37, 49));
    EXPECT_EQ(names({60, 20}), QStringList());
    // The limit picks a and b before the page is reversed, so c is absent although it leads the
    // full page.
    EXPECT_EQ(names({0, 2}), QStringList({"[b]", "[a]"})) << "a page full of folders reads no items";
    // The first flag counts folders too and the second goes down into sub folders: 3 folders and
    // 50 items make 53.
    EXPECT_EQ(m->numberOfItemsInDirectory(box, true, false), 53u);
    EXPECT_EQ(m->numberOfSubDirectoriesInDirectory(box), 3u);
}

TEST_F(FolderTreeTest, NamesAreUniqueUnderOneParentUnlessDuplicatesAreAllowed)
{
    auto first = folder(QStringLiteral("冬季"), top);
    EXPECT_FALSE(m->createDirectoryWithName(QStringLiteral("冬季"), top, false));
    auto twin = m->createDirectoryWithName(QStringLiteral("冬季"), top, true);
    ASSERT_TRUE(twin);
    // Twins share name and parent, so only the URL tells them apart.
    EXPECT_NE(twin->representUrl(), first->representUrl());
    EXPECT_TRUE(folder(QStringLiteral("冬季"), first)) << "the same name under another parent is fine";
    // With two folders of that name under the top, the lookup gives the one created first.
    EXPECT_EQ(m->directoryForName(QStringLiteral("冬季"), top)->representUrl(), first->representUrl());
    EXPECT_FALSE(m->directoryForName(QStringLiteral("夏季"), top));

    // A table has one top folder. A second request gives null, even under another title, and the
    // first one stays in place.
    EXPECT_FALSE(m->createTopDirectoryForTalbe(kTable, QStringLiteral("again")));
    EXPECT_EQ(m->topDirectoryForTable(kTable)->representUrl(), top->representUrl());
    EXPECT_TRUE(top->isTopDirectory());
    EXPECT_EQ(first->tableName(), kTable);
    EXPECT_EQ(first->parentDirectoryUrl(), top->representUrl());

    ASSERT_TRUE(m->renameDirectory(first, QStringLiteral("春季")));
    // Another manager finds the folder by its old URL, so a rename must leave the URL as it was.
    auto other = DataBaseManager::manager();
    EXPECT_EQ(other->directoryFromUrl(first->representUrl())->name(), QStringLiteral("春季"));
}

TEST_F(FolderTreeTest, RemovingAFolderDeletesEverythingBelowItAndNothingElse)
{
    auto doomed = folder(QStringLiteral("doomed"), top);
    auto child = folder(QStringLiteral("child"), doomed);
    auto grandchild = folder(QStringLiteral("grandchild"), child);
    addItems(doomed, 65, QStringLiteral("d"));
    addItems(child, 31, QStringLiteral("c"));
    addItems(grandchild, 3, QStringLiteral("g"));
    auto keep = folder(QStringLiteral("keep"), top);
    addItems(keep, 4, QStringLiteral("k"));
    addItems(top, 2, QStringLiteral("loose"));
    // 65 in doomed, 31 in child and 3 in grandchild make 99; the three levels show that the count
    // goes deeper than direct children.
    EXPECT_EQ(m->numberOfItemsInDirectory(doomed, false, true), 99u);

    ASSERT_TRUE(m->removeDirectory(doomed));
    // Of 105 records the 99 below doomed are gone, leaving 4 in keep and 2 loose ones.
    EXPECT_EQ(count(kTable), 6);
    EXPECT_EQ(count(QStringLiteral("DBDirectory")), 2) << "the top folder and keep";
    EXPECT_FALSE(m->directoryFromUrl(doomed->representUrl()));
    EXPECT_FALSE(m->directoryFromUrl(grandchild->representUrl()));
    EXPECT_EQ(m->numberOfItemsInDirectory(keep, false, false), 4u);

    // A fresh folder never takes over the identity of a removed one.
    auto fresh = folder(QStringLiteral("fresh"), top);
    // If a URL were used again, whatever still held the old one would resolve to an unrelated
    // folder.
    EXPECT_NE(fresh->representUrl(), doomed->representUrl());
    EXPECT_NE(fresh->representUrl(), grandchild->representUrl());
}

TEST_F(FolderTreeTest, ItemsWithoutAParentBelongToTheTopFolder)
{
    const auto loose = addItems(top, 2, QStringLiteral("loose"));
    auto box = folder(QStringLiteral("box"), top);
    const auto boxed = addItems(box, 1, QStringLiteral("boxed"));
    // The loose record has no stored parent, so the manager has to answer with the table's top
    // folder by itself.
    EXPECT_EQ(m->parentDirectoryForItem(loose[0])->representUrl(), top->representUrl());
    EXPECT_EQ(m->parentDirectoryForItem(boxed[0])->representUrl(), box->representUrl());
    EXPECT_EQ(m->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(box))->representUrl(),
              top->representUrl());
    EXPECT_EQ(m->numberOfItemsInDirectory(top, false, false), 2u);
    // Two loose items, the folder box and the one item inside it make 4.
    EXPECT_EQ(m->numberOfItemsInDirectory(top, true, true), 4u);
}

TEST_F(FolderTreeTest, MovingAFolderCarriesItsContentsAndNeverMakesALoop)
{
    auto a = folder(QStringLiteral("a"), top);
    auto b = folder(QStringLiteral("b"), top);
    auto inner = folder(QStringLiteral("inner"), a);
    addItems(a, 3, QStringLiteral("a"));
    addItems(inner, 2, QStringLiteral("i"));
    const auto loose = addItems(top, 1, QStringLiteral("loose"));

    // One call takes a folder and a record together. Only these two get a new parent; inner and
    // the items of a come along because their own parent is unchanged.
    ASSERT_TRUE(m->moveItems({std::static_pointer_cast<DatabaseDirectoryItemProtocol>(a), loose[0]}, b));
    EXPECT_EQ(a->parentDirectoryUrl(), b->representUrl()) << "the model object follows its record";
    // 3 items in a, 2 in inner and the loose one make 6; counting the folders a and inner as well
    // gives 8.
    EXPECT_EQ(m->numberOfItemsInDirectory(b, false, true), 6u);
    EXPECT_EQ(m->numberOfItemsInDirectory(b, true, true), 8u);
    EXPECT_EQ(m->numberOfItemsInDirectory(top, false, false), 0u);

    // Into itself or below itself: refused, the tree stays whole.
    EXPECT_TRUE(m->moveItems({std::static_pointer_cast<DatabaseDirectoryItemProtocol>(b)}, inner)) << "stores nothing";
    EXPECT_TRUE(m->moveItems({std::static_pointer_cast<DatabaseDirectoryItemProtocol>(b)}, b));
    EXPECT_EQ(m->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(b))->representUrl(),
              top->representUrl());
    // The folders b, a and inner plus 6 items: each is still reached from the top, and once only.
    EXPECT_EQ(m->numberOfItemsInDirectory(top, true, true), 9u);

    // A folder whose identity no longer resolves takes nothing.
    auto gone = folder(QStringLiteral("gone"), top);
    ASSERT_TRUE(m->removeDirectory(gone));
    // Unlike the skipped loop, a target that no longer exists makes the call return false.
    EXPECT_FALSE(m->moveItems({loose[0]}, gone));
    EXPECT_EQ(m->parentDirectoryForItem(loose[0])->representUrl(), b->representUrl());
}

namespace {

// Hears which items' removal was stored, as a store that owns files beside its records does.
class RemovalRecordingManager : public DataBaseManager
{
public:
    // Names are read inside the call, so the records must still carry their values when the hook
    // runs.
    void dataItemsRemoved(const QList<ManagedObjectPtr> &records) override
    {
        for (const ManagedObjectPtr &record : records)
            removedNames << record->value(QStringLiteral("name")).toString();
    }
    QStringList removedNames;
};

} // namespace

// A refused folder write changes nothing, on disk or in the models, and tells of no removal; the
// same write once the store takes it does what it says.
TEST_F(FolderTreeTest, RefusedFolderWritesChangeNothingAndTellOfNoRemoval)
{
    auto r = DataBaseManager::manager<RemovalRecordingManager>();
    auto box = folder(QStringLiteral("box"), top);
    auto inner = folder(QStringLiteral("inner"), box);
    auto target = folder(QStringLiteral("target"), top);
    addItems(box, 2, QStringLiteral("b"));
    addItems(inner, 1, QStringLiteral("i"));
    const platform::StorePtr store = m->persistentStoreCoordinator();
    // Installs or drops one trigger each for UPDATE and DELETE on the folder table; RAISE(ABORT)
    // makes such a statement fail. Inserts and the item table are not blocked, so a refused folder
    // removal must also undo item deletions made along with it.
    const auto refuse = [&](bool on) {
        std::lock_guard lock(store->lock());
        for (const char *what : {"UPDATE", "DELETE"}) {
            ASSERT_TRUE(store->exec(on ? QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON \"DBDirectory\" BEGIN SELECT RAISE(ABORT, 'full'); END").arg(QLatin1String(what))
                                       : QStringLiteral("DROP TRIGGER refuse%1").arg(QLatin1String(what))));
        }
    };
    refuse(true);
    // Loaded through r, because r's own model is the one that must not run ahead of the store.
    const KRDirectoryPtr held = r->directoryFromUrl(inner->representUrl());
    EXPECT_FALSE(r->renameDirectory(held, QStringLiteral("renamed")));
    EXPECT_EQ(held->name(), QStringLiteral("inner")) << "the model keeps the stored name";
    EXPECT_FALSE(r->moveItems({std::static_pointer_cast<DatabaseDirectoryItemProtocol>(held)}, target));
    EXPECT_EQ(held->parentDirectoryUrl(), box->representUrl()) << "the model stays where it is stored";
    EXPECT_FALSE(r->removeDirectory(r->directoryFromUrl(box->representUrl())));
    EXPECT_TRUE(r->removedNames.isEmpty()) << "nothing was removed";
    refuse(false);

    ASSERT_TRUE(r->renameDirectory(held, QStringLiteral("renamed"))) << "no refused change rides along";
    auto reader = DataBaseManager::manager();
    // The rename has just been saved by the same manager that was refused the move. Finding box as
    // the parent shows that the move did not stay pending and get stored with it.
    EXPECT_EQ(reader->directoryFromUrl(inner->representUrl())->parentDirectoryUrl(), box->representUrl());
    // b0, b1 and i0 outlived the refused removal.
    EXPECT_EQ(count(kTable), 3);
    ASSERT_TRUE(r->removeDirectory(r->directoryFromUrl(box->representUrl())));
    // Sorted because the order in which removals are reported is not part of the check.
    r->removedNames.sort();
    EXPECT_EQ(r->removedNames, (QStringList{"b0", "b1", "i0"}));
    EXPECT_EQ(count(kTable), 0);
}
