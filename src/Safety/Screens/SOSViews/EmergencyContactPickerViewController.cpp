/*
 * Turns an address book read into a one-shot choice. The static entry point runs two asynchronous
 * steps, the access request and the read, and builds the picker only once both have succeeded, so
 * no empty screen appears on a refusal. People and callback are set before the picker is
 * presented, and the table reads its rows straight from the stored list. Choosing a row closes the
 * screen first and then reports name and phone; cancelling closes it without calling back.
 */
#include "Safety/Screens/SOSViews/EmergencyContactPickerViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"

#include <QPointer>

namespace {

using platform::keytext::text;

} // namespace

EmergencyContactPickerViewController::EmergencyContactPickerViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

QString EmergencyContactPickerViewController::nameOfPerson(const platform::AddressBookPerson &person)
{
    const QString name = person.familyName + person.givenName;
    return name.isEmpty() ? person.formattedName : name;
}

QString EmergencyContactPickerViewController::phoneOfPerson(const platform::AddressBookPerson &person)
{
    for (const QString &phone : person.phoneNumbers) {
        if (!phone.isEmpty())
            return phone;
    }
    // A person without a phone is still listed, with a blank second line, and can be picked; the
    // receiver then gets an empty phone.
    return {};
}

void EmergencyContactPickerViewController::presentFrom(platform::ViewController *from, Picked picked)
{
    if (!from)
        return;
    // Both steps answer through callbacks, so the presenting screen is held weakly and tested
    // again in each one.
    QPointer<platform::ViewController> origin(from);
    platform::AddressBook::requestAccess(from, [origin, picked](bool granted) {
        if (!origin)
            return;
        if (!granted) {
            ViewControllerProgress::showMessage(origin, text("请在设置中允许访问通讯录"));
            return;
        }
        platform::AddressBook::copyPeople([origin, picked](const QList<platform::AddressBookPerson> &people, bool authorized) {
            if (!origin || !authorized)
                return;
            auto *picker = new EmergencyContactPickerViewController;
            picker->setPeople(people);
            picker->setPicked(picked);
            origin->presentViewController(new platform::NavigationController(picker), true);
        });
    });
}

void EmergencyContactPickerViewController::setPeople(const QList<platform::AddressBookPerson> &people)
{
    // Before the view is loaded only the list is stored, because viewDidLoad reloads the table
    // itself. Afterwards the reload must follow at once, as cellForRowAtIndexPath indexes the list
    // with at().
    m_people = people;
    if (isViewLoaded())
        tableView()->reloadData();
}

void EmergencyContactPickerViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("通讯录"));
    QPointer<EmergencyContactPickerViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        text("取消"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->close();
        },
        this));
    insetBelowTranslucentNavigationBar();
    tableView()->reloadData();
}

int EmergencyContactPickerViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_people.size());
}

platform::TableViewCell *EmergencyContactPickerViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                     const platform::IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("emergencyPickerCell");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, identifier);
    const platform::AddressBookPerson &person = m_people.at(indexPath.row);
    cell->textLabel()->setText(nameOfPerson(person));
    cell->detailTextLabel()->setText(phoneOfPerson(person));
    return cell;
}

void EmergencyContactPickerViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                   const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_people.size())
        return;
    // Person and callback are copied before close(), so the report does not depend on this
    // screen's members once the dismissal has begun.
    const platform::AddressBookPerson person = m_people.at(indexPath.row);
    const Picked picked = m_picked;
    close();
    if (picked)
        picked(nameOfPerson(person), phoneOfPerson(person));
}

void EmergencyContactPickerViewController::close()
{
    // presentFrom wraps the picker in a navigation controller, so that wrapper is what has to be
    // dismissed; the picker itself is only the fallback when it was presented bare.
    platform::ViewController *presenter = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presenter->dismissViewController(true);
}
