/*
 * Checks that variant trees written to archive files come back with their values and types, that a
 * file holds the same bytes as the in-memory encoding, and that damaged or missing files read as
 * no value. It also checks the permissions given to a private archive. The tests work on files in
 * the documents folder, written either by the archiver or byte by byte to imitate damage.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using platform::KeyedArchiver;

class KeyedArchiverTest : public PendariTest
{
protected:
    QString file(const QString &name) const { return QDir(platform::Paths::documents()).filePath(name); }
};

TEST_F(KeyedArchiverTest, RoundTripsNestedMapsWithDatesNumbersAndBytes)
{
    // The time ends in 456 milliseconds, so an archive that kept whole seconds would fail the
    // comparison below.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'123'456, Qt::UTC);
    const QVariantMap root{
        {"name", QStringLiteral("轨迹 ☃")},
        {"count", qint64(9'007'199'254'740'993)}, // beyond double precision
        {"ratio", 0.1},
        {"flag", true},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"when", when},
        {"nested", QVariantMap{{"list", QVariantList{1, QStringLiteral("two"), QVariantMap{{"deep", 3.5}}}}}},
    };
    const QString path = file("round.archive");
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(root, path));

    const auto back = KeyedArchiver::unarchiveObjectWithFile(path);
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    EXPECT_EQ(map.value("name").toString(), QStringLiteral("轨迹 ☃"));
    // This is 2^53 + 1; passed through a double it would come back as 9007199254740992.
    EXPECT_EQ(map.value("count").toLongLong(), qint64(9'007'199'254'740'993));
    EXPECT_DOUBLE_EQ(map.value("ratio").toDouble(), 0.1);
    // Compares the type, because a flag that came back as the number 1 would still convert to
    // true.
    EXPECT_EQ(map.value("flag").typeId(), QMetaType::Bool);
    // The explicit length is needed: the data starts with a zero byte, which would otherwise end
    // it at once.
    EXPECT_EQ(map.value("bytes").toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(map.value("when").toDateTime(), when);
    const QVariantList list = map.value("nested").toMap().value("list").toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].toString(), QStringLiteral("two"));
    EXPECT_DOUBLE_EQ(list[2].toMap().value("deep").toDouble(), 3.5);
}

// The file is written as it is made, not from archivedData(); its bytes are still exactly
// those, so stored archives and the archives kept in the database stay one format.
TEST_F(KeyedArchiverTest, AnArchiveFileHoldsExactlyTheArchivedBytes)
{
    // 3 MiB of a pattern that repeats every 251 bytes. As 251 divides no power of two, a block of
    // such a size that was lost or written twice would shift the pattern and show.
    QByteArray points(3 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i] = char(i * 7 % 251);
    // A QHash has no fixed order, so the file and the in-memory bytes are both made from this one
    // hash, not from two built alike.
    QVariantHash hash{{"a", 1}, {"b", QStringLiteral("two")}, {"c", 3.0}};
    const QVariant roots[] = {
        QVariantList{QVariantMap{{"class", QStringLiteral("Segment")}, {"pointsData", points}},
                     QVariantMap{{"class", QStringLiteral("Segment")}, {"pointsData", QByteArray()}}},
        QVariantMap{{"name", QStringLiteral("轨迹 ☃ \U0001F600")},
                    {"count", qint64(-9'007'199'254'740'993)},
                    {"ratio", 0.1},
                    {"whole", 2.0},
                    {"flag", false},
                    {"none", QVariant()},
                    {"when", QDateTime::fromMSecsSinceEpoch(1'700'000'123'456, Qt::UTC)},
                    {"names", QStringList{QStringLiteral("x"), QStringLiteral("é")}},
                    {"hash", hash},
                    {"deep", QVariantList{QVariantList{}, QVariantMap{}, QVariantList{QVariantMap{{"k", QByteArray("\0", 1)}}}}}},
        QStringLiteral("a bare text"),
        QVariantList(),
    };
    const QString path = file("exact.archive");
    for (const QVariant &root : roots) {
        SCOPED_TRACE(root.typeName());
        // Every root goes to the same path, the largest first, so a leftover tail of the longer
        // file would break the comparison for the shorter ones.
        ASSERT_TRUE(KeyedArchiver::archiveRootObject(root, path));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll() == KeyedArchiver::archivedData(root));
    }
}

TEST_F(KeyedArchiverTest, DamagedArchivesReadAsAbsent)
{
    const QByteArray good = KeyedArchiver::archivedData(QVariantMap{{"k", QStringLiteral("a longer value")}});
    struct Case { QByteArray bytes; const char *why; };
    // Each case fails at a different point: the trailing garbage follows a complete archive, so
    // reading one good value is not enough, and the number 42 decodes without error.
    const Case cases[] = {
        {good.left(good.size() / 2), "truncated in the middle"},
        {good.left(1), "only the first byte"},
        {QByteArray(), "empty file"},
        {QByteArray("not cbor at all, just text"), "foreign bytes"},
        {good + QByteArray("xx"), "trailing garbage"},
        {QCborValue(42).toCbor(), "valid CBOR without our signature"},
    };
    for (const Case &c : cases) {
        const QString path = file("damaged.archive");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithFile(path).has_value()) << c.why;
    }
    // A missing file gives the same empty result as a damaged one, so a caller cannot tell them
    // apart by it.
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithFile(file("missing.archive")).has_value());
}

TEST_F(KeyedArchiverTest, APrivateArchiveIsTheOwnersAloneAlsoOverAWiderOldFile)
{
    const QString path = file("private.archive");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Makes the old file readable by group and others, so keeping its permissions on overwrite
    // would fail the check.
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther));

    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(QVariantMap{{"name", QStringLiteral("王五")}}, path, owner));
    // Qt also reports what the current user may do, in the User bits; they are masked out to leave
    // owner, group and others.
    EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithFile(path)->toMap().value("name").toString(), QStringLiteral("王五"));

    // With no old file to replace, the permissions must come from the argument and not from the
    // defaults for new files.
    const QString fresh = file("fresh-private.archive");
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(QVariantMap{{"k", 1}}, fresh, owner));
    EXPECT_EQ(QFile(fresh).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
}
