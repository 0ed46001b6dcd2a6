/*
 * Collects a new team's picture, name and description and carries them through to the created
 * team. Covers over the two text fields push an editor, whose result returns through
 * finishedEditText. A submit runs from completeBtnClick through uploadImage and
 * uploadImageFinished when there is a picture, or straight on when there is none, to
 * createTeamWithPicID, and the answer arrives in one of the two TeamAssistObject callbacks.
 * m_submitting spans all these steps: it holds off a second submit and changes to name,
 * description and picture until success, an error or a cancelled upload clears it.
 */
#include "Teams/Screens/List/CreateTeamViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/FileDataUploadTask.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/SettingManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Detail/TeamTextEditField.h"
#include "Teams/Screens/Detail/TeamTextEditViewController.h"
#include "Teams/Logic/List/CreateTeamLogic.h"
#include "Teams/Screens/List/TeamListStyle.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/MediaRoutes.h"
#include "Teams/TeamsRoutes.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>


namespace {
constexpr int kCreateTeamHeadSide = 100;
constexpr int kCreateTeamNameHeight = 44;
constexpr int kCreateTeamDescHeight = 150;
constexpr int kCreateTeamDescGap = 20;
constexpr int kCreateTeamShareLeft = 5;
constexpr int kCreateTeamShareGap = 3;
constexpr int kCreateTeamShareWidth = 130;
constexpr int kCreateTeamShareHeight = 25;
constexpr int kCreateTeamJpegQuality = 70;
// Parent type of a team's members in the contacts store.
constexpr qint8 kCreateTeamTeamParentType = 0;
// The editor hands the identifier back unchanged, which is how finishedEditText knows the field an
// edit belongs to.
const QString kCreateTeamNameEdit = QStringLiteral("teamName");
const QString kCreateTeamDescriptionEdit = QStringLiteral("teamDes");

using platform::keytext::text;

// The picked picture as the form shows it: filling a circle.
QImage createTeamCircled(const QImage &picture, int side)
{
    // Drawn at double size for sharpness: a side of 100 gives 200 by 200 pixels, shown as 100 by
    // 100.
    const qreal dpr = 2;
    QImage out(int(side * dpr), int(side * dpr), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the corners outside the circle are never painted, so
    // they must be cleared here.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, out.width(), out.height()));
    painter.setClipPath(circle);
    // Expanding fills the square and lets the longer side run over. An 800 by 400 picture becomes
    // 400 by 200 and is drawn at x = (200 - 400) / 2 = -100, which loses 100 pixels on the left
    // and on the right.
    const QImage filled = picture.scaled(out.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPointF((out.width() - filled.width()) / 2.0, (out.height() - filled.height()) / 2.0), filled);
    painter.end();
    // Set only after painting, because the coordinates above are in pixels; a ratio set earlier
    // would make the painter double them.
    out.setDevicePixelRatio(dpr);
    return out;
}

// A see-through cover that takes the taps meant for the read-only field under it.
class CreateTeamTapCover : public QWidget
{
public:
    CreateTeamTapCover(QWidget *parent, std::function<void()> tapped) : QWidget(parent), m_tapped(std::move(tapped))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // QWidget's own handler would ignore the release and let it travel on to the parent, so the
    // base is not called.
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

CreateTeamViewController::CreateTeamViewController(QObject *parent) : KorvaViewController(parent)
{
    setTitle(text("创建队伍"));
}

CreateTeamViewController::~CreateTeamViewController() = default;

KRImageView *CreateTeamViewController::headView() const
{
    return m_headView;
}

TeamTextEditField *CreateTeamViewController::nameTextField() const
{
    return m_nameTextField;
}

TeamTextEditView *CreateTeamViewController::describeTextView() const
{
    return m_describeTextView;
}

KRButton *CreateTeamViewController::isSharedButton() const
{
    return m_isSharedButton;
}

// Makes the request object on first use and returns the same one afterwards. This controller is
// set as its delegate before anyone can send a request, so the answers find their way back here.
TeamAssistObject &CreateTeamViewController::assistObject()
{
    if (!m_assistObject) {
        m_assistObject = std::make_unique<TeamAssistObject>();
        m_assistObject->setDelegate(this);
    }
    return *m_assistObject;
}

void CreateTeamViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    QPointer<CreateTeamViewController> self(this);
    // The item is kept in a member so that setSubmitting can grey it out during a submit.
    m_completeItem = new platform::BarButtonItem(text("完成"), platform::BarButtonItem::Style::Plain,
                                                 [self](platform::BarButtonItem *) {
                                                     if (self)
                                                         self->completeBtnClick();
                                                 },
                                                 this);
    navigationItem()->setRightBarButtonItem(m_completeItem);
    initViews();
}

// ---- form

void CreateTeamViewController::initViews()
{
    platform::setBackgroundColor(view(), TeamListStyle::formBackground());
    initHeadView();

    m_nameTextField = new TeamTextEditField(view());
    m_nameTextField->setPlaceholderText(text("点击添加队名，2到12字"));
    m_nameTextField->setTextCountLimit(CreateTeamLogic::kNameLimit);
    // Read-only and without focus, the field is for display. A new name comes in through
    // finishedEditText, which applies the length limit.
    m_nameTextField->setReadOnly(true);
    m_nameTextField->setFocusPolicy(Qt::NoFocus);
    QPointer<CreateTeamViewController> self(this);
    // The cover is a sibling of the field and not its child, so layout has to give it the same
    // rectangle and keep it on top.
    m_nameTapView = new CreateTeamTapCover(view(), [self] {
        if (self)
            self->nameViewTap();
    });

    m_describeTextView = new TeamTextEditView(view());
    m_describeTextView->setPlaceholder(text("点击添加队伍描述（非必填）"));
    m_describeTextView->setFocusPolicy(Qt::NoFocus);
    m_descTapView = new CreateTeamTapCover(view(), [self] {
        if (self)
            self->descViewTap();
    });

    auto *share = new KRButton(view());
    // The words are the same in both states, so the icon alone shows whether sharing is on.
    share->setTitle(text("同步分享到动态"), KRButton::Normal);
    share->setTitle(text("同步分享到动态"), KRButton::Selected);
    share->setImage(Icons::imageForName(QStringLiteral("icon_My_activity_No_Selected"), 18), KRButton::Normal);
    share->setImage(Icons::imageForName(QStringLiteral("icon_My_activity_Selected"), 18), KRButton::Selected);
    share->setTitleColor(TeamListStyle::shareToggleTitle(), KRButton::Normal);
    share->setTitleColor(TeamListStyle::shareToggleTitle(), KRButton::Selected);
    share->setTitleFont(KitStyle::font(FontRole::Body));
    share->setTitleEdgeInsets({0, 10, 0, -10});
    // Sharing starts switched off. The button's selected state is the only record of the choice
    // and is read once the team exists.
    share->setSelected(false);
    connect(share, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->tapIsSharedButton();
    });
    m_isSharedButton = share;
    // Has to follow the creation of all the views, because the layout checks just the picture view
    // and uses the others unchecked.
    viewDidLayoutSubviews();
}

void CreateTeamViewController::initHeadView()
{
    auto *head = new KRImageView(view());
    head->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    QPointer<CreateTeamViewController> self(this);
    head->setActionBlock([self](KRImageView *) {
        if (self)
            self->addTeamPhoto();
    });
    head->setCursor(Qt::PointingHandCursor);
    // Until a picture is chosen: an icon and what the tap does.
    auto *placeholder = new QWidget(head);
    placeholder->setGeometry(0, 0, kCreateTeamHeadSide, kCreateTeamHeadSide);
    // Clicks fall through the placeholder to the picture view, whose action opens the picker.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headPlaceholder = placeholder;
    auto *icon = new platform::ImageView(Icons::image(IconId::PickerTakePicture, 48, PaletteRole::Separator), placeholder);
    icon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // Inside the square of 100 the icon takes 10 to 70 and the label 80 to 100, so they do not
    // overlap.
    icon->setGeometry(0, 10, kCreateTeamHeadSide, 60);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *label = new QLabel(text("添加队伍头像"), placeholder);
    label->setGeometry(0, 80, kCreateTeamHeadSide, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(FontRole::Body));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(label, CellStyle::kGray);
    m_headView = head;
}

void CreateTeamViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // initViews makes the picture view before the rest, so while it is missing there is no form to
    // lay out.
    if (!m_headView)
        return;
    const int width = view()->width();
    const int height = view()->height();
    const int top = NavigationBarConfit::contentRect(this).top();
    // Gaps grow with the view's height. For a view of 375 by 800 with top at 64, the picture
    // starts at 64 + 40 = 104, the name at 204 + 80 = 284, the description at 284 + 44 + 20 = 348
    // and the share button at 348 + 150 + 3 = 501.
    const int headTop = top + int(height * 0.05);
    m_headView->setGeometry((width - kCreateTeamHeadSide) / 2, headTop, kCreateTeamHeadSide, kCreateTeamHeadSide);
    // QRect::bottom() is the last row inside the rectangle, so one is added to reach the first row
    // below it: 104 + 100 gives a bottom of 203.
    const int nameTop = m_headView->geometry().bottom() + 1 + int(height * 0.1);
    m_nameTextField->setGeometry(0, nameTop, width, kCreateTeamNameHeight);
    m_nameTapView->setGeometry(m_nameTextField->geometry());
    const int descTop = nameTop + kCreateTeamNameHeight + kCreateTeamDescGap;
    m_describeTextView->setGeometry(0, descTop, width, kCreateTeamDescHeight);
    m_descTapView->setGeometry(m_describeTextView->geometry());
    m_isSharedButton->setGeometry(kCreateTeamShareLeft, descTop + kCreateTeamDescHeight + kCreateTeamShareGap, kCreateTeamShareWidth, kCreateTeamShareHeight);
    // The covers must lie above the fields, or the fields would get the clicks and no editor would
    // open.
    m_nameTapView->raise();
    m_descTapView->raise();
}

