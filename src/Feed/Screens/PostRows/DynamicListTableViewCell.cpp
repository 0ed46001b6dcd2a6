/*
 * Shows one feed post as a card and reports every tap to a delegate. setDynamicListFrame takes a
 * frame model that holds both the post and the computed rectangles; settingData fills the views
 * from the post and settingFrame then places them. setFoundInfo wraps the same path for discover
 * items and adjusts a few views afterwards. The publishing state comes from the issue manager, at
 * filling time and again through an observer, and ends in setStatusBtnWith. Most buttons meet in
 * operateWithType, which passes the post and an operation code on.
 */
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Screens/Layouts/DynamicRowParts.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feed/Screens/FeedStyle.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

constexpr double kPostRowNameFontSize = KitStyle::fontSize(FontRole::Text);
constexpr double kPostRowIconPoints = 14;

} // namespace

// Empty defaults, so a delegate overrides only the taps it handles.
void DynamicListTableViewCellDelegate::didTapUser(DynamicListTableViewCell *, const KorvaIMBaseUserInfoPtr &) {}
void DynamicListTableViewCellDelegate::didTapPictureIndex(DynamicListTableViewCell *, qint64, const QList<KorvaFileInfoPtr> &) {}
void DynamicListTableViewCellDelegate::didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *, const DynamicInfoPtr &) {}
void DynamicListTableViewCellDelegate::didTapComment(DynamicListTableViewCell *, const FeedCommentInfoPtr &) {}
void DynamicListTableViewCellDelegate::operateDynamic(DynamicListTableViewCell *, const DynamicInfoPtr &, qint64) {}
void DynamicListTableViewCellDelegate::didTapLink(DynamicListTableViewCell *, CommentLinkLabel *, const QString &, quint64) {}

// A dequeued cell of another class, or none at all, gives null in the cast and leads to a new
// cell. The table itself must not be null.
DynamicListTableViewCell *DynamicListTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (auto *cell = qobject_cast<DynamicListTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new DynamicListTableViewCell(kReuseIdentifier);
}

DynamicListTableViewCell::DynamicListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setupViews();
    // Both closures look up the frame when they run, not now, so a reused cell follows the post it
    // currently shows. The observer is set up after setupViews because its callback touches the
    // status button.
    DynamicRowParts::observeIssueState(
        this, [this] { return m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr; },
        [this] { setStatusBtnWith(dynamicIssueState()); });
}

DynamicListTableViewCell::~DynamicListTableViewCell() = default;

