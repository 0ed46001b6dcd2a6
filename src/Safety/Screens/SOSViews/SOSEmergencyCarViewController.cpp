/*
 * Shows the emergency card as two table sections, basic facts and contacts, and keeps the working
 * copy in m_logic. Rows of the first section come from a bundled list and are matched to values by
 * menu id; sub-screens and pickers report back through delegates or callbacks, which change
 * m_logic and then refresh the rows. Edits and added contacts stay in memory until the done button
 * sends them to the server and, after that succeeds, to the local store. Deleting a contact is the
 * exception and is written locally at once.
 */
#include "Safety/Screens/SOSViews/SOSEmergencyCarViewController.h"

#include "Base/Text/StringValidators.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"
#include "Account/AccountRoutes.h"

#include <QFile>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

using platform::keytext::text;

QVariantList sosResourceList(const QString &name)
{
    // A resource that cannot be opened, or that holds no JSON array, gives an empty list, so the
    // table shows fewer rows instead of failing.
    QFile file(QStringLiteral(":/plist/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).toVariant().toList();
}

} // namespace

SOSEmergencyCarViewController::SOSEmergencyCarViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SOSEmergencyCarViewController::~SOSEmergencyCarViewController() = default;

void SOSEmergencyCarViewController::viewDidLoad()
{
    setStyle(platform::TableView::Style::Grouped);
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("设定急救信息卡"));
    view()->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Background)));
    QPointer<SOSEmergencyCarViewController> self(this);
    m_doneButton = new platform::BarButtonItem(text("完成"), platform::BarButtonItem::Style::Plain,
                                               [self](platform::BarButtonItem *) {
                                                   if (self)
                                                       self->doneButtonClick();
                                               },
                                               this);
    navigationItem()->setRightBarButtonItem(m_doneButton);
    insetBelowTranslucentNavigationBar();
    // The items must exist before refreshRows, which only fills values into them.
    loadItems();
    // A card never saved on this device comes from the server profile the first time.
    if (!EmergencyCardStore::hasStoredProfile()) {
        // The reply may come after the screen has gone, hence the weak pointer. A failed load
        // leaves the card as loadItems filled it.
        EmergencyCardStore::refreshFromServer([self](bool loaded) {
            if (self && loaded) {
                self->m_logic = EmergencyCardLogic(EmergencyCardStore::loggedInProfile());
                self->refreshRows();
            }
        });
    }
    // The local values are shown straight away, without depending on the server's reply.
    refreshRows();
}

void SOSEmergencyCarViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // A row selected to open a sub-screen loses its highlight when this screen comes back.
    if (const std::optional<platform::IndexPath> selected = tableView()->indexPathForSelectedRow())
        tableView()->deselectRowAtIndexPath(*selected, animated);
}

void SOSEmergencyCarViewController::loadItems()
{
    m_logic = EmergencyCardLogic(EmergencyCardStore::loggedInProfile());
    m_section1Items.clear();
    const QVariantList rows = sosResourceList(QStringLiteral("EmergencyCard"));
    for (const QVariant &row : rows) {
        auto item = std::make_shared<NSSettingObject>(row.toMap());
        // The title in the resource serves as the lookup key and is replaced by its localized
        // text.
        item->setTitle(text(item->title().toUtf8().constData()));
        m_section1Items.append(item);
    }
    // The localized names are both what the choice screen lists and what is stored as the row's
    // value, so openBasicRow can find the current one again by comparing strings.
    m_bloodTypes.clear();
    for (const QVariant &name : sosResourceList(QStringLiteral("BloodType")))
        m_bloodTypes.append(text(name.toString().toUtf8().constData()));
    // One shared item serves the add row; cellForRowAtIndexPath uses it for the row after the
    // contacts.
    m_addRow = std::make_shared<NSSettingObject>();
    m_addRow->setTitle(text("添加紧急联系人"));
    m_addRow->settingType = 1;
    m_addRow->showDisclosure = true;
}

