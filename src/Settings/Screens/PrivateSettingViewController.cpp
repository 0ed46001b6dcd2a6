/*
 * Edits three privacy values as working copies and sends a change to the server as soon as it is
 * made. prepareForSetting() loads the copies from the logged-in user's record; row taps and
 * switches alter them and call tapRightNavButton(), which sends what changes() finds different. A
 * successful reply writes the copies into the record and saves it, a failed one reloads the copies
 * from the record, and both redraw the table. Section numbers are fixed throughout: 0 friend
 * requests, 1 phone search, 2 blocked users, 3 feed visibility.
 */
#include "Settings/Screens/PrivateSettingViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Messaging/MessagingRoutes.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Settings/Screens/SettingsStyle.h"

#include <QLabel>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdenti");
using platform::keytext::text;
} // namespace

PrivateSettingViewController::PrivateSettingViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

ModifyPropertyAssistObject &PrivateSettingViewController::propertyAssistObject()
{
    if (!m_propertyAssistObject)
        m_propertyAssistObject = std::make_unique<ModifyPropertyAssistObject>();
    return *m_propertyAssistObject;
}

// The note tells what flipping the switch would do, not its present state: with search on, it says
// that turning it off stops others finding the user by phone number.
QString PrivateSettingViewController::warningText(bool searchByPhoneOn)
{
    return searchByPhoneOn ? text("关闭后，其他用户将不能通过手机号码搜索到你") : text("开启后，其他用户可以通过手机号码搜索到你");
}

void PrivateSettingViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(text("隐私设置"));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    tableView()->setTableFooterView(new QWidget);
    // The copies are loaded first, since setupDataSource() builds the note from m_searchByPhone,
    // and the reload comes last because the table has no sections until m_dataSource is filled.
    prepareForSetting();
    setupDataSource();
    tableView()->reloadData();
}

void PrivateSettingViewController::prepareForSetting()
{
    const auto user = AccountManager::loggedInUserInfo();
    // This copy doubles as a row number in section 0: 0 is the first row, anyone may add the user,
    // and 1 the second, verification needed. Without a logged-in user all three copies are 0.
    m_isCheck = user && user->needVerify() ? 1 : 0;
    m_searchByPhone = user ? user->searchByPhone : 0;
    m_dynamicShowOnlyFriends = user ? user->dynamicShowOnlyFriends : 0;
    setWarningText(warningText(m_searchByPhone != 0));
}

void PrivateSettingViewController::setWarningText(const QString &warning)
{
    m_warningText = warning;
    // The pointer is null while the table has not asked for the footer or after it has deleted the
    // label; the stored text then goes into the next label made.
    if (m_warningLabel)
        m_warningLabel->setText(warning);
}

void PrivateSettingViewController::setupDataSource()
{
    // The order is binding: cellForRowAtIndexPath(), the footer and the tap handler go by these
    // section numbers, and the two rows of the first section match the values of m_isCheck.
    m_dataSource = {{text("允许任何人"), text("需要验证信息")},
                    {text("可通过手机号码搜索到我")},
                    {text("屏蔽好友名单")},
                    {text("动态仅好友可见")}};
    setWarningText(warningText(m_searchByPhone != 0));
}

QLabel *PrivateSettingViewController::makeLabel(const QString &labelText) const
{
    auto *label = new QLabel(labelText);
    label->setFont(KitStyle::font(FontRole::Caption));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(SettingsStyle::privacyNote())));
    label->setContentsMargins(20, 0, 20, 0);
    label->setFixedHeight(40);
    return label;
}

int PrivateSettingViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_dataSource.size());
}

int PrivateSettingViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(m_dataSource.value(section).size());
}

TableViewCell *PrivateSettingViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
    cell->textLabel()->setText(m_dataSource.value(indexPath.section).value(indexPath.row));
    // One identifier serves all sections, so a reused cell may carry a switch or a mark from
    // another kind of row; both are cleared before the section sets its own.
    cell->setAccessoryView(nullptr);
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
    QPointer<PrivateSettingViewController> self(this);
    switch (indexPath.section) {
    case 0:
        cell->setAccessoryType(indexPath.row == m_isCheck ? TableViewCell::AccessoryType::Checkmark
                                                          : TableViewCell::AccessoryType::None);
        break;
    case 1:
    case 3: {
        auto *control = new platform::Switch;
        control->setFixedSize(60, 25);
        const bool phone = indexPath.section == 1;
        control->setOn((phone ? m_searchByPhone : m_dynamicShowOnlyFriends) != 0, false);
        // Connected after setOn(), so showing the current value doesn't count as a change and send
        // a request. The control is the context object, so the connection ends with it, and self
        // covers a control that outlives the screen.
        QObject::connect(control, &platform::Switch::valueChanged, control, [self, phone](bool on) {
            if (!self)
                return;
            if (phone)
                self->tapSwitch(on);
            else
                self->tapDynamicSwitch(on);
        });
        cell->setAccessoryView(control);
        break;
    }
    case 2:
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        break;
    default:
        break;
    }
    return cell;
}

double PrivateSettingViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 40 : 1;
}

double PrivateSettingViewController::heightForFooterInSection(TableView *, int section)
{
    return section == 0 ? 20 : 40;
}

QWidget *PrivateSettingViewController::viewForHeaderInSection(TableView *, int section)
{
    return section == 0 ? makeLabel(text("加好友设置")) : nullptr;
}

QWidget *PrivateSettingViewController::viewForFooterInSection(TableView *, int section)
{
    if (section != 1)
        return nullptr;
    // The table owns the views it is given; the screen keeps the text and the latest label.
    m_warningLabel = makeLabel(m_warningText);
    return m_warningLabel;
}

void PrivateSettingViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Sections 1 and 3 are left out because their switches report changes themselves.
    if (indexPath.section == 0) {
        m_isCheck = indexPath.row;
        tapRightNavButton();
    } else if (indexPath.section == 2) {
        MessagingRoutes::shared().openBlockedUsers(this);
    }
}

void PrivateSettingViewController::tapSwitch(bool on)
{
    setWarningText(warningText(on));
    m_searchByPhone = on ? 1 : 0;
    tapRightNavButton();
}

void PrivateSettingViewController::tapDynamicSwitch(bool on)
{
    m_dynamicShowOnlyFriends = on ? 1 : 0;
    tapRightNavButton();
}

// Compares the copies with the record, a missing record counting as all zeros. With a record of 0,
// 0, 0 and the phone switch just turned on, the result is the single pair "searchByPhone", "1".
ModifyPropertyChanges PrivateSettingViewController::changes() const
{
    const auto user = AccountManager::loggedInUserInfo();
    const qint64 verify = user && user->needVerify() ? 1 : 0;
    const qint64 phone = user ? user->searchByPhone : 0;
    const qint64 dynamic = user ? user->dynamicShowOnlyFriends : 0;
    ModifyPropertyChanges changes;
    if (m_isCheck != verify)
        changes.append({QStringLiteral("isCheck"), QString::number(m_isCheck)});
    if (m_searchByPhone != phone)
        changes.append({QStringLiteral("searchByPhone"), QString::number(m_searchByPhone)});
    if (m_dynamicShowOnlyFriends != dynamic)
        changes.append({QStringLiteral("dynamicShowOnlyFriends"), QString::number(m_dynamicShowOnlyFriends)});
    return changes;
}

void PrivateSettingViewController::tapRightNavButton()
{
    const ModifyPropertyChanges change = changes();
    // There is nothing to send, but the redraw still brings the check mark and switches into line
    // with the copies.
    if (change.isEmpty()) {
        tableView()->reloadData();
        return;
    }
    ViewProgress::startLoadingWithText(view(), text("waitting"));
    QPointer<PrivateSettingViewController> self(this);
    propertyAssistObject().modifyProperties(change, [self](qint64 errorCode, const QString &errorText) {
        if (!self)
            return;
        ViewProgress::stopLoadingAnimated(self->view(), false);
        if (errorCode != 0) {
            ViewProgress::showMessage(self->view(), errorText);
            // Puts the copies and the note back to what the record holds, so the reload below
            // undoes the refused change on screen.
            self->prepareForSetting();
        } else if (const auto user = AccountManager::loggedInUserInfo()) {
            // The record is updated only after the server has accepted, so a refused value never
            // gets into it.
            user->verify = self->m_isCheck != 0;
            user->searchByPhone = qint32(self->m_searchByPhone);
            user->dynamicShowOnlyFriends = qint32(self->m_dynamicShowOnlyFriends);
            AccountManager::saveLoggedUserInfo(user);
            ViewProgress::showMessage(self->view(), text("设置成功"), 1.0);
        }
        self->tableView()->reloadData();
    });
}
