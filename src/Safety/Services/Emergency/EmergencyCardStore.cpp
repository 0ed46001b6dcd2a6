/*
 * Reads and writes the emergency card as a set of fields on the logged-in user's record, with
 * AccountManager doing the storing. Both reading calls first fold a leftover card file into that
 * record, so a read can also write to disk and remove the file. Saves copy the record, change the
 * copy and hand it to AccountManager, then save the earlier copy back if that fails. A server
 * refresh ends in the same save, after checking that the user who asked is still the one logged
 * in.
 */
#include "Safety/Services/Emergency/EmergencyCardStore.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QVariantMap>

namespace {

Q_LOGGING_CATEGORY(lcEmergencyCard, "pendari.safety.card")

const QString kCardRealName = QStringLiteral("realName");
const QString kCardBirthday = QStringLiteral("birthday");
const QString kCardBloodType = QStringLiteral("bloodType");
const QString kCardContacts = QStringLiteral("emergencyContactsNew");

// Gives null when nobody is logged in, and each caller tests for that before touching the record.
KorvaIMPositionUserInfoPtr emergencyCardAccount()
{
    return AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
}

// Overwrites all five card fields, blanks included, so a caller changing one field must start from
// a profile already filled with the current values.
void applyCard(const EmergencyCardProfile &profile, KorvaIMPositionUserInfo &account)
{
    account.realName = profile.realName;
    account.phone = profile.phone;
    // The record holds a card only with a birthday; time 0 is the card's "not filled in".
    account.birthday = profile.birthday && profile.birthday->isValid() ? *profile.birthday
                                                                       : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    account.bloodType = profile.bloodType;
    account.emergencyContactsNew = profile.emergencyContactsNew;
}

// Stores the record changed by `change`; a record that cannot be written is put back as it
// was, so the session never holds what the disk does not.
bool storeAccountChange(const KorvaIMPositionUserInfoPtr &account, const std::function<void(KorvaIMPositionUserInfo &)> &change)
{
    // The session's record is changed in place by a save: keep a copy of it as it was.
    const auto before = std::make_shared<KorvaIMPositionUserInfo>(*account);
    // The edit goes to a second copy, which leaves both the session's record and `before`
    // untouched until the save is attempted.
    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*account);
    change(*changed);
    if (AccountManager::saveLoggedUserInfo(changed))
        return true;
    qCWarning(lcEmergencyCard) << "the emergency card could not be stored";
    AccountManager::saveLoggedUserInfo(before);
    return false;
}

// An earlier version's card file: its fields fill a record that holds no card yet, and the file
// goes once the record holding them is stored.
void foldStoredCardFile(const KorvaIMPositionUserInfoPtr &account)
{
    // The order here protects the old card: the file is removed only after the store succeeded,
    // and a failed store returns early so that the next read tries again. A record that already
    // holds a card wins over the file, whose fields are then not read.
    const QString path = EmergencyCardStore::filePathForUser(account->uid);
    if (!QFile::exists(path))
        return;
    if (!account->hasEmergencyCard()) {
        // A failed unarchive or a value that is not a map ends up as an empty map, so one
        // isEmpty() test covers both.
        const QVariantMap archive = platform::KeyedArchiver::unarchiveObjectWithFile(path).value_or(QVariant()).toMap();
        if (!archive.isEmpty()) {
            EmergencyCardProfile profile;
            profile.realName = archive.value(kCardRealName).toString();
            // applyCard writes the phone too, so the record's own number is carried over; left
            // unset, it would be blanked.
            profile.phone = account->phone;
            // Stored as milliseconds since the epoch and read in UTC: 86400000 gives 2 January
            // 1970.
            if (archive.contains(kCardBirthday))
                profile.birthday = QDateTime::fromMSecsSinceEpoch(archive.value(kCardBirthday).toLongLong(), QTimeZone::utc());
            profile.bloodType = archive.value(kCardBloodType).toString();
            profile.emergencyContactsNew = archive.value(kCardContacts).toString();
            if (!storeAccountChange(account, [&profile](KorvaIMPositionUserInfo &user) { applyCard(profile, user); }))
                return;
        }
    }
    QFile::remove(path);
}

} // namespace

