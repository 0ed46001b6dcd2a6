/*
 * Checks the record store against real files: values are written through a StoreContext, saved,
 * and read back through another context or after reopening, so that the check reaches the file
 * rather than the memory of the writer. A Store stands for one file and its declared entities, and
 * several contexts can share it, each with its own pending changes that the others cannot see
 * until save(). The fixture supplies one fixed path, an entity with all the attribute types used
 * here, and helpers that insert notes and list their titles. Some tests run SQL directly on the
 * store, holding its lock, to prepare a state the record interface does not offer.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Store/Store.h"
#include "Platform/Store/StoreContext.h"

#include <QDir>
#include <QFile>

using namespace platform;

namespace {

// Tests rely on these defaults: a note that was never given a count reads 7, and one without a
// ratio reads 0.5. Title, blob and when have no default.
EntityDescription noteEntity()
{
    return {QStringLiteral("Note"),
            {
                {QStringLiteral("title"), AttributeType::String, {}, false},
                {QStringLiteral("count"), AttributeType::Integer, qint64(7), true},
                {QStringLiteral("ratio"), AttributeType::Double, 0.5, false},
                {QStringLiteral("done"), AttributeType::Boolean, false, false},
                {QStringLiteral("blob"), AttributeType::Binary, {}, false},
                {QStringLiteral("when"), AttributeType::Date, {}, false},
            }};
}

} // namespace

class StoreTest : public PendariTest
{
protected:
    // The same path for the whole test, so a second open() reaches the file the first one left.
    QString storePath() const { return QDir(Paths::documents()).filePath(QStringLiteral("test.sqlite")); }

    // Returns a value, so it can only record a failure and not end the test; the caller then gets
    // a null store.
    StorePtr open(const QList<EntityDescription> &entities = {noteEntity()})
    {
        QString error;
        StorePtr store = Store::open(storePath(), entities, &error);
        EXPECT_TRUE(store) << error.toStdString();
        return store;
    }

    // Leaves the note unsaved and its other attributes at their defaults. Callers set more values
    // on the returned record and save when they are ready.
    static ManagedObjectPtr addNote(const StoreContextPtr &context, const QString &title, qint64 count)
    {
        ManagedObjectPtr note = context->insertNewObject(QStringLiteral("Note"));
        note->setValue(QStringLiteral("title"), title);
        note->setValue(QStringLiteral("count"), count);
        return note;
    }

    // Keeps the order of the records, so comparing titles also checks the sorting.
    static QStringList titles(const QList<ManagedObjectPtr> &records)
    {
        QStringList out;
        for (const ManagedObjectPtr &r : records)
            out << r->value(QStringLiteral("title")).toString();
        return out;
    }
};

TEST_F(StoreTest, SavedRecordsSurviveReopeningWithTheirTypesAndIds)
{
    // The 250 ms part shows that times are not cut to whole seconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC);
    QString uri, uuid;
    {
        // Store, context and record all end with this block, so what is read afterwards has to
        // come from the file.
        StorePtr store = open();
        uuid = store->uuid();
        StoreContextPtr context = StoreContext::create(store);
        // This count is 2^53 + 1, the first whole number a double cannot hold. A detour through a
        // double would bring back a value ending in 992.
        ManagedObjectPtr note = addNote(context, QStringLiteral("轨迹 \"one\""), 9'007'199'254'740'993);
        note->setValue(QStringLiteral("ratio"), 0.25);
        note->setValue(QStringLiteral("done"), true);
        // The explicit length is needed because the first byte is zero: taken as a C string, the
        // literal would be empty.
        note->setValue(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
        note->setValue(QStringLiteral("when"), when);
        EXPECT_TRUE(note->objectID().isTemporaryID());
        ASSERT_TRUE(context->save());
        EXPECT_FALSE(note->objectID().isTemporaryID());
        // Taken after the save, because the temporary id the note had before is not one that can
        // be resolved later.
        uri = note->objectID().uriRepresentation();
    }
    EXPECT_TRUE(uri.startsWith(QStringLiteral("x-pendari-store://") + uuid + QStringLiteral("/Note/p"))) << uri.toStdString();

    StorePtr store = open();
    // The uuid is kept in the file; were it made anew on opening, the address saved above would no
    // longer match this store.
    EXPECT_EQ(store->uuid(), uuid);
    StoreContextPtr context = StoreContext::create(store);
    ManagedObjectPtr back = context->existingObjectWithID(ObjectId::fromUriRepresentation(uri));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value(QStringLiteral("title")).toString(), QStringLiteral("轨迹 \"one\""));
    EXPECT_EQ(back->value(QStringLiteral("count")).toLongLong(), 9'007'199'254'740'993);
    EXPECT_DOUBLE_EQ(back->value(QStringLiteral("ratio")).toDouble(), 0.25);
    // SQLite has no boolean storage class, so the type is checked apart from the value: a plain 1
    // would also pass toBool().
    EXPECT_EQ(back->value(QStringLiteral("done")).typeId(), QMetaType::Bool);
    EXPECT_TRUE(back->value(QStringLiteral("done")).toBool());
    EXPECT_EQ(back->value(QStringLiteral("blob")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(back->value(QStringLiteral("when")).toDateTime(), when);
    // One object per record within a context.
    FetchRequest all(QStringLiteral("Note"));
    EXPECT_EQ(context->executeFetchRequest(all)->first().get(), back.get());
}

TEST_F(StoreTest, ObjectIdTextsThatAreNotPermanentIdsDoNotResolve)
{
    const char *bad[] = {"", "x-pendari-store://not-a-uuid/Note/p1",
                         "x-pendari-store://0b5e2c1c-8a43-4a8e-9a55-4f5c7ab7c6de/Note/t1",
                         "x-pendari-store://0b5e2c1c-8a43-4a8e-9a55-4f5c7ab7c6de/Note/p0",
                         "x-pendari-store://0b5e2c1c-8a43-4a8e-9a55-4f5c7ab7c6de/No'te/p1",
                         "http://0b5e2c1c-8a43-4a8e-9a55-4f5c7ab7c6de/Note/p1"};
    for (const char *text : bad)
        EXPECT_TRUE(ObjectId::fromUriRepresentation(QString::fromLatin1(text)).isNull()) << text;
    const ObjectId good = ObjectId::fromUriRepresentation(
        QStringLiteral("x-pendari-store://0b5e2c1c-8a43-4a8e-9a55-4f5c7ab7c6de/Note/p42"));
    EXPECT_EQ(good.key(), 42);
    EXPECT_EQ(good.entityName(), QStringLiteral("Note"));

    // An id of another store is refused, not looked up by row number.
    StoreContextPtr context = StoreContext::create(open());
    addNote(context, QStringLiteral("a"), 1);
    ASSERT_TRUE(context->save());
    // The entity exists and a note has just been saved, so the foreign uuid is what has to cause
    // the refusal.
    EXPECT_FALSE(context->existingObjectWithID(ObjectId(QStringLiteral("0b5e2c1c-8a43-4a8e-9a55-4f5c7ab7c6de"),
                                                        QStringLiteral("Note"), 1, false)));
}

TEST_F(StoreTest, PredicateValuesAreBoundAndKeysChecked)
{
    StoreContextPtr context = StoreContext::create(open());
    const QString hostile = QStringLiteral("x' OR '1'='1");
    addNote(context, QStringLiteral("plain"), 1);
    addNote(context, hostile, 2);
    // Holds both LIKE wildcards. If the underscore in the Contains case were not escaped, it would
    // match any character and return all four titles.
    addNote(context, QStringLiteral("50%_off"), 3);
    addNote(context, QStringLiteral("\"; DROP TABLE \"Note\"; --"), 4);
    ASSERT_TRUE(context->save());

    struct Case { Predicate predicate; QStringList want; const char *why; };
    // Counts run from 1 to 4, so "not less than 4" leaves the fourth note. The requests carry no
    // sort, so the IN case with two hits also expects them in the order they were added.
    const Case cases[] = {
        {Predicate::equal("title", hostile), {hostile}, "quotes in a value are data"},
        {Predicate::equal("title", QStringLiteral("\"; DROP TABLE \"Note\"; --")), {QStringLiteral("\"; DROP TABLE \"Note\"; --")}, "statement text in a value is data"},
        {Predicate::compare("title", Predicate::Op::BeginsWith, QStringLiteral("50%")), {QStringLiteral("50%_off")}, "LIKE wildcards in a value are literal"},
        {Predicate::compare("title", Predicate::Op::Contains, QStringLiteral("_")), {QStringLiteral("50%_off")}, "underscore is literal"},
        {Predicate::in("count", {1, 3}), {QStringLiteral("plain"), QStringLiteral("50%_off")}, "IN binds each value"},
        {Predicate::in("count", {}), {}, "an empty IN matches nothing"},
        {!Predicate::compare("count", Predicate::Op::Less, 4), {QStringLiteral("\"; DROP TABLE \"Note\"; --")}, "negation"},
        {Predicate::isNull("blob") && Predicate::compare("count", Predicate::Op::GreaterOrEqual, 4), {QStringLiteral("\"; DROP TABLE \"Note\"; --")}, "nil test and a comparison"},
    };
    for (const Case &c : cases) {
        FetchRequest request(QStringLiteral("Note"));
        request.setPredicate(c.predicate);
        const auto found = context->executeFetchRequest(request);
        // No value means that the fetch failed, which is different from a fetch that succeeded and
        // found nothing, as with the empty IN.
        ASSERT_TRUE(found) << c.why;
        EXPECT_EQ(titles(*found), c.want) << c.why;
    }
    // Four notes also means that the DROP TABLE text, stored and searched for above, was never
    // run.
    EXPECT_EQ(context->countForFetchRequest(FetchRequest(QStringLiteral("Note"))).value_or(-1), 4);

    FetchRequest unknown(QStringLiteral("Note"));
    // A name cannot be bound like a value, so the key has to be one of the entity's declared
    // attributes before it may enter the statement.
    unknown.setPredicate(Predicate::equal(QStringLiteral("title\" OR 1=1 --"), 1));
    QString error;
    EXPECT_FALSE(context->executeFetchRequest(unknown, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no attribute"))) << error.toStdString();
    FetchRequest badSort(QStringLiteral("Note"));
    // Sort keys also become part of the statement and go through the same check.
    badSort.setSortDescriptors({{QStringLiteral("nope"), true}});
    EXPECT_FALSE(context->executeFetchRequest(badSort));
}

TEST_F(StoreTest, FetchesSeeTheContextsPendingChangesAndOnlyItsOwn)
{
    StorePtr store = open();
    StoreContextPtr context = StoreContext::create(store);
    for (int i = 1; i <= 5; ++i)
        addNote(context, QStringLiteral("n%1").arg(i), i);
    ASSERT_TRUE(context->save());

    FetchRequest all(QStringLiteral("Note"));
    all.setSortDescriptors({{QStringLiteral("count"), true}});
    auto notes = *context->executeFetchRequest(all);
    context->deleteObject(notes[0]);                            // n1 deleted
    notes[1]->setValue(QStringLiteral("count"), 100);           // n2 moves to the end
    ManagedObjectPtr fresh = addNote(context, QStringLiteral("new"), 3); // ties with n3: inserted after it

    // Order by pending count: n3 and new at 3, n4 at 4, n5 at 5 and n2 at 100. The saved order
    // would still have n1 and n2 in front.
    EXPECT_EQ(titles(*context->executeFetchRequest(all)),
              (QStringList{"n3", "new", "n4", "n5", "n2"}));
    FetchRequest big(QStringLiteral("Note"));
    big.setPredicate(Predicate::compare("count", Predicate::Op::Greater, 50));
    // n2 reached 100 just in memory, so the count has to include unsaved changes.
    EXPECT_EQ(context->countForFetchRequest(big).value_or(-1), 1);
    // Offset and limit apply after pending changes are merged in: n3 is skipped, new and n4 are
    // taken. Applied to the saved rows they would have picked n2 and n3.
    all.setFetchOffset(1);
    all.setFetchLimit(2);
    EXPECT_EQ(titles(*context->executeFetchRequest(all)), (QStringList{"new", "n4"}));

    // Another context sees only what was saved, before and after.
    StoreContextPtr other = StoreContext::create(store);
    EXPECT_EQ(other->countForFetchRequest(FetchRequest(QStringLiteral("Note"))).value_or(-1), 5);
    ASSERT_TRUE(context->save());
    EXPECT_FALSE(fresh->objectID().isTemporaryID());
    // Still five: the save removed n1 and added the new note. The next check shows that the
    // changed count of n2 arrived too.
    EXPECT_EQ(other->countForFetchRequest(FetchRequest(QStringLiteral("Note"))).value_or(-1), 5);
    EXPECT_EQ(other->countForFetchRequest(big).value_or(-1), 1);
    // After the save the id of the deleted note no longer resolves, even in the context that
    // deleted it.
    EXPECT_FALSE(context->existingObjectWithID(notes[0]->objectID()));
}

TEST_F(StoreTest, RecordsFetchedWithSomeAttributesReadTheOthersWhenAskedAndSaveOnlyWhatChanged)
{
    StorePtr store = open();
    StoreContextPtr writer = StoreContext::create(store);
    for (int i = 1; i <= 3; ++i) {
        ManagedObjectPtr note = addNote(writer, QStringLiteral("n%1").arg(i), i);
        // Note 1 gets 64 times 'b', note 2 'c' and note 3 'd', so a blob tells which note it came
        // from.
        note->setValue(QStringLiteral("blob"), QByteArray(64, char('a' + i)));
        note->setValue(QStringLiteral("ratio"), i / 4.0);
    }
    ASSERT_TRUE(writer->save());

    StoreContextPtr context = StoreContext::create(store);
    FetchRequest some(QStringLiteral("Note"));
    // The other attributes are left out of the fetch, and such a record counts as a fault until
    // they are loaded.
    some.setPropertiesToFetch({QStringLiteral("count")});
    some.setSortDescriptors({{QStringLiteral("count"), true}});
    const QList<ManagedObjectPtr> notes = *context->executeFetchRequest(some);
    ASSERT_EQ(notes.size(), 3);
    EXPECT_TRUE(notes[0]->isFault());
    EXPECT_EQ(notes[0]->value(QStringLiteral("count")).toLongLong(), 1);
    EXPECT_TRUE(notes[0]->isFault()); // the named attribute was read with the fetch

    // Written over without being read: the save writes the new value, the others stay stored.
    notes[1]->setValue(QStringLiteral("blob"), QByteArray("new"));
    EXPECT_TRUE(notes[1]->isFault());
    // Changed elsewhere after the fetch: the first read of a left-out attribute sees it.
    ManagedObjectPtr third = writer->existingObjectWithID(notes[2]->objectID());
    ASSERT_TRUE(third);
    third->setValue(QStringLiteral("title"), QStringLiteral("renamed"));
    // The save comes before the first read of the title through notes[2], which therefore has to
    // go to the store to find the new name.
    ASSERT_TRUE(writer->save());
    EXPECT_EQ(notes[2]->value(QStringLiteral("title")).toString(), QStringLiteral("renamed"));
    EXPECT_FALSE(notes[2]->isFault());
    // Saves the new blob of notes[1]. Its title was never loaded here, so writing the whole record
    // instead of the change would risk overwriting the stored one.
    ASSERT_TRUE(context->save());

    StoreContextPtr reader = StoreContext::create(store);
    FetchRequest all(QStringLiteral("Note"));
    all.setSortDescriptors({{QStringLiteral("count"), true}});
    const QList<ManagedObjectPtr> stored = *reader->executeFetchRequest(all);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1]->value(QStringLiteral("blob")).toByteArray(), QByteArray("new"));
    EXPECT_EQ(stored[1]->value(QStringLiteral("title")).toString(), QStringLiteral("n2"));
    EXPECT_DOUBLE_EQ(stored[1]->value(QStringLiteral("ratio")).toDouble(), 0.5);
    // values() on a record fetched whole includes the blob, here the 'b' filling of the first
    // note.
    EXPECT_EQ(stored[0]->values().value(QStringLiteral("blob")).toByteArray(), QByteArray(64, 'b'));

    // A record deleted before its left-out values were read reads the defaults.
    StoreContextPtr late = StoreContext::create(store);
    // Fetched with the count alone, and before the deletion, so the count is held in memory while
    // the other values are not.
    const QList<ManagedObjectPtr> again = *late->executeFetchRequest(some);
    reader->deleteObject(stored[0]);
    ASSERT_TRUE(reader->save());
    EXPECT_EQ(again[0]->value(QStringLiteral("count")).toLongLong(), 1);
    // The stored ratio was 1 / 4.0 = 0.25. Reading 0.5 shows that the default stands in once the
    // row is gone.
    EXPECT_DOUBLE_EQ(again[0]->value(QStringLiteral("ratio")).toDouble(), 0.5);
    EXPECT_TRUE(again[0]->value(QStringLiteral("blob")).toByteArray().isEmpty());

    FetchRequest unknown(QStringLiteral("Note"));
    unknown.setPropertiesToFetch({QStringLiteral("colour")});
    QString error;
    // The unknown name is reported when the request is executed, and the error names it.
    EXPECT_FALSE(context->executeFetchRequest(unknown, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("colour"))) << error.toStdString();
}

TEST_F(StoreTest, OpeningMigratesInPlaceAndOldRowsReadTheNewDefaults)
{
    {
        // An earlier shape of Note with a title alone. The block ends before the file is opened
        // again with the larger entity.
        EntityDescription v1{QStringLiteral("Note"), {{QStringLiteral("title"), AttributeType::String, {}, false}}};
        StoreContextPtr context = StoreContext::create(open({v1}));
        context->insertNewObject(QStringLiteral("Note"))->setValue(QStringLiteral("title"), QStringLiteral("old"));
        ASSERT_TRUE(context->save());
    }
    EntityDescription other{QStringLiteral("Other"), {{QStringLiteral("x"), AttributeType::Integer, {}, false}}};
    StorePtr store = open({noteEntity(), other});
    StoreContextPtr context = StoreContext::create(store);
    FetchRequest byDefault(QStringLiteral("Note"));
    // Tests the stored row itself: a new column left at NULL would match neither comparison, so
    // defaults supplied just when reading would not be enough.
    byDefault.setPredicate(Predicate::equal("count", 7) && Predicate::equal("done", false));
    const auto found = context->executeFetchRequest(byDefault);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1) << "the new attributes were filled with their defaults";
    EXPECT_EQ(found->first()->value(QStringLiteral("title")).toString(), QStringLiteral("old"));
    EXPECT_DOUBLE_EQ(found->first()->value(QStringLiteral("ratio")).toDouble(), 0.5);
    // Other was not in the file before, so opening also had to create the table for it.
    EXPECT_TRUE(context->insertNewObject(QStringLiteral("Other")));
    EXPECT_TRUE(context->save());
}

// Whether the file has an index of that name: making one again without IF NOT EXISTS fails.
static bool hasIndex(Store &store, const QString &name)
{
    // Held over both statements, so the trial index is gone again before anyone else who takes the
    // lock can reach the store.
    std::lock_guard lock(store.lock());
    QString error;
    // Success means that the name was free. The index just made has to be dropped again, or the
    // check itself would change the answer of the next call.
    if (store.exec(QStringLiteral("CREATE INDEX %1 ON \"Note\" (title)").arg(quoteIdentifier(name)), &error)) {
        store.exec(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(name)));
        return false;
    }
    // Any other failure, such as a missing table, does not count as having the index.
    return error.contains(QStringLiteral("already exists"));
}

// Indexes over several attributes come with the entity, on a new file and on an old one; an
// index an earlier version made and the entity retired goes, and a bad declaration is refused.
TEST_F(StoreTest, CompoundIndexesAreMadeWithTheEntityAndRetiredOnesDropped)
{
    {
        StorePtr old = open({noteEntity()});
        // Declared after the store pointer and therefore destroyed before it, so the lock is
        // released while the store still exists.
        std::lock_guard lock(old->lock());
        ASSERT_TRUE(old->exec(QStringLiteral("CREATE INDEX \"Note_old_index\" ON \"Note\" (count, title)")));
    }
    EntityDescription indexed = noteEntity();
    indexed.indexes = {{QStringLiteral("Note_count_when_index"), {QStringLiteral("count"), QStringLiteral("when")}}};
    indexed.retiredIndexes = {QStringLiteral("Note_old_index")};
    // Opening the old file has to do both jobs: make the new index and drop the retired one.
    StorePtr store = open({indexed});
    ASSERT_TRUE(store);
    EXPECT_TRUE(hasIndex(*store, QStringLiteral("Note_count_when_index")));
    EXPECT_FALSE(hasIndex(*store, QStringLiteral("Note_old_index")));

    EntityDescription unknown = noteEntity();
    unknown.indexes = {{QStringLiteral("Note_bad_index"), {QStringLiteral("nothing")}}};
    QString error;
    // Declared on a store that is already open. The refusal comes from the attribute name, which
    // the error repeats.
    EXPECT_FALSE(store->declareEntity(unknown, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nothing"))) << error.toStdString();
}

TEST_F(StoreTest, MistypedStoredValuesReadAsTheAttributeDefault)
{
    StorePtr store = open({EntityDescription{QStringLiteral("Loose"), {{QStringLiteral("v"), AttributeType::String, {}, false}}}});
    StoreContextPtr writer = StoreContext::create(store);
    writer->insertNewObject(QStringLiteral("Loose"))->setValue(QStringLiteral("v"), QStringLiteral("not a number"));
    ASSERT_TRUE(writer->save());
    // A later version declares the attribute as a number; the old text must not leak through.
    ASSERT_TRUE(store->declareEntity({QStringLiteral("Loose"), {{QStringLiteral("v"), AttributeType::Integer, qint64(-1), false}}}));
    // A new context, because the writer still holds the record with its text in memory.
    StoreContextPtr reader = StoreContext::create(store);
    const auto rows = reader->executeFetchRequest(FetchRequest(QStringLiteral("Loose")));
    ASSERT_TRUE(rows && rows->size() == 1);
    // Converting the text to a number with QVariant would give 0, so -1 shows that the declared
    // default was used.
    EXPECT_EQ(rows->first()->value(QStringLiteral("v")), QVariant::fromValue<qint64>(-1));
}

TEST_F(StoreTest, AFileThatIsNotAStoreFailsToOpenWithAReason)
{
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes without the header SQLite expects at the start of a database file.
    file.write(QByteArray(4096, 'x'));
    file.close();
    QString error;
    EXPECT_FALSE(Store::open(storePath(), {noteEntity()}, &error));
    EXPECT_FALSE(error.isEmpty());
    // The parent folders do not exist, and opening is not expected to create them.
    EXPECT_FALSE(Store::open(QDir(home()).filePath(QStringLiteral("missing/folder/x.sqlite")), {noteEntity()}, &error));
}

TEST_F(StoreTest, GroupedAggregatesReturnOneDictionaryPerGroup)
{
    StoreContextPtr context = StoreContext::create(open());
    // Titles repeat so that groups form: b has counts 1 and 3, a has 2 and 4, c has 5.
    const struct { const char *title; qint64 count; double ratio; } rows[] = {
        {"b", 1, 0.5}, {"a", 2, 1.5}, {"b", 3, 2.0}, {"a", 4, 0.25}, {"c", 5, 1.0}};
    for (const auto &r : rows)
        addNote(context, QString::fromLatin1(r.title), r.count)->setValue(QStringLiteral("ratio"), r.ratio);
    ASSERT_TRUE(context->save());

    FetchRequest request(QStringLiteral("Note"));
    request.setResultType(FetchRequest::ResultType::Dictionaries);
    // A plain attribute name gives the group's own value, while each expression gives one computed
    // value under its own name, read below as "total" and "top".
    request.setPropertiesToFetch({QStringLiteral("title"), ExpressionDescription{QStringLiteral("total"), QStringLiteral("sum"), QStringLiteral("count"), AttributeType::Integer},
                                  ExpressionDescription{QStringLiteral("top"), QStringLiteral("max"), QStringLiteral("ratio"), AttributeType::Double}});
    request.setPropertiesToGroupBy({QStringLiteral("title")});
    // The first members have counts 1, 2 and 5, which gives b, a, c. Sorting by the totals 4, 6
    // and 5 would put c before a.
    request.setSortDescriptors({{QStringLiteral("count"), true}}); // by the group's first member
    const auto groups = context->executeDictionaryRequest(request);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 3);
    EXPECT_EQ((*groups)[0].value("title").toString(), QStringLiteral("b"));
    EXPECT_EQ((*groups)[0].value("total").toLongLong(), 4);
    EXPECT_DOUBLE_EQ((*groups)[0].value("top").toDouble(), 2.0);
    EXPECT_EQ((*groups)[1].value("title").toString(), QStringLiteral("a"));
    EXPECT_EQ((*groups)[1].value("total").toLongLong(), 6);
    EXPECT_EQ((*groups)[2].value("total").toLongLong(), 5);
}

// Whatever statement of a save is refused, the whole save is rolled back: the records in memory
// say what is stored again, and nothing of it goes out with the next, unrelated save.
TEST_F(StoreTest, ARefusedSaveRollsBackEveryPendingChangeAndTheNextSaveWritesOnlyItsOwn)
{
    const EntityDescription tag{QStringLiteral("Tag"), {{QStringLiteral("label"), AttributeType::String, {}, false}}};
    // The save below contains all four kinds of statement, so each of these triggers is sure to be
    // hit, whatever order the save writes in.
    const QStringList refusals{QStringLiteral("INSERT ON \"Tag\""), QStringLiteral("UPDATE ON \"Note\""),
                               QStringLiteral("DELETE ON \"Note\""), QStringLiteral("INSERT ON \"Note\"")};
    for (qsizetype c = 0; c < refusals.size(); ++c) {
        const QString &refusal = refusals[c];
        SCOPED_TRACE(refusal.toStdString());
        QString why;
        // A file of its own for each refusal, so that rows and triggers of one round do not reach
        // the next.
        StorePtr store = Store::open(QDir(Paths::documents()).filePath(QStringLiteral("refusing%1.sqlite").arg(c)),
                                     {noteEntity(), tag}, &why);
        ASSERT_TRUE(store) << why.toStdString();
        StoreContextPtr context = StoreContext::create(store);
        for (int i = 1; i <= 3; ++i)
            addNote(context, QStringLiteral("n%1").arg(i), i);
        // Has to precede the trigger, which could otherwise refuse these three inserts.
        ASSERT_TRUE(context->save());
        {
            std::lock_guard lock(store->lock());
            // In SQLite, RAISE(ABORT) undoes the failing statement alone and leaves the
            // transaction open. Statements of the save that had already run are therefore still
            // there until the store rolls the whole transaction back.
            ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                        .arg(refusal)));
        }
        FetchRequest all(QStringLiteral("Note"));
        all.setSortDescriptors({{QStringLiteral("count"), true}});
        const auto notes = *context->executeFetchRequest(all);
        ASSERT_EQ(notes.size(), 3);
        context->deleteObject(notes[0]);
        notes[1]->setValue(QStringLiteral("title"), QStringLiteral("renamed"));
        // Attached to values that are about to be refused, so the rollback has to drop it along
        // with them.
        notes[1]->setModelObject(std::make_shared<QString>(QStringLiteral("model of renamed")));
        const ManagedObjectPtr added = addNote(context, QStringLiteral("added"), 9);
        const ManagedObjectPtr label = context->insertNewObject(QStringLiteral("Tag"));
        label->setValue(QStringLiteral("label"), QStringLiteral("refused"));

        QString error;
        QList<ManagedObjectPtr> rolledBack;
        EXPECT_FALSE(context->save(&error, &rolledBack));
        EXPECT_TRUE(error.contains(QStringLiteral("disk full"))) << error.toStdString();
        // notes[2] was not touched and must not be listed.
        EXPECT_EQ(rolledBack.size(), 4) << "the insert of each entity, the change and the deletion";
        EXPECT_FALSE(context->hasChanges());
        EXPECT_FALSE(notes[0]->isDeleted());
        EXPECT_EQ(notes[0]->objectID(), context->existingObjectWithID(notes[0]->objectID())->objectID());
        EXPECT_EQ(notes[1]->value(QStringLiteral("title")).toString(), QStringLiteral("n2"));
        EXPECT_FALSE(notes[1]->isUpdated());
        EXPECT_FALSE(notes[1]->modelObject()) << "a model built from the refused values";
        // An insert that was rolled back has no row to return to, so its record ends up marked as
        // deleted and its id finds nothing.
        EXPECT_TRUE(added->isDeleted());
        EXPECT_FALSE(context->existingObjectWithID(added->objectID()));
        EXPECT_EQ(titles(*context->executeFetchRequest(all)), (QStringList{"n1", "n2", "n3"}));

        {
            std::lock_guard lock(store->lock());
            // With the trigger gone, anything left over from the refused save could now be
            // written, which is what the next save would reveal.
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuse")));
        }
        // An unrelated change to the one note the refused save did not involve. At 30 it still
        // sorts last.
        notes[2]->setValue(QStringLiteral("count"), 30);
        ASSERT_TRUE(context->save());

        // A new context, so these checks read what was stored rather than the records held in
        // memory.
        StoreContextPtr reader = StoreContext::create(store);
        const auto stored = *reader->executeFetchRequest(all);
        EXPECT_EQ(titles(stored), (QStringList{"n1", "n2", "n3"}));
        EXPECT_EQ(stored.last()->value(QStringLiteral("count")).toLongLong(), 30);
        EXPECT_EQ(reader->countForFetchRequest(FetchRequest(QStringLiteral("Tag"))).value_or(-1), 0);
        for (const ManagedObjectPtr &record : notes) {
            const ManagedObjectPtr onDisk = reader->existingObjectWithID(record->objectID());
            ASSERT_TRUE(onDisk);
            // Compares all attributes of the three notes, so a value that the rollback restored
            // wrongly or forgot shows up here.
            EXPECT_EQ(record->values(), onDisk->values()) << "the record in memory says what is stored";
        }
    }
}
