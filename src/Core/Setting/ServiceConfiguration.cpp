/*
 * Answers service settings by dotted name from a JSON file that is read on first use and then kept
 * in memory. value() takes the lock and, when nothing is loaded yet, has readFile() parse the
 * file. readSection() flattens the known sections into names such as "geocoder.key", and checked()
 * lets a value in only when it has the form its field needs. The loaded values and the names
 * already reported as missing share one state and one mutex. reload() drops the values, so the
 * next value() reads the file again.
 */
#include "Core/Setting/ServiceConfiguration.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <optional>

// The name sits below "pendari.settings", so one logging rule for "pendari.settings*" covers this
// category and the settings manager's.
Q_LOGGING_CATEGORY(lcServices, "pendari.settings.services")

namespace {

// Each kind has its test in checked(); a kind added without a case there is refused, because the
// switch falls out to the empty result.
enum class Kind { Url, Key, Host, Port, Fingerprint };

// The fields a service section may hold, and what each must be.
const QHash<QString, Kind> &serviceFields()
{
    // "appId": the application's identifier registered with a service's key (the static map);
    // "fingerprint": the signing certificate's fingerprint registered with that key.
    static const QHash<QString, Kind> fields{{QStringLiteral("baseUrl"), Kind::Url}, {QStringLiteral("key"), Kind::Key},
                                             {QStringLiteral("appId"), Kind::Key},
                                             {QStringLiteral("fingerprint"), Kind::Fingerprint}};
    return fields;
}

// The fields of one server preset; they differ from those of a service section, so readFile()
// passes the matching table to readSection().
const QHash<QString, Kind> &environmentFields()
{
    static const QHash<QString, Kind> fields{
        {QStringLiteral("baseUrl"), Kind::Url},         {QStringLiteral("uploadBaseUrl"), Kind::Url},
        {QStringLiteral("downloadBaseUrl"), Kind::Url}, {QStringLiteral("webBaseUrl"), Kind::Url},
        {QStringLiteral("socketServer"), Kind::Host},   {QStringLiteral("socketPort"), Kind::Port},
    };
    return fields;
}

const QStringList kServices{QStringLiteral("geocoder"), QStringLiteral("placeSuggestion"), QStringLiteral("mapSearch"),
                            // the store page recommending the application ("appStore.baseUrl")
                            QStringLiteral("appStore"),
                            // the static map pictures of the chat and the location share ("staticMap.baseUrl",
                            // ".key", ".appId", ".fingerprint")
                            QStringLiteral("staticMap"),
                            // the help call "newHelpCall" of the SOS screen ("helpService.baseUrl")
                            QStringLiteral("helpService")};
const QStringList kPresets{QStringLiteral("production"), QStringLiteral("test"), QStringLiteral("simulation")};

// Strict mode makes QUrl report malformed text as invalid instead of repairing it. A text without
// a scheme fails the scheme test, and one with a user name, a query or a fragment is refused even
// though it is a valid URL.
bool isUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty()
           && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

// Accepts 1 to 256 characters, all visible ASCII: codes 0x21 to 0x7e, so blanks, control
// characters and accented letters fail.
bool isKey(const QString &text)
{
    if (text.isEmpty() || text.size() > ServiceConfiguration::kMaxKeyLength)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// Hexadecimal bytes separated by colons ("4D:0A:…").
bool isFingerprint(const QString &text)
{
    // One byte followed by 1 to 63 more, so 2 to 64 bytes in all: "4D:0A" passes, while "4D" and
    // "4D0A" do not.
    static const QRegularExpression bytes(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){1,63}$"));
    return bytes.match(text).hasMatch();
}

bool isHost(const QString &text)
{
    // The scheme only gives QUrl something to parse the host behind; it is not kept.
    const QUrl url(QStringLiteral("tcp://") + text, QUrl::StrictMode);
    // The parsed host must be the whole text, which refuses a port or path: "name:7900" parses to
    // the host "name" and differs. QUrl lowers the case of hosts, hence toLower() on the other
    // side.
    return !text.isEmpty() && url.isValid() && url.host() == text.toLower() && url.port() == -1;
}

// The field's value as text, or nothing when it is not what the field holds.
std::optional<QString> checked(const QJsonValue &value, Kind kind)
{
    if (kind == Kind::Port) {
        // Takes 7900 and "7900" alike. Text that is no number becomes 0 and a JSON value that is
        // no whole number becomes -1, and both fall outside the range tested next.
        const int port = value.isString() ? value.toString().toInt() : value.toInt(-1);
        return port >= 1 && port <= 65535 ? std::optional<QString>(QString::number(port)) : std::nullopt;
    }
    if (!value.isString())
        return std::nullopt;
    // Blanks around the text are dropped before the test and from the stored value; blanks inside
    // a key still make it fail.
    const QString text = value.toString().trimmed();
    switch (kind) {
    case Kind::Url: return isUrl(text) ? std::optional<QString>(text) : std::nullopt;
    case Kind::Key: return isKey(text) ? std::optional<QString>(text) : std::nullopt;
    case Kind::Host: return isHost(text) ? std::optional<QString>(text) : std::nullopt;
    case Kind::Fingerprint: return isFingerprint(text) ? std::optional<QString>(text) : std::nullopt;
    // Ports have returned above; the case is here so that the switch names every Kind.
    case Kind::Port: break;
    }
    return std::nullopt;
}

// Adds the section's accepted fields to into, under prefix, a dot and the field name. A refused
// field leaves no entry, so the other fields of the section still count.
void readSection(const QString &prefix, const QJsonObject &section, const QHash<QString, Kind> &fields,
                 QHash<QString, QString> &into)
{
    for (auto it = section.begin(); it != section.end(); ++it) {
        const QString name = prefix + u'.' + it.key();
        if (!fields.contains(it.key())) {
            qCWarning(lcServices).noquote() << ServiceConfiguration::fileName() << "has an unknown field" << name << "- ignored";
            continue;
        }
        if (const std::optional<QString> text = checked(it.value(), fields.value(it.key())))
            into.insert(name, *text);
        else
            qCWarning(lcServices).noquote() << ServiceConfiguration::fileName() << "field" << name
                                            << "does not hold what it should - ignored";
    }
}

// Returns what the file yields, or an empty table when it is absent, too large, unreadable or not
// a JSON object. An absent file is normal and logs nothing.
QHash<QString, QString> readFile(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.exists())
        return values;
    if (file.size() > ServiceConfiguration::kMaxFileBytes) {
        qCWarning(lcServices).noquote() << path << "is larger than" << ServiceConfiguration::kMaxFileBytes << "bytes - ignored";
        return values;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcServices).noquote() << path << "cannot be read:" << file.errorString();
        return values;
    }
    QJsonParseError error;
    // The read is bounded as well as the size test above, so a file that grows in between still
    // brings in at most 65536 bytes.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(ServiceConfiguration::kMaxFileBytes), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcServices).noquote() << path << "is not a JSON object"
                                        << (error.error != QJsonParseError::NoError
                                                ? QStringLiteral("(%1 at offset %2)").arg(error.errorString()).arg(error.offset)
                                                : QString())
                                        << "- ignored";
        return values;
    }
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (kServices.contains(it.key()) && it.value().isObject()) {
            readSection(it.key(), it.value().toObject(), serviceFields(), values);
        } else if (it.key() == u"environments" && it.value().isObject()) {
            const QJsonObject presets = it.value().toObject();
            for (auto preset = presets.begin(); preset != presets.end(); ++preset) {
                // Preset values get a three-part name, such as "environments.test.socketPort".
                if (kPresets.contains(preset.key()) && preset.value().isObject())
                    readSection(QStringLiteral("environments.") + preset.key(), preset.value().toObject(),
                                environmentFields(), values);
                else
                    qCWarning(lcServices).noquote() << ServiceConfiguration::fileName() << "has no preset"
                                                    << "environments." + preset.key() << "- ignored";
            }
        } else {
            qCWarning(lcServices).noquote() << ServiceConfiguration::fileName() << "has an unknown section" << it.key()
                                            << "- ignored";
        }
    }
    qCInfo(lcServices).noquote() << "service settings from" << path;
    return values;
}

