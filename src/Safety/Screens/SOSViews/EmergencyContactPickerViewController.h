#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Device/AddressBook.h"

#include <functional>

// The phone's contacts to take an emergency contact from: asks for access, lists the people
// by name with their first phone, and hands the chosen one back. Presented in a stack of its
// own; "取消" closes it.
class EmergencyContactPickerViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using Picked = std::function<void(const QString &name, const QString &phone)>;

    explicit EmergencyContactPickerViewController(QObject *parent = nullptr);

    // Asks for access over `from`, then presents the list; a refusal shows why.
    static void presentFrom(platform::ViewController *from, Picked picked);

    // Family name then given name, no separator; the formatted name when both are empty.
    static QString nameOfPerson(const platform::AddressBookPerson &person);
    // The first phone that is not empty; empty without one.
    static QString phoneOfPerson(const platform::AddressBookPerson &person);

    void setPeople(const QList<platform::AddressBookPerson> &people);
    const QList<platform::AddressBookPerson> &people() const { return m_people; }
    void setPicked(Picked picked) { m_picked = std::move(picked); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void close();

    QList<platform::AddressBookPerson> m_people;
    Picked m_picked;
};
