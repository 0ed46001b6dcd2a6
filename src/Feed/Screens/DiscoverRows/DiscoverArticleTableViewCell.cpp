/*
 * Builds the views of a reusable article row once and then refills them for each item.
 * setFoundInfo stores the item, writes the contents and finally applies the frames from the
 * article's frame model. Contents go first because filling the name is handed the certified mark,
 * and the frame step places that mark only if it is not hidden by then. Taps on the pictures and
 * the praise and comment buttons look the article up again through articleInfo, so they report the
 * item set last, and everything leaves through the optional delegate.
 */
#include "Feed/Screens/DiscoverRows/DiscoverArticleTableViewCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/RichText/EmoticonLabel.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Screens/Layouts/DynamicRowParts.h"
#include "Feed/Logic/Post/DynamicListCellLogic.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feed/Screens/FeedStyle.h"

#include <QLabel>

#include <cmath>

namespace {

// Evaluated at compile time, so KitStyle::fontSize has to stay constexpr.
constexpr double kArticleRowNameFontSize = KitStyle::fontSize(FontRole::Text);

// The avatar's picture id as the item carries it: decimal digits, else none.
qint64 articleRowPictureId(const QString &text)
{
    // The whole text must parse as one number: " 123 " gives 123, while "12a" or a number too
    // large for 64 bits leaves ok false and gives 0.
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

void DiscoverArticleTableViewCellDelegate::didTapUser(DiscoverArticleTableViewCell *, const KorvaIMBaseUserInfoPtr &) {}
void DiscoverArticleTableViewCellDelegate::didTapPictureIndex(DiscoverArticleTableViewCell *, qint64,
                                                              const QList<KorvaFileDtoPtr> &)
{
}
void DiscoverArticleTableViewCellDelegate::operateArticleInfo(DiscoverArticleTableViewCell *,
                                                              const std::shared_ptr<FoundArticleInfo> &, qint64)
{
}
void DiscoverArticleTableViewCellDelegate::didTapComment(DiscoverArticleTableViewCell *, const FeedCommentInfoPtr &) {}

DiscoverArticleTableViewCell *DiscoverArticleTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    // The cast gives null both when there is no row to reuse and when the row is of another class,
    // so either case falls through to a new one. That one starts without a Qt parent.
    if (auto *cell = qobject_cast<DiscoverArticleTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new DiscoverArticleTableViewCell(kReuseIdentifier);
}

DiscoverArticleTableViewCell::DiscoverArticleTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // The card draws the visible surface, so the row itself stays clear and the gaps around the
    // card show what lies behind.
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setupViews();
}

// The subviews belong to their Qt parents below the content view, so nothing is deleted by hand;
// the guarded pointers merely watch them.
DiscoverArticleTableViewCell::~DiscoverArticleTableViewCell() = default;

void DiscoverArticleTableViewCell::setupViews()
{
    // The card comes first because the other views become its children; their frames in
    // settingFrame are therefore relative to the card, and only the card's own is relative to the
    // content view.
    m_cellView = DynamicRowParts::card(contentView());
    QWidget *card = m_cellView;

    // The empty rectangle is a placeholder for the geometry, which arrives with settingFrame.
    m_headView = new KorvaIMProfileButton(QRectF(), card);
    m_headView->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    connect(m_headView, &QAbstractButton::clicked, this, &DiscoverArticleTableViewCell::headButtonClick);

    // The tag reads the same for every article, so its text is set once here and not on each
    // refill.
    m_typeTagBtn = DynamicRowParts::typeTag(KRLocalizedString(QStringLiteral("社区")), card);

    m_wonderfulLb = DynamicRowParts::label(KitStyle::boldFont(FontRole::Footnote), PaletteRole::OnBrand, card);
    m_wonderfulLb->setText(KRLocalizedString(QStringLiteral("精华")));
    m_wonderfulLb->setAlignment(Qt::AlignCenter);
    platform::setBackgroundColor(m_wonderfulLb, FeedStyle::articleFeaturedMark());
    m_wonderfulLb->hide();

    m_nameLb = DynamicRowParts::label(TextSizing::systemFontOfSize(kArticleRowNameFontSize), PaletteRole::Text, card);
    // Text set on this label is read as markup, so a literal "<" in a name has to arrive escaped.
    m_nameLb->setTextFormat(Qt::RichText);
    m_certifiedMark = new QLabel(card);
    m_certifiedMark->hide();
    m_timeLb = DynamicRowParts::label(KitStyle::font(FontRole::Footnote), PaletteRole::SecondaryText, card);

    // Plain emoticon text: no kind of link is found in an article, and the text takes no taps.
    m_textLb = new EmoticonLabel(card);
    m_textLb->setFont(TextSizing::systemFontOfSize(DynamicListFrame::kContentFontSize));
    m_textLb->setTextColor(Palette::color(PaletteRole::Text));
    m_textLb->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_picturesView = new PictureGridView(card);
    // The frame model sized the grid with the feed rows' spacing; the tiles keep to that.
    m_picturesView->setPicSpace(DynamicListFrame::kPictureSpacing);
    m_picturesView->setTapPicBlock([this](PictureGridView *, int index) { didTapPictureIndex(index); });

    m_praiseBtn = new DynamicRowActionButton(IconId::DiscoverPraise, IconId::DiscoverPraiseSelected, card);
    connect(m_praiseBtn, &QAbstractButton::clicked, this, &DiscoverArticleTableViewCell::praiseBtnClick);
    // No selected icon is given, as this row never puts the comment button into a selected state.
    m_commentBtn = new DynamicRowActionButton(IconId::DiscoverComment, std::nullopt, card);
    connect(m_commentBtn, &QAbstractButton::clicked, this, &DiscoverArticleTableViewCell::commentBtnClick);

    m_praiseUsersView = new DynamicPraiseUsersIconView(card);
    m_commentsView = new DynamicCommentsView(card);
    // The comments delegate is a private base, so this conversion compiles only inside the class;
    // other code cannot use the row as that delegate.
    m_commentsView->setDelegate(this);

    m_commentInputBtn = DynamicRowParts::commentEntry(card);
    connect(m_commentInputBtn, &QAbstractButton::clicked, this, &DiscoverArticleTableViewCell::commentInputBtnClick);
}

std::shared_ptr<FoundArticleInfo> DiscoverArticleTableViewCell::articleInfo() const
{
    // The type is checked before the payload is read as an article. No item, or an item of another
    // type, gives null, which callers must test for.
    return m_foundInfo && m_foundInfo->type == FoundTypeArticle ? m_foundInfo->payload<FoundArticleInfo>() : nullptr;
}

void DiscoverArticleTableViewCell::setFoundInfo(const FoundInfoPtr &item)
{
    // Stored ahead of the check: after an item of another type the old contents stay on screen,
    // but picture, praise and comment taps find no article and report nothing.
    m_foundInfo = item;
    const std::shared_ptr<FoundArticleInfo> article = articleInfo();
    if (!article)
        return;
    // An article without a frame model still gets its contents, but the row keeps the geometry and
    // height it had before.
    settingData(*article);
    if (article->ArticleFrame)
        settingFrame(*article->ArticleFrame);
}

// Reads m_foundInfo as well as the article, for the avatar, the time and the praise state, so the
// item must be stored before this runs.
void DiscoverArticleTableViewCell::settingData(const FoundArticleInfo &article)
{
    m_headView->setProfileInfo(article.creater);
    m_headView->setGender(article.creater ? article.creater->gender() : 0);
    m_headView->setImageID(articleRowPictureId(m_foundInfo->titlePicUrl));
    m_wonderfulLb->setVisible(article.isWonderful != 0);
    fillName(article);
    // A missing time clears the label; otherwise a reused row would go on showing the previous
    // article's time.
    m_timeLb->setText(m_foundInfo->time ? DateUtility::referencedDateDescription(*m_foundInfo->time) : QString());
    m_textLb->setText(article.content);

    m_picturesView->setPictures(PictureGridView::Pictures(article.files.begin(), article.files.end()));
    m_picturesView->reloadData();
    m_picturesView->setVisible(!article.files.isEmpty());

    // Reuse can bring a row whose praise for another article was still pending, so the look is
    // reset before the new state is shown.
    m_praiseBtn->setInProgress(false);
    m_praiseBtn->setSelected(m_foundInfo->isPraised);
    m_praiseUsersView->settingPraiseUserArray(article.zanUsers, article.praiseNum);
    // Visibility follows the list of users and not the count: a praiseNum of 3 with no users still
    // hides this view.
    m_praiseUsersView->setVisible(!article.zanUsers.isEmpty());
    m_commentsView->settingCommentUserArray(article.comments, article.commentNum);
    // An earlier commentInputBtnShow(false) would otherwise carry over to the next item. A host
    // whose comment bar is still open for this item has to hide the entry again after a refill.
    m_commentInputBtn->show();
}

void DiscoverArticleTableViewCell::fillName(const FoundArticleInfo &article)
{
    // The article's own level, not the author record's.
    DynamicRowParts::fillName(m_nameLb, m_certifiedMark, article.creater, article.level,
                              article.ArticleFrame ? article.ArticleFrame->nameFrame().width() : 0);
}

void DiscoverArticleTableViewCell::settingFrame(const ArticleFrameModel &f)
{
    const auto place = [](QWidget *view, const QRectF &frame) { ViewGeometry::setFrame(view, frame); };
    place(m_cellView, f.contentFrame());
    place(m_typeTagBtn, f.typeTagBtnFrame());
    place(m_wonderfulLb, f.wonderfulLbFrame());
    place(m_headView, f.headFrame());
    place(m_nameLb, f.nameFrame());
    place(m_timeLb, f.timeFrame());
    place(m_textLb, f.textFrame());
    place(m_picturesView, f.picturesFrame());
    place(m_praiseBtn, f.praiseBtnFrame());
    place(m_commentBtn, f.commentBtnFrame());
    place(m_praiseUsersView, f.praiseUsersViewFrame());
    place(m_commentsView, f.commentsViewFrame());
    place(m_commentInputBtn, f.commentInputFrame());
    // isHidden tells whether the mark itself was hidden. isVisible would also be false while the
    // row is not yet on screen, and the mark would then be left unplaced.
    if (!m_certifiedMark->isHidden())
        DynamicRowParts::placeCertifiedMark(m_certifiedMark, m_nameLb, f.nameFrame());
    // Rounded up so a fraction is not cut off: 120.2 becomes 121. The width is left as it is.
    resize(width(), int(std::ceil(f.cellHeight())));
}

void DiscoverArticleTableViewCell::praiseOperateFinish()
{
    m_praiseBtn->setInProgress(false);
}

void DiscoverArticleTableViewCell::commentInputBtnShow(bool show)
{
    m_commentInputBtn->setVisible(show);
}

void DiscoverArticleTableViewCell::headButtonClick()
{
    // Null results if the button holds no profile or one that is not a KorvaIMBaseUserInfo, and
    // the tap is then dropped.
    const auto user = std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(m_headView->profileInfo());
    if (m_delegate && user)
        m_delegate->didTapUser(this, user);
}

void DiscoverArticleTableViewCell::didTapPictureIndex(int index)
{
    const std::shared_ptr<FoundArticleInfo> article = articleInfo();
    if (m_delegate && article)
        m_delegate->didTapPictureIndex(this, index, article->files);
}

void DiscoverArticleTableViewCell::praiseBtnClick()
{
    // Still tappable while in progress: a second tap asks again, the host decides.
    m_praiseBtn->setInProgress(true);
    // Sent after the in-progress look is set: a host that answers at once with praiseOperateFinish
    // then leaves the button normal, whereas the other order would leave it in progress.
    operateWithType(DynamicOperatePraise);
}

void DiscoverArticleTableViewCell::commentBtnClick()
{
    operateWithType(DynamicOperateComment);
}

// Sends the same operation as the comment button, so the host cannot tell the two apart.
void DiscoverArticleTableViewCell::commentInputBtnClick()
{
    operateWithType(DynamicOperateComment);
}

void DiscoverArticleTableViewCell::operateWithType(qint64 type)
{
    // The local shared pointer keeps the article alive through the call, even if the host refills
    // this row from inside it.
    const std::shared_ptr<FoundArticleInfo> article = articleInfo();
    if (m_delegate && article)
        m_delegate->operateArticleInfo(this, article, type);
}

// An absent user stops here, so didTapUser always gets a real one; didClickedComment below passes
// an absent comment on.
void DiscoverArticleTableViewCell::didClickedUser(DynamicCommentsView *, const KorvaIMBaseUserInfoPtr &user)
{
    if (m_delegate && user)
        m_delegate->didTapUser(this, user);
}

void DiscoverArticleTableViewCell::didClickedComment(DynamicCommentsView *, const FeedCommentInfoPtr &comment)
{
    if (m_delegate)
        m_delegate->didTapComment(this, comment);
}