void CreateTeamViewController::nameViewTap()
{
    // The name is checked when the submit begins but read again after the upload, so it must not
    // change in between. Without a navigation controller there is nowhere to push the editor.
    if (m_submitting || !navigationController())
        return;
    auto *editor = new TeamTextEditViewController;
    editor->setTitle(text("队名"));
    editor->setPreText(m_nameTextField->text());
    editor->setEditType(0);
    editor->setTextCountLimit(CreateTeamLogic::kNameLimit);
    editor->setIdentifyString(kCreateTeamNameEdit);
    QPointer<CreateTeamViewController> self(this);
    // The handler may be called after this form has closed, hence the check on self. An edit that
    // comes back as none leaves the name as it was.
    editor->setFinishedHandler([self](const std::optional<QString> &edited, const QString &identifier) {
        if (self && edited)
            self->finishedEditText(*edited, identifier);
    });
    editor->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(editor, true);
}

void CreateTeamViewController::descViewTap()
{
    if (m_submitting || !navigationController())
        return;
    auto *editor = new TeamTextEditViewController;
    editor->setTitle(text("队伍描述"));
    editor->setPreText(m_describeTextView->text());
    // Type 1 picks the multi-line view. No limit is passed, since the editor's own setting applies
    // to the one-line field alone.
    editor->setEditType(1);
    editor->setIdentifyString(kCreateTeamDescriptionEdit);
    QPointer<CreateTeamViewController> self(this);
    // Unlike the name, a missing text is taken here as an empty description, so the old one is
    // cleared.
    editor->setFinishedHandler([self](const std::optional<QString> &edited, const QString &identifier) {
        if (self)
            self->finishedEditText(edited.value_or(QString()), identifier);
    });
    editor->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(editor, true);
}