// Runs once, from the constructor, and makes every view that a post might need. Later fills only
// show, hide and update these views, so reusing a row creates no widgets.
void DynamicListTableViewCell::setupViews()
{
    m_cellView = DynamicRowParts::card(contentView());
    QWidget *card = m_cellView;

    m_headView = new KorvaIMProfileButton(QRectF(), card);
    m_headView->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    connect(m_headView, &QAbstractButton::clicked, this, &DynamicListTableViewCell::headButtonClick);

    m_nameLb = DynamicRowParts::label(TextSizing::systemFontOfSize(kPostRowNameFontSize), PaletteRole::Text, card);
    m_nameLb->setTextFormat(Qt::RichText);
    m_certifiedMark = new QLabel(card);
    m_certifiedMark->hide();
    m_timeLb = DynamicRowParts::label(KitStyle::font(FontRole::Footnote), PaletteRole::SecondaryText, card);

    m_deleteBtn = new KRButton(card);
    m_deleteBtn->setTitle(KRLocalizedString(QStringLiteral("删除")), KRButton::Normal);
    m_deleteBtn->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    m_deleteBtn->setTitleFont(KitStyle::font(FontRole::Caption));
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &DynamicListTableViewCell::deleteBtnClick);

    m_statusBtn = new KRButton(card);
    m_statusBtn->hide();
    connect(m_statusBtn, &QAbstractButton::clicked, this, &DynamicListTableViewCell::statusBtnClick);

    m_typeTagBtn = DynamicRowParts::typeTag(KRLocalizedString(QStringLiteral("动态")), card);
    m_typeTagBtn->hide();

    m_wonderfulLb = new QLabel(KRLocalizedString(QStringLiteral("精选")), card);
    m_wonderfulLb->setAlignment(Qt::AlignCenter);
    m_wonderfulLb->setFont(KitStyle::boldFont(FontRole::Footnote));
    QPalette wonderful = m_wonderfulLb->palette();
    wonderful.setColor(QPalette::WindowText, Palette::color(PaletteRole::OnBrand));
    m_wonderfulLb->setPalette(wonderful);
    platform::setBackgroundColor(m_wonderfulLb, FeedStyle::featuredMark());
    m_wonderfulLb->hide();

    m_textLb = new CommentLinkLabel(card);
    m_textLb->setFont(TextSizing::systemFontOfSize(DynamicListFrame::kContentFontSize));
    m_textLb->setTextColor(Palette::color(PaletteRole::Text));
    connect(m_textLb, &CommentLinkLabel::linkTapped, this,
            [this](const CommentLinkLabel::Link &link) { linkTapped(int(link.kind), link.text); });

    m_picturesView = new PictureGridView(card);
    // The frame model sized the grid with its spacing; the tiles keep to that.
    m_picturesView->setPicSpace(DynamicListFrame::kPictureSpacing);
    m_picturesView->setTapPicBlock([this](PictureGridView *, int index) { didTapPictureIndex(index); });

    m_attachView = new DynamicTypeView(card);
    connect(m_attachView, &QAbstractButton::clicked, this, &DynamicListTableViewCell::attachViewClick);

    m_locationBtn = new KRButton(card);
    m_locationBtn->setImage(Icons::image(IconId::SportLocation, 11), KRButton::Normal);
    m_locationBtn->setTitleColor(Palette::color(PaletteRole::Divider), KRButton::Normal);
    m_locationBtn->setTitleFont(KitStyle::font(FontRole::Footnote));
    m_locationBtn->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    m_locationBtn->setTitleEdgeInsets({0, 2, 0, 0});
    // The place is for display only: mouse events pass through it to the card beneath instead of
    // being swallowed by a button.
    m_locationBtn->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_browseNumBtn = new KRButton(card);
    m_browseNumBtn->setImage(Icons::image(IconId::DiscoverViews, int(kPostRowIconPoints)), KRButton::Normal);
    m_browseNumBtn->hide();

    // Only praise has a second icon for its selected state; comment and share pass nullopt because
    // they have no lasting state to show.
    m_praiseBtn = new DynamicRowActionButton(IconId::DiscoverPraise, IconId::DiscoverPraiseSelected, card);
    connect(m_praiseBtn, &QAbstractButton::clicked, this, &DynamicListTableViewCell::praiseBtnClick);
    m_commentBtn = new DynamicRowActionButton(IconId::DiscoverComment, std::nullopt, card);
    connect(m_commentBtn, &QAbstractButton::clicked, this, &DynamicListTableViewCell::commentBtnClick);
    m_shareBtn = new DynamicRowActionButton(IconId::DiscoverShareSmall, std::nullopt, card);
    connect(m_shareBtn, &QAbstractButton::clicked, this, &DynamicListTableViewCell::shareBtnClick);

    m_praiseUsersView = new DynamicPraiseUsersIconView(card);
    m_commentsView = new DynamicCommentsView(card);
    m_commentsView->setDelegate(this);

    m_commentInputBtn = DynamicRowParts::commentEntry(card);
    connect(m_commentInputBtn, &QAbstractButton::clicked, this, &DynamicListTableViewCell::commentInputBtnClick);
}

// The data comes before the frames: settingData decides whether the certified mark is shown, and
// settingFrame places the mark only if it is not hidden.
void DynamicListTableViewCell::setDynamicListFrame(const DynamicListFramePtr &frame)
{
    m_dynamicListFrame = frame;
    settingData();
    settingFrame();
}

