/*
 * Edits one contact in two fixed rows, name in row 0 and phone in row 1, and hands the result to a
 * delegate. Saving and verifying pass through the same two checks, then build a fresh contact from
 * the field texts; verifying first sends a code and waits for the code screen to report back. The
 * contact being edited is never changed here: it supplies the starting texts, the id and the
 * number for which an earlier verification still holds. Delayed focus and network replies can
 * arrive late, so their callbacks hold the screen weakly.
 */
#include "Safety/Screens/SOSViews/SOSAddEmergencyViewController.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Safety/Screens/SOSViews/AddEmergencyFooterView.h"
#include "Safety/Screens/SOSViews/EmergencyContactPickerViewController.h"
#include "Safety/Screens/SOSViews/SOSStyle.h"
#include "Safety/Screens/SOSViews/SosButton.h"

#include <QRegularExpression>

namespace {

using platform::keytext::text;

// Only the space character counts as blank here, as the card's rule has it.
bool isFilledEditorText(const QString &value)
{
    // An empty value and one of spaces alone both come out as not filled, while a tab or any other
    // character makes it filled.
    for (const QChar c : value) {
        if (c != u' ')
            return true;
    }
    return false;
}

} // namespace

SOSAddEmergencyViewController::SOSAddEmergencyViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SOSAddEmergencyViewController::~SOSAddEmergencyViewController()
{
    // Scheduled work is dropped and the cells forget their delegate, so neither can call into a
    // destroyed screen. The cells are held by QPointer, so one that is already gone reads as null
    // here.
    platform::RunLoop::main().cancelAll(this);
    for (const QPointer<InputCell> &cell : m_cells) {
        if (cell)
            cell->setDelegate(nullptr);
    }
}

bool SOSAddEmergencyViewController::isValidMobile(const QString &phone)
{
    // No comma anywhere: a "," would split the contact's string form.
    static const QRegularExpression pattern(QStringLiteral("^((13[0-9])|(14[0-9])|(15[0-35-9])|(17[0-9])|(18[0-9]))[0-9]{8}$"));
    // The pattern is anchored at both ends, so exactly eleven digits pass; a number with a +86
    // prefix or with spaces is refused.
    return pattern.match(phone).hasMatch();
}

QString SOSAddEmergencyViewController::nameLengthMessage()
{
    QString message = text("姓名长度要在%ld到%ld个字之间");
    // Each pass replaces the first placeholder still left, so the minimum goes in before the
    // maximum and the Chinese text reads 2到15. A translation with fewer placeholders is left as it
    // is rather than failing.
    for (const int value : {kMinNameLength, kMaxNameLength}) {
        const qsizetype at = message.indexOf(QStringLiteral("%ld"));
        if (at >= 0)
            message.replace(at, 3, QString::number(value));
    }
    return message;
}

void SOSAddEmergencyViewController::viewDidLoad()
{
    setStyle(platform::TableView::Style::Grouped);
    UIBaseTableViewController::viewDidLoad();
    setTitle(text(isEdit() ? "编辑紧急联系人" : "添加联系人"));
    view()->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Background)));
    QPointer<SOSAddEmergencyViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("保存"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarButtonClick();
        },
        this));

    // The order of these items is the field index used all through this class: 0 is the name, 1
    // the phone.
    auto name = std::make_shared<NSInputObject>();
    name->title = text("姓名");
    name->text = m_emergencyUser ? m_emergencyUser->userName() : QString();
    name->placeHolder = text("请输入紧急联系人姓名");
    name->showAccessoryButton = true;
    name->accessoryImageName = QStringLiteral("sos-add-contact");
    auto phone = std::make_shared<NSInputObject>();
    phone->title = text("电话");
    phone->text = m_emergencyUser ? m_emergencyUser->userPhone() : QString();
    phone->placeHolder = text("请输入11位手机号码");
    phone->keyboardType = 4; // number pad
    m_items = {name, phone};

    auto *footer = new AddEmergencyFooterView;
    footer->resize(view()->width(), int(sos_style::kFooterHeight));
    footer->setIsEdit(isEdit());
    // Only an existing contact that was verified starts as verified; a new one starts unverified.
    footer->setIsAuth(m_emergencyUser && m_emergencyUser->isValidate());
    footer->setDisableDelete(m_disableDelete);
    connect(footer->authButton(), &QAbstractButton::clicked, this, [self] {
        if (self)
            self->authButtonClick();
    });
    if (footer->deleteButton()) {
        connect(footer->deleteButton(), &QAbstractButton::clicked, this, [self] {
            if (self)
                self->deleteButtonClick();
        });
    }
    m_footer = footer;
    tableView()->setTableFooterView(footer);
    insetBelowTranslucentNavigationBar();
    tableView()->reloadData();
}

void SOSAddEmergencyViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // A delayed focus on a field of a screen that has gone would do nothing useful.
    if (m_focusToken)
        platform::RunLoop::main().cancel(m_focusToken);
    // Zero means that no focus is pending, which is what showInvalid and this method test before
    // cancelling.
    m_focusToken = 0;
}

int SOSAddEmergencyViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 2;
}