// The state shared by the static methods; they hold mutex while they touch the other members.
struct ConfigurationState
{
    QMutex mutex;
    bool loaded = false;
    QHash<QString, QString> values;
    QSet<QString> toldMissing;
};

ConfigurationState &state() { return platform::Shared<ConfigurationState>::instance(); }

} // namespace

QString ServiceConfiguration::filePath()
{
    return QDir(platform::Paths::preferences()).filePath(fileName());
}

QString ServiceConfiguration::value(const QString &name)
{
    ConfigurationState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.loaded) {
        s.values = readFile(filePath());
        // Set even when the file was absent or refused, so such a file is not tried again at each
        // question, only after reload().
        s.loaded = true;
    }
    return s.values.value(name);
}

void ServiceConfiguration::reportMissingKey(const QString &name)
{
    ConfigurationState &s = state();
    QMutexLocker lock(&s.mutex);
    // The caller decides that the key is missing; this only keeps the log to one line for each
    // name.
    if (s.toldMissing.contains(name))
        return;
    s.toldMissing.insert(name);
    // The service is the part before the first dot: "geocoder.key" gives "geocoder".
    qCWarning(lcServices).noquote() << "no key for" << name.section(u'.', 0, 0)
                                    << "is set, so the service will refuse its requests; set" << name << "in"
                                    << filePath();
}

void ServiceConfiguration::reload()
{
    ConfigurationState &s = state();
    QMutexLocker lock(&s.mutex);
    // toldMissing stays as it is, so a key reported before is not reported again after a reload.
    s.loaded = false;
    s.values.clear();
}
