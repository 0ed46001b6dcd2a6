#pragma once

#include "Platform/Device/Permissions.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class ViewController;

// One person of the address book as stored: the phone values are in their stored order and
// exactly as written (spaces, hyphens, country codes and all).
struct AddressBookPerson
{
    QString identifier;
    QString familyName;
    QString givenName;
    QString middleName;
    QString formattedName;
    QString nickname;
    QString organization;
    QStringList phoneNumbers;
    QImage photo;
};

// The phone's address book. The application may read it only after the user allowed it; a
// refusal is final until the user changes it, and nothing is read without consent.
//
// A desktop has no address book of its own: ours is a vCard file (the user's exported
// contacts), named by PENDARI_CONTACTS, else the user default "contactsVCardPath", else
// Documents/Contacts.vcf of the application's home. The user's answer to the access question
// is kept in the user default "addressBookAccess". Tests install a backend of their own.
class AddressBook
{
public:
    using AccessCompletion = std::function<void(bool granted)>;
    using PeopleCompletion = std::function<void(const QList<AddressBookPerson> &people, bool authorized)>;

    static inline const QString kPathKey = QStringLiteral("contactsVCardPath");
    static inline const QString kAccessKey = QStringLiteral("addressBookAccess");
    static constexpr const char *kPathEnvironment = "PENDARI_CONTACTS";

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual PermissionStatus authorizationStatus() = 0;
        // Asks the user, once the status is not determined; may answer on any thread.
        virtual void requestAccess(ViewController *from, AccessCompletion completion) = 0;
        // Called on a global queue, and only while access is authorised.
        virtual QList<AddressBookPerson> readPeople() = 0;
    };

    static PermissionStatus authorizationStatus();
    // Answers on the main thread: at once from a decided status, else after the user's answer.
    // Without a screen to ask over, the answer is a refusal (and nothing is remembered).
    static void requestAccess(ViewController *from, AccessCompletion completion);
    // The people, read off the main thread; the completion runs on the main thread. Without
    // consent the book is not opened at all: no people, authorized false.
    static void copyPeople(PeopleCompletion completion);

    // Null restores the desktop's.
    static void setBackend(std::shared_ptr<Backend> backend);
    // The file the desktop's book reads.
    static QString vCardPath();
};

} // namespace platform