platform::TableViewCell *SOSAddEmergencyViewController::cellForRowAtIndexPath(platform::TableView *,
                                                                              const platform::IndexPath &indexPath)
{
    // The row is clamped because it indexes a two-element array.
    const int row = qBound(0, indexPath.row, 1);
    // Returning the same cell on every request keeps the typed text through a table reload.
    if (m_cells[row])
        return m_cells[row];
    // Two fixed rows that keep what is typed, so they are never reused.
    auto *cell = new InputCell(platform::TableViewCell::Style::Default, QStringLiteral("emergencyInput%1").arg(row));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // The item supplies the starting text once, when the cell is made. Later reads go to the text
    // field and not back to the item.
    cell->setInputObject(m_items.value(row));
    cell->setDelegate(this);
    m_cells[row] = cell;
    return cell;
}

void SOSAddEmergencyViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    // Dragging the table takes the focus away from the field being edited.
    if (QWidget *focus = view()->focusWidget())
        focus->clearFocus();
}

EditableLineEdit *SOSAddEmergencyViewController::textFieldAtIndex(int index) const
{
    if (index < 0 || index > 1)
        return nullptr;
    // Cells are created lazily, so a field may be asked for before the table has shown its row.
    // Asking the table for the cell is meant to run cellForRowAtIndexPath, which fills m_cells;
    // the const_cast is needed because this accessor is const. Before the view loads the result is
    // null, and fieldText turns that into an empty string.
    if (!m_cells[index] && isViewLoaded())
        const_cast<SOSAddEmergencyViewController *>(this)->tableView()->cellForRowAtIndexPath({0, index});
    return m_cells[index] ? m_cells[index]->textField() : nullptr;
}

QString SOSAddEmergencyViewController::fieldText(int index) const
{
    const EditableLineEdit *field = textFieldAtIndex(index);
    return field ? field->text() : QString();
}

// ---- checks

void SOSAddEmergencyViewController::showInvalid(const QString &message, int field)
{
    ViewControllerProgress::showMessage(this, message);
    // Only the newest message may move the focus. Without the cancel, a phone error shown soon
    // after a name error would first send the focus to the name field.
    if (m_focusToken)
        platform::RunLoop::main().cancel(m_focusToken);
    QPointer<SOSAddEmergencyViewController> self(this);
    // The focus waits for the length of the message, so the field is entered when the message has
    // had its time.
    m_focusToken = platform::RunLoop::main().schedule(
        ViewProgress::kMessageDuration,
        [self, field] {
            if (self)
                self->makeInput(field);
        },
        platform::RunLoopMode::Default, this);
}

void SOSAddEmergencyViewController::makeInput(int field)
{
    // The task has run, so its token is cleared before anything can try to cancel it.
    m_focusToken = 0;
    if (EditableLineEdit *edit = textFieldAtIndex(field))
        edit->setFocus();
}

bool SOSAddEmergencyViewController::checkInputValid()
{
    // Both fields give up the focus first; on a failure showInvalid returns it later to the field
    // at fault.
    for (int i = 0; i < 2; ++i) {
        if (EditableLineEdit *edit = textFieldAtIndex(i))
            edit->clearFocus();
    }
    const QString name = fieldText(0);
    const QString phone = fieldText(1);
    // The first failure ends the check, so one message is shown at a time. The phone needs no test
    // for separator characters, since the mobile pattern admits digits only.
    if (!isFilledEditorText(name)) {
        showInvalid(text("请输入姓名"), 0);
        return false;
    }
    if (!isFilledEditorText(phone)) {
        showInvalid(text("请输入手机号码"), 1);
        return false;
    }
    if (!isValidMobile(phone)) {
        showInvalid(text("请输入正确的手机号码"), 1);
        return false;
    }
    // The contact's string form has no escaping.
    if (!NSEmergencyUser::isWritableText(name)) {
        showInvalid(text("姓名不能包含“,”“;”“|”或“=”"), 0);
        return false;
    }
    return true;
}

NSEmergencyUserPtr SOSAddEmergencyViewController::finishedContact(bool verified) const
{
    // A new object is built so that the holder's contact stays untouched until the delegate
    // receives the result. The copied id is how the holder can tell which contact is being
    // replaced; without an edited contact the id stays as constructed.
    auto user = std::make_shared<NSEmergencyUser>(fieldText(0), fieldText(1), verified);
    if (m_emergencyUser)
        user->setUserId(m_emergencyUser->userId());
    return user;
}

bool SOSAddEmergencyViewController::checkNameAndDuplicate()
{
    const QString name = fieldText(0);
    const QString phone = fieldText(1);
    // The length counts UTF-16 units, spaces included, and both limits are allowed: 2 and 15 pass,
    // 1 and 16 do not.
    if (name.size() < kMinNameLength || name.size() > kMaxNameLength) {
        ViewControllerProgress::showMessage(this, nameLengthMessage());
        return false;
    }
    // An edited contact's own number is already in the holder's list, so without this exception a
    // change of name alone would be refused as a duplicate.
    const bool ownNumber = m_emergencyUser && phone == m_emergencyUser->userPhone();
    // No delegate, or a delegate that gives no answer, counts as not a duplicate.
    if (!ownNumber && m_delegate && m_delegate->isAddedPhoneNumber(this, phone).value_or(false)) {
        ViewControllerProgress::showMessage(this, text("您已添加该号码为紧急联系人!"));
        return false;
    }
    return true;
}