void DynamicListTableViewCell::setFoundInfo(const std::shared_ptr<FoundInfo> &item)
{
    // Stored before the frame is set, because settingData and setStatusBtnWith both test it to
    // tell a discover row from an ordinary one.
    m_foundInfo = item;
    const auto payload = item ? item->payload<FoundDynamicInfo>() : nullptr;
    setDynamicListFrame(payload ? payload->dynamicFrame : nullptr);
    // These three settings come after the fill so that they override it. Without a payload the
    // whole card is hidden, and the tag shown here stays out of sight with it.
    m_deleteBtn->hide();
    m_statusBtn->hide();
    m_typeTagBtn->show();
}

void DynamicListTableViewCell::settingData()
{
    const DynamicInfoPtr post = m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr;
    // Without a post the card is hidden and the views inside keep their old contents. The next
    // fill overwrites them before the card is seen again.
    m_cellView->setVisible(bool(post));
    if (!post)
        return;
    // The extra info may be missing, so each later read falls back: no author, not praised, and
    // counts of 0.
    const DynamicExtInfoPtr ext = post->extInfo;
    const KorvaIMBaseUserInfoPtr author = ext ? ext->creater : nullptr;
    const qint64 state = dynamicIssueState();
    // When nobody is logged in the viewer's id is passed as an empty optional, not as 0, so it
    // cannot be mistaken for a real user's id.
    const KorvaIMPositionUserInfoPtr viewer = AccountManager::hasLoggedIn() ? AccountManager::currentLoginUserInfo() : nullptr;
    // Decides in one place which optional parts appear, from the post, its publishing state, the
    // kind of row and the viewer. The lines below only apply the result.
    const DynamicListCellLogic::Shown shown = DynamicListCellLogic::shown(
        *post, state, bool(m_foundInfo), viewer ? std::optional<qint64>(viewer->uid) : std::nullopt);

    m_headView->setProfileInfo(author);
    m_headView->setGender(author ? author->gender() : 0);
    m_deleteBtn->setVisible(shown.deleteButton);
    setStatusBtnWith(state);
    m_typeTagBtn->setVisible(shown.typeTag);
    m_wonderfulLb->setVisible(shown.wonderful);
    fillName(author);
    m_timeLb->setText(DateUtility::dynamicTimeString(post->issueTime));
    m_textLb->setCommentText(DynamicListFrame::contentText(*post));

    // The grid gets the new list first and is then told to rebuild its tiles from it.
    m_picturesView->setPictures(post->files);
    m_picturesView->reloadData();
    m_picturesView->setVisible(!post->files.isEmpty());
    m_attachView->setExtInfo(ext);
    m_attachView->setVisible(shown.attachment);

    // The frame model gave the place its width; a long name ends in "…".
    const QString place = DynamicListCellLogic::placeText(*post);
    // Takes off the 11 of the icon and the 2 of the title inset set in setupViews: a frame 113
    // wide leaves 100 for the text. If either of those values changes, this has to follow.
    const double placeRoom = m_dynamicListFrame->locationFrame().width() - 11 - 2;
    m_locationBtn->setTitle(QFontMetricsF(m_locationBtn->titleLabel()->font()).elidedText(place, Qt::ElideRight, placeRoom),
                            KRButton::Normal);
    m_browseNumBtn->setTitle(QString::number(ext ? ext->viewNum : 0), KRButton::Normal);
    m_browseNumBtn->hide();

    // A reused cell may still show the progress of a praise tapped on its former post, so it is
    // ended before the new state is set.
    m_praiseBtn->setInProgress(false);
    m_praiseBtn->setSelected(ext && ext->isZan);
    m_praiseUsersView->settingPraiseUserArray(post->zanUsers, ext ? ext->zanNum : 0);
    m_praiseUsersView->setVisible(shown.likers);
    m_commentsView->settingCommentUserArray(post->comments, ext ? ext->commentNum : 0);
    m_commentInputBtn->show();
    // Praise, comment and share are switched on and off together; the comment entry above is shown
    // regardless of this flag.
    for (QWidget *action : {static_cast<QWidget *>(m_praiseBtn), static_cast<QWidget *>(m_commentBtn),
                            static_cast<QWidget *>(m_shareBtn)})
        action->setEnabled(shown.actionsEnabled);
}

