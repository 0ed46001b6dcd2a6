#pragma once

#include <QList>
#include <QString>

#include <memory>

class NSSettingObject;
class NSEmergencyUser;
using NSEmergencyUserPtr = std::shared_ptr<NSEmergencyUser>;

// One emergency contact: a name and a mobile number that get the user's SOS text, and whether
// the number was confirmed by a code. It travels as "name,phone,0|1"; a list joins those with
// ";" into the profile field "emergencyContactsNew". The form has no escaping, so a name or
// phone holding "," or ";" cannot be written (see canBeWritten).
class NSEmergencyUser
{
public:
    NSEmergencyUser() = default;
    NSEmergencyUser(const QString &name, const QString &phone, bool validate = false);
    // One string form; anything but exactly three comma-separated parts gives an empty contact.
    static NSEmergencyUserPtr initWithString(const QString &text);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }
    QString userPhone() const { return m_userPhone; }
    void setUserPhone(const QString &phone) { m_userPhone = phone; }
    bool isValidate() const { return m_isValidate; }
    void setIsValidate(bool validate) { m_isValidate = validate; }
    // A local row id of the card; never stored or sent.
    quint64 userId() const { return m_userId; }
    void setUserId(quint64 id) { m_userId = id; }

    // The row the card shows for the contact, built by the card on first use and then kept.
    std::shared_ptr<NSSettingObject> settingObject() const { return m_settingObject; }
    void setSettingObject(const std::shared_ptr<NSSettingObject> &row) { m_settingObject = row; }

    // "已验证" or "未验证".
    QString validateString() const;
    // "name,phone,0" or "name,phone,1".
    QString emergencyUserString() const;
    // Neither the name nor the phone holds a separator of the string forms.
    bool canBeWritten() const;
    static bool isWritableText(const QString &text);

    // Every ";"-separated part parsed in order; an empty part gives an empty contact.
    static QList<NSEmergencyUserPtr> usersFromListString(const QString &list);
    // The string forms joined by ";", nothing after the last.
    static QString listStringFromUsers(const QList<NSEmergencyUserPtr> &users);

private:
    QString m_userName;
    QString m_userPhone;
    bool m_isValidate = false;
    quint64 m_userId = 0;
    std::shared_ptr<NSSettingObject> m_settingObject;
};
