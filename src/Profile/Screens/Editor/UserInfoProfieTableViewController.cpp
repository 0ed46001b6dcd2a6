/*
 * Lets a user see and change their profile in a grouped table. setUpSectionArray rebuilds the
 * whole row model from m_userInfo and reloadTable then draws it, so a change to the record shows
 * only after both calls, in that order. Results from the nickname, signature, gender and area
 * choices go through saveChangedPropertys, and changeAnswered applies the accepted values or
 * reports the refusal. The logged-in account is a second record, updated beside m_userInfo when
 * the uids match. A new avatar is uploaded first and then sent as a picId change, with
 * m_toUpLoadImageData holding the picked bytes until that is settled.
 */
#include "Profile/Screens/Editor/UserInfoProfieTableViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Helpers/TextFormat.h"
#include "Core/Network/FileDataUploadTask.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Profile/Logic/Body/BodyData.h"
#include "Profile/Services/Me/ProfileNotes.h"
#include "Profile/Screens/Body/MeasureHeightViewController.h"
#include "Profile/Screens/Editor/NicknameCell.h"
#include "Profile/Screens/Editor/NicknameSttingViewController.h"
#include "Media/MediaRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Sport/Services/SportNotes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Leader/GuideRecords.h"

#include <QFile>
#include <QLabel>

#include <cmath>
#include <tuple>

namespace {

// Also fixes the avatar row's height: the button sits 15 from the top, so 15 + 50 + 15 gives the
// 80 returned by heightForRowAtIndexPath. Change the two together.
constexpr int kProfileAvatarSide = 50;
// Posted by the sport target screen with "targetKcal", "targetMileage" and "targetStep".
const QString kAvatarCellIdentifier = QStringLiteral("profileAvatarCell");
// Must differ from the avatar identifier and from the "profileCell<section>_<row>" names, because
// each identifier stands for one cell class and a cell of another class would fail the
// qobject_cast.
const QString kNicknameCellIdentifier = QStringLiteral("profileNicknameCell");

using platform::keytext::text;

// The logged-in user's record takes an accepted change and is stored, also when the editor
// that sent it has closed meanwhile: what the server holds is never lost on this device.
void storeAcceptedProfileChange(qint64 uid, const ModifyPropertyChanges &changes)
{
    // The login is read when the reply arrives, not when the change was sent. If the user has
    // logged out or switched accounts meanwhile, the uid no longer matches and the values are
    // dropped instead of landing in another account.
    const auto account = AccountManager::loggedInUserInfo();
    if (!account || account->uid != uid)
        return;
    // Works on a copy, so code still holding the current account object does not see it change
    // halfway; the new values become visible with the save.
    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*account);
    ProfileEditorLogic::applyChanges(changes, *changed);
    AccountManager::saveLoggedUserInfo(changed);
}

} // namespace

UserInfoProfieTableViewController::UserInfoProfieTableViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

// An upload still running is cancelled because its only use is the picId change that
// avatarUploaded would send from this screen. Changes already sent are left alone: their replies
// still update the stored account.
UserInfoProfieTableViewController::~UserInfoProfieTableViewController()
{
    if (m_avatarUpload)
        m_avatarUpload->cancel(); // nobody is left to send the new id
}

void UserInfoProfieTableViewController::setUserInfo(const KorvaIMUserInfoPtr &userInfo)
{
    // The record is shared, not copied: later edits here write into the object the caller passed
    // in.
    m_userInfo = userInfo;
    // Before the view is loaded there is nothing to redraw, and viewDidLoad builds the rows itself
    // from the record set here.
    if (isViewLoaded()) {
        setUpSectionArray();
        reloadTable();
    }
}

void UserInfoProfieTableViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(KRLocalizedString(QStringLiteral("profile")));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    setupRefrshControl();

    QPointer<UserInfoProfieTableViewController> self(this);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Without a row object there is no user yet, and the note can be skipped: the first
    // setUpSectionArray reads the targets from UserDefaults. Otherwise the text is kept in
    // m_sportTargetText, so later rebuilds go on showing it instead of the UserDefaults value.
    center.observe<SportTargetChangeNote>(this, [self](const SportTargetChangeNote &note) {
        if (!self || !self->m_exerciseTargetCellObject)
            return;
        self->m_sportTargetText = ProfileEditorLogic::sportTargetText(note.targetKcal, note.targetMileage, note.targetStep);
        self->m_exerciseTargetCellObject->content = *self->m_sportTargetText;
        self->reloadCellByCellOBJ(self->m_exerciseTargetCellObject);
    });
    // The announced status is kept as an override, because both records may still hold the
    // previous one. The whole table is rebuilt, since the status shows in the nickname cell as
    // well as in the certification row and also decides whether that row opens.
    center.observe<DidUpdateAuthenticationStatusNote>(this, [self](const DidUpdateAuthenticationStatusNote &note) {
        if (!self)
            return;
        self->m_certificationStatusOverride = note.status;
        self->setUpSectionArray();
        self->reloadTable();
    });
    center.observe<BodyDataChangedNote>(this, [self](const BodyDataChangedNote &note) {
        if (self)
            self->bodyDataChanged(note);
    });

    setUpSectionArray();
    reloadTable();
}

