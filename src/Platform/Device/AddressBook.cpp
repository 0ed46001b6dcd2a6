#include "Platform/Device/AddressBook.h"

#include "Platform/Device/VCardReader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"

#include <QDir>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcAddressBook, "pendari.platform.addressbook")

namespace platform {

namespace {

const QString kAddressBookGranted = QStringLiteral("granted");
const QString kAddressBookDenied = QStringLiteral("denied");

// The user's exported contacts as the book; the answer to the access question is remembered
// as a phone remembers it.
class VCardAddressBook : public AddressBook::Backend
{
public:
    PermissionStatus authorizationStatus() override
    {
        const QString answer = UserDefaults::standardUserDefaults().stringForKey(AddressBook::kAccessKey);
        if (answer == kAddressBookGranted)
            return PermissionStatus::Authorized;
        if (answer == kAddressBookDenied)
            return PermissionStatus::Denied;
        return PermissionStatus::NotDetermined;
    }

    void requestAccess(ViewController *from, AddressBook::AccessCompletion completion) override
    {
        if (!from) {
            completion(false);
            return;
        }
        auto *alert = new AlertController(KRLocalizedString(QStringLiteral("允许访问您的通讯录？")),
                                          KRLocalizedString(QStringLiteral("通讯录中的姓名、电话和头像将提供给本应用")),
                                          AlertController::Style::Alert);
        auto answered = std::make_shared<AddressBook::AccessCompletion>(std::move(completion));
        auto answer = [answered](bool granted) {
            UserDefaults::standardUserDefaults().setObject(granted ? kAddressBookGranted : kAddressBookDenied,
                                                           AddressBook::kAccessKey);
            if (*answered)
                std::exchange(*answered, {})(granted);
        };
        alert->addAction({KRLocalizedString(QStringLiteral("不允许")), AlertAction::Style::Cancel,
                          [answer](const AlertAction &) { answer(false); }});
        alert->addAction({KRLocalizedString(QStringLiteral("好")), AlertAction::Style::Default,
                          [answer](const AlertAction &) { answer(true); }});
        from->presentViewController(alert, true);
    }

    QList<AddressBookPerson> readPeople() override
    {
        QString error;
        QList<AddressBookPerson> people = VCardReader::readFile(AddressBook::vCardPath(), &error);
        // Only the fault and the count: the people are nobody's log.
        if (!error.isEmpty())
            qCWarning(lcAddressBook).noquote() << "contacts file:" << error;
        qCInfo(lcAddressBook) << "contacts read:" << people.size();
        return people;
    }
};

struct AddressBookSlot
{
    std::mutex mutex;
    std::shared_ptr<AddressBook::Backend> backend;
};

std::shared_ptr<AddressBook::Backend> addressBookBackend()
{
    auto &slot = Shared<AddressBookSlot>::instance();
    std::lock_guard lock(slot.mutex);
    if (!slot.backend)
        slot.backend = std::make_shared<VCardAddressBook>();
    return slot.backend;
}

} // namespace

PermissionStatus AddressBook::authorizationStatus()
{
    return addressBookBackend()->authorizationStatus();
}

void AddressBook::requestAccess(ViewController *from, AccessCompletion completion)
{
    const std::shared_ptr<Backend> backend = addressBookBackend();
    auto answer = [completion = std::move(completion)](bool granted) {
        Dispatch::runOnMain([completion, granted] {
            if (completion)
                completion(granted);
        });
    };
    switch (backend->authorizationStatus()) {
    case PermissionStatus::Authorized: answer(true); return;
    case PermissionStatus::Denied:
    case PermissionStatus::Restricted: answer(false); return;
    case PermissionStatus::NotDetermined: break;
    }
    // The backend answers once; a second answer would run the caller twice.
    auto once = std::make_shared<std::once_flag>();
    backend->requestAccess(from, [answer, once](bool granted) { std::call_once(*once, answer, granted); });
}

void AddressBook::copyPeople(PeopleCompletion completion)
{
    const std::shared_ptr<Backend> backend = addressBookBackend();
    if (backend->authorizationStatus() != PermissionStatus::Authorized) {
        Dispatch::asyncOnMain([completion = std::move(completion)] {
            if (completion)
                completion({}, false);
        });
        return;
    }
    Dispatch::async(QueuePriority::Default, [backend, completion = std::move(completion)] {
        QList<AddressBookPerson> people = backend->readPeople();
        Dispatch::asyncOnMain([completion, people = std::move(people)] {
            if (completion)
                completion(people, true);
        });
    });
}

void AddressBook::setBackend(std::shared_ptr<Backend> backend)
{
    auto &slot = Shared<AddressBookSlot>::instance();
    std::lock_guard lock(slot.mutex);
    slot.backend = std::move(backend);
}

QString AddressBook::vCardPath()
{
    const QString fromEnvironment = qEnvironmentVariable(kPathEnvironment);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString fromSetting = UserDefaults::standardUserDefaults().stringForKey(kPathKey);
    if (!fromSetting.isEmpty())
        return fromSetting;
    return QDir(Paths::documents()).filePath(QStringLiteral("Contacts.vcf"));
}

} // namespace platform
