/*
 * Builds the address sets of the server environments, keeps the chosen one in the user defaults
 * and decides which pages count as the maker's own. A preset starts from built-in addresses, and
 * non-empty values from the service configuration replace them. The production set has to be
 * registered before the getters are used on a fresh installation, or they have nothing to answer
 * from. The getters ask the defaults on each call, and the page check reads the web address
 * through them, so it follows the selected environment.
 */
#include "Core/Network/ServerEnvironment.h"

#include "Core/Setting/ServiceConfiguration.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QHostAddress>

using platform::UserDefaults;

namespace {

constexpr int kDefaultSocketPort = 7900;

// Every set starts with the number 0, which is Production; the callers for other environments
// overwrite it. The port is kept as text like the addresses, so the empty check of the save treats
// the fields alike.
QVariantMap preset(const QString &base, const QString &upload, const QString &download, const QString &web,
                   const QString &socketServer)
{
    return {
        {kEnvironmentSetting, 0},
        {kBaseUrlSetting, base},
        {kUploadBaseUrlSetting, upload},
        {kDownloadBaseUrlSetting, download},
        {kWebBaseUrlSetting, web},
        {kSocketServerSetting, socketServer},
        {kSocketPortSetting, QString::number(kDefaultSocketPort)},
    };
}

const QStringList &allKeys()
{
    static const QStringList keys = {kEnvironmentSetting,  kBaseUrlSetting,      kUploadBaseUrlSetting,
                                     kDownloadBaseUrlSetting, kWebBaseUrlSetting, kSocketServerSetting,
                                     kSocketPortSetting};
    return keys;
}

// The values the console stores; the environment number is stored beside them.
const QStringList &fieldKeys()
{
    static const QStringList keys = {kBaseUrlSetting,    kUploadBaseUrlSetting, kDownloadBaseUrlSetting,
                                     kWebBaseUrlSetting, kSocketServerSetting,  kSocketPortSetting};
    return keys;
}

QString text(const QString &key) { return UserDefaults::standardUserDefaults().stringForKey(key); }

// A preset with the values the deployment's services.json gives for it.
QVariantMap withConfiguredValues(QVariantMap values, const QString &preset)
{
    // The left names are the last part of a configuration path: preset "test" and field "baseUrl"
    // ask for environments.test.baseUrl.
    static const QList<QPair<QString, QString>> fields{
        {QStringLiteral("baseUrl"), kBaseUrlSetting},
        {QStringLiteral("uploadBaseUrl"), kUploadBaseUrlSetting},
        {QStringLiteral("downloadBaseUrl"), kDownloadBaseUrlSetting},
        {QStringLiteral("webBaseUrl"), kWebBaseUrlSetting},
        {QStringLiteral("socketServer"), kSocketServerSetting},
        {QStringLiteral("socketPort"), kSocketPortSetting},
    };
    for (const auto &[field, key] : fields) {
        const QString value = ServiceConfiguration::value(QStringLiteral("environments.%1.%2").arg(preset, field));
        // An empty answer keeps the built-in value, so a deployment may override a single field.
        if (!value.isEmpty())
            values.insert(key, value);
    }
    return values;
}

} // namespace

QVariantMap ServerEnvironment::productionSetting()
{
    return withConfiguredValues(preset(QStringLiteral("https://api.pendari.app/"), QStringLiteral("https://file.pendari.app/f/"),
                                       QStringLiteral("https://file.pendari.app/f/dn1"),
                                       QStringLiteral("https://www.pendari.app/"), QStringLiteral("im.pendari.app")),
                                QStringLiteral("production"));
}

QVariantMap ServerEnvironment::testSetting()
{
    QVariantMap values = preset(QStringLiteral("https://test.pendari.app:7201/helper/"),
                                QStringLiteral("https://test.pendari.app:16401/FileSvr/f/"),
                                QStringLiteral("https://test.pendari.app:16401/FileSvr/f/dn1"),
                                QStringLiteral("https://test.pendari.app:7202/web/"), QStringLiteral("test.pendari.app"));
    values.insert(kEnvironmentSetting, int(Test));
    return withConfiguredValues(values, QStringLiteral("test"));
}