bool EmergencyCardProfile::isComplete() const
{
    // The optional is tested before its date is read, and one holding an invalid date counts as no
    // birthday.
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

EmergencyCardProfile EmergencyCardProfile::fromAccount(const KorvaIMPositionUserInfo &account)
{
    EmergencyCardProfile profile;
    profile.realName = account.realName;
    profile.phone = account.phone;
    profile.birthday = account.birthday;
    profile.bloodType = account.bloodType;
    profile.emergencyContactsNew = account.emergencyContactsNew;
    return profile;
}

// For uid 42 the path ends in "/user42/emergencyCard". arg() applies to the literal alone, so a
// "%1" in the directory's name would stay as it is.
QString EmergencyCardStore::filePathForUser(qint64 uid)
{
    return LocalFileManager::documentDirectory() + QStringLiteral("/user%1/emergencyCard").arg(uid);
}

EmergencyCardProfile EmergencyCardStore::loggedInProfile()
{
    KorvaIMPositionUserInfoPtr account = emergencyCardAccount();
    if (!account)
        return {};
    foldStoredCardFile(account);
    // Fetched again after the fold, which may have saved a changed record, and tested for null
    // again.
    account = AccountManager::loggedInUserInfo();
    return account ? EmergencyCardProfile::fromAccount(*account) : EmergencyCardProfile();
}

bool EmergencyCardStore::hasStoredProfile()
{
    const KorvaIMPositionUserInfoPtr account = emergencyCardAccount();
    if (!account)
        return false;
    // Folding first lets a card that exists only in the old file count as stored.
    foldStoredCardFile(account);
    const KorvaIMPositionUserInfoPtr now = AccountManager::loggedInUserInfo();
    return now && now->hasEmergencyCard();
}

bool EmergencyCardStore::saveLoggedInProfile(const EmergencyCardProfile &profile)
{
    const KorvaIMPositionUserInfoPtr account = emergencyCardAccount();
    if (!account)
        return false;
    // The lambda runs before storeAccountChange returns, so holding `profile` by reference is
    // enough.
    return storeAccountChange(account, [&profile](KorvaIMPositionUserInfo &user) { applyCard(profile, user); });
}

bool EmergencyCardStore::saveEmergencyContacts(const QString &list)
{
    // Since a save replaces every card field, the current card is loaded first and only its
    // contacts are swapped.
    EmergencyCardProfile profile = loggedInProfile();
    profile.emergencyContactsNew = list;
    return saveLoggedInProfile(profile);
}

void EmergencyCardStore::refreshFromServer(std::function<void(bool loaded)> done)
{
    const KorvaIMPositionUserInfoPtr account = emergencyCardAccount();
    if (!account) {
        // Queued instead of called directly, so `done` does not run inside the caller's own call.
        if (done)
            platform::Dispatch::asyncOnMain([done] { done(false); });
        return;
    }
    // The uid is kept by value to recognise the user when the reply comes.
    const qint64 uid = account->uid;
    KorvaIMUserInfo::loadUserInfoById(uid, [uid, done](qint32 code, const QString &, const std::optional<QVariantMap> &user) {
        platform::Dispatch::runOnMain([uid, done, code, user] {
            bool loaded = false;
            const KorvaIMPositionUserInfoPtr now = emergencyCardAccount();
            // The login may have changed while the request ran; without the uid comparison, one
            // user's card could be written onto another's record.
            if (code == 0 && user && now && now->uid == uid) {
                const KorvaIMUserInfoPtr full = KorvaIMUserInfo::initWithDictionary(*user);
                EmergencyCardProfile profile = EmergencyCardProfile::fromUserInfo(*full);
                // An empty phone in the reply must not erase the number the record has.
                if (profile.phone.isEmpty())
                    profile.phone = now->phone;
                // `done` gets true only when the card was also stored, not merely received.
                loaded = saveLoggedInProfile(profile);
            }
            if (done)
                done(loaded);
        });
    });
}
