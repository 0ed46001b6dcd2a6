#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class KorvaIMUserInfo;
class KorvaIMPositionUserInfo;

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
    // The card the logged-in user's record holds.
    static EmergencyCardProfile fromAccount(const KorvaIMPositionUserInfo &account);
};

// The logged-in user's card as the user's record holds it (AccountManager, stored with the user
// and readable by that user alone), filled from the server's profile and by the card's saves,
// so the SOS screen and the profile judge it alike without a network. Main thread.
class EmergencyCardStore
{
public:
    // The logged-in user's card; empty without a logged-in user.
    static EmergencyCardProfile loggedInProfile();
    // Whether the record holds a card at all, from the server's profile or a save.
    static bool hasStoredProfile();
    // Writes the card onto the logged-in user's record, phone included; false when the record
    // could not be stored (it stays as it was then) or nobody is logged in.
    static bool saveLoggedInProfile(const EmergencyCardProfile &profile);
    // Only the contacts change (a contact deleted on the card).
    static bool saveEmergencyContacts(const QString &list);
    // Loads the user's profile from the server and keeps its card fields; `done` with whether
    // it arrived (on the main thread).
    static void refreshFromServer(std::function<void(bool loaded)> done);

    // Where earlier versions kept the card beside the record; it is folded into the record and
    // removed when read.
    static QString filePathForUser(qint64 uid);
};