void SOSEmergencyCarViewController::refreshRows()
{
    static const QString kMenuIds[4] = {QStringLiteral("menuId_1_1"), QStringLiteral("menuId_1_2"),
                                        QStringLiteral("menuId_1_3"), QStringLiteral("menuId_1_4")};
    for (int row = 0; row < m_section1Items.size(); ++row) {
        const NSSettingObjectPtr &item = m_section1Items.at(row);
        // The position in kMenuIds is the row number passed to rowValue, so the resource may list
        // its rows in another order. menuId_1_3 gives index 2; an unknown id gives 4, the end of
        // the array, and its content is left empty.
        const int index = int(std::find(std::begin(kMenuIds), std::end(kMenuIds), item->menuId) - std::begin(kMenuIds));
        item->content = index < 4 ? m_logic.rowValue(index) : QString();
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

NSSettingObjectPtr SOSEmergencyCarViewController::contactRow(const NSEmergencyUserPtr &user)
{
    // The row item is built on first use and kept on the contact, so title and state are not
    // recomputed later. The editor hands over a new contact object instead of changing this one;
    // code that alters a contact in place would also have to renew its row item.
    if (!user->settingObject()) {
        auto row = std::make_shared<NSSettingObject>();
        row->setTitle(QStringLiteral("%1,%2").arg(user->userName(), user->userPhone()));
        row->content = user->validateString();
        row->settingType = 1;
        row->canEdit = true;
        row->showDisclosure = true;
        user->setSettingObject(row);
    }
    return user->settingObject();
}

// ---- table

int SOSEmergencyCarViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return 2;
}

int SOSEmergencyCarViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return section == 0 ? int(m_section1Items.size()) : m_logic.contactSectionCount();
}

platform::TableViewCell *SOSEmergencyCarViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    // In the second section the contacts come first and a row beyond them is the add row. With two
    // contacts, rows 0 and 1 are theirs and row 2 adds another.
    NSSettingObjectPtr item;
    if (indexPath.section == 0)
        item = m_section1Items.value(indexPath.row);
    else if (indexPath.row < m_logic.contacts().size())
        item = contactRow(m_logic.contacts().at(indexPath.row));
    else
        item = m_addRow;
    // A cell receives its type when constructed, so the type is part of the reuse identifier and a
    // recycled cell always fits its item. A missing item falls back to type 1.
    const quint64 type = item ? item->settingType : 1;
    const QString identifier = QStringLiteral("emergencyCardCell%1").arg(type);
    auto *cell = qobject_cast<SettingCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new SettingCell(platform::TableViewCell::Style::Default, identifier, type);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSettingObject(item);
    return cell;
}

QString SOSEmergencyCarViewController::titleForHeaderInSection(platform::TableView *, int section)
{
    return section == 0 ? text("基本信息(请填写真实的个人信息，同时绑定有效的手机号码)")
                        : text("紧急联系人信息（用于接收您的呼救信息，请务必填写)");
}

QString SOSEmergencyCarViewController::titleForFooterInSection(platform::TableView *, int section)
{
    return section == 1 ? text("紧急联系人信息仅用于您遇险时，发送您的位置和求救信息等功能") : QString();
}

// The headers and the footer are wrapped texts of two lines at most.
double SOSEmergencyCarViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 44;
}

double SOSEmergencyCarViewController::heightForFooterInSection(platform::TableView *, int section)
{
    return section == 1 ? 54 : 10;
}

void SOSEmergencyCarViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        openBasicRow(indexPath.row, indexPath);
        return;
    }
    // One editor serves both cases: it gets a contact when the row holds one and otherwise starts
    // empty to add a new contact.
    auto *editor = new SOSAddEmergencyViewController;
    editor->setDelegate(this);
    if (indexPath.row < m_logic.contacts().size())
        editor->setEmergencyUser(m_logic.contacts().at(indexPath.row));
    // Without a navigation controller nothing would take the editor over, so it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

