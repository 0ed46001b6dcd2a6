/*
 * Exercises the JSON configuration file that supplies service addresses, keys and server presets.
 * Each file is written to the preferences directory and reloaded, then read back through the raw
 * lookup or through the classes that use it. The tests cover how values rank: user defaults come
 * before the file, and the file before what is built in. They also cover how bad content is turned
 * away field by field, and what the log may say about it.
 */
#include "support/CategoryLog.h"
#include "support/PendariTest.h"

#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class ServiceConfigurationTest : public PendariTest
{
protected:
    // Replaces the whole file and makes the configuration read it again, so values from an earlier
    // call must not linger. The ASSERT leaves this helper only; the calling test carries on.
    static void writeFile(const QByteArray &content)
    {
        // QFile::open creates a missing file but not a missing directory.
        QDir().mkpath(platform::Paths::preferences());
        QFile file(ServiceConfiguration::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // Has to follow close(), which flushes the buffered bytes; an earlier reload could read a
        // partial file.
        ServiceConfiguration::reload();
    }
};

TEST_F(ServiceConfigurationTest, KeysAndPresetsComeFromTheFileBesideTheDefaults)
{
    EXPECT_EQ(QFileInfo(ServiceConfiguration::filePath()).dir().absolutePath(), QDir(platform::Paths::preferences()).absolutePath())
        << "beside the standard user defaults that hold the server environment";
    // The production port is a JSON number and the test port a JSON string; both have to read back
    // as text. The geocoder address has no trailing slash here, and the getter is expected to
    // return it with one.
    writeFile(R"({
        "geocoder": { "baseUrl": "https://geo.example.org/api", "key": "GeoKey0123456789" },
        "placeSuggestion": { "key": "PlaceKey0123" },
        "mapSearch": { "key": "SearchKey42" },
        "helpService": { "baseUrl": "https://help.example.org/" },
        "environments": { "production": { "baseUrl": "https://api.example.org/", "socketServer": "im.example.org",
                                           "socketPort": 7901 },
                          "test": { "socketPort": "7902" } } })");
    EXPECT_EQ(WebServiceSettings::webGeocoderBaseUrl(), QStringLiteral("https://geo.example.org/api/"));
    EXPECT_EQ(WebServiceSettings::webGeocoderAccessKey(), QStringLiteral("GeoKey0123456789"));
    EXPECT_EQ(WebServiceSettings::mapSearchKey(), QStringLiteral("SearchKey42"));
    EXPECT_EQ(WebServiceSettings::mapSearchBaseUrl(), QStringLiteral("https://restapi.amap.com/")) << "built in when absent";
    EXPECT_EQ(ServiceConfiguration::value(QStringLiteral("placeSuggestion.key")), QStringLiteral("PlaceKey0123"));
    EXPECT_EQ(ServiceConfiguration::value(QStringLiteral("helpService.baseUrl")), QStringLiteral("https://help.example.org/"))
        << "the host of the SOS help call";

    const QVariantMap production = ServerEnvironment::productionSetting();
    EXPECT_EQ(production.value(kBaseUrlSetting).toString(), QStringLiteral("https://api.example.org/"));
    EXPECT_EQ(production.value(kSocketServerSetting).toString(), QStringLiteral("im.example.org"));
    EXPECT_EQ(production.value(kSocketPortSetting).toString(), QStringLiteral("7901"));
    EXPECT_EQ(production.value(kUploadBaseUrlSetting).toString(), QStringLiteral("https://file.pendari.app/f/"))
        << "fields the file leaves out keep the built-in preset";
    EXPECT_EQ(ServerEnvironment::testSetting().value(kSocketPortSetting).toString(), QStringLiteral("7902"));
    // The presets above are read directly, whereas socketServer() is checked after the production
    // preset has been registered as the default.
    ServerEnvironment::registerDefaultNetworkSetting();
    EXPECT_EQ(ServerEnvironment::socketServer(), QStringLiteral("im.example.org")) << "the registered production values";

    // What the user defaults hold (the console, a test) comes first.
    WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("ConsoleKey"));
    EXPECT_EQ(WebServiceSettings::webGeocoderAccessKey(), QStringLiteral("ConsoleKey"));
}

TEST_F(ServiceConfigurationTest, BadFilesAndValuesAreRefusedByFieldAndNoKeyIsLogged)
{
    // kept names fields that must still have a value after loading, and refused names fields that
    // the log must mention. An unknown field such as mapSearch.colour is checked through the log
    // alone, as the loop over names below doesn't ask for it.
    struct Case { QByteArray content; QStringList kept; QStringList refused; const char *why; };
    const Case cases[] = {
        {"not json", {}, {}, "not JSON at all"},
        {"[1, 2]", {}, {}, "JSON, but not an object"},
        {QByteArray(ServiceConfiguration::kMaxFileBytes + 1, ' '), {}, {}, "larger than the cap"},
        {R"({"geocoder": {"baseUrl": "ftp://geo.example.org/", "key": "Secret Key With Spaces"}})", {},
         {"geocoder.baseUrl", "geocoder.key"}, "a URL that is not http(s) and a key with spaces"},
        {R"({"geocoder": {"baseUrl": "https://user:pw@geo.example.org/", "key": "Good0123"}})", {"geocoder.key"},
         {"geocoder.baseUrl"}, "credentials in a URL"},
        {R"({"environments": {"production": {"socketPort": 70000, "socketServer": "bad host/x"}}})", {},
         {"environments.production.socketPort", "environments.production.socketServer"}, "a port and host out of range"},
        {R"({"geocoder": {"key": 12345}, "mapSearch": {"colour": "red"}})", {}, {"geocoder.key", "mapSearch.colour"},
         "a key that is no text, an unknown field"},
    };
    // The first three files fail as a whole, so they list no fields but must still leave a log
    // line. In the others a bad field falls alone: with credentials in the URL, geocoder.baseUrl
    // is dropped while geocoder.key beside it stays usable.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Created before writeFile, because the refusals are logged while the file is being
        // reloaded. A new log for each case keeps lines of the previous one out.
        testing_support::CategoryLog log("pendari.settings.services");
        writeFile(c.content);
        for (const char *name : {"geocoder.baseUrl", "geocoder.key", "environments.production.socketPort",
                                 "environments.production.socketServer"}) {
            const bool kept = c.kept.contains(QLatin1String(name));
            EXPECT_EQ(!ServiceConfiguration::value(QLatin1String(name)).isEmpty(), kept) << name;
        }
        // Joined into one text so that a field name or a leaked key is found whichever line holds
        // it.
        const QString lines = log.lines().join(u'\n');
        EXPECT_FALSE(log.lines().isEmpty()) << "a refused file or value is told";
        for (const QString &field : c.refused)
            EXPECT_TRUE(lines.contains(field)) << field.toStdString() << " is named: " << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("Secret Key"))) << "a key is never logged, even a refused one";
        EXPECT_FALSE(lines.contains(QStringLiteral("Good0123")));
    }
}

TEST_F(ServiceConfigurationTest, AMissingKeyIsToldOnceWithTheFieldToSet)
{
    testing_support::CategoryLog log("pendari.settings.services", true);
    // The key is read again and again, but five reads without one may produce a single line, not
    // five.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(WebServiceSettings::webGeocoderAccessKey().isEmpty());
    const QStringList lines = log.lines().filter(QStringLiteral("no key"));
    // Stops the test here if nothing matched, because first() on an empty list is invalid.
    ASSERT_EQ(lines.size(), 1) << log.lines().join(u'|').toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("geocoder.key")));
    EXPECT_TRUE(lines.first().contains(ServiceConfiguration::fileName()));
}