void CreateTeamViewController::finishedEditText(const QString &edited, const QString &identifyString)
{
    if (identifyString == kCreateTeamNameEdit) {
        // The editor keeps names to the limit; a name from elsewhere is cut the same way.
        m_nameTextField->setText(CreateTeamLogic::cutAtGraphemeBoundary(edited, CreateTeamLogic::kNameLimit));
        return;
    }
    // Held apart from the view as an optional: the view's text is empty both before any edit and
    // after an edit to nothing, while this tells the two apart.
    m_description = edited;
    m_describeTextView->setText(edited);
}

void CreateTeamViewController::tapIsSharedButton()
{
    m_isSharedButton->setSelected(!m_isSharedButton->isSelected());
}

// ---- picture

void CreateTeamViewController::addTeamPhoto()
{
    // A picture swapped during a submit would no longer be the one being uploaded.
    if (m_submitting)
        return;
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    QPointer<CreateTeamViewController> self(this);
    // The removal stands outside the check on self, so the files go even when the form was closed
    // while the picker was open. It comes after didFinishImagePick, which needs the first file.
    MediaRoutes::shared().pickImages(this, request, [self](const QStringList &paths) {
        if (self)
            self->didFinishImagePick(paths);
        // The picker's temporary files are ours once handed over.
        for (const QString &path : paths)
            QFile::remove(path);
    });
}

