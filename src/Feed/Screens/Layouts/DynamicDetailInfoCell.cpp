/*
 * Shows the first row of a post's detail screen from a ready DynamicDetailCellModel. The views are
 * created once in the constructor; setCellModel() then places them by the model's frames and fills
 * them, and can be called again with another model. Taps on the head, pictures, card and
 * add-friend button go to callbacks set by the owner, while links and the publishing button are
 * handled here. The publishing state is not stored in the model: dynamicIssueState() asks the
 * publishing queue for it whenever it is needed.
 */
#include "Feed/Screens/Layouts/DynamicDetailInfoCell.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/AttributedText.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Layouts/DynamicRowParts.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Feed/FeedRoutes.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {

// Used both for the picture asked for and for its label, so the two keep the same size.
constexpr double kDetailCellCertifiedSide = 14;

} // namespace

DynamicDetailInfoCell::DynamicDetailInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    // Has to come before the observer below, whose callback works on the status button made here.
    setupViews();
    // The post is fetched through a function rather than handed over once, because the cell can be
    // given another model while the observer stays.
    DynamicRowParts::observeIssueState(
        this, [this] { return m_cellModel ? m_cellModel->dynamic() : nullptr; },
        [this] { setStatusBtnWith(dynamicIssueState()); });
}

DynamicDetailInfoCell::~DynamicDetailInfoCell() = default;

// Creates the views without frames or content. They are children of the content view, so Qt
// deletes them with it. The owner's callbacks are looked up at the moment of a tap, so they can be
// set or replaced after construction.
void DynamicDetailInfoCell::setupViews()
{
    QWidget *content = contentView();
    m_head = new KorvaIMProfileButton(QRectF(), content);
    m_head->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    connect(m_head, &QAbstractButton::clicked, this, [this] {
        if (m_userProButtonDidPressed)
            m_userProButtonDidPressed();
    });

    m_nameLabel = DynamicRowParts::label(TextSizing::systemFontOfSize(DynamicDetailCellModel::kNameFontSize),
                                         PaletteRole::TextSubtle, content);
    // fillName() sets the name as HTML, because its runs can differ in font and colour.
    m_nameLabel->setTextFormat(Qt::RichText);
    m_certifiedMark = new QLabel(content);
    m_certifiedMark->hide();
    m_dateLabel = DynamicRowParts::label(TextSizing::systemFontOfSize(DynamicDetailCellModel::kDateFontSize),
                                         PaletteRole::SecondaryText, content);

    m_textLabel = new CommentLinkLabel(content);
    m_textLabel->setFont(TextSizing::systemFontOfSize(DynamicDetailCellModel::kContentFontSize));
    m_textLabel->setTextColor(Palette::color(PaletteRole::Text));
    connect(m_textLabel, &CommentLinkLabel::linkTapped, this,
            [this](const CommentLinkLabel::Link &link) { linkTapped(int(link.kind), link.text); });

    m_picGridView = new PictureGridView(content);
    m_picGridView->setPicSpace(DynamicDetailCellModel::kPictureSpacing);
    m_picGridView->setTapPicBlock([this](PictureGridView *, int index) {
        if (m_imageTapBlock)
            m_imageTapBlock(index);
    });

    m_targetView = new DynamicTypeView(content);
    connect(m_targetView, &QAbstractButton::clicked, this, [this] {
        if (m_targetViewDidPressed)
            m_targetViewDidPressed();
    });

    m_locationButton = new KRButton(content);
    m_locationButton->setTitleFont(KitStyle::font(FontRole::Footnote));
    m_locationButton->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    m_locationButton->setTitleEdgeInsets({0, 2, 0, 0});
    m_locationButton->setTitleColor(Palette::color(PaletteRole::Divider), KRButton::Normal);
    m_locationButton->setImage(Icons::image(IconId::SportLocation, 11), KRButton::Normal);
    // The place is a button only for its layout of icon and title; mouse events pass through it to
    // what lies beneath.
    m_locationButton->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QColor friendTint = Palette::color(PaletteRole::BrandAccent);
    m_relationShipButton = new KRButton(content);
    m_relationShipButton->setImage(Icons::image(IconId::BrowserAddWatermark, 14, friendTint), KRButton::Normal);
    m_relationShipButton->setTitle(KRLocalizedString(QStringLiteral("好友")), KRButton::Normal);
    m_relationShipButton->setTitleColor(friendTint, KRButton::Normal);
    m_relationShipButton->setTitleFont(KitStyle::font(FontRole::Detail));
    m_relationShipButton->setTitleEdgeInsets({0, 3, 0, 0});
    ViewDrawing::roundCornerRadius(m_relationShipButton, 3, 1, friendTint);
    connect(m_relationShipButton, &QAbstractButton::clicked, this, [this] {
        if (m_relationShipButtonDidPressed)
            m_relationShipButtonDidPressed();
    });

    m_statusButton = new KRButton(content);
    connect(m_statusButton, &QAbstractButton::clicked, this, &DynamicDetailInfoCell::statusBtnClick);
}