void SOSEmergencyCarViewController::openBasicRow(int row, const platform::IndexPath &indexPath)
{
    // An index outside the list yields a null item, and the tap is ignored.
    const NSSettingObjectPtr item = m_section1Items.value(row);
    if (!item)
        return;
    QPointer<SOSEmergencyCarViewController> self(this);
    // The branch goes by menu id and not by row number, which keeps it in step with refreshRows if
    // the resource order changes.
    if (item->menuId == u"menuId_1_1") {
        auto *editor = new SettingTitleViewController;
        editor->setTitle(item->title());
        editor->setText(EmergencyCardLogic::stringFromString(m_logic.rowValue(EmergencyCardLogic::RealNameRow)));
        editor->setPrompt(text("真实姓名不可以为空"));
        editor->setTextCanEmpty(false);
        editor->setIndexPath(indexPath);
        editor->setDelegate(this);
        if (navigationController())
            navigationController()->pushViewController(editor, true);
        else
            delete editor;
    } else if (item->menuId == u"menuId_1_2") {
        const auto user = AccountManager::loggedInUserInfo();
        const QString stored = user ? user->phone : QString();
        // The account's stored phone decides the path: a valid mobile number leads to changing it,
        // anything else, including no logged-in user, to binding one.
        if (StringValidators::isValidMobilePhoneNumber(stored)) {
            // A phone is bound already: this changes it.
            AccountRoutes::shared().openPhoneChange(this, stored, [self](bool bound, const QString &phone) {
                if (!self || !bound)
                    return;
                self->m_logic.setRowValue(EmergencyCardLogic::PhoneRow, phone);
                self->refreshRows();
            });
            return;
        }
        AccountRoutes::shared().openPhoneBinding(this, QString(), QString(), [self](bool bound) {
            // The binding callback carries no number, so the account is read again here, after the
            // binding, to get the new phone. If the binding did not happen the row keeps its
            // value.
            const auto account = AccountManager::loggedInUserInfo();
            if (!self || !bound || !account)
                return;
            self->m_logic.setRowValue(EmergencyCardLogic::PhoneRow, account->phone);
            self->refreshRows();
        });
    } else if (item->menuId == u"menuId_1_3") {
        auto *picker = new DatePickerView(tableView(), tableView()->rectForRowAtIndexPath(indexPath), view());
        // The picker hands this index path back through its view, which lets pickerWithDate and
        // cancelPicker deselect the right row.
        picker->setIndexPath(indexPath);
        picker->setDelegate(this);
        picker->datePicker()->setDatePickerMode(platform::DatePicker::Mode::Date);
        // The present moment is the upper limit, so a birthday in the future cannot be chosen.
        picker->datePicker()->setMaximumDate(platform::Clock::now());
        picker->datePicker()->setDate(QDateTime::fromSecsSinceEpoch(kPickerStartSeconds, QTimeZone::utc()));
        picker->showAnimated(true, 0.25);
        m_datePicker = picker;
    } else if (item->menuId == u"menuId_1_4") {
        auto *choice = new ChoiceViewController;
        choice->setTitle(item->title());
        choice->setItems(m_bloodTypes);
        const qsizetype index = m_bloodTypes.indexOf(m_logic.rowValue(EmergencyCardLogic::BloodTypeRow));
        // indexOf gives -1 when the stored blood type is empty or not in the list. The largest
        // quint64 then stands for no selection, as no real index reaches it; a blood type found at
        // position 2 is passed on as 2.
        choice->setSelectedIndex(index < 0 ? std::numeric_limits<quint64>::max() : quint64(index));
        choice->setIndexPath(indexPath);
        choice->setDelegate(this);
        if (navigationController())
            navigationController()->pushViewController(choice, true);
        else
            delete choice;
    }
}

// ---- editors

void SOSEmergencyCarViewController::didSaveWithText(SettingTitleViewController *, const QString &value,
                                                    const std::optional<platform::IndexPath> &)
{
    // The name changes only the working copy; it reaches the server and the store when the done
    // button is used.
    m_logic.setRowValue(EmergencyCardLogic::RealNameRow, value);
    refreshRows();
}

void SOSEmergencyCarViewController::didSelectedAtIndex(ChoiceViewController *, quint64 index,
                                                       const std::optional<platform::IndexPath> &)
{
    // An index beyond the list, such as the value that stands for no selection, leaves the blood
    // type unchanged.
    if (index < quint64(m_bloodTypes.size()))
        m_logic.setRowValue(EmergencyCardLogic::BloodTypeRow, m_bloodTypes.at(qsizetype(index)));
    refreshRows();
}