// Can run again for another pick. The first good picture deletes the placeholder, which clears its
// QPointer, and deleting null on later picks does nothing.
void CreateTeamViewController::didFinishImagePick(const QStringList &paths)
{
    // An empty list keeps the picture chosen before.
    if (paths.isEmpty())
        return;
    // The constructor reads the whole file into memory, so the file can be removed afterwards.
    const QImage picture(paths.first());

    if (picture.isNull()) {
        ViewProgress::showMessage(view(), text("图片无法读取"));
        return;
    }
    // The uncropped picture is what gets uploaded; the circle is made only for show. An unreadable
    // file has returned above and left the earlier picture in place.
    m_picture = picture;
    // The placeholder icon and label give way to the picture in a circle.
    delete m_headPlaceholder.data();
    m_headView->setImage(createTeamCircled(picture, kCreateTeamHeadSide));
}

// ---- submitting

void CreateTeamViewController::setSubmitting(bool submitting)
{
    // The flag stops the methods that test it, and the disabled item shows the user that a submit
    // is under way.
    m_submitting = submitting;
    if (m_completeItem)
        m_completeItem->setEnabled(!submitting);
}

void CreateTeamViewController::completeBtnClick()
{
    if (m_submitting)
        return;
    // nameRefusal gives the message to show, or none for a name that passes. The form is locked
    // only after this, so a refusal leaves it open for editing.
    if (const std::optional<QString> refusal = CreateTeamLogic::nameRefusal(m_nameTextField->text())) {
        ViewProgress::showMessage(view(), *refusal);
        return;
    }
    setSubmitting(true);
    // The upload brings its own progress view, so the loading indicator below is for a team
    // without a picture; with one, it starts after the upload.
    if (!m_picture.isNull()) {
        uploadImage(m_picture);
        return;
    }
    ViewProgress::startLoadingWithText(view(), text("waitting"));
    // Zero stands for a team without a picture.
    createTeamWithPicID(0);
}

