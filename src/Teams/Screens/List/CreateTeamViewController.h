#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/UI/BarItems.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>

class KRButton;
class KRImageView;
class TeamTextEditField;
class TeamTextEditView;

// "创建队伍": an optional picture, a name of 2 to 12 characters, an optional description and
// whether the new team also goes to the feed. "完成" uploads the picture, then creates the
// team; the new team is stored as joined at once, announced, and the screen moves on to
// inviting members. A picture that fails to upload keeps the form as it is and creates nothing.
class CreateTeamViewController : public KorvaViewController, public TeamAssistObjectDelegate
{
    Q_OBJECT
public:
    explicit CreateTeamViewController(QObject *parent = nullptr);
    ~CreateTeamViewController() override;

    KRImageView *headView() const;
    TeamTextEditField *nameTextField() const;
    TeamTextEditView *describeTextView() const;
    KRButton *isSharedButton() const;
    QWidget *nameTapView() const { return m_nameTapView; }
    QWidget *descTapView() const { return m_descTapView; }
    platform::BarButtonItem *completeItem() const { return m_completeItem; }
    TeamAssistObject &assistObject();
    const QImage &teamPicture() const { return m_picture; }
    // The picture's upload of the last submit, with its progress and a cancel.
    LongTaskPtr pictureUpload() const { return m_pictureUpload; }
    // The icon and text over the picture's place until a picture is chosen.
    QWidget *headPlaceholder() const { return m_headPlaceholder; }
    bool isSubmitting() const { return m_submitting; }

    void completeBtnClick();
    void addTeamPhoto();
    void nameViewTap();
    void descViewTap();
    void tapIsSharedButton();
    // What the editors hand back: "teamName" sets the name, anything else the description.
    void finishedEditText(const QString &text, const QString &identifyString);
    // The picked files (temporary JPEGs); the first is the picture.
    void didFinishImagePick(const QStringList &paths);
    void uploadImage(const QImage &image);
    void uploadImageFinished(qint64 fileId);
    void createTeamWithPicID(qint64 picId);

    void assistObjectCreateTeamSuccess(TeamAssistObject *assistObject, const QVariantMap &teamInfo) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initViews();
    void initHeadView();
    void setSubmitting(bool submitting);
    void shareTeamToFeed(const KorvaIMTeamInfoPtr &team) const;

    QPointer<KRImageView> m_headView;
    QPointer<QWidget> m_headPlaceholder;
    QPointer<TeamTextEditField> m_nameTextField;
    QPointer<TeamTextEditView> m_describeTextView;
    QPointer<QWidget> m_nameTapView;
    QPointer<QWidget> m_descTapView;
    QPointer<KRButton> m_isSharedButton;
    QPointer<platform::BarButtonItem> m_completeItem;
    std::unique_ptr<TeamAssistObject> m_assistObject;
    QImage m_picture;
    LongTaskPtr m_pictureUpload;
    // None until a description came back from its editor.
    std::optional<QString> m_description;
    bool m_submitting = false;
};
