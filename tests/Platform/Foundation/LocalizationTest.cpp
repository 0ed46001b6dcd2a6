/*
 * Checks how a key and a table name become text, using a JSON table in a temporary folder: a
 * filled entry gives its text, and anything else gives the key itself.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFile>

TEST(LocalizationTest, NamedTablesAndTheKeyAsFallback)
{
    QTemporaryDir folder;
    QFile table(QDir(folder.path()).filePath("Settings.json"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(R"({"轨迹": "Track", "空": ""})");
    // Closing flushes the JSON to disk before a lookup reads it.
    table.close();
    platform::StringTables::addTableFolder(folder.path());

    struct Case { const char *key; const char *table; const char *want; const char *why; };
    const Case cases[] = {
        {"轨迹", "Settings", "Track", "entry of a named table"},
        {"轨迹", "Localizable", "轨迹", "another table has no entry: the key shows"},
        {"空", "Settings", "空", "an empty entry shows the key"},
        {"未知", "Missing", "未知", "a table that does not exist"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KRLocalizedString(QString::fromUtf8(c.key), QString::fromUtf8(c.table)), QString::fromUtf8(c.want)) << c.why;
    // Without a table name the Settings entry is not used, so the key comes back.
    EXPECT_EQ(KRLocalizedString(QStringLiteral("轨迹")), QStringLiteral("轨迹"));
    platform::SharedRegistry::resetAll();
}
