#include "Account/Services/AccountManager.h"

#include "Core/Network/NetworkSession.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Device/SecureStore.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include <tuple>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>

#include <atomic>

Q_LOGGING_CATEGORY(lcAccount, "pendari.account")

using platform::SecureStore;
using platform::UserDefaults;

namespace {

// The cached user and session bytes of this process. The session lock guards these fields
// only: it is never held across a call to the secure store or the disk, so a slow keychain
// never makes another thread wait for the session, and nothing that runs meanwhile can find
// the fields half changed.
struct SessionState
{
    QMutex mutex; // the session lock
    bool userLoaded = false;
    KorvaIMPositionUserInfoPtr user;
    std::optional<std::optional<QByteArray>> authData; // outer: decoded yet
    quint64 authGeneration = 0; // moves on with every new code, so a decode of an older one is dropped

    QMutex saveMutex; // keeps the stored user in the order of the saves; readers never take it
    std::atomic<bool> migrated{false};
    QMutex migrationMutex;
};

SessionState &state()
{
    return platform::Shared<SessionState>::instance();
}

// Empty before the file layout is set up: the user is never written beside the working directory.
QString documentPath(const QString &name)
{
    const QString documents = LocalFileManager::documentDirectory();
    return documents.isEmpty() ? QString() : QDir(documents).filePath(name);
}

// Installations before the secure store kept the code and password in plain defaults.
void moveSecretOutOfDefaults(const QString &item)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    const QVariant plain = defaults.objectForKey(item);
    if (!plain.isValid())
        return;
    if (!plain.isNull() && !plain.toString().isEmpty() && !SecureStore::defaultStore().stringForItem(item)
        && !SecureStore::defaultStore().setString(plain.toString(), item)) {
        // Left where it is until the secure store takes it: the defaults' copy is the only one.
        qCWarning(lcAccount).noquote() << "could not move" << item << "into the secure store";
        return;
    }
    defaults.removeObjectForKey(item);
    defaults.synchronize();
    qCInfo(lcAccount).noquote() << "moved" << item << "into the secure store";
}

// Once per process, before the first secret is read.
void migratePlainSecrets(SessionState &s)
{
    if (s.migrated.load())
        return;
    QMutexLocker lock(&s.migrationMutex);
    if (s.migrated.load())
        return;
    moveSecretOutOfDefaults(kUserLogAuthCodeItem);
    moveSecretOutOfDefaults(kUserLogPasswordItem);
    s.migrated = true;
}

SessionState &secrets()
{
    SessionState &s = state();
    migratePlainSecrets(s);
    return s;
}

bool writeUserArchive(const KorvaIMPositionUserInfo &user)
{
    const QString path = documentPath(kLoggedUserInfoFileName);
    if (path.isEmpty()) {
        qCWarning(lcAccount) << "cannot store the user: no documents folder";
        return false;
    }
    // Phone, real name, birthday, blood type and emergency contacts: the user's own to read.
    QString error;
    const bool ok = platform::KeyedArchiver::archiveRootObject(user.encodeWithCoder(), path,
                                                               QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error);
    if (!ok)
        qCWarning(lcAccount).noquote() << "cannot store the user:" << error;
    return ok;
}

KorvaIMPositionUserInfoPtr readUserArchive()
{
    const QString path = documentPath(kLoggedUserInfoFileName);
    if (path.isEmpty())
        return nullptr;
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap archive = root->toMap();
    KorvaIMPositionUserInfoPtr user = KorvaIMPositionUserInfo::initWithCoder(archive);
    const QString item = AccountManager::openApiTokenItem(user->uid);
    const QString legacy = KorvaIMPositionUserInfo::legacyOpenApiToken(archive);
    if (!legacy.isEmpty()) {
        // An archive from before the keychain: the token moves there and leaves the file, only
        // once the keychain holds it. Till the file is rewritten the token is read from it.
        if (SecureStore::defaultStore().setString(legacy, item) && writeUserArchive(*user))
            qCInfo(lcAccount) << "moved the archive's token into the secure store";
    }
    user->openApiToken = SecureStore::defaultStore().stringForItem(item).value_or(legacy);
    return user;
}

void storeOpenApiToken(const KorvaIMPositionUserInfo &user)
{
    const QString item = AccountManager::openApiTokenItem(user.uid);
    // Unstored, the session goes on and a restart asks for the login again.
    if (user.openApiToken.isEmpty())
        std::ignore = SecureStore::defaultStore().removeItem(item);
    else
        std::ignore = SecureStore::defaultStore().setString(user.openApiToken, item);
}