void CreateTeamViewController::uploadImage(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory, so no further temporary file is needed.
    image.save(&buffer, "JPEG", kCreateTeamJpegQuality);
    QPointer<CreateTeamViewController> self(this);
    // Until the server answers nothing is created: the user may stop the upload and keep the form.
    m_pictureUpload = FileDataUploadTask::start(jpeg, 0, text("waitting"), QString(), TaskCancel::ByUser,
                                                [self](qint64 fileId) {
                                                    if (self)
                                                        self->uploadImageFinished(fileId);
                                                });
    // A plain pointer, captured only to compare addresses; m_pictureUpload is what holds the task.
    LongTask *upload = m_pictureUpload.get();
    // A cancelled upload unlocks the form with its input intact. The comparison ignores a late
    // signal from an earlier upload, which would otherwise unlock the form in the middle of a
    // newer submit.
    connect(upload, &LongTask::stateChanged, this, [self, upload](const TaskState &state) {
        if (self && state.kind == TaskState::Kind::Cancelled && self->m_pictureUpload.get() == upload)
            self->setSubmitting(false);
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_pictureUpload))
        progress->setShowsFailure(false); // the form says it its own way
}

void CreateTeamViewController::uploadImageFinished(qint64 fileId)
{
    // Zero is the failed upload here. It must not go on to createTeamWithPicID, where the same
    // value means that no picture was chosen.
    if (fileId == 0) {
        // A team created without the chosen picture would look like a success; the form
        // stays as it is for another try.
        setSubmitting(false);
        ViewProgress::showMessage(view(), text("队伍头像上传失败，请重试"));
        return;
    }
    // The form is still locked from completeBtnClick and stays so until the server answers the
    // creation.
    ViewProgress::startLoadingWithText(view(), text("waitting"));
    createTeamWithPicID(fileId);
}

void CreateTeamViewController::createTeamWithPicID(qint64 picId)
{
    assistObject().createTeamWithInfo(CreateTeamLogic::createInfo(m_nameTextField->text(), picId, m_description));
}

void CreateTeamViewController::assistObjectCreateTeamSuccess(TeamAssistObject *, const QVariantMap &teamInfo)
{
    // The user's info can be missing. The team is then built with a user id of 0 and no membership
    // is stored.
    const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo();
    const KorvaIMTeamInfoPtr team = CreateTeamLogic::createdTeam(teamInfo, me ? me->uid : 0);
    // Without a contacts store nothing is saved, but the team is still announced and the screen
    // still moves on.
    if (const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager()) {
        contacts->saveTeamInfo(team, true);
        if (me)
            contacts->saveMember(KorvaIMMemberInfo::memberInfoFromUserInfo(*KorvaIMUserInfo::fromPositionUserInfo(*me)),
                                 team->teamID, kCreateTeamTeamParentType);
    }
    // Posted after the store is written, so an observer that looks the team up there can find it.
    platform::NotificationCenter::defaultCenter().post(JoinedToNewTeamNote{team, team->teamID});
    ViewProgress::stopLoadingAnimated(view(), false);
    setSubmitting(false);
    // Read only now, and the toggle is not locked during a submit, so a late change of mind still
    // counts.
    if (m_isSharedButton->isSelected())
        shareTeamToFeed(team);
    // Said over the stack, so the message stays in view while the invitations come in.
    platform::NavigationController *navigation = navigationController();
    ViewProgress::showMessage(navigation ? navigation->view() : view(), text("创建队伍成功"));
    TeamsRoutes::shared().openTeamInvite(this, team, true);
}

void CreateTeamViewController::shareTeamToFeed(const KorvaIMTeamInfoPtr &team) const
{
    // The team is made whatever becomes of its post; the queue tells of a post it cannot store.
    // The place is looked up while the user invites members; the post waits for it.
    QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamicAtUsersPlace(DynamicInfo::initWithTeamData(*team));
}

void CreateTeamViewController::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg,
                                                                 const QString &)
{
    // Unlocks the form with its input kept. Another try starts from the beginning, so a chosen
    // picture is uploaded again.
    ViewProgress::stopLoadingAnimated(view(), false);
    setSubmitting(false);
    // An error without a text ends the loading indicator and shows no message.
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(view(), errMsg);
}
