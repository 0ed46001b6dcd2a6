/*
 * Declares a table screen that edits an emergency card. m_logic holds the card's working state,
 * while m_section1Items and m_addRow hold setting objects for the table. Text, choice, date and
 * contact editors are separate views that hand their results back through the four delegate
 * interfaces the class implements, so one controller is the meeting point of all of them. The
 * owner supplies a callback through setSavedCallback to learn of a successful save.
 */
#pragma once

#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Forms/NSSettingObject.h"
#include "Controls/Pickers/DatePickerView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Safety/Logic/Emergency/EmergencyCardLogic.h"
#include "Safety/Screens/SOSViews/SOSAddEmergencyViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

// A forward declaration is enough here because the class only holds a unique_ptr to it. The
// destructor therefore has to be defined where the full type is known, since deleting an
// incomplete type does not compile.
class ModifyPropertyAssistObject;

namespace platform {
class BarButtonItem;
}

// "设定急救信息卡": the logged-in user's real name, phone, birthday, blood type and up to three
// emergency contacts. "完成" checks every field and sends them in one profile change; once the
// server takes it the stored card is updated, `saved` runs and the card closes.
class SOSEmergencyCarViewController : public UIBaseTableViewController,
                                      public SettingTitleViewControllerDelegate,
                                      public ChoiceViewControllerDelegate,
                                      public DatePickerViewDelegate,
                                      public SOSAddEmergencyViewControllerDelegate
{
    Q_OBJECT
public:
    // The opening date of the birthday picker: 1990-01-01 00:03:12 in China time.
    static constexpr qint64 kPickerStartSeconds = 631123392;

    explicit SOSEmergencyCarViewController(QObject *parent = nullptr);
    ~SOSEmergencyCarViewController() override;

    // Keeps one callback: a second call replaces the first, and an empty function is what the
    // field holds until this is called.
    void setSavedCallback(std::function<void()> saved) { m_saved = std::move(saved); }
    EmergencyCardLogic &logic() { return m_logic; }
    // Returns a reference to the live list, so it is valid only as long as the controller and
    // shows later changes to the rows.
    const QList<NSSettingObjectPtr> &section1Items() const { return m_section1Items; }
    QStringList bloodTypes() const { return m_bloodTypes; }
    platform::BarButtonItem *doneButton() const { return m_doneButton; }
    // The open birthday picker, if any.
    DatePickerView *datePicker() const { return m_datePicker; }

    void doneButtonClick();

    // ---- table
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    // The height is the same for every row and ignores both arguments.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    QString titleForFooterInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // ---- editors
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    // The index path is optional here and in didSaveWithText, so an answer can arrive without
    // naming a row, and the handler must check before using it.
    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                            const std::optional<platform::IndexPath> &indexPath) override;
    void pickerWithDate(DatePickerView *view, const QDateTime &date) override;
    void cancelPicker(DatePickerView *view, QAbstractButton *button) override;
    void didAddEmergencyUser(SOSAddEmergencyViewController *editor, const NSEmergencyUserPtr &user) override;
    void didRemoveEmergencyUser(SOSAddEmergencyViewController *editor, const NSEmergencyUserPtr &user) override;
    // Has three possible answers: true, false, or no value at all, which a caller must keep apart
    // from false.
    std::optional<bool> isAddedPhoneNumber(SOSAddEmergencyViewController *editor, const QString &phone) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadItems();
    void refreshRows();
    void openBasicRow(int row, const platform::IndexPath &indexPath);
    void saveEmergencyCarSuccess();
    NSSettingObjectPtr contactRow(const NSEmergencyUserPtr &user);

    EmergencyCardLogic m_logic;
    QList<NSSettingObjectPtr> m_section1Items;
    NSSettingObjectPtr m_addRow;
    QStringList m_bloodTypes;
    std::unique_ptr<ModifyPropertyAssistObject> m_propertyAssistObject;
    platform::BarButtonItem *m_doneButton = nullptr;
    // The QPointer turns null by itself when the picker is destroyed, so datePicker() cannot
    // return a dangling pointer after the picker has gone.
    QPointer<DatePickerView> m_datePicker;
    std::function<void()> m_saved;
};