void SOSEmergencyCarViewController::pickerWithDate(DatePickerView *view, const QDateTime &date)
{
    m_logic.setBirthday(date);
    tableView()->deselectRowAtIndexPath(view->indexPath(), true);
    refreshRows();
}

void SOSEmergencyCarViewController::cancelPicker(DatePickerView *view, QAbstractButton *)
{
    tableView()->deselectRowAtIndexPath(view->indexPath(), true);
}

void SOSEmergencyCarViewController::didAddEmergencyUser(SOSAddEmergencyViewController *, const NSEmergencyUserPtr &user)
{
    // The contact, new or edited, goes only into the working copy, so leaving without the done
    // button does not write it to the store.
    m_logic.addEmergencyUser(user);
    refreshRows();
}

void SOSEmergencyCarViewController::didRemoveEmergencyUser(SOSAddEmergencyViewController *, const NSEmergencyUserPtr &user)
{
    // If nothing was removed there is nothing to redraw or to write.
    if (!m_logic.removeEmergencyUser(user))
        return;
    // The table is refreshed before the store is written, so the contact is gone from the list
    // even when the write fails and the message appears.
    refreshRows();
    // A deletion is kept at once, on this device only; the server hears it with the next save.
    if (!EmergencyCardStore::saveEmergencyContacts(m_logic.emergencyContactsNew()))
        ViewControllerProgress::showMessage(this, text("保存失败"));
}

std::optional<bool> SOSEmergencyCarViewController::isAddedPhoneNumber(SOSAddEmergencyViewController *, const QString &phone)
{
    return m_logic.isAddedPhoneNumber(phone);
}

// ---- saving

void SOSEmergencyCarViewController::doneButtonClick()
{
    // An empty result means the card can be saved. Otherwise it is a text key, localized here, and
    // nothing is sent.
    const QString refusal = m_logic.checkForSave();
    if (!refusal.isEmpty()) {
        ViewControllerProgress::showMessage(this, text(refusal.toUtf8().constData()));
        return;
    }
    ModifyPropertyChanges changes;
    for (const auto &[name, value] : m_logic.propertyChanges())
        changes.append({name, value});
    // The helper is created for the first save and then kept as a member, so it stays alive after
    // this method returns and serves later attempts too.
    if (!m_propertyAssistObject)
        m_propertyAssistObject = std::make_unique<ModifyPropertyAssistObject>();
    ViewControllerProgress::startLoadingWithText(this, text("waitting"));
    // The button stays disabled while the request runs, so a second tap cannot start a parallel
    // save. The callback enables it again on success and on failure.
    m_doneButton->setEnabled(false);
    QPointer<SOSEmergencyCarViewController> self(this);
    m_propertyAssistObject->modifyProperties(changes, [self](qint64 code, const QString &message) {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        self->m_doneButton->setEnabled(true);
        // On a server error nothing is written locally and the screen stays open with its edits,
        // ready for another attempt. An empty message shows nothing.
        if (code != 0) {
            if (!message.isEmpty())
                ViewControllerProgress::showMessage(self, message);
            return;
        }
        // The profile is filled from the working copy only after the server has accepted the
        // changes, so the local store does not run ahead of the server on this path.
        EmergencyCardProfile profile;
        self->m_logic.applyTo(profile);
        // The server has the card now; a store that cannot be written is said, not hidden.
        if (!EmergencyCardStore::saveLoggedInProfile(profile)) {
            // The screen stays open here and the success callback is not run, although the server
            // already has the changes.
            ViewControllerProgress::showMessage(self, text("保存失败"));
            return;
        }
        self->saveEmergencyCarSuccess();
    });
}

void SOSEmergencyCarViewController::saveEmergencyCarSuccess()
{
    // The optional callback runs before the pop, while this screen is still on the navigation
    // stack.
    if (m_saved)
        m_saved();
    if (navigationController())
        navigationController()->popViewController(true);
}