QVariantMap readUserLevels()
{
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(documentPath(kUserLevelFileName));
    return root ? root->toMap() : QVariantMap();
}

void writeUserLevels(const QVariantMap &levels)
{
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(levels, documentPath(kUserLevelFileName), &error))
        qCWarning(lcAccount).noquote() << "cannot store the user levels:" << error;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // not hexadecimal: meaningless, as the server never sends it
}

} // namespace

// ---- login flag and user

void AccountManager::setHasLoggedIn(bool loggedIn)
{
    if (!loggedIn)
        saveAuthCode(std::nullopt);
    auto &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(loggedIn, kUserHasLoggedFlagKey);
    defaults.synchronize();
}

bool AccountManager::hasLoggedIn()
{
    return UserDefaults::standardUserDefaults().boolForKey(kUserHasLoggedFlagKey) && loggedInUserInfo();
}

KorvaIMPositionUserInfoPtr AccountManager::loggedInUserInfo()
{
    SessionState &s = secrets();
    const auto usable = [](const KorvaIMPositionUserInfoPtr &user) { return user && user->uid != 0 ? user : nullptr; };
    {
        QMutexLocker lock(&s.mutex);
        if (s.userLoaded || s.user)
            return usable(s.user);
    }
    // Read without the lock (the token comes from the keychain); the first reader's object,
    // or a save made meanwhile, is the one everybody shares.
    KorvaIMPositionUserInfoPtr read = readUserArchive();
    QMutexLocker lock(&s.mutex);
    if (!s.userLoaded && !s.user) {
        s.user = std::move(read);
        s.userLoaded = true;
    }
    return usable(s.user);
}

KorvaIMPositionUserInfoPtr AccountManager::currentLoginUserInfo()
{
    return hasLoggedIn() ? loggedInUserInfo() : nullptr;
}

qint64 AccountManager::loggedInUid()
{
    const auto user = loggedInUserInfo();
    return user ? user->uid : 0;
}

qint64 AccountManager::currentLoginUid()
{
    const auto user = currentLoginUserInfo();
    return user ? user->uid : 0;
}

bool AccountManager::saveLoggedUserInfo(const KorvaIMPositionUserInfoPtr &user)
{
    SessionState &s = secrets();
    QMutexLocker saving(&s.saveMutex);
    loggedInUserInfo(); // a first save still compares with the stored user
    bool anotherUser = false;
    bool keeps = false;
    {
        QMutexLocker lock(&s.mutex);
        if (s.user && user && user->uid == s.user->uid) {
            // A record that never heard the signature (a log-in reply) keeps the one known.
            if (!user->signature)
                user->signature = s.user->signature;
            s.user->copyPropertiesFromSourceObject(*user);
        } else {
            anotherUser = s.user != nullptr;
            s.user = user;
        }
        s.userLoaded = true;
        keeps = s.user != nullptr;
    }
    if (anotherUser)
        saveAccountPassword(std::nullopt); // another user's password is not this one's
    if (keeps) {
        const bool written = writeUserArchive(*user);
        storeOpenApiToken(*user);
        // Chats and lists look the user up in the contacts store like anyone else. A record
        // that never heard the signature keeps the one the row has.
        if (auto contacts = ContactMananger::manager()) {
            const KorvaIMUserInfoPtr row = KorvaIMUserInfo::fromPositionUserInfo(*user);
            if (!user->signature)
                if (const auto stored = std::dynamic_pointer_cast<KorvaIMUserInfo>(contacts->userInfoByUserId(user->uid)))
                    row->setSignature(stored->signature());
            contacts->saveUserInfo(row);
        }
        return written;
    }
    setHasLoggedIn(false);
    return true;
}

bool AccountManager::isMyUserId(qint64 userId)
{
    if (userId <= 0)
        return false;
    const KorvaIMPositionUserInfoPtr user = loggedInUserInfo();
    return user && user->uid == userId;
}

// ---- secrets

void AccountManager::saveAuthCode(const std::optional<QString> &authCode)
{
    SessionState &s = secrets();
    const auto forgetDecoded = [&s] {
        QMutexLocker lock(&s.mutex);
        ++s.authGeneration;
        s.authData.reset();
    };
    // Before: readers decode the new code while the keychain is written. After: a decode of
    // the old code that raced the write is dropped.
    forgetDecoded();
    // Unstored, the session goes on and a restart asks for the login again.
    std::ignore = SecureStore::defaultStore().setString(authCode, kUserLogAuthCodeItem);
    forgetDecoded();
}

QString AccountManager::authCode()
{
    secrets();
    return SecureStore::defaultStore().stringForItem(kUserLogAuthCodeItem).value_or(QStringLiteral(""));
}

