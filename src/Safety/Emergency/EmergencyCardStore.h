#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class KorvaIMUserInfo;

// What the emergency information card holds of a user's profile.
struct EmergencyCardProfile
{
    QString realName;
    QString phone;
    std::optional<QDateTime> birthday;
    QString bloodType;
    // The contacts' list form (NSEmergencyUser).
    QString emergencyContactsNew;

    // Contacts, real name, phone, a birthday and a blood type.
    bool isComplete() const;
    // The card fields of a profile read from the server.
    static EmergencyCardProfile fromUserInfo(const KorvaIMUserInfo &user);
};

// The logged-in user's card as last saved or loaded, kept in the user's folder
// ("Documents/user<id>/emergencyCard", a keyed archive written whole), so the SOS screen knows
// it without a network. The phone is the account's own (AccountManager). Main thread.
class EmergencyCardStore
{
public:
    // The logged-in user's card; empty without a logged-in user.
    static EmergencyCardProfile loggedInProfile();
    // Whether a card of the logged-in user was ever stored here.
    static bool hasStoredProfile();
    // Writes the card of the logged-in user and gives the account the phone; false when the
    // file could not be written (nothing changed then) or nobody is logged in.
    static bool saveLoggedInProfile(const EmergencyCardProfile &profile);
    // Only the contacts change (a contact deleted on the card).
    static bool saveEmergencyContacts(const QString &list);
    // Loads the user's profile from the server and keeps its card fields; `done` with whether
    // it arrived (on the main thread).
    static void refreshFromServer(std::function<void(bool loaded)> done);

    static QString filePathForUser(qint64 uid);
};