// Accepts a null model, or a model without a post, and then hides the parts. Otherwise it must
// reset everything a previous post may have left behind, as the same views are used again.
void DynamicDetailInfoCell::setCellModel(const DynamicDetailCellModelPtr &model)
{
    m_cellModel = model;
    const DynamicInfoPtr post = model ? model->dynamic() : nullptr;
    const bool shown = bool(post);
    // The status button is missing here because setStatusBtnWith() decides on it, and the
    // certified mark because only fillName() shows it.
    for (QWidget *view : std::initializer_list<QWidget *>{m_head, m_nameLabel, m_dateLabel, m_textLabel, m_picGridView,
                                                          m_targetView, m_locationButton, m_relationShipButton})
        view->setVisible(shown);
    m_certifiedMark->hide();
    if (!post) {
        setStatusBtnWith(3);
        return;
    }
    // Model frames are fractional while widgets take whole pixels, so each frame is rounded here.
    const auto place = [](QWidget *view, const QRectF &frame) { view->setGeometry(frame.toRect()); };
    place(m_head, model->userProfileButtonFrame());
    place(m_nameLabel, model->nickNameLabelFrame());
    place(m_dateLabel, model->dateFrame());
    place(m_textLabel, model->textFrame());
    place(m_picGridView, model->picGridFrame());
    place(m_targetView, model->targetFrame());
    place(m_locationButton, model->locationFrame());
    place(m_relationShipButton, model->relationShipFrame());
    place(m_statusButton, model->statusBtnFrame());
    // The loop above made the button visible for any post; this hides it again when the model gave
    // it no frame, as for friends or the user's own post.
    m_relationShipButton->setVisible(!model->relationShipFrame().isEmpty());

    // The author can be missing, in which case the picture id and the gender fall back to 0.
    const KorvaIMBaseUserInfoPtr author = post->extInfo ? post->extInfo->creater : nullptr;
    m_head->setImageID(author ? author->picID() : 0);
    m_head->setGender(author ? author->gender() : 0);
    m_dateLabel->setText(model->context().dateText);
    // Takes the text from the function the model measured with, so it fits the frame placed above.
    m_textLabel->setCommentText(DynamicDetailCellModel::contentText(*post));
    m_textLabel->setVisible(!model->textFrame().isEmpty());

    m_picGridView->setPictures(post->files);
    // Done before the lines below, which look at the grid's cells for this post's files.
    m_picGridView->reloadData();
    // The detail screen plays a video in the first cell's place.
    if (!post->files.isEmpty() && post->files.first()->fileType() == 2 && !m_picGridView->gridCells().isEmpty())
        m_picGridView->gridCells().first()->hide();
    m_picGridView->setVisible(!post->files.isEmpty());

    m_locationButton->setTitle(post->site ? post->site->siteName : QString(), KRButton::Normal);
    m_locationButton->setVisible(!model->locationFrame().isEmpty());
    m_targetView->setExtInfo(post->extInfo);
    // Follows the same condition under which the model lays out the card.
    m_targetView->setVisible(post->extInfo && !std::holds_alternative<std::monostate>(post->extInfo->typeInfo));
    fillName(*post);
    setStatusBtnWith(dynamicIssueState());
}

// Needs m_cellModel to be set, which setCellModel() sees to before calling it. Builds the name as
// styled runs and then puts the certified mark behind it, if the line asks for one.
void DynamicDetailInfoCell::fillName(const DynamicInfo &post)
{
    const KorvaIMBaseUserInfoPtr author = post.extInfo ? post.extInfo->creater : nullptr;
    const QString nickName = author ? author->nickName : QString();
    LeaderNameStyle style;
    style.font = m_nameLabel->font();
    style.normalColor = Palette::color(PaletteRole::TextSubtle);
    style.level = author ? author->level : 0;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = DynamicRowParts::levelFont();
    // Keeps the name 10 narrower than its frame. At width 375 the limit is 285 against a frame of
    // 295, or 225 against 235 when the add-friend button takes 60.
    style.limitWidth = m_cellModel->context().screenWidth - 90 - m_cellModel->relationShipFrame().width();
    // A missing status, or one that is not a number, comes out of toInt() as 0.
    if (author && author->userSettingInfo && author->userSettingInfo->guideAuthentication)
        style.status = author->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedString(nickName, style);
    AttributedText name;
    if (line) {
        // A run without a font of its own takes the label's.
        for (const LeaderNameRun &run : line->runs)
            name.append({run.text, run.font.value_or(style.font), run.color});
    }
    // Set even when there is no line: the empty text then clears the name of the post shown
    // before.
    m_nameLabel->setText(name.toHtml());
    if (line && line->certifiedPicture) {
        const QImage picture = Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName),
                                                   int(kDetailCellCertifiedSide));
        m_certifiedMark->setPixmap(QPixmap::fromImage(picture));
        const QRectF frame = m_cellModel->nickNameLabelFrame();
        // A name wider than its frame is cut off there, so the mark goes no further right than the
        // frame's end. With the frame at x 55 and 235 wide, a name of 100 puts the mark at 155
        // plus the offset, and one of 300 at 290 plus the offset.
        const double nameWidth = std::min(double(m_nameLabel->sizeHint().width()), frame.width());
        m_certifiedMark->setGeometry(int(frame.x() + nameWidth + LeaderNameLine::kPictureOffsetX),
                                     int(frame.y() - LeaderNameLine::kPictureOffsetY), int(kDetailCellCertifiedSide),
                                     int(kDetailCellCertifiedSide));
        m_certifiedMark->show();
    }
}