QVariantMap ServerEnvironment::simulationSetting()
{
    // Starts from the production values with their configured overrides, so a configured
    // production API address applies here too. The web address is set after that, or it would
    // still point at production. The simulation configuration comes last and wins over both.
    QVariantMap values = productionSetting();
    values.insert(kEnvironmentSetting, int(Simulation));
    values.insert(kWebBaseUrlSetting, QStringLiteral("https://sim.pendari.app/web/"));
    return withConfiguredValues(values, QStringLiteral("simulation"));
}

void ServerEnvironment::registerDefaultNetworkSetting()
{
    UserDefaults::standardUserDefaults().registerDefaults(productionSetting());
}

QVariantMap ServerEnvironment::getNetworkSetting()
{
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QVariantMap values;
    for (const QString &key : allKeys()) {
        const QVariant value = defaults.objectForKey(key);
        // Keys without a value are left out, so a caller can tell an unset key from an empty text.
        if (value.isValid() && !value.isNull())
            values.insert(key, value);
    }
    return values;
}

QVariantMap ServerEnvironment::settingForEnvironment(int environment, const QVariantMap &custom)
{
    switch (environment) {
    case Production: return productionSetting();
    case Test: return testSetting();
    case Simulation: return simulationSetting();
    default: return custom;
    }
}

QString ServerEnvironment::nameForEnvironment(int environment)
{
    switch (environment) {
    case Production: return QStringLiteral("生产环境");
    case Test: return QStringLiteral("测试环境");
    case Simulation: return QStringLiteral("仿真环境");
    default: return QStringLiteral("自定义");
    }
}

QString ServerEnvironment::saveNetworkSetting(int environment, const QVariantMap &values)
{
    // Valid numbers run from 0 to 3, so -1 and 4 are refused. All checks come before the first
    // write, so a refused save leaves the stored environment as it was.
    if (environment < 0 || environment >= kEnvironmentCount)
        return KRLocalizedString(QStringLiteral("无效环境设置"));
    // The web base may stay empty; the servers the engine and the socket need may not.
    for (const QString &key : fieldKeys()) {
        // A key missing from values reads as empty text and is refused the same way.
        if (key != kWebBaseUrlSetting && values.value(key).toString().isEmpty())
            return KRLocalizedString(QStringLiteral("服务器参数不能为空"));
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(environment, kEnvironmentSetting);
    for (const QString &key : fieldKeys())
        defaults.setObject(values.value(key).toString(), key);
    defaults.synchronize();
    return {};
}

int ServerEnvironment::environment()
{
    return int(UserDefaults::standardUserDefaults().integerForKey(kEnvironmentSetting));
}

QString ServerEnvironment::baseUrl() { return text(kBaseUrlSetting); }
QString ServerEnvironment::uploadBaseUrl() { return text(kUploadBaseUrlSetting); }
QString ServerEnvironment::downloadBaseUrl() { return text(kDownloadBaseUrlSetting); }
QString ServerEnvironment::webBaseUrl() { return text(kWebBaseUrlSetting); }
QString ServerEnvironment::socketServer() { return text(kSocketServerSetting); }
QString ServerEnvironment::socketPort() { return text(kSocketPortSetting); }

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal address parses here and no name is looked up, so any other host name gives a
    // null address and is not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString ServerEnvironment::makerWebHost()
{
    QString host = QUrl(webBaseUrl()).host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    return host;
}

bool ServerEnvironment::isOwnPageOrigin(const QUrl &url)
{
    const QString host = url.host().toLower();
    const QString ownHost = makerWebHost();
    // "https://pendari.app@evil.example/" names the maker only to a reader.
    if (!url.isValid() || host.isEmpty() || ownHost.isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    // A missing port counts as 443. The dot put before the own host keeps notexample.org out while
    // shop.example.org passes for example.org.
    if (scheme == u"https" && url.port(443) == 443)
        return host == ownHost || host.endsWith(QLatin1Char('.') + ownHost);
    // A development server on this machine: exactly the environment's own scheme, host and port.
    const QUrl own(webBaseUrl());
    const QString ownScheme = own.scheme().toLower();
    const int defaultPort = scheme == u"https" ? 443 : 80;
    return isLoopbackHost(host) && host == own.host().toLower() && scheme == ownScheme
           && (scheme == u"http" || scheme == u"https") && url.port(defaultPort) == own.port(defaultPort);
}
