/*
 * Converts emergency contacts between objects and their text forms: one contact is
 * "name,phone,flag", and a list joins such forms with ";". Nothing is escaped, so a name or phone
 * containing a separator would not survive the round trip; isWritableText and canBeWritten let
 * callers test for that beforehand.
 */
#include "Safety/Services/Emergency/NSEmergencyUser.h"

#include <QStringList>

namespace {

// The boolean reading of the flag: after blanks, a sign and leading zeros, a digit 1 to 9 or
// one of "YyTt" is true; anything else is false.
bool emergencyFlagValue(const QString &text)
{
    // The index moves past each optional part in turn, and the first character left decides: "
    // +01" stops at "1" and is true, "000" runs out and is false, "no" stops at "n" and is false.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n'))
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return (c >= u'1' && c <= u'9') || c == u'Y' || c == u'y' || c == u'T' || c == u't';
}

} // namespace

NSEmergencyUser::NSEmergencyUser(const QString &name, const QString &phone, bool validate)
    : m_userName(name), m_userPhone(phone), m_isValidate(validate)
{
}

// Never returns null: empty text, or text without exactly three parts, gives a default-constructed
// user. "Ann,123,1" gives name "Ann", phone "123" and a set flag.
NSEmergencyUserPtr NSEmergencyUser::initWithString(const QString &text)
{
    auto user = std::make_shared<NSEmergencyUser>();
    if (text.isEmpty())
        return user;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return user;
    user->m_userName = parts.at(0);
    user->m_userPhone = parts.at(1);
    user->m_isValidate = emergencyFlagValue(parts.at(2));
    return user;
}

QString NSEmergencyUser::validateString() const
{
    return m_isValidate ? QStringLiteral("已验证") : QStringLiteral("未验证");
}

QString NSEmergencyUser::emergencyUserString() const
{
    // The three-argument arg() substitutes in a single pass, so a "%2" typed inside a name is not
    // replaced by the phone.
    return QStringLiteral("%1,%2,%3").arg(m_userName, m_userPhone, m_isValidate ? QStringLiteral("1") : QStringLiteral("0"));
}

bool NSEmergencyUser::isWritableText(const QString &text)
{
    // "," and ";" split the string forms; "|" and "=" split the profile write that carries them.
    for (const QChar c : text) {
        if (c == u',' || c == u';' || c == u'|' || c == u'=')
            return false;
    }
    return true;
}

bool NSEmergencyUser::canBeWritten() const
{
    // The flag needs no test, since it is written as "1" or "0".
    return isWritableText(m_userName) && isWritableText(m_userPhone);
}

QList<NSEmergencyUserPtr> NSEmergencyUser::usersFromListString(const QString &list)
{
    QList<NSEmergencyUserPtr> users;
    if (list.isEmpty())
        return users;
    // Empty parts are kept, so "Ann,123,1;" gives two users, the second a default one.
    for (const QString &part : list.split(QLatin1Char(';')))
        users.append(initWithString(part));
    return users;
}

QString NSEmergencyUser::listStringFromUsers(const QList<NSEmergencyUserPtr> &users)
{
    QStringList forms;
    for (const NSEmergencyUserPtr &user : users) {
        // Null entries are skipped. With no users the result is an empty string, which
        // usersFromListString turns back into an empty list.
        if (user)
            forms.append(user->emergencyUserString());
    }
    return forms.join(QLatin1Char(';'));
}