// A positive id means the post is already published, so the queue is asked only about posts
// without one. No post and no task in the queue also count as published, which keeps the status
// button hidden.
qint64 DynamicDetailInfoCell::dynamicIssueState() const
{
    const DynamicInfoPtr post = m_cellModel ? m_cellModel->dynamic() : nullptr;
    if (!post || post->dynamicId > 0)
        return QXDynamicIssueTask::Published;
    const QXDynamicIssueTaskPtr task = QXDynamicIssueManager::shareDynamicIssueManager().taskByDynamic(post);
    return task ? task->issueState() : QXDynamicIssueTask::Published;
}

// Published hides the button, Failed shows the failure icon, and any other state is drawn as
// uploading.
void DynamicDetailInfoCell::setStatusBtnWith(qint64 state)
{
    // Recorded before the early return, so it is also right when the button is hidden.
    m_shownState = state;
    if (state == QXDynamicIssueTask::Published) {
        m_statusButton->hide();
        return;
    }
    const IconId icon = state == QXDynamicIssueTask::Failed ? IconId::FeedIssueFailed : IconId::FeedIssueUploading;
    m_statusButton->setImage(Icons::image(icon, 20), KRButton::Normal);
    m_statusButton->show();
}

void DynamicDetailInfoCell::statusBtnClick()
{
    // Asked for again instead of using m_shownState, as the task may have moved on since the icon
    // was drawn.
    const qint64 state = dynamicIssueState();
    if (state == QXDynamicIssueTask::Failed) {
        // The answer comes later, when the cell may be gone, so the cell is held by a guarded
        // pointer.
        const QPointer<DynamicDetailInfoCell> self(this);
        // Not null here, because a cell without a model or post never reports Failed. The alert
        // keeps its own reference, so the answer applies to the post that was tapped even if the
        // cell shows another by then.
        const DynamicInfoPtr post = m_cellModel->dynamic();
        UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("动态发布失败，是否要重新发布？")), QString(),
                                      KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")),
                                      [self, post](int index) {
                                          // The buttons are given as cancel, then confirm, so
                                          // index 1 is the confirmation and anything else leaves
                                          // the post as it is.
                                          if (index != 1 || !post)
                                              return;
                                          // Does not depend on the cell, so the post goes back to
                                          // the queue even when the cell no longer exists.
                                          QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamic(post);
                                          if (self)
                                              self->setStatusBtnWith(QXDynamicIssueTask::Uploading);
                                      });
    } else if (state != QXDynamicIssueTask::Published && m_responderVC) {
        // While the post is still on its way a tap only shows a message, and only if there is a
        // screen to show it on.
        ViewControllerProgress::showMessage(m_responderVC, KRLocalizedString(QStringLiteral("正在发布中...")));
    }
}

// Handles web links and topics; a tap on any other kind of link has no effect.
void DynamicDetailInfoCell::linkTapped(int linkType, const QString &linkText)
{
    if (linkType == CommentLinkLabel::WebLink) {
        if (m_responderVC)
            QWebViewController::showWebViewControllerWithUrl(m_responderVC, linkText);
    } else if (linkType == CommentLinkLabel::Topic) {
        // The topic is opened by the id of the post's own tag, not by the tapped text, so a tag
        // without a positive id opens nothing.
        const DynamicInfoPtr post = m_cellModel ? m_cellModel->dynamic() : nullptr;
        if (post && post->tagInfo && post->tagInfo->tagId > 0)
            FeedRoutes::shared().openFeedTopic(m_responderVC, post->tagInfo->tagId);
    }
}