// Needs a frame, which settingData has checked before calling. The name's width goes along so that
// the name and the certified mark are fitted to the room the frame model planned.
void DynamicListTableViewCell::fillName(const KorvaIMBaseUserInfoPtr &author)
{
    DynamicRowParts::fillName(m_nameLb, m_certifiedMark, author, author ? author->level : 0,
                              m_dynamicListFrame->nameFrame().width());
}

void DynamicListTableViewCell::settingFrame()
{
    // The same test as in settingData: without a post the old frames and the old height stay.
    if (!m_dynamicListFrame || !m_dynamicListFrame->dynamicInfo())
        return;
    const DynamicListFrame &f = *m_dynamicListFrame;
    // Hidden views are placed too. A status button that appears later through the observer is
    // therefore already in position and needs no new layout pass.
    const auto place = [](QWidget *view, const QRectF &frame) { ViewGeometry::setFrame(view, frame); };
    place(m_cellView, f.contentFrame());
    place(m_deleteBtn, f.deleteBtnFrame());
    place(m_statusBtn, f.statusBtnFrame());
    place(m_typeTagBtn, f.typeTagBtnFrame());
    place(m_wonderfulLb, f.wonderfulLbFrame());
    place(m_headView, f.headFrame());
    place(m_nameLb, f.nameFrame());
    place(m_timeLb, f.timeFrame());
    place(m_textLb, f.textFrame());
    place(m_picturesView, f.picturesFrame());
    place(m_attachView, f.attachFrame());
    place(m_locationBtn, f.locationFrame());
    place(m_browseNumBtn, f.browseNumBtnFrame());
    place(m_praiseBtn, f.praiseBtnFrame());
    place(m_commentBtn, f.commentBtnFrame());
    place(m_shareBtn, f.shareBtnFrame());
    place(m_praiseUsersView, f.praiseUsersViewFrame());
    place(m_commentsView, f.commentsViewFrame());
    place(m_commentInputBtn, f.commentInputFrame());
    // isHidden tells whether the mark itself was hidden. isVisible would also be false while the
    // card or the table is off screen, and the mark would then be left unplaced.
    if (!m_certifiedMark->isHidden())
        DynamicRowParts::placeCertifiedMark(m_certifiedMark, m_nameLb, f.nameFrame());
    // Rounded up so that a fractional height loses no pixels: 182.3 becomes 183. The width is left
    // to the table.
    resize(width(), int(std::ceil(f.cellHeight())));
}

qint64 DynamicListTableViewCell::dynamicIssueState() const
{
    // Without a frame the manager is asked about a null post, so the caller gets the manager's
    // answer for that case.
    return QXDynamicIssueManager::shareDynamicIssueManager().issueStateOfDynamic(m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr);
}

void DynamicListTableViewCell::setStatusBtnWith(qint64 state)
{
    // Recorded before the early return, since statusBtnClick acts on the state last shown here and
    // does not ask the manager again.
    m_shownState = state;
    // A discover item never shows the publishing state.
    if (state == QXDynamicIssueTask::Published || m_foundInfo) {
        m_statusBtn->hide();
        return;
    }
    // Only a failure has its own icon; every other state short of published shows the uploading
    // one.
    const IconId icon = state == QXDynamicIssueTask::Failed ? IconId::FeedIssueFailed : IconId::FeedIssueUploading;
    m_statusBtn->setImage(Icons::image(icon, 20), KRButton::Normal);
    m_statusBtn->show();
}

// Ends the progress begun by praiseBtnClick. A type other than 0 marks the post as praised; 0
// leaves the selection as it was, so a refused praise does not clear an earlier one.
void DynamicListTableViewCell::praiseOperateRespondWithType(qint64 type)
{
    if (type != 0)
        m_praiseBtn->setSelected(true);
    m_praiseBtn->setInProgress(false);
}