void SOSAddEmergencyViewController::rightBarButtonClick()
{
    // The length check runs first and decides which message appears. An empty name has length 0
    // and gets the length message, while a name of three spaces passes it and is stopped by
    // checkInputValid.
    if (!checkNameAndDuplicate() || !checkInputValid())
        return;
    // Verification belongs to the number. Changing only the name keeps it; changing the number
    // saves the contact as unverified. A true value also implies that m_emergencyUser is set,
    // which makes the dereference below valid.
    const bool ownNumber = m_emergencyUser && fieldText(1) == m_emergencyUser->userPhone();
    const NSEmergencyUserPtr user = finishedContact(ownNumber && m_emergencyUser->isValidate());
    if (m_delegate)
        m_delegate->didAddEmergencyUser(this, user);
    leave();
}

void SOSAddEmergencyViewController::authButtonClick()
{
    // A verified contact goes on the card as a saved one would: the same name and duplicate
    // checks, so verifying is no way around them.
    if (!checkNameAndDuplicate() || !checkInputValid())
        return;
    ViewControllerProgress::startLoadingWithText(this, text("waitting"));
    const auto me = AccountManager::loggedInUserInfo();
    // The number is captured by value, so the code screen gets the one the code was sent to.
    const QString phone = fieldText(1);
    QPointer<SOSAddEmergencyViewController> self(this);
    UserAccountHttpHelper::sendValidateCodeSimple(
        phone, me ? me->displayName() : QString(), [self, phone](qint32 code, const QString &message, const QVariant &) {
            if (!self)
                return;
            // The loading overlay goes away before the result is looked at, so success and failure
            // both clear it.
            ViewControllerProgress::stopLoading(self);
            if (code != 0) {
                if (!message.isEmpty())
                    ViewControllerProgress::showMessage(self, message);
                return;
            }
            auto *screen = new SosAuthCodeViewController;
            screen->setPhoneNumber(phone);
            // The code screen reports through checkAuthcodeFinished, which builds the verified
            // contact and leaves.
            screen->setDelegate(self);
            self->presentViewController(new platform::NavigationController(screen), true);
        });
}

void SOSAddEmergencyViewController::checkAuthcodeFinished(SosAuthCodeViewController *, bool, const QString &)
{
    const NSEmergencyUserPtr user = finishedContact(true);
    if (m_delegate)
        m_delegate->didAddEmergencyUser(this, user);
    leave();
}

void SOSAddEmergencyViewController::deleteButtonClick()
{
    auto *alert = new platform::AlertController(text("确定删除此紧急联系人吗?"), QString(), platform::AlertController::Style::Alert);
    QPointer<SOSAddEmergencyViewController> self(this);
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    alert->addAction({text("确定"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (!self)
                              return;
                          // The removal is reported only for an existing contact, and before the
                          // screen leaves. The cancel action has no handler and changes nothing.
                          if (self->m_delegate && self->m_emergencyUser)
                              self->m_delegate->didRemoveEmergencyUser(self, self->m_emergencyUser);
                          self->leave();
                      }});
    presentViewController(alert, true);
}

void SOSAddEmergencyViewController::leave()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

// ---- typing and picking

void SOSAddEmergencyViewController::didUpdateText(InputCell *cell, const QString &value)
{
    // Only a full-length phone is compared. Deleting one digit of a verified number leaves 10
    // characters and changes nothing yet; typing a different last digit brings it back to 11 and
    // clears the verified state.
    if (!m_footer || cell != m_cells[1] || value.size() != 11)
        return;
    if (!m_emergencyUser || value != m_emergencyUser->userPhone())
        m_footer->setIsAuth(false);
}

void SOSAddEmergencyViewController::didAccessoryButtonClick(InputCell *cell, TouchButton *)
{
    // Only the name row carries the accessory button that opens the contact picker.
    if (cell != m_cells[0])
        return;
    QPointer<SOSAddEmergencyViewController> self(this);
    EmergencyContactPickerViewController::presentFrom(this, [self](const QString &name, const QString &phone) {
        if (self)
            self->takePickedContact(name, phone);
    });
}

void SOSAddEmergencyViewController::takePickedContact(const QString &name, const QString &phone)
{
    // For example 138-0000-0000 becomes 13800000000. Other separators and prefixes stay in the
    // field and are refused by isValidMobile on save.
    QString cleaned = phone;
    cleaned.remove(QLatin1Char('-'));
    if (EditableLineEdit *edit = textFieldAtIndex(0))
        edit->setText(name);
    if (EditableLineEdit *edit = textFieldAtIndex(1))
        edit->setText(cleaned);
    // The same rule as for typing, but without the length condition: any picked number other than
    // the contact's own clears the verified state.
    if (m_footer && (!m_emergencyUser || cleaned != m_emergencyUser->userPhone()))
        m_footer->setIsAuth(false);
}
