/*
 * Keeps the logged-in user's emergency card in a file per user, and refreshes it from the server.
 * The file holds name, birthday, blood type and contacts. The phone number belongs to the account:
 * it is read from there with the card and written back there on saving. Saving and refreshing both
 * end in writeCardArchive, which replaces the whole file. A user id of 0 means nobody is logged
 * in, and then nothing is read or written.
 */
#include "Safety/Emergency/EmergencyCardStore.h"

#include "Core/Account/AccountManager.h"
#include "Messaging/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Tools/File/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

#include <filesystem>
#include <system_error>

namespace {

Q_LOGGING_CATEGORY(lcEmergencyCard, "pendari.safety.card")

const QString kCardRealName = QStringLiteral("realName");
// These keys are shared by writing and reading; after a change to one, that field of a card
// already on disk is no longer found.
const QString kCardBirthday = QStringLiteral("birthday");
const QString kCardBloodType = QStringLiteral("bloodType");
const QString kCardContacts = QStringLiteral("emergencyContactsNew");

// Gives 0 both when nobody is logged in and when the account has no user info.
qint64 emergencyCardUid()
{
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    return user ? user->uid : 0;
}

QVariantMap storedCardArchive(qint64 uid)
{
    // When the archiver returns nothing, the caller gets an empty map, so the fields read from it
    // come out empty and no error is raised.
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(EmergencyCardStore::filePathForUser(uid));
    return root ? root->toMap() : QVariantMap();
}

bool writeCardArchive(qint64 uid, const EmergencyCardProfile &profile)
{
    const QString path = EmergencyCardStore::filePathForUser(uid);
    // Opening a file does not create its directory, and a user's first card may find none.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVariantMap archive{{kCardRealName, profile.realName},
                        {kCardBloodType, profile.bloodType},
                        {kCardContacts, profile.emergencyContactsNew}};
    // Stored as milliseconds since 1970, so midnight UTC on 2 January 1970 becomes 86400000.
    // Without a valid birthday the key is left out, which loggedInProfile reads as no birthday.
    if (profile.birthday && profile.birthday->isValid())
        archive.insert(kCardBirthday, profile.birthday->toMSecsSinceEpoch());
    // Name, birthday, blood type and contacts: readable by this user only, from the first byte
    // on, then moved over the old card in one step.
    const QString temporary = path + QStringLiteral(".tmp");
    // NewOnly refuses an existing file, so one left by an interrupted write has to go first.
    // Creating the file anew also makes the owner-only permissions apply from the start.
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcEmergencyCard) << "the emergency card could not be stored:" << file.errorString();
        return false;
    }
    const QByteArray bytes = platform::KeyedArchiver::archivedData(archive);
    // A short write counts as a failure: if 150 of 200 bytes go out, the rename is skipped and the
    // old card stays. The flush brings out errors of buffered data before the move.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do. The
    // error code overload reports a failure without throwing, and the temporary file lies beside
    // the card, so the move stays in one directory.
    std::error_code renamed;
    if (written)
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), renamed);
    if (!written || renamed) {
        qCWarning(lcEmergencyCard) << "the emergency card could not be stored";
        // The leftover holds personal data, so it is not kept after a failure.
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace

bool EmergencyCardProfile::isComplete() const
{
    // The phone counts too, although the card's file does not hold it. Of the birthday only
    // presence and validity are tested, so time 0 passes.
    return !emergencyContactsNew.isEmpty() && !realName.isEmpty() && !phone.isEmpty() && birthday && birthday->isValid()
           && !bloodType.isEmpty();
}

EmergencyCardProfile EmergencyCardProfile::fromUserInfo(const KorvaIMUserInfo &user)
{
    EmergencyCardProfile profile;
    profile.realName = user.realName;
    profile.phone = user.phone;
    // A profile of the server always has a birthday: a missing one is time 0.
    profile.birthday = user.birthday.isValid() ? user.birthday : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    profile.bloodType = user.bloodType;
    profile.emergencyContactsNew = user.emergencyContactsNew;
    return profile;
}

QString EmergencyCardStore::filePathForUser(qint64 uid)
{
    // User 42 gets /user42/emergencyCard below the document directory, which keeps the cards of
    // several accounts on one device apart.
    return LocalFileManager::documentDirectory() + QStringLiteral("/user%1/emergencyCard").arg(uid);
}

// Joins the card's file with the phone of the account. Logged out, every field is empty; logged in
// without a card, the phone can still be filled.
EmergencyCardProfile EmergencyCardStore::loggedInProfile()
{
    EmergencyCardProfile profile;
    const qint64 uid = emergencyCardUid();
    if (uid == 0)
        return profile;
    const QVariantMap archive = storedCardArchive(uid);
    profile.realName = archive.value(kCardRealName).toString();
    profile.bloodType = archive.value(kCardBloodType).toString();
    profile.emergencyContactsNew = archive.value(kCardContacts).toString();
    // A missing key would convert to 0 and show up as a birthday in 1970, so its presence is
    // tested first.
    if (archive.contains(kCardBirthday))
        profile.birthday = QDateTime::fromMSecsSinceEpoch(archive.value(kCardBirthday).toLongLong(), QTimeZone::utc());
    if (const auto user = AccountManager::loggedInUserInfo())
        profile.phone = user->phone;
    return profile;
}

bool EmergencyCardStore::hasStoredProfile()
{
    const qint64 uid = emergencyCardUid();
    // Tells only that a file exists, not that it can be read or that the card is complete.
    return uid != 0 && QFileInfo::exists(filePathForUser(uid));
}

// The card is written first, so a failed write leaves the account's phone untouched. The result
// speaks for the card's file alone.
bool EmergencyCardStore::saveLoggedInProfile(const EmergencyCardProfile &profile)
{
    const qint64 uid = emergencyCardUid();
    if (uid == 0 || !writeCardArchive(uid, profile))
        return false;
    if (const auto stored = AccountManager::loggedInUserInfo(); stored && stored->phone != profile.phone) {
        // The change is made on a copy, so other holders of the current user object do not see it
        // altered. An unchanged phone skips this and the account is not saved again.
        auto changed = std::make_shared<KorvaIMPositionUserInfo>(*stored);
        changed->phone = profile.phone;
        AccountManager::saveLoggedUserInfo(changed);
    }
    return true;
}

bool EmergencyCardStore::saveEmergencyContacts(const QString &list)
{
    // The file is replaced as a whole, so the other fields are read first and written back with
    // the new list. Storing the list alone would erase the name, birthday and blood type.
    EmergencyCardProfile profile = loggedInProfile();
    profile.emergencyContactsNew = list;
    return saveLoggedInProfile(profile);
}

void EmergencyCardStore::refreshFromServer(std::function<void(bool loaded)> done)
{
    const qint64 uid = emergencyCardUid();
    if (uid == 0) {
        // Posted and not called directly, so the caller is not re-entered from within its own
        // call.
        if (done)
            platform::Dispatch::asyncOnMain([done] { done(false); });
        return;
    }
    KorvaIMUserInfo::loadUserInfoById(uid, [uid, done](qint32 code, const QString &, const std::optional<QVariantMap> &user) {
        bool loaded = false;
        // The account can change while the request runs. If the answer for user 42 arrives after
        // user 57 has logged in, nothing is written and done gets false.
        if (code == 0 && user && emergencyCardUid() == uid) {
            const KorvaIMUserInfoPtr full = KorvaIMUserInfo::initWithDictionary(*user);
            EmergencyCardProfile profile = EmergencyCardProfile::fromUserInfo(*full);
            if (const auto account = AccountManager::loggedInUserInfo(); profile.phone.isEmpty() && account)
                profile.phone = account->phone;
            // The server's values replace the local card entirely. The result is true only once
            // they are on disk, not merely received.
            loaded = writeCardArchive(uid, profile);
        }
        if (done)
            platform::Dispatch::runOnMain([done, loaded] { done(loaded); });
    });
}
