#pragma once

#include "Controls/Forms/InputCell.h"
#include "Controls/Forms/NSInputObject.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Safety/Services/Emergency/NSEmergencyUser.h"
#include "Safety/Screens/SOSViews/SosAuthCodeViewController.h"

#include <QPointer>

class AddEmergencyFooterView;
class EditableLineEdit;
class SOSAddEmergencyViewController;

// The holder of the contacts; every call is optional.
class SOSAddEmergencyViewControllerDelegate
{
public:
    virtual ~SOSAddEmergencyViewControllerDelegate() = default;
    // A new (id 0) or edited (the replaced contact's id) contact is finished.
    virtual void didAddEmergencyUser(SOSAddEmergencyViewController *editor, const NSEmergencyUserPtr &user)
    {
        Q_UNUSED(editor);
        Q_UNUSED(user);
    }
    virtual void didRemoveEmergencyUser(SOSAddEmergencyViewController *editor, const NSEmergencyUserPtr &user)
    {
        Q_UNUSED(editor);
        Q_UNUSED(user);
    }
    // Whether a contact with exactly this number is held; none when the holder does not say.
    virtual std::optional<bool> isAddedPhoneNumber(SOSAddEmergencyViewController *editor, const QString &phone)
    {
        Q_UNUSED(editor);
        Q_UNUSED(phone);
        return std::nullopt;
    }
};

// "添加联系人" / "编辑紧急联系人": one contact's name and mobile number, filled by hand or from
// the phone's contacts, saved, verified by a code or deleted. It stores nothing itself.
class SOSAddEmergencyViewController : public UIBaseTableViewController,
                                      public InputCellDelegate,
                                      public SosAuthCodeViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kMinNameLength = 2;
    static constexpr int kMaxNameLength = 15;

    explicit SOSAddEmergencyViewController(QObject *parent = nullptr);
    ~SOSAddEmergencyViewController() override;

    // Not owned; cleared by the holder before it goes.
    void setDelegate(SOSAddEmergencyViewControllerDelegate *delegate) { m_delegate = delegate; }
    NSEmergencyUserPtr emergencyUser() const { return m_emergencyUser; }
    // Set before the screen loads; none adds a new contact.
    void setEmergencyUser(const NSEmergencyUserPtr &user) { m_emergencyUser = user; }
    bool isEdit() const { return m_emergencyUser != nullptr; }
    bool disableDelete() const { return m_disableDelete; }
    void setDisableDelete(bool disable) { m_disableDelete = disable; }
    AddEmergencyFooterView *footer() const { return m_footer; }

    // The mobile pattern: 13x, 14x, 15x but 154, 17x, 18x, then eight digits; no separators.
    static bool isValidMobile(const QString &phone);
    // The message for a name or phone that stops a save, or the empty text.
    static QString nameLengthMessage();

    void rightBarButtonClick();
    bool checkInputValid();
    // The name's length and, unless it is the edited contact's own, a number already held.
    bool checkNameAndDuplicate();
    void authButtonClick();
    void deleteButtonClick();
    // Fills both fields as a picked contact does ("-" removed from the phone).
    void takePickedContact(const QString &name, const QString &phone);
    EditableLineEdit *textFieldAtIndex(int index) const;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

    void didUpdateText(InputCell *cell, const QString &text) override;
    void didAccessoryButtonClick(InputCell *cell, TouchButton *button) override;
    void checkAuthcodeFinished(SosAuthCodeViewController *screen, bool success, const QString &phoneNumber) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QString fieldText(int index) const;
    void showInvalid(const QString &message, int field);
    void makeInput(int field);
    void leave();
    NSEmergencyUserPtr finishedContact(bool verified) const;

    SOSAddEmergencyViewControllerDelegate *m_delegate = nullptr;
    NSEmergencyUserPtr m_emergencyUser;
    bool m_disableDelete = false;
    QList<NSInputObjectPtr> m_items;
    QPointer<InputCell> m_cells[2];
    AddEmergencyFooterView *m_footer = nullptr;
    quint64 m_focusToken = 0;
};