// ---- rows

NSSettingObjectPtr UserInfoProfieTableViewController::makeRow(const QString &title, quint64 kind,
                                                              const QVariant &content, bool opens)
{
    // Builds a row without an action; setUpSectionArray attaches the actionBlock later. The opens
    // flag sets both canEdit and the arrow, but does not block taps: didSelectRowAtIndexPath runs
    // an actionBlock whatever this flag says.
    auto row = std::make_shared<NSSettingObject>();
    row->setTitle(title);
    row->settingType = kind;
    row->content = content;
    row->canEdit = opens;
    row->showDisclosure = opens;
    return row;
}

// Takes the first source that has an answer: the status announced by a note, then the logged-in
// account if it is the same user, then the record shown here, then 0. The order matters, since the
// note is the newest of them until refreshUserInfo drops the override.
int UserInfoProfieTableViewController::certificationStatus() const
{
    if (m_certificationStatusOverride)
        return *m_certificationStatusOverride;
    // The state kept on the logged-in user, as the me page stored it last.
    if (const auto account = AccountManager::loggedInUserInfo();
        account && m_userInfo && account->uid == m_userInfo->uid && account->guideAuthentication)
        return account->guideAuthenticationStatus();
    if (m_userInfo && m_userInfo->userSettingInfo && m_userInfo->userSettingInfo->guideAuthentication)
        return m_userInfo->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    return 0;
}

// Days until a new application is possible after a revoked certification. The value comes from
// userSettingInfo, authentication, days in the refresh reply; if any of these steps is missing,
// the empty map or invalid variant turns it into 0.
qint64 UserInfoProfieTableViewController::certificationDays() const
{
    return m_certificationDays;
}