void DynamicListTableViewCell::ReissueConfirm()
{
    // Changes only what the row shows, before the queue reports anything. The next state notice or
    // fill replaces it with the real state.
    setStatusBtnWith(QXDynamicIssueTask::Uploading);
}

void DynamicListTableViewCell::commentInputBtnShow(bool show)
{
    m_commentInputBtn->setVisible(show);
}

void DynamicListTableViewCell::headButtonClick()
{
    const DynamicInfoPtr post = m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr;
    const KorvaIMBaseUserInfoPtr author = post && post->extInfo ? post->extInfo->creater : nullptr;
    // Besides the author, the avatar must hold a profile, so a head view that shows nobody does
    // not respond.
    if (m_delegate && author && m_headView->profileInfo())
        m_delegate->didTapUser(this, author);
}

void DynamicListTableViewCell::didTapPictureIndex(int index)
{
    const DynamicInfoPtr post = m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr;
    // The whole file list goes along with the index, so the receiver can also reach the
    // neighbouring pictures.
    if (m_delegate && post)
        m_delegate->didTapPictureIndex(this, index, post->files);
}

void DynamicListTableViewCell::attachViewClick()
{
    const DynamicInfoPtr post = m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr;
    if (m_delegate && post)
        m_delegate->didTapAttachmentWithDynamicInfo(this, post);
}

void DynamicListTableViewCell::deleteBtnClick()
{
    operateWithType(DynamicOperateDelete);
}

void DynamicListTableViewCell::praiseBtnClick()
{
    // Progress starts before the delegate is called: if the answer came within that call, starting
    // it afterwards would leave the button busy.
    m_praiseBtn->setInProgress(true);
    operateWithType(DynamicOperatePraise);
}

void DynamicListTableViewCell::commentBtnClick()
{
    operateWithType(DynamicOperateComment);
}

void DynamicListTableViewCell::commentInputBtnClick()
{
    // The entry field is a button, and tapping it asks for the same operation as the comment
    // button.
    operateWithType(DynamicOperateComment);
}

void DynamicListTableViewCell::shareBtnClick()
{
    operateWithType(DynamicOperateShare);
}

// A state that has no operation gives an empty optional, and the tap then does nothing.
void DynamicListTableViewCell::statusBtnClick()
{
    // What the icon shows: after ReissueConfirm a second tap says "still publishing".
    if (const std::optional<qint64> type = DynamicListCellLogic::statusTapOperate(m_shownState))
        operateWithType(*type);
}

// The common exit of the operation buttons. Both a delegate and a post are required, so the
// receiver gets a post that is not null.
void DynamicListTableViewCell::operateWithType(qint64 type)
{
    const DynamicInfoPtr post = m_dynamicListFrame ? m_dynamicListFrame->dynamicInfo() : nullptr;
    if (m_delegate && post)
        m_delegate->operateDynamic(this, post, type);
}

// The link's kind is carried as a plain number, int from the label's signal and quint64 for the
// delegate, and its meaning is left to the receiver.
void DynamicListTableViewCell::linkTapped(int kind, const QString &text)
{
    if (m_delegate)
        m_delegate->didTapLink(this, m_textLb, text, quint64(kind));
}

// A user tapped among the comments is reported through the same callback as the author's avatar,
// so the delegate handles both in one place.
void DynamicListTableViewCell::didClickedUser(DynamicCommentsView *, const KorvaIMBaseUserInfoPtr &user)
{
    if (m_delegate && user)
        m_delegate->didTapUser(this, user);
}

void DynamicListTableViewCell::didClickedComment(DynamicCommentsView *, const FeedCommentInfoPtr &comment)
{
    // The comment is passed on with this cell, from which the delegate can tell the post it
    // belongs to.
    if (m_delegate)
        m_delegate->didTapComment(this, comment);
}
