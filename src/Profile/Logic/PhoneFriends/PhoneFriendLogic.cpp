#include "Profile/Logic/PhoneFriends/PhoneFriendLogic.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/Localization.h"

#include <QSet>

#include <algorithm>

namespace {

bool phoneFriendStoredFriend(qint64 uid)
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    return contacts && contacts->isUserOfIdMyFriend(uid);
}

} // namespace

QString PhoneFriendLogic::normalizedPhoneNumber(const QString &value)
{
    QString number = value;
    number.remove(QLatin1Char('-'));
    number.remove(QStringLiteral("+86"));
    number.remove(QLatin1Char(' '));
    return number;
}

bool PhoneFriendLogic::isUsablePhoneNumber(const QString &normalized)
{
    if (normalized.size() < kMinimumDigits)
        return false;
    // ASCII digits only: a bracket, a plus sign or another script's digits make no number here.
    return std::all_of(normalized.cbegin(), normalized.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString PhoneFriendLogic::firstUsablePhoneNumber(const QStringList &values)
{
    for (const QString &value : values) {
        const QString number = normalizedPhoneNumber(value);
        if (isUsablePhoneNumber(number))
            return number;
    }
    return {};
}

PhoneFriendUserInfoPtr PhoneFriendLogic::contactFromPerson(const platform::AddressBookPerson &person)
{
    const QString number = firstUsablePhoneNumber(person.phoneNumbers);
    if (number.isEmpty())
        return nullptr;
    auto contact = std::make_shared<PhoneFriendUserInfo>();
    contact->phoneNum = number;
    contact->phoneName = QString(person.familyName + person.givenName).remove(QLatin1Char(' '));
    contact->phoneIcorn = person.photo;
    return contact;
}

QList<PhoneFriendUserInfoPtr> PhoneFriendLogic::contactsFromPeople(const QList<platform::AddressBookPerson> &people)
{
    QList<PhoneFriendUserInfoPtr> contacts;
    for (const platform::AddressBookPerson &person : people) {
        if (PhoneFriendUserInfoPtr contact = contactFromPerson(person))
            contacts.append(std::move(contact));
    }
    return contacts;
}

QList<QStringList> PhoneFriendLogic::phoneBatches(const QList<PhoneFriendUserInfoPtr> &contacts, int batchSize)
{
    QStringList numbers;
    QSet<QString> seen;
    for (const PhoneFriendUserInfoPtr &contact : contacts) {
        if (contact && !contact->phoneNum.isEmpty() && !seen.contains(contact->phoneNum)) {
            seen.insert(contact->phoneNum);
            numbers.append(contact->phoneNum);
        }
    }
    QList<QStringList> batches;
    const qsizetype size = batchSize > 0 ? batchSize : std::max<qsizetype>(numbers.size(), 1);
    for (qsizetype start = 0; start < numbers.size(); start += size)
        batches.append(numbers.mid(start, size));
    return batches;
}

int PhoneFriendLogic::applyUsers(const QList<PhoneFriendUserInfoPtr> &contacts,
                                 const QHash<QString, KorvaIMBaseUserInfoPtr> &users,
                                 const std::function<bool(qint64 uid)> &isStoredFriend)
{
    int matched = 0;
    for (const PhoneFriendUserInfoPtr &contact : contacts) {
        const auto found = users.constFind(contact->phoneNum);
        if (found == users.cend() || !*found)
            continue;
        contact->baseUserInfo = *found;
        contact->storedFriend = contact->isUser() && isStoredFriend && isStoredFriend(contact->baseUserInfo->uid);
        ++matched;
    }
    return matched;
}

PhoneFriendLogic::RowState PhoneFriendLogic::rowState(const PhoneFriendUserInfo &contact)
{
    if (contact.isFriend())
        return RowState::Added;
    return contact.isUser() ? RowState::Add : RowState::Invite;
}

QList<PhoneFriendUserInfoPtr> PhoneFriendLogic::searchContacts(const QList<PhoneFriendUserInfoPtr> &contacts,
                                                               const QString &text,
                                                               const std::function<QString(const QString &)> &readingOf,
                                                               const QList<int> &readingMatches)
{
    const QString lower = text.toLower();
    QString compact = lower;
    compact.remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return {};
    const QSet<int> byInitials(readingMatches.cbegin(), readingMatches.cend());
    QList<PhoneFriendUserInfoPtr> found;
    for (int index = 0; index < contacts.size(); ++index) {
        const PhoneFriendUserInfoPtr &contact = contacts.at(index);
        const QString userName = contact->baseUserInfo ? contact->baseUserInfo->userName : QString();
        const bool matches = contact->phoneName.toLower().contains(lower) || userName.toLower().contains(lower)
                             || byInitials.contains(index)
                             || (readingOf
                                 && (readingOf(contact->phoneName).contains(compact)
                                     || readingOf(userName).contains(compact)));
        if (matches)
            found.append(contact);
    }
    return found;
}

QString PhoneFriendLogic::invitationBody(const QString &userName, const QString &storeLink)
{
    QString body = KRLocalizedString(QStringLiteral("我正在用维克萨途岚宝，快来加我，下载后搜索“%@”，下载地址 "));
    body.replace(QStringLiteral("%@"), userName);
    return body + storeLink + QStringLiteral("：");
}

QString PhoneFriendLogic::storeLink(const QString &storeHost, const QString &storeId)
{
    return QStringLiteral("https://%1/us/app/id%2?l=zh&ls=1&mt=8").arg(storeHost, storeId);
}

QString PhoneFriendLogic::requestAnswer(qint32 code, const QString &text)
{
    switch (FriendBusinessHandler::applyOutcome(code)) {
    case FriendBusinessHandler::ApplyOutcome::Waiting:
        return KRLocalizedString(QStringLiteral("已发送好友请求，请耐心等待"));
    case FriendBusinessHandler::ApplyOutcome::Friends:
        return text.isEmpty() ? KRLocalizedString(QStringLiteral("添加好友成功")) : text;
    case FriendBusinessHandler::ApplyOutcome::Failed:
        break;
    }
    return text.isEmpty() ? KRLocalizedString(QStringLiteral("添加好友失败")) : text;
}

struct PhoneFriendLogic::Run
{
    QList<PhoneFriendUserInfoPtr> contacts;
    QList<QStringList> batches;
    qsizetype next = 0;
    int generation = 0;
    std::function<void()> batchAnswered;
    std::function<void(qint32 code, const QString &message)> finished;
};

void PhoneFriendLogic::checkPhones(const QList<PhoneFriendUserInfoPtr> &contacts, std::function<void()> batchAnswered,
                                   std::function<void(qint32 code, const QString &message)> finished)
{
    auto run = std::make_shared<Run>();
    run->contacts = contacts;
    run->batches = phoneBatches(contacts);
    run->generation = ++*m_generation;
    run->batchAnswered = std::move(batchAnswered);
    run->finished = std::move(finished);
    m_batchesSent = 0;
    if (run->batches.isEmpty()) {
        m_checking = false;
        if (run->finished)
            run->finished(0, QString());
        return;
    }
    m_checking = true;
    sendBatch(run);
}

void PhoneFriendLogic::cancel()
{
    ++*m_generation;
    m_checking = false;
}

void PhoneFriendLogic::sendBatch(const std::shared_ptr<Run> &run)
{
    const QStringList phones = run->batches.at(run->next++);
    ++m_batchesSent;
    const std::weak_ptr<int> generation = m_generation;
    auto current = [generation, run] {
        const std::shared_ptr<int> alive = generation.lock();
        return alive && *alive == run->generation;
    };
    FriendBusinessHandler::friendPhonesCheck(
        phones, [this, run, current](qint32 code, const QString &message, const QHash<QString, KorvaIMBaseUserInfoPtr> &users) {
            if (!current())
                return;
            if (code != 0) {
                m_checking = false;
                if (run->finished)
                    run->finished(code, message);
                return;
            }
            applyUsers(run->contacts, users, phoneFriendStoredFriend);
            if (run->batchAnswered)
                run->batchAnswered();
            if (!current())
                return;
            if (run->next < run->batches.size()) {
                sendBatch(run);
                return;
            }
            m_checking = false;
            if (run->finished)
                run->finished(0, QString());
        });
}
