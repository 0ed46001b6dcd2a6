/*
 * Holds the emergency card while it is edited: four text rows, the birthday as a date, and the
 * contacts. The constructor fills it from a stored profile, the setters change it, and
 * checkForSave decides whether it may be written. After that, propertyChanges gives the values for
 * the server and applyTo copies them into a profile. An empty field is kept as a visible
 * placeholder text, so the rows can be shown as they are.
 */
#include "Safety/Logic/Emergency/EmergencyCardLogic.h"


namespace {

// Both shown and compared: stringFromString turns it back into an empty string, and
// isFilledCardValue rejects it.
const QString kEmergencyNotFilled = QStringLiteral("未填写");

// Present, not empty and not made of spaces only.
bool isFilledCardValue(const QString &text)
{
    return !text.trimmed().isEmpty() && text != kEmergencyNotFilled;
}

// The profile write is "name=value" pairs joined by "||": neither may appear inside a value.
bool isSafePropertyValue(const QString &text)
{
    return !text.contains(QLatin1Char('|')) && !text.contains(QLatin1Char('='));
}

} // namespace

EmergencyCardLogic::EmergencyCardLogic(const EmergencyCardProfile &profile)
{
    m_values[RealNameRow] = stringByCheckString(profile.realName);
    m_values[PhoneRow] = stringByCheckString(profile.phone);
    m_birthday = profile.birthday;
    m_values[BirthdayRow] = birthdayText(m_birthday);
    m_values[BloodTypeRow] = stringByCheckString(profile.bloodType);
    for (const NSEmergencyUserPtr &user : NSEmergencyUser::usersFromListString(profile.emergencyContactsNew)) {
        // Ids are local to this object and tell contacts apart while editing. They must not be 0,
        // which addEmergencyUser reads as "not numbered yet".
        user->setUserId(m_nextId++);
        m_contacts.append(user);
    }
}

QString EmergencyCardLogic::stringByCheckString(const QString &text)
{
    return text.isEmpty() ? kEmergencyNotFilled : text;
}

QString EmergencyCardLogic::stringFromString(const QString &text)
{
    return text == kEmergencyNotFilled ? QString() : text;
}

QString EmergencyCardLogic::birthdayText(const std::optional<QDateTime> &birthday)
{
    // A time of 0 counts as no birthday, matching birthdayMilliseconds, which gives 0 when none is
    // set.
    if (!birthday || !birthday->isValid() || birthday->toMSecsSinceEpoch() == 0)
        return kEmergencyNotFilled;
    return birthday->toLocalTime().toString(QStringLiteral("yyyy-M-d"));
}

QString EmergencyCardLogic::rowValue(int row) const
{
    return row >= 0 && row < 4 ? m_values[row] : QString();
}

// An empty value becomes the placeholder. Birthdays go through setBirthday instead, because the
// saved date comes from m_birthday and not from the row text.
void EmergencyCardLogic::setRowValue(int row, const QString &value)
{
    if (row >= 0 && row < 4)
        m_values[row] = stringByCheckString(value);
}

void EmergencyCardLogic::setBirthday(const QDateTime &date)
{
    m_birthday = date;
    m_values[BirthdayRow] = birthdayText(m_birthday);
}

std::optional<int> EmergencyCardLogic::indexOfUserId(quint64 id) const
{
    for (int i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts.at(i) && m_contacts.at(i)->userId() == id)
            return i;
    }
    return std::nullopt;
}

// A contact with a known id replaces the old one at the same position; one with id 0 or an unknown
// id gets a new id and goes to the end.
void EmergencyCardLogic::addEmergencyUser(const NSEmergencyUserPtr &user)
{
    if (!user)
        return;
    if (user->userId() != 0) {
        if (const std::optional<int> index = indexOfUserId(user->userId())) {
            m_contacts[*index] = user;
            return;
        }
    }
    user->setUserId(m_nextId++);
    m_contacts.append(user);
}

bool EmergencyCardLogic::removeEmergencyUser(const NSEmergencyUserPtr &user)
{
    if (!user)
        return false;
    const std::optional<int> index = indexOfUserId(user->userId());
    if (!index)
        return false;
    m_contacts.removeAt(*index);
    return true;
}

bool EmergencyCardLogic::isAddedPhoneNumber(const QString &phone) const
{
    for (const NSEmergencyUserPtr &user : m_contacts) {
        if (user && user->userPhone() == phone)
            return true;
    }
    return false;
}

// Returns the first problem found, rows before contacts, or an empty string when the card can be
// saved.
QString EmergencyCardLogic::checkForSave() const
{
    static const char *const kMissing[4] = {"请填写姓名", "请填写手机号码", "请填写生日", "请填写血型"};
    for (int row = 0; row < 4; ++row) {
        if (!isFilledCardValue(m_values[row]))
            return QString::fromUtf8(kMissing[row]);
    }
    if (m_contacts.isEmpty())
        return QStringLiteral("至少填写一个联系人的信息");
    // The birthday needs no such check, as propertyChanges writes it as a plain number.
    if (!isSafePropertyValue(m_values[RealNameRow]) || !isSafePropertyValue(m_values[PhoneRow])
        || !isSafePropertyValue(m_values[BloodTypeRow]))
        return QStringLiteral("信息中不能包含“|”或“=”");
    for (const NSEmergencyUserPtr &user : m_contacts) {
        if (user && !user->canBeWritten())
            return QStringLiteral("紧急联系人的姓名和电话不能包含“,”“;”“|”或“=”");
    }
    return {};
}

qint64 EmergencyCardLogic::birthdayMilliseconds() const
{
    return m_birthday && m_birthday->isValid() ? m_birthday->toMSecsSinceEpoch() : 0;
}

// Rows are passed on as they stand, placeholder included, so checkForSave has to succeed first.
QList<QPair<QString, QString>> EmergencyCardLogic::propertyChanges() const
{
    return {
        {QStringLiteral("realName"), m_values[RealNameRow]},
        {QStringLiteral("phone"), m_values[PhoneRow]},
        {QStringLiteral("birthday"), QString::number(birthdayMilliseconds())},
        {QStringLiteral("bloodType"), m_values[BloodTypeRow]},
        {QStringLiteral("emergencyContactsNew"), emergencyContactsNew()},
    };
}

// Copies the placeholder too if a row is unfilled, so the same check must come before it.
void EmergencyCardLogic::applyTo(EmergencyCardProfile &profile) const
{
    profile.emergencyContactsNew = emergencyContactsNew();
    profile.realName = m_values[RealNameRow];
    profile.bloodType = m_values[BloodTypeRow];
    profile.birthday = m_birthday;
    profile.phone = m_values[PhoneRow];
}