// Replaces each row object with a new one, so a pointer to a row taken before this call no longer
// matches anything in m_sectionArray. Code that updates a single row must therefore read the
// member again instead of capturing the object. Without a user the previous rows stay as they are.
void UserInfoProfieTableViewController::setUpSectionArray()
{
    if (!m_userInfo)
        return;
    const KorvaIMUserInfo &user = *m_userInfo;
    // The row actions capture this QPointer because popups and pickers can answer after the screen
    // is gone; it then reads as null and the action does nothing.
    QPointer<UserInfoProfieTableViewController> self(this);

    // The content stays empty because cellForRowAtIndexPath draws this row with its own avatar
    // cell. The object is still needed to keep position 0 of the first section.
    m_picCellObject = makeRow(text("头像"), 3, QVariant(), true);

    // The user name can be changed once. After that the row loses its arrow, but its action stays
    // attached, so a tap reaches openUserNameEditor and gets the explanation there.
    if (user.hasChangedUsername) {
        m_userNameCellObject = makeRow(text("用户名"), 1, user.userName, false);
    } else {
        m_userNameCellObject = makeRow(text("用户名"), 1, user.userName, true);
        const QFont font = KitStyle::font(FontRole::Text);
        // Two pieces make up the visible text: the name in grey, then the hint that one change is
        // allowed in its own colour. The plain content still holds the name alone.
        m_userNameCellObject->attributedString.append({user.userName, font, CellStyle::kLightGray});
        m_userNameCellObject->attributedString.append(
            {text("(可修改一次)"), font, Palette::color(PaletteRole::LeaderName)});
    }

    // An empty nickname is shown as the user name. openNicknameEditor starts from this same
    // content, so the editor opens with the text the row shows.
    m_nickNameCellObject = makeRow(text("昵称"), 1, user.nickName.isEmpty() ? user.userName : user.nickName, true);
    // Only the server's record says the nickname is really empty; the session's may be old.
    if (m_serverRecordLoaded && user.nickName.isEmpty() && m_logic.takeNicknameFill(user))
        saveChangedPropertys({{QStringLiteral("nickName"), user.userName}}, false);

    m_genderCellObject = makeRow(text("性别"), 1, ProfileEditorLogic::genderText(user.gender()), true);
    m_myQRCodeCellObject = makeRow(text("我的二维码"), 4, QStringList{QStringLiteral("icon_two-dimension")}, true);
    // A place id without a known name gives an empty text rather than a missing row.
    m_addressCellObject = makeRow(
        text("地区"), 1, AreaDataManager::shareAreaDataManager().provinceAndcityAndContryForId(user.placeID).value_or(QString()),
        true);
    m_signatuerCellObject = makeRow(text("个性签名"), 2, user.signature(), true);

    m_heightCellObject =
        makeRow(text("身体数据"), 1, ProfileEditorLogic::bodyDataText(user.gender(), user.height, user.weight), true);
    // A target announced while this screen is open wins over the stored defaults, which are read
    // only as long as no such note has arrived.
    m_exerciseTargetCellObject = makeRow(
        text("每日运动目标"), 1,
        m_sportTargetText.value_or(ProfileEditorLogic::sportTargetText(platform::UserDefaults::standardUserDefaults())),
        true);

    // The SOS screen judges the card from the same record.
    const bool cardSet = EmergencyCardStore::loggedInProfile().isComplete();
    m_resetSOSMessageObject = makeRow(text("设定急救信息卡"), 1, cardSet ? text("已设置") : text("未设置"), true);

    const int status = certificationStatus();
    // The text and the arrow both come from the status. This row gets no actionBlock;
    // didSelectRowAtIndexPath recognises the object and calls certificationTapped.
    m_guideAuthObject = makeRow(text("领队认证"), 1, ProfileEditorLogic::certificationText(status),
                                ProfileEditorLogic::certificationRowOpens(status));
    m_outingResumeMessageObject = makeRow(text("我的户外履历"), 1, QVariant(), true);

    // The path {0, 1} is this row's place in m_sectionArray below, written by hand here and for
    // the nickname and signature rows. It has to follow any change in the row order.
    m_userNameCellObject->actionBlock = [self] {
        if (self)
            self->openUserNameEditor({0, 1});
    };
    m_nickNameCellObject->actionBlock = [self] {
        if (self)
            self->openNicknameEditor({0, 2});
    };
    m_genderCellObject->actionBlock = [self] {
        if (self)
            self->openGenderSheet();
    };
    m_myQRCodeCellObject->actionBlock = [self] {
        if (self)
            self->showQRCodeShare();
    };
    m_addressCellObject->actionBlock = [self] {
        if (self)
            self->openAreaChooser();
    };
    m_signatuerCellObject->actionBlock = [self] {
        if (self)
            self->openSignatureEditor({0, 6});
    };
    m_heightCellObject->actionBlock = [self] {
        if (self)
            self->openBodyHeight();
    };
    m_exerciseTargetCellObject->actionBlock = [self] {
        if (self && self->m_links.openSportTarget)
            self->m_links.openSportTarget(self, text("每日运动目标"));
    };
    m_resetSOSMessageObject->actionBlock = [self] {
        if (!self)
            return;
        // The callback marks the card as set without reading the store again. It looks up
        // m_resetSOSMessageObject at that moment, because a rebuild while the card screen was open
        // has replaced the row captured at the tap.
        SafetyRoutes::shared().openEmergencyCard(self, [self] {
            if (!self)
                return;
            if (self->m_resetSOSMessageObject) {
                self->m_resetSOSMessageObject->content = text("已设置");
                self->reloadCellByCellOBJ(self->m_resetSOSMessageObject);
            }
        });
    };
    m_outingResumeMessageObject->actionBlock = [self] {
        // The account is read at the tap, so the resume opens for whoever is logged in then, and
        // not at all after a logout.
        const auto account = AccountManager::loggedInUserInfo();
        if (self && account)
            OutingsRoutes::shared().openLeaderResume(self, account->uid);
    };

    // Positions in the first section are fixed by other code: row 0 is the avatar and row 2 the
    // nickname in cellForRowAtIndexPath, and the nickname result is accepted only for section 0,
    // row 2. Counting from 0, the signature comes out as row 6, the path its editor receives.
    // Inserting a row here means changing all of these.
    m_sectionArray = {
        {m_picCellObject, m_userNameCellObject, m_nickNameCellObject, m_genderCellObject, m_myQRCodeCellObject,
         m_addressCellObject, m_signatuerCellObject},
        {m_heightCellObject, m_exerciseTargetCellObject},
        {m_resetSOSMessageObject},
        {m_guideAuthObject, m_outingResumeMessageObject},
    };
    // Gives each row its own position from the finished lists, so these paths follow the order
    // above without further care.
    for (int section = 0; section < m_sectionArray.size(); ++section)
        for (int row = 0; row < m_sectionArray[section].size(); ++row)
            m_sectionArray[section][row]->indexPath = platform::IndexPath{section, row};
}

NSSettingObjectPtr UserInfoProfieTableViewController::itemAtIndexPath(const platform::IndexPath &indexPath) const
{
    // value() returns an empty list or a null pointer for an index out of range, so callers get
    // null instead of a crash and have to test for it.
    return m_sectionArray.value(indexPath.section).value(indexPath.row);
}

std::optional<platform::IndexPath>
UserInfoProfieTableViewController::getCellIndexPathWithcellObject(const NSSettingObjectPtr &object) const
{
    // Compares pointers, not contents. A row object from before the last rebuild, or null, matches
    // nothing and gives an empty result.
    std::optional<platform::IndexPath> found;
    for (int section = 0; section < m_sectionArray.size(); ++section)
        for (int row = 0; row < m_sectionArray[section].size(); ++row)
            if (m_sectionArray[section][row] == object)
                found = platform::IndexPath{section, row};
    return found;
}

void UserInfoProfieTableViewController::reloadCellByCellOBJ(const NSSettingObjectPtr &object)
{
    const auto indexPath = getCellIndexPathWithcellObject(object);
    // A stale object or a view not loaded yet makes this do nothing; the row's content is drawn
    // with the next full reload.
    if (indexPath && isViewLoaded())
        tableView()->reloadRowsAtIndexPaths({*indexPath});
}

void UserInfoProfieTableViewController::reloadTable()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- table

int UserInfoProfieTableViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_sectionArray.size());
}

int UserInfoProfieTableViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return int(m_sectionArray.value(section).size());
}

double UserInfoProfieTableViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // The avatar row needs room for its button and ignores cellHeight() of its row object.
    if (indexPath.section == 0 && indexPath.row == 0)
        return 80;
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    return item ? item->cellHeight() : 44;
}

double UserInfoProfieTableViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

double UserInfoProfieTableViewController::heightForFooterInSection(platform::TableView *, int section)
{
    // Only the last section gets a real footer. With the four sections built here that is index 3,
    // which returns 20, while 0, 1 and 2 return 0.01 and are separated by their headers alone.
    return section == int(m_sectionArray.size()) - 1 ? 20 : 0.01;
}

platform::TableViewCell *UserInfoProfieTableViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto *cell = tableView->dequeueReusableCellWithIdentifier(kAvatarCellIdentifier);
        // The button is created with the cell and kept in m_avatarButton, so that uploadAvatarData
        // and showAvatarOf can change the picture without reloading the row. A reused cell brings
        // its button along and must not get a second one.
        if (!cell) {
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kAvatarCellIdentifier);
            cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
            cell->detailTextLabel()->setFont(KitStyle::font(FontRole::Body));
            auto *button = new KorvaIMProfileButton(QRectF(15, 15, kProfileAvatarSide, kProfileAvatarSide), 0.3, cell->contentView());
            button->setObjectName(QStringLiteral("profileAvatarButton"));
            button->setPlaceholderImage(Icons::imageForName(QStringLiteral("ic_default_avatar"), kProfileAvatarSide));
            QPointer<UserInfoProfieTableViewController> self(this);
            // A tap on the picture picks a new avatar, while a tap elsewhere in the row opens the
            // user's home page through didSelectRowAtIndexPath.
            connect(button, &QAbstractButton::clicked, this, [self] {
                if (self)
                    self->pickAvatar();
            });
            m_avatarButton = button;
        }
        cell->detailTextLabel()->setText(text("进入个人空间"));
        // A picked picture stays until its change is answered.
        if (m_toUpLoadImageData.isEmpty())
            showAvatarOf(m_userInfo);
        return cell;
    }
    if (indexPath.section == 0 && indexPath.row == 2) {
        auto *cell = qobject_cast<NicknameCell *>(tableView->dequeueReusableCellWithIdentifier(kNicknameCellIdentifier));
        if (!cell)
            cell = new NicknameCell(platform::TableViewCell::Style::Default, kNicknameCellIdentifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        auto authentication = std::make_shared<GuideAuthentication>();
        // Only the status is filled in, taken from certificationStatus, so the nickname cell and
        // the certification row cannot disagree.
        authentication->status = certificationStatus();
        cell->setGuideAuthentication(authentication);
        return cell;
    }
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    const quint64 kind = item ? item->settingType : 1;
    // Each position has its own identifier, for example "profileCell1_0" for the body data. A
    // SettingCell receives its kind only when constructed, so sharing one identifier could hand a
    // row a cell built for another kind.
    const QString identifier = QStringLiteral("profileCell%1_%2").arg(indexPath.section).arg(indexPath.row);
    auto *cell = qobject_cast<SettingCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new SettingCell(platform::TableViewCell::Style::Default, identifier, kind);
    cell->setSettingObject(item);
    return cell;
}

void UserInfoProfieTableViewController::showAvatarOf(const KorvaIMUserInfoPtr &user)
{
    if (!m_avatarButton)
        return;
    // The placeholder has to be set again, because uploadAvatarData puts the picked picture in its
    // place. Without this a failed or cancelled pick would remain visible wherever the placeholder
    // is shown.
    m_avatarButton->setPlaceholderImage(Icons::imageForName(QStringLiteral("ic_default_avatar"), kProfileAvatarSide));
    // Without a user both gender and image id become 0, which clears what an earlier user left on
    // the button.
    m_avatarButton->setGender(user ? user->gender() : 0);
    m_avatarButton->setImageID(user ? user->picID() : 0);
}

void UserInfoProfieTableViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    // Deselects first, since the branches below may push a screen or show an alert and return
    // early.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0 && indexPath.row == 0) {
        if (m_userInfo)
            ProfileRoutes::shared().openUserHomeWithUser(this, m_userInfo);
        return;
    }
    const NSSettingObjectPtr item = itemAtIndexPath(indexPath);
    // The certification row is found by object, not by position, so it may move within the table
    // without a change here.
    if (item == m_guideAuthObject) {
        certificationTapped();
        return;
    }
    if (item && item->actionBlock)
        item->actionBlock();
}

// Takes over the new screen: the navigation controller receives it, or it is deleted when there is
// none. Callers must finish configuring it before this call and not touch it afterwards.
void UserInfoProfieTableViewController::pushScreen(platform::ViewController *screen)
{
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}

// ---- row actions

