/*
 * Checks how server settings are registered as defaults, picked by environment number and saved.
 * Registered production values can be read through the accessors without a settings file being
 * written; saveNetworkSetting puts stored values in front of them once the whole set has been
 * accepted. The tests work on the shared standard user defaults, so registration has to come
 * before an accessor is compared with the production preset.
 */
#include "Core/Network/ServerEnvironment.h"

#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/PendariTest.h"

#include <QFile>

using platform::UserDefaults;

class ServerEnvironmentTest : public PendariTest
{
protected:
    // Drops the environment entry from a preset, because saveNetworkSetting takes the environment
    // number as an argument of its own.
    static QVariantMap fields(const QVariantMap &preset) { QVariantMap m = preset; m.remove(kEnvironmentSetting); return m; }
};

TEST_F(ServerEnvironmentTest, AFirstStartReadsTheProductionValuesWithoutStoringThem)
{
    ServerEnvironment::registerDefaultNetworkSetting();
    EXPECT_EQ(ServerEnvironment::environment(), 0);
    EXPECT_EQ(ServerEnvironment::socketPort(), QStringLiteral("7900"));
    EXPECT_EQ(ServerEnvironment::getNetworkSetting(), ServerEnvironment::productionSetting());
    for (const QString &url : {ServerEnvironment::baseUrl(), ServerEnvironment::uploadBaseUrl(),
                               ServerEnvironment::downloadBaseUrl(), ServerEnvironment::webBaseUrl()})
        EXPECT_TRUE(url.startsWith(QLatin1String("https://"))) << url.toStdString();
    EXPECT_TRUE(ServerEnvironment::uploadBaseUrl().endsWith(QLatin1String("/f/")));
    EXPECT_TRUE(ServerEnvironment::downloadBaseUrl().endsWith(QLatin1String("/f/dn1")));
    // The pair of checks separates registered from stored: the key is visible in the combined
    // dictionary while no file exists.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().dictionaryRepresentation().contains(kBaseUrlSetting));
    EXPECT_FALSE(QFile::exists(UserDefaults::standardUserDefaults().filePath())) << "registered defaults are not stored";
}

TEST_F(ServerEnvironmentTest, PresetsDifferOnlyWhereTheEnvironmentsDo)
{
    const QVariantMap production = ServerEnvironment::productionSetting();
    const QVariantMap simulation = ServerEnvironment::simulationSetting();
    for (const QString &key : production.keys()) {
        if (key != kWebBaseUrlSetting && key != kEnvironmentSetting) {
            EXPECT_EQ(simulation.value(key), production.value(key)) << key.toStdString();
        }
    }
    EXPECT_NE(simulation.value(kWebBaseUrlSetting), production.value(kWebBaseUrlSetting));
    EXPECT_EQ(ServerEnvironment::testSetting().value(kSocketPortSetting), QStringLiteral("7900"));

    // The map has a single key, so getting exactly this map back shows that nothing is filled in
    // from a preset. Both 3 and the out-of-range 7 lead to the custom values.
    const QVariantMap custom{{kBaseUrlSetting, QStringLiteral("http://127.0.0.1:1/")}};
    EXPECT_EQ(ServerEnvironment::settingForEnvironment(3, custom), custom);
    EXPECT_EQ(ServerEnvironment::settingForEnvironment(7, custom), custom);
    EXPECT_FALSE(ServerEnvironment::isEditable(0));
    EXPECT_TRUE(ServerEnvironment::isEditable(1));
    EXPECT_EQ(ServerEnvironment::nameForEnvironment(2), QStringLiteral("仿真环境"));
}

TEST_F(ServerEnvironmentTest, SavingValidatesBeforeStoringAnything)
{
    ServerEnvironment::registerDefaultNetworkSetting();
    QVariantMap values = fields(ServerEnvironment::testSetting());

    struct Case { int environment; QString emptied; QString wantMessage; const char *why; };
    // The rows fail at two different checks: -1 and 4 are refused for the number itself, while 1
    // and 3 get past that and are refused for the emptied value.
    const Case refused[] = {
        {-1, {}, QStringLiteral("无效环境设置"), "below the segments"},
        {4, {}, QStringLiteral("无效环境设置"), "past the segments"},
        {1, kSocketPortSetting, QStringLiteral("服务器参数不能为空"), "empty socket port"},
        {3, kBaseUrlSetting, QStringLiteral("服务器参数不能为空"), "empty API base"},
    };
    for (const Case &c : refused) {
        // A fresh copy for each row, so that a value emptied in one does not stay empty in the
        // next.
        QVariantMap attempt = values;
        if (!c.emptied.isEmpty())
            attempt.insert(c.emptied, QString());
        EXPECT_EQ(ServerEnvironment::saveNetworkSetting(c.environment, attempt), c.wantMessage) << c.why;
        // Checked after every refusal, so a row that stored something is reported with its own
        // reason.
        EXPECT_EQ(ServerEnvironment::baseUrl(), ServerEnvironment::productionSetting().value(kBaseUrlSetting)) << c.why;
    }

    values.insert(kWebBaseUrlSetting, QString());
    // Success is reported as an empty string and a refusal as the message to show.
    EXPECT_EQ(ServerEnvironment::saveNetworkSetting(1, values), QString()) << "the web base may be empty";
    EXPECT_EQ(ServerEnvironment::environment(), 1);
    EXPECT_EQ(ServerEnvironment::baseUrl(), ServerEnvironment::testSetting().value(kBaseUrlSetting));
    EXPECT_EQ(ServerEnvironment::webBaseUrl(), QString());

    // Stored on disk, so they survive a restart.
    const UserDefaults reread(UserDefaults::standardUserDefaults().filePath(), false);
    // reread is a separate object opened on the same file, so its answers cannot come from values
    // that the shared object merely holds in memory.
    EXPECT_EQ(reread.stringForKey(kSocketServerSetting), ServerEnvironment::testSetting().value(kSocketServerSetting));
    EXPECT_EQ(reread.integerForKey(kEnvironmentSetting), 1);
}