std::optional<QByteArray> AccountManager::authData()
{
    SessionState &s = secrets();
    quint64 generation = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (s.authData)
            return *s.authData;
        generation = s.authGeneration;
    }
    const std::optional<QByteArray> decoded =
        dataFromHexString(SecureStore::defaultStore().stringForItem(kUserLogAuthCodeItem));
    QMutexLocker lock(&s.mutex);
    if (generation == s.authGeneration)
        s.authData = decoded;
    return decoded;
}

void AccountManager::saveAccountPassword(const std::optional<QString> &password)
{
    secrets();
    std::ignore = SecureStore::defaultStore().setString(password, kUserLogPasswordItem); // asked again when needed
}

std::optional<QString> AccountManager::accountPassword()
{
    secrets();
    return SecureStore::defaultStore().stringForItem(kUserLogPasswordItem);
}

std::optional<QByteArray> AccountManager::dataFromHexString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size() / 2);
    for (qsizetype i = 0; i + 1 < utf8.size(); i += 2)
        bytes.append(char((hexValue(utf8[i]) << 4) | hexValue(utf8[i + 1])));
    return bytes;
}

QString AccountManager::hex2StringForData(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex());
}

QString AccountManager::openApiTokenItem(qint64 userId)
{
    return QStringLiteral("openApiToken-%1").arg(userId);
}

// ---- login count

QString AccountManager::versionLogCountKey()
{
    qint64 uid = 0;
    {
        SessionState &s = state();
        QMutexLocker lock(&s.mutex);
        if (s.user)
            uid = s.user->uid;
    }
    return QStringLiteral("versionLogCount-%1-%2").arg(uid).arg(QCoreApplication::applicationVersion());
}

quint32 AccountManager::loggedInCountForCurrentVersion()
{
    return quint32(UserDefaults::standardUserDefaults().integerForKey(versionLogCountKey()));
}

void AccountManager::addLogCountForCurrentVersion()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(qint64(loggedInCountForCurrentVersion()) + 1, versionLogCountKey());
    defaults.synchronize();
}

// ---- bound accounts

QVariantList AccountManager::thirdPartiesList()
{
    QFile file(QStringLiteral(":/plist/ThirdParties.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).toVariant().toList();
}

QStringList AccountManager::iconNamesOfThirdParty()
{
    const KorvaIMPositionUserInfoPtr user = loggedInUserInfo();
    const QStringList values = user ? QStringList{user->phone, user->qqAccount, user->weichatAccount,
                                                  user->sinaAccount, user->openApiToken}
                                    : QStringList(5);
    const bool loggedIn = hasLoggedIn();
    const QVariantList rows = thirdPartiesList();
    QStringList icons;
    for (qsizetype i = 0; i < rows.size() && i < values.size(); ++i) {
        const QString icon = rows[i].toMap().value(QStringLiteral("iconName")).toString();
        icons.prepend(!loggedIn || values[i].isEmpty() ? QStringLiteral("%1_selected").arg(icon) : icon);
    }
    return icons;
}

// ---- level

void AccountManager::archiveUserLevel()
{
    const KorvaIMPositionUserInfoPtr user = currentLoginUserInfo();
    if (!user)
        return;
    QVariantMap levels = readUserLevels();
    levels.insert(QString::number(user->uid), user->level);
    writeUserLevels(levels);
}

void AccountManager::setInitialValueOfLevel()
{
    if (!hasLoggedIn())
        return;
    const KorvaIMPositionUserInfoPtr user = loggedInUserInfo();
    QVariantMap levels = readUserLevels();
    const QString key = QString::number(user->uid);
    if (levels.value(key).toInt() != 0)
        return;
    levels.insert(key, 1);
    writeUserLevels(levels);
}

// ---- network view

void AccountManager::installNetworkSession()
{
    NetworkSession::setProvider([] {
        NetworkSessionState session;
        const KorvaIMPositionUserInfoPtr user = loggedInUserInfo();
        session.hasLoggedIn = hasLoggedIn();
        session.storedUserId = user ? user->uid : 0;
        session.openApiToken = user ? user->openApiToken : QString();
        session.authCode = authCode();
        return session;
    });
}

void AccountManager::installMessagingSession()
{
    MessagingAccount &account = MessagingAccount::shared();
    account.storedUserId = [] {
        const KorvaIMPositionUserInfoPtr user = loggedInUserInfo();
        return user ? user->uid : qint64(0);
    };
    account.authCode = [] { return authCode(); };
    account.authData = [] { return authData(); };
}
