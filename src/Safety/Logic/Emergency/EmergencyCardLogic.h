#pragma once

#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Safety/Services/Emergency/NSEmergencyUser.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The emergency information card without widgets: the four basic values as the rows show
// them, the birthday, the contacts in card order and the checks and texts of a save. It reads
// the profile once and works on its own copies; only a save that the server accepted (or a
// deleted contact) reaches the stored profile.
class EmergencyCardLogic
{
public:
    enum Row : int { RealNameRow = 0, PhoneRow = 1, BirthdayRow = 2, BloodTypeRow = 3 };
    static constexpr int kMaxContacts = 3;
    static constexpr quint64 kFirstContactId = 100;

    EmergencyCardLogic() = default;
    explicit EmergencyCardLogic(const EmergencyCardProfile &profile);

    // "未填写" for an empty value.
    static QString stringByCheckString(const QString &text);
    // The value to edit: "未填写" gives the empty text.
    static QString stringFromString(const QString &text);
    // "yyyy-M-d"; absent or at time 0 "未填写".
    static QString birthdayText(const std::optional<QDateTime> &birthday);

    // The value a basic row shows.
    QString rowValue(int row) const;
    void setRowValue(int row, const QString &value);
    std::optional<QDateTime> birthday() const { return m_birthday; }
    void setBirthday(const QDateTime &date);

    const QList<NSEmergencyUserPtr> &contacts() const { return m_contacts; }
    // The add row follows the contacts while fewer than three are held.
    bool hasAddRow() const { return m_contacts.size() < kMaxContacts; }
    int contactSectionCount() const { return int(m_contacts.size()) + (hasAddRow() ? 1 : 0); }
    // A finished contact: it replaces the one with its id, else it is added with a fresh id.
    void addEmergencyUser(const NSEmergencyUserPtr &user);
    // False when no contact has its id.
    bool removeEmergencyUser(const NSEmergencyUserPtr &user);
    bool isAddedPhoneNumber(const QString &phone) const;
    std::optional<int> indexOfUserId(quint64 id) const;

    // The list text of the contacts (profile field "emergencyContactsNew").
    QString emergencyContactsNew() const { return NSEmergencyUser::listStringFromUsers(m_contacts); }

    // The message that stops a save, or the empty text when the card may be sent.
    QString checkForSave() const;
    // The profile properties a save sends, in order (values as they stand).
    QList<QPair<QString, QString>> propertyChanges() const;
    // The milliseconds the save sends for the birthday (0 without one).
    qint64 birthdayMilliseconds() const;
    // After the server took the save: the values go into the profile.
    void applyTo(EmergencyCardProfile &profile) const;

private:
    QString m_values[4];
    std::optional<QDateTime> m_birthday;
    QList<NSEmergencyUserPtr> m_contacts;
    // Ids are handed out once: a deletion never frees one for the next contact.
    quint64 m_nextId = kFirstContactId;
};
