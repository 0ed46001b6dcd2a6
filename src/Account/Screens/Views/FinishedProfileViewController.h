#pragma once

#include "Account/Services/NSSnsInfo.h"
#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/LoginChoiceViews.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"

#include <QImage>

class LoginTextField;
class QLineEdit;
class QPushButton;

namespace platform {
class ActivityIndicatorView;
class BarButtonItem;
}

// The last screen of a sign-up: the new, logged-in account gets an avatar, a nickname and a
// gender, sent as one property change; then the presented login flow closes.
class FinishedProfileViewController : public AccountFormViewController, public LoginChoiceViewDelegate
{
    Q_OBJECT
public:
    explicit FinishedProfileViewController(QObject *parent = nullptr);
    ~FinishedProfileViewController() override;

    // The account exists and is logged in: "done" is the way out, not a swipe back.
    bool interactivePopShouldBegin() override { return false; }

    NSSnsInfoPtr snsInfo;

    QPushButton *cameraButton() const { return m_cameraButton; }
    QLineEdit *nicknameField() const;
    LoginChoiceView *genderRow() const { return m_genderRow; }
    platform::BarButtonItem *doneItem() const { return m_doneItem; }
    platform::ActivityIndicatorView *indicatorView() const { return m_indicatorView; }
    QImage avatarToUpload() const { return m_avatar; }
    qint64 avatarFileId() const { return m_avatarFileId; }

    // nickName, gender and picId, in that order.
    static ModifyPropertyChanges propertyChanges(const QString &nickname, unsigned gender, qint64 picId);

    void setupValues();
    void loadLogo(const QString &url);
    void loadLogoFinished();
    void cameraButtonClick();
    // The picker's answer: image file paths, the first one used.
    void didFinishImagePick(const QStringList &paths);
    void doneButtonClick();
    void uploadImage(const QImage &image);
    void uploadImageFinished(qint64 fileId, bool success);
    void updateUserInfo(const QString &nickname, unsigned gender, qint64 picId);
    void closeView();
    void didSelectedWithIndex(int index) override;

protected:
    void viewDidLoad() override;
    void buildForm() override;

private:
    void setAvatar(const QImage &image);
    void changeFinished(qint64 errorCode, const QString &errorText);
    unsigned genderCode() const;

    QPushButton *m_cameraButton = nullptr;
    LoginTextField *m_nicknameRow = nullptr;
    LoginChoiceView *m_genderRow = nullptr;
    platform::BarButtonItem *m_doneItem = nullptr;
    platform::ActivityIndicatorView *m_indicatorView = nullptr;
    QImage m_avatar;
    qint64 m_avatarFileId = 0;
    QString m_sentNickname;
};
