#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The seven keys of the server environment in the standard user defaults. Every network
// component reads its addresses from them; nothing is compiled into the network code.
inline const QString kEnvironmentSetting = QStringLiteral("kEnvironmentSetting");
inline const QString kBaseUrlSetting = QStringLiteral("kBaseUrlSetting");
inline const QString kUploadBaseUrlSetting = QStringLiteral("kUploadBaseUrlSetting");
inline const QString kDownloadBaseUrlSetting = QStringLiteral("kDownloadBaseUrlSetting");
inline const QString kWebBaseUrlSetting = QStringLiteral("kWebBaseUrlSetting");
inline const QString kSocketServerSetting = QStringLiteral("kSocketServerSetting");
inline const QString kSocketPortSetting = QStringLiteral("kSocketPortSetting");

// The environments the console offers, the production values registered at start-up, and the
// validated save of the console. A saved switch reaches HTTP engines created afterwards and
// the socket at its next connection.
class ServerEnvironment
{
public:
    enum Environment { Production = 0, Test = 1, Simulation = 2, Custom = 3 };
    static constexpr int kEnvironmentCount = 4;

    // Registers the production values as the standard user defaults' defaults.
    static void registerDefaultNetworkSetting();
    // The current value of each of the seven keys that has one.
    static QVariantMap getNetworkSetting();

    static QVariantMap productionSetting();
    static QVariantMap testSetting();
    static QVariantMap simulationSetting();
    // The values an environment shows: a preset, or custom for any other number.
    static QVariantMap settingForEnvironment(int environment, const QVariantMap &custom);
    static bool isEditable(int environment) { return environment != Production; }
    static QString nameForEnvironment(int environment);

    // Validates and stores an environment and its six values (keys as above). Answers the
    // message to show when refused, or the empty text once stored.
    static QString saveNetworkSetting(int environment, const QVariantMap &values);

    static int environment();
    static QString baseUrl();
    static QString uploadBaseUrl();
    static QString downloadBaseUrl();
    static QString webBaseUrl();
    // The web address's host without a leading "www.".
    static QString makerWebHost();
    // The maker's own pages, the only ones told the user's id or taken commands from: https on
    // the default port, the maker's web host or a dot-bounded subdomain of it, no user-info.
    // The environment's own server on a loopback address (development) passes with its exact
    // scheme and port.
    static bool isOwnPageOrigin(const QUrl &url);
    static QString socketServer();
    static QString socketPort();
};