void UserInfoProfieTableViewController::openUserNameEditor(const platform::IndexPath &indexPath)
{
    if (!m_userInfo)
        return;
    // Needed although the row then shows no arrow, because the row's action runs all the same. The
    // record is checked at the tap, so it also covers a name changed since the rows were built.
    if (m_userInfo->hasChangedUsername) {
        UIAlertViewUtility::showAlert(QString(), text("用户名只允许修改一次"));
        return;
    }
    auto *editor = new SettingPropertyViewController;
    editor->setTitle(text("用户名"));
    editor->setText(m_userInfo->userName);
    editor->setProperty(SettingPropertyViewController::kModifyUsername);
    editor->setIndexPath(indexPath);
    editor->setDelegate(this);
    editor->setPrompt(KRLocalizedString(QStringLiteral("modify_userName_prompt")));
    // These settings are the rules for a user name: not empty, no spaces, not digits only, 4 to 20
    // characters. The error text below names the same limits and has to be changed with them.
    editor->setTextCanEmpty(false);
    editor->setTextCannotContainSpace(true);
    editor->setNotCanBeAllNum(true);
    editor->setTextMinLength(4);
    editor->setTextMaxLength(20);
    editor->setLengthErrTip(text("请输入4-20位字符的用户名"));
    pushScreen(editor);
}

void UserInfoProfieTableViewController::openNicknameEditor(const platform::IndexPath &indexPath)
{
    auto *editor = new NicknameSttingViewController;
    editor->setTitle(text("昵称"));
    editor->setText(m_nickNameCellObject ? m_nickNameCellObject->content.toString() : QString());
    // The property name is the one saveChangedPropertys sends later. The path travels with the
    // editor and is compared in didSaveWithText, which ignores a result from any other position.
    editor->setProperty(QStringLiteral("nickName"));
    editor->setIndexPath(indexPath);
    editor->setDelegate(this);
    pushScreen(editor);
}

void UserInfoProfieTableViewController::openSignatureEditor(const platform::IndexPath &indexPath)
{
    auto *editor = new SettingTextViewController;
    editor->setTitle(text("个性签名"));
    editor->setMaxCount(70);
    // An empty signature is a valid result, so the user can remove the text; a user name, in
    // contrast, may not be empty.
    editor->setCanEmpty(true);
    editor->setText(m_userInfo ? m_userInfo->signature() : QString());
    editor->setProperty(QStringLiteral("signature"));
    editor->setIndexPath(indexPath);
    editor->setDelegate(this);
    pushScreen(editor);
}

void UserInfoProfieTableViewController::openBodyHeight()
{
    if (!m_userInfo)
        return;
    // The steps edit this dictionary and come back here; the stored values stay 0 until saved.
    auto *height = new MeasureHeightViewController;
    height->setTitle(text("身高"));
    // The weight is rounded to whole units for the measuring steps, with halves going up: 64.4
    // becomes 64 and 64.5 becomes 65. The record itself is not rounded.
    height->setUserInfo(body_data::make(m_userInfo->gender(), m_userInfo->height, int(std::lround(m_userInfo->weight))));
    height->setOriginVC(this);
    pushScreen(height);
}

