#pragma once

#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Device/AddressBook.h"
#include "Profile/Logic/PhoneFriends/PhoneFriendUserInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The decisions of the phone contacts list, without widgets: which address-book people are
// listed and with which number, which numbers go to the server in which batches, what a row
// offers, what a search finds and what a friend request's answer means.
class PhoneFriendLogic
{
public:
    // Fewer digits than this is no phone number of anyone.
    static constexpr int kMinimumDigits = 9;
    // Numbers per phone check; a whole address book in one request is too long a body.
    static constexpr int kBatchSize = 100;

    // What the row's button offers.
    enum class RowState { Added = 0, Add = 1, Invite = 2 };

    // "-", then "+86", then spaces removed; nothing else.
    static QString normalizedPhoneNumber(const QString &value);
    // At least kMinimumDigits characters, all decimal digits.
    static bool isUsablePhoneNumber(const QString &normalized);
    // The first value (in stored order) that is usable once normalised; empty when none is.
    static QString firstUsablePhoneNumber(const QStringList &values);
    // The listed contact of a person; none without a usable number.
    static PhoneFriendUserInfoPtr contactFromPerson(const platform::AddressBookPerson &person);
    static QList<PhoneFriendUserInfoPtr> contactsFromPeople(const QList<platform::AddressBookPerson> &people);

    // The distinct numbers of the contacts in list order, cut into batches of batchSize.
    static QList<QStringList> phoneBatches(const QList<PhoneFriendUserInfoPtr> &contacts, int batchSize = kBatchSize);
    // Gives every contact whose number the answer names its user (two contacts with the
    // same number both get it) and notes whether the store counts that user as a friend.
    // Returns how many contacts got a user.
    static int applyUsers(const QList<PhoneFriendUserInfoPtr> &contacts,
                          const QHash<QString, KorvaIMBaseUserInfoPtr> &users,
                          const std::function<bool(qint64 uid)> &isStoredFriend);

    static RowState rowState(const PhoneFriendUserInfo &contact);

    // Contacts whose name or user name contains the text (case-insensitive), or whose
    // reading of either contains it (spaces of the text ignored), or whose index is in
    // `readingMatches` (initials found by the grouping); in list order. Nothing for an empty text.
    static QList<PhoneFriendUserInfoPtr> searchContacts(const QList<PhoneFriendUserInfoPtr> &contacts, const QString &text,
                                                        const std::function<QString(const QString &)> &readingOf,
                                                        const QList<int> &readingMatches = {});

    // The text message of an invitation: how to find the inviting user, and where to get the app.
    static QString invitationBody(const QString &userName, const QString &storeLink);
    // The product's page on the application store, as a web link.
    static QString storeLink(const QString &storeHost, const QString &storeId);

    // What a friend request's answer shows. The row keeps its state while the screen is open,
    // whatever the answer: a second tap only sends a request the server answers again.
    static QString requestAnswer(qint32 code, const QString &text);

    // The phone check of a list, one batch after the other; the next batch goes once the one
    // before has answered, and the first failure ends the check. batchAnswered runs after each
    // successful batch (with the contacts already updated), finished once with the failure's
    // code and text, or 0 when every batch was answered. A newer check, cancel() or the end of
    // this object silences the older one. The numbers go to the friend handler only; nothing
    // here logs them.
    void checkPhones(const QList<PhoneFriendUserInfoPtr> &contacts, std::function<void()> batchAnswered,
                     std::function<void(qint32 code, const QString &message)> finished);
    void cancel();
    bool isChecking() const { return m_checking; }
    int batchesSent() const { return m_batchesSent; }

private:
    struct Run;
    void sendBatch(const std::shared_ptr<Run> &run);

    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    bool m_checking = false;
    int m_batchesSent = 0;
};
