#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Forms/NSSettingObject.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/Logic/Editor/ProfileEditorLogic.h"
#include "Profile/Screens/Editor/SettingPropertyViewController.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>

class GuideAuthentication;
class UMShareAssistObejct;
struct BodyDataChangedNote;

// Screens of other subsystems the editor opens that no route of the application names; the
// route that opens the editor fills them in.
struct ProfileEditorLinks
{
    // The daily sport target screen, pushed with the row's title.
    std::function<void(platform::ViewController *from, const QString &title)> openSportTarget;
    // The leader certification popup over the window; `apply` runs when its apply button is tapped.
    std::function<void(platform::ViewController *from, std::function<void()> apply)> showCertificationPopup;
};

// "profile": the logged-in user edits the own avatar, user name (once), nickname, sex, area,
// signature, body data and sport target, and reaches the QR card, the emergency card, the
// leader certification and the outdoor résumé. Each change has its own completion and is
// applied and stored only once the server has accepted it.
class UserInfoProfieTableViewController : public UIBaseTableViewController,
                                          public SettingTitleViewControllerDelegate,
                                          public SettingTextViewControllerDelegate,
                                          public SettingPropertyViewControllerDelegate
{
    Q_OBJECT
public:
    static inline const QString kModifyLogoIdentifier = QStringLiteral("modifyLogoIdentifier");

    explicit UserInfoProfieTableViewController(QObject *parent = nullptr);
    ~UserInfoProfieTableViewController() override;

    KorvaIMUserInfoPtr userInfo() const { return m_userInfo; }
    void setUserInfo(const KorvaIMUserInfoPtr &userInfo);
    void setLinks(ProfileEditorLinks links) { m_links = std::move(links); }

    const QList<QList<NSSettingObjectPtr>> &sectionArray() const { return m_sectionArray; }
    NSSettingObjectPtr itemAtIndexPath(const platform::IndexPath &indexPath) const;
    std::optional<platform::IndexPath> getCellIndexPathWithcellObject(const NSSettingObjectPtr &object) const;
    void setUpSectionArray();
    void reloadCellByCellOBJ(const NSSettingObjectPtr &object);

    NSSettingObjectPtr userNameCellObject() const { return m_userNameCellObject; }
    NSSettingObjectPtr nickNameCellObject() const { return m_nickNameCellObject; }
    NSSettingObjectPtr genderCellObject() const { return m_genderCellObject; }
    NSSettingObjectPtr addressCellObject() const { return m_addressCellObject; }
    NSSettingObjectPtr signatuerCellObject() const { return m_signatuerCellObject; }
    NSSettingObjectPtr heightCellObject() const { return m_heightCellObject; }
    NSSettingObjectPtr exerciseTargetCellObject() const { return m_exerciseTargetCellObject; }
    NSSettingObjectPtr resetSOSMessageObject() const { return m_resetSOSMessageObject; }
    NSSettingObjectPtr guideAuthObject() const { return m_guideAuthObject; }
    KorvaIMProfileButton *avatarButton() const { return m_avatarButton; }
    // Property changes sent and not yet answered.
    int pendingChangeCount() const { return m_pendingChanges; }
    // Whether the server's record of the user arrived since the screen opened.
    bool serverRecordLoaded() const { return m_serverRecordLoaded; }

    // Sends one change list; `accepted` runs on the screen after the server took it.
    void saveChangedPropertys(const ModifyPropertyChanges &changes, bool showLoading = true,
                              std::function<void()> accepted = {});
    // The sex sheet's choice: 1 male, 2 female; the sex the user has sends nothing.
    void chooseGender(qint32 gender);
    // A picture picked as the new avatar: shown at once, uploaded (with its progress and a
    // cancel that brings the old picture back), then sent as "picId".
    void uploadAvatarData(const QByteArray &bytes);
    LongTaskPtr avatarUploadTask() const { return m_avatarUpload; }
    void refreshUserInfo();
    // The QR card over the window; its share button offers the platforms, which get the card's
    // picture.
    void showQRCodeShare();
    // Made on first use, bound to this screen.
    UMShareAssistObejct *shareAssistObject();

    // ---- editors
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    void didSaveWithText(SettingPropertyViewController *screen, const QString &text) override;

    // ---- table
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;

protected:
    void viewDidLoad() override;

private:
    NSSettingObjectPtr makeRow(const QString &title, quint64 kind, const QVariant &content, bool opens);
    void changeAnswered(const ModifyPropertyChanges &changes, bool showedLoading, qint64 code, const QString &message,
                        const std::function<void()> &accepted);
    void changeRefused(const QString &message);
    void avatarUploaded(qint64 fileId);
    void showAvatarOf(const KorvaIMUserInfoPtr &user);
    void reloadTable();
    int certificationStatus() const;
    qint64 certificationDays() const;
    void certificationTapped();
    void openUserNameEditor(const platform::IndexPath &indexPath);
    void openNicknameEditor(const platform::IndexPath &indexPath);
    void openSignatureEditor(const platform::IndexPath &indexPath);
    void openGenderSheet();
    void openBodyHeight();
    void openAreaChooser();
    void pickAvatar();
    void pushScreen(platform::ViewController *screen);
    void bodyDataChanged(const BodyDataChangedNote &note);

    KorvaIMUserInfoPtr m_userInfo;
    ProfileEditorLogic m_logic;
    ProfileEditorLinks m_links;
    QList<QList<NSSettingObjectPtr>> m_sectionArray;
    NSSettingObjectPtr m_picCellObject;
    NSSettingObjectPtr m_userNameCellObject;
    NSSettingObjectPtr m_nickNameCellObject;
    NSSettingObjectPtr m_genderCellObject;
    NSSettingObjectPtr m_myQRCodeCellObject;
    NSSettingObjectPtr m_addressCellObject;
    NSSettingObjectPtr m_signatuerCellObject;
    NSSettingObjectPtr m_heightCellObject;
    NSSettingObjectPtr m_exerciseTargetCellObject;
    NSSettingObjectPtr m_resetSOSMessageObject;
    NSSettingObjectPtr m_guideAuthObject;
    NSSettingObjectPtr m_outingResumeMessageObject;
    ModifyPropertyChanges m_changedPropertys;
    QByteArray m_toUpLoadImageData;
    LongTaskPtr m_avatarUpload;
    qint64 m_logoId = 0;
    QPointer<KorvaIMProfileButton> m_avatarButton;
    std::optional<QString> m_sportTargetText;
    std::optional<int> m_certificationStatusOverride;
    qint64 m_certificationDays = 0;
    bool m_serverRecordLoaded = false;
    int m_pendingChanges = 0;
    int m_loadingChanges = 0;
    QPointer<UMShareAssistObejct> m_shareAssistObject;
};