void UserInfoProfieTableViewController::openGenderSheet()
{
    auto *sheet = new platform::AlertController(text("选择性别"), QString(), platform::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("genderSheet"));
    QPointer<UserInfoProfieTableViewController> self(this);
    // The values 1 and 2 are the only ones chooseGender accepts; a further choice would need its
    // check extended too.
    sheet->addAction({text("男"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->chooseGender(1);
                      }});
    sheet->addAction({text("女"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->chooseGender(2);
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void UserInfoProfieTableViewController::chooseGender(qint32 gender)
{
    if (!m_userInfo || (gender != 1 && gender != 2))
        return;
    // Anything but 1 shows as female, so that is what "the sex the user has" means here too.
    const qint32 shown = m_userInfo->gender() == 1 ? 1 : 2;
    // Choosing what is already shown sends nothing. For a record with gender 0, shown is 2:
    // choosing 2 returns here, choosing 1 goes on and sends "1".
    if (gender == shown)
        return;
    saveChangedPropertys({{QStringLiteral("gender"), QString::number(gender)}});
}

void UserInfoProfieTableViewController::openAreaChooser()
{
    QPointer<UserInfoProfieTableViewController> self(this);
    NavigationRoutes::shared().pickOutingStartCity(
        this, [self](qint64 provinceId, qint64 cityId, const QString &, const QString &) {
            if (!self)
                return;
            // The city is preferred as the more exact place, and the province stands in when no
            // city was chosen. Province 12 with city 0 sends "12"; with both at 0 nothing is sent.
            const qint64 areaId = cityId > 0 ? cityId : provinceId;
            if (areaId > 0)
                self->saveChangedPropertys({{QStringLiteral("addressId"), QString::number(areaId)}});
        });
}

void UserInfoProfieTableViewController::certificationTapped()
{
    // Status and days are read once and captured, so the step taken after the popup is the one
    // judged at the tap, even if a refresh changes the values while the popup is open.
    const int status = certificationStatus();
    const qint64 days = certificationDays();
    // Checked before the popup, so that a status with nothing to do does not bring up a popup that
    // leads nowhere.
    if (ProfileEditorLogic::certificationStep(status, days) == ProfileEditorLogic::CertificationStep::Nothing)
        return;
    QPointer<UserInfoProfieTableViewController> self(this);
    auto apply = [self, status, days] {
        if (!self)
            return;
        switch (ProfileEditorLogic::certificationStep(status, days)) {
        case ProfileEditorLogic::CertificationStep::NotQualifiedAlert:
            UIAlertViewUtility::presentAlert(
                text("未达到申请条件"), text("申请领队认证需要发布5次以上的AA或免费活动，且活动参加人数达到50人"),
                {{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
            break;
        case ProfileEditorLogic::CertificationStep::RevokedAlert:
            // The placeholder is swapped only after text() has received the string, so the text
            // being looked up keeps its %zd, while formatText gets %ld for the number of days.
            UIAlertViewUtility::presentAlert(
                text("暂时无法申请认证"), formatText(text("您认证的领队身份已被取消，%zd天后才能重新提交申请")
                                                             .replace(QStringLiteral("%zd"), QStringLiteral("%ld")),
                                                         {days}),
                {{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
            break;
        case ProfileEditorLogic::CertificationStep::OpenForm:
            OutingsRoutes::shared().openLeaderCertification(self);
            break;
        case ProfileEditorLogic::CertificationStep::Nothing:
            break;
        }
    };
    // The popup, if one is linked in, decides when apply runs; without it the step follows at
    // once. As apply may run late, it tests the screen first.
    if (m_links.showCertificationPopup)
        m_links.showCertificationPopup(this, apply);
    else
        apply();
}

UMShareAssistObejct *UserInfoProfieTableViewController::shareAssistObject()
{
    // Created at the first share and reused afterwards, so opening the screen alone does not set
    // up sharing.
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    return m_shareAssistObject;
}

void UserInfoProfieTableViewController::showQRCodeShare()
{
    if (!m_userInfo)
        return;
    QPointer<UserInfoProfieTableViewController> self(this);
    // Holding the record itself keeps it alive until the share callback, and the shared card still
    // belongs to the same user if setUserInfo has put another one on the screen.
    const KorvaIMUserInfoPtr card = m_userInfo;
    ToolboxRoutes::shared().showUserQRCode(card, [self, card] {
        if (!self)
            return;
        // The card's picture, drawn as the card draws it.
        const QImage qrCode = ShareData::shareDataWithUserinfo(*card)->shareImage;
        ShareRoutes::shared().showSharePopup(self, text("分享到"), [self, qrCode](const QString &platformName) {
            if (!self)
                return;
            const QString link = QStringLiteral("https://") + QWebViewController::makerWebHost() + QStringLiteral("/t");
            self->shareAssistObject()->shareWithUMShareModel(ProfileEditorLogic::cardShareModel(
                UMShareAssistObejct::platformTypeFromPlatform(platformName), qrCode, link));
        });
    });
}

void UserInfoProfieTableViewController::bodyDataChanged(const BodyDataChangedNote &note)
{
    if (!m_userInfo)
        return;
    // A value of 0 or less means the note does not carry that field, so the record keeps what it
    // has. A note with only a weight leaves sex and height alone.
    if (note.sex > 0)
        m_userInfo->setGender(note.sex);
    if (note.height > 0)
        m_userInfo->height = note.height;
    if (note.weight > 0)
        m_userInfo->weight = note.weight;
    setUpSectionArray();
    reloadTable();
    // The body screens sent the values under their own names; the profile's height and weight
    // go out again by the names this screen's rows change.
    const auto account = AccountManager::loggedInUserInfo();
    // The height and weight go out only for the logged-in user's own profile; for any other record
    // the change stays on the screen.
    if (!account || account->uid != m_userInfo->uid)
        return;
    // Both values are always sent, with the account filling in for a missing one. With a stored
    // height of 172, a note with height 0 and weight 65 sends height "172" and weight "65".
    const qint64 height = note.height > 0 ? note.height : account->height;
    const qint64 weight = note.weight > 0 ? note.weight : qint64(account->weight);
    saveChangedPropertys({{QStringLiteral("height"), QString::number(height)},
                          {QStringLiteral("weight"), QString::number(weight)}});
}

// ---- sending changes

void UserInfoProfieTableViewController::saveChangedPropertys(const ModifyPropertyChanges &changes, bool showLoading,
                                                             std::function<void()> accepted)
{
    // An empty list is dropped before the counters move. Past this point each change raises
    // m_pendingChanges and is balanced by one changeAnswered call, as long as the screen lives.
    if (!m_userInfo || changes.isEmpty())
        return;
    m_changedPropertys = changes;
    ++m_pendingChanges;
    if (showLoading) {
        // Counts the changes that show the indicator, because several can be under way at once. A
        // quiet one, such as the automatic nickname, is left out and so can neither start nor stop
        // it.
        ++m_loadingChanges;
        ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("waitting")));
    }
    // Taken now, because the reply may come when the screen is gone and m_userInfo can no longer
    // be asked whose change it was.
    const qint64 uid = m_userInfo->uid;
    QPointer<UserInfoProfieTableViewController> self(this);
    // Each change answers through its own completion with its own list, so replies arriving
    // in any order never apply another change's values.
    ModifyPropertyAssistObject::shareModifyPropertyAssistObject().modifyProperties(
        changes, [self, uid, changes, showLoading, accepted](qint64 code, const QString &message) {
            // Runs whether or not the screen still exists. The account is stored before the note
            // is posted, so an observer reading the logged-in user already finds the new values.
            // The screen is tested only afterwards, as an observer might have closed it.
            if (code == 0) {
                storeAcceptedProfileChange(uid, changes);
                platform::NotificationCenter::defaultCenter().post(kDidChangeUserProfileNote);
            }
            if (self)
                self->changeAnswered(changes, showLoading, code, message, accepted);
        });
}

void UserInfoProfieTableViewController::changeAnswered(const ModifyPropertyChanges &changes, bool showedLoading,
                                                       qint64 code, const QString &message,
                                                       const std::function<void()> &accepted)
{
    --m_pendingChanges;
    // The test on showedLoading comes first, so a quiet change does not lower the counter. With
    // two visible changes running it goes from 2 to 1 at the first reply and the indicator stays;
    // the second brings it to 0 and stops it.
    if (showedLoading && --m_loadingChanges == 0)
        ViewControllerProgress::stopLoading(this);
    if (code != 0) {
        // A refused avatar must give up its pending bytes before the reload in changeRefused.
        // Otherwise the avatar cell would take the picture as still pending and keep showing it
        // instead of the stored one.
        for (const ModifyPropertyChange &change : changes)
            if (change.name == u"picId")
                m_toUpLoadImageData.clear();
        changeRefused(message);
        return;
    }
    if (m_userInfo)
        ProfileEditorLogic::applyChanges(changes, *m_userInfo);
    // Has to run between applying the changes and the reload. For an avatar it stores the picture
    // under the new id and clears the pending bytes, so the reload can show the new picID from the
    // local copy.
    if (accepted)
        accepted();
    setUpSectionArray();
    reloadTable();
}

void UserInfoProfieTableViewController::changeRefused(const QString &message)
{
    // Nothing was applied, so the rebuilt rows show the record as it was before the change.
    ViewControllerProgress::showMessageWithStatus(this, message.isEmpty() ? text("更新失败，请检查您的网络") : message,
                                                  MessageStatus::Failed);
    setUpSectionArray();
    reloadTable();
}

// ---- editor results

void UserInfoProfieTableViewController::didSaveWithText(SettingTitleViewController *, const QString &value,
                                                        const std::optional<platform::IndexPath> &indexPath)
{
    // Accepts a result only from the nickname row, by the path given to the editor when it was
    // opened. A missing path is refused too.
    if (!indexPath || indexPath->section != 0 || indexPath->row != 2)
        return;
    saveChangedPropertys({{QStringLiteral("nickName"), value}});
}

void UserInfoProfieTableViewController::didSaveWithText(SettingTextViewController *, const QString &value,
                                                        const std::optional<platform::IndexPath> &)
{
    // The path is not checked, since this overload serves a single editor, the one for the
    // signature. An empty value is sent like any other.
    saveChangedPropertys({{QStringLiteral("signature"), value}});
}

void UserInfoProfieTableViewController::didSaveWithText(SettingPropertyViewController *, const QString &value)
{
    // Unlike the nickname and the signature, the user name is not sent from here. The value is
    // taken over into both records as it stands, and hasChangedUsername is set so that the row
    // closes at once and openUserNameEditor refuses a second change.
    if (!m_userInfo)
        return;
    m_userInfo->userName = value;
    m_userInfo->hasChangedUsername = true;
    if (const auto account = AccountManager::loggedInUserInfo(); account && account->uid == m_userInfo->uid) {
        auto changed = std::make_shared<KorvaIMPositionUserInfo>(*account);
        changed->userName = value;
        AccountManager::saveLoggedUserInfo(changed);
    }
    setUpSectionArray();
    reloadTable();
}

// ---- avatar

void UserInfoProfieTableViewController::pickAvatar()
{
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    // Follows the user's setting for keeping camera pictures, read anew at each pick.
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    QPointer<UserInfoProfieTableViewController> self(this);
    MediaRoutes::shared().pickImages(this, request, [self](const QStringList &files) {
        // The picture is read into memory before the files are removed below, so the upload does
        // not depend on them. The removal covers all returned files and also happens when the
        // screen has closed, so none are left behind.
        QByteArray bytes;
        if (!files.isEmpty()) {
            QFile file(files.first());
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        for (const QString &path : files)
            QFile::remove(path);
        if (self)
            self->uploadAvatarData(bytes);
    });
}

void UserInfoProfieTableViewController::uploadAvatarData(const QByteArray &bytes)
{
    // From here on the avatar counts as pending and reloads leave the button alone. Every way out
    // has to clear these bytes: acceptance, refusal, a failed upload or a cancel.
    m_toUpLoadImageData = bytes;
    const QImage picked = QImage::fromData(bytes);
    // Bytes that do not decode to an image leave the button as it is. Otherwise the picture is
    // shown right away as the placeholder, with image id 0 so that no stored avatar takes its
    // place.
    if (m_avatarButton && !picked.isNull()) {
        m_avatarButton->setPlaceholderImage(picked);
        m_avatarButton->setImageID(0);
    }
    // Only one avatar upload is kept at a time, so a new pick ends the one before it.
    if (m_avatarUpload)
        m_avatarUpload->cancel();
    QPointer<UserInfoProfieTableViewController> self(this);
    const LongTaskPtr task = FileDataUploadTask::start(bytes, 0, KRLocalizedString(QStringLiteral("waitting")), QString(),
                                                       TaskCancel::ByUser, [self](qint64 fileId) {
                                                           if (self)
                                                               self->avatarUploaded(fileId);
                                                       });
    m_avatarUpload = task;
    LongTask *upload = task.get();
    // A cancel does not count as a failure, so it restores the old avatar without an alert. The
    // raw pointer is only compared, never followed: it tells whether the cancelled task is still
    // the current upload.
    connect(upload, &LongTask::stateChanged, this, [self, upload](const TaskState &state) {
        if (!self || state.kind != TaskState::Kind::Cancelled || self->m_avatarUpload.get() != upload)
            return;
        self->m_toUpLoadImageData.clear();
        self->showAvatarOf(self->m_userInfo);
    });
    // The view may be missing, hence the test. Failures are hidden in it so that the user is not
    // told twice.
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), task))
        progress->setShowsFailure(false); // the failure is the alert
}

void UserInfoProfieTableViewController::avatarUploaded(qint64 fileId)
{
    // A file id of 0 means the upload failed. The pending bytes are dropped at once, so any reload
    // shows the stored avatar again, while the button itself changes back when the alert is
    // answered.
    if (fileId == 0) {
        m_toUpLoadImageData.clear();
        QPointer<UserInfoProfieTableViewController> self(this);
        platform::AlertController *alert = UIAlertViewUtility::showAlert(text("提示"), text("头像上传失败"));
        auto restore = [self] {
            if (self)
                self->showAvatarOf(self->m_userInfo);
        };
        // Without an alert there is no answer to wait for, so the old picture returns immediately.
        if (alert)
            UIAlertViewUtility::setSelectionBlock(alert, [restore](int) { restore(); });
        else
            restore();
        return;
    }
    m_logoId = fileId;
    // Copied for the completion, because another pick could replace the member before the server
    // answers, and the wrong picture would then be stored under this file id. QByteArray shares
    // its data, so the copy is cheap.
    const QByteArray bytes = m_toUpLoadImageData;
    QPointer<UserInfoProfieTableViewController> self(this);
    saveChangedPropertys({{QStringLiteral("picId"), QString::number(fileId)}}, true, [self, bytes, fileId] {
        // The picture is known already: no download for the new avatar. The server holds it,
        // so a copy not kept here is downloaded like any other.
        std::ignore = LocalFileManager::saveImageData(bytes, fileId, 0);
        // The same picture is stored a second time under the size the avatar button asks for; the
        // copy above is stored under size 0.
        std::ignore = LocalFileManager::saveImageData(bytes, fileId, KorvaIMProfileButton::kPictureSpec);
        if (self)
            self->m_toUpLoadImageData.clear();
    });
}

// ---- refresh

void UserInfoProfieTableViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshUserInfo();
}

void UserInfoProfieTableViewController::refreshUserInfo()
{
    if (!m_userInfo)
        return;
    QPointer<UserInfoProfieTableViewController> self(this);
    KorvaIMUserInfo::loadUserInfoById(m_userInfo->uid, [self](qint32 code, const QString &message,
                                                               const std::optional<QVariantMap> &dictionary) {
        // The reply may arrive after the screen has closed. Nothing is stored then, unlike an
        // accepted change, because a refresh only reads what the server keeps anyway.
        if (!self)
            return;
        // On an error the record and rows stay as they were and only a message appears. A success
        // without a dictionary changes nothing either; both still reach the end, where the refresh
        // control is stopped.
        if (code != 0) {
            ViewControllerProgress::showMessage(self, message.isEmpty() ? text("更新失败，请检查您的网络") : message);
        } else if (dictionary && self->m_userInfo) {
            // Updates the record in place, so others holding the same object see the new values
            // too.
            self->m_userInfo->getPropertiesFromDictionary(*dictionary);
            // The record keeps no "days" of a cancelled certification; the reply has them.
            self->m_certificationDays = dictionary->value(QStringLiteral("userSettingInfo"))
                                            .toMap()
                                            .value(QStringLiteral("authentication"))
                                            .toMap()
                                            .value(QStringLiteral("days"))
                                            .toLongLong();
            // The same reply also refreshes the stored account when it is the same user. This
            // comes before the rebuild, because certificationStatus asks the account first and
            // would otherwise return its old status.
            if (const auto account = AccountManager::loggedInUserInfo(); account && account->uid == self->m_userInfo->uid) {
                auto changed = std::make_shared<KorvaIMPositionUserInfo>(*account);
                changed->getPropertiesFromDictionary(*dictionary);
                AccountManager::saveLoggedUserInfo(changed);
            }
            // The server's answer is now the newest source. If the override stayed, a status from
            // an earlier note would hide it for as long as the screen lives.
            self->m_certificationStatusOverride.reset();
            // Must be set before the rebuild: setUpSectionArray fills an empty nickname with the
            // user name only once this is true, so this refresh is the first moment it can happen.
            self->m_serverRecordLoaded = true;
            self->setUpSectionArray();
            self->reloadTable();
        }
        // Reached after success and failure alike; otherwise the control would keep spinning after
        // an error.
        if (self->refreshControl())
            self->refreshControl()->refreshControlDidFinishedLoading(self->tableView());
    });
}
