/*
 * Turns a post and a screen width into the frames of its feed card. Both setDynamicInfo overloads
 * store the post and end in updateFrame, which runs from top to bottom: the y of each block comes
 * from the bottom of the one above, so the blocks cannot be reordered freely. Optional blocks
 * without content get height 0 instead of being skipped, which lets the next block read their
 * bottom in either case. The frames do not follow later changes to the post until updateFrame runs
 * again.
 */
#include "Feed/Services/Layouts/DynamicListFrame.h"

#include "Controls/Style/PictureGridMetrics.h"
#include "Platform/Device/Screen.h"
#include "Core/Files/KorvaFileDto.h"
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"
#include "Feed/Services/Layouts/FeedTextMeasure.h"

#include <algorithm>

void DynamicListFrame::setDynamicInfo(const DynamicInfoPtr &post)
{
    setDynamicInfo(post, platform::screen::width());
}

void DynamicListFrame::setDynamicInfo(const DynamicInfoPtr &post, double screenWidth)
{
    m_dynamicInfo = post;
    updateFrame(screenWidth);
}

void DynamicListFrame::updateFrame()
{
    updateFrame(platform::screen::width());
}

QString DynamicListFrame::contentText(const DynamicInfo &post)
{
    QString text;
    // A tag without a positive id adds nothing, so such a post's text starts with its own words.
    if (post.tagInfo && post.tagInfo->tagId > 0)
        text = post.tagInfo->tagFullString().value_or(QString());
    if (!post.text.isEmpty())
        text += post.text;
    return text;
}

double DynamicListFrame::singlePictureHeight(const KorvaFileInfoPtr &file, double width)
{
    const auto sized = std::dynamic_pointer_cast<KorvaFileDto>(file);
    // The cast gives null for a file of another type, which therefore counts as having no size.
    if (!sized || sized->height() <= 0)
        return 0;
    if (sized->width() <= 0)
        return 0.6 * width; // no width to scale by: as tall as allowed
    // At width 327 the cap is 196.2: a 1000 x 400 picture gets 130.8, while a 400 x 300 one would
    // need 245.25 and is capped.
    return std::min(0.6 * width, width * double(sized->height()) / double(sized->width()));
}

void DynamicListFrame::updateFrame(double screenWidth)
{
    if (!m_dynamicInfo)
        return;
    const DynamicInfo &post = *m_dynamicInfo;
    const double c = screenWidth - 16; // the card
    const double t = c - 16;           // its text column, from x 8
    m_headFrame = QRectF(8, 8, 40, 40);
    m_deleteBtnFrame = QRectF(c - 50, 0, 50, 40);
    // A post without a positive id gets 10 more here, which the name and time lines lose: at width
    // 375 they shrink from 233 to 223.
    const double statusWidth = post.dynamicId > 0 ? 20 : 30;
    m_statusBtnFrame = QRectF(c - 50 - statusWidth, 0, statusWidth, 40);
    if (post.extInfo && post.extInfo->wonderfulState != 0) {
        m_wonderfulLbFrame = QRectF(c - 38, 12, 28, 16);
        m_typeTagBtnFrame = QRectF(c - 83, 0, 45, 40);
    } else {
        m_typeTagBtnFrame = QRectF(c - 70, 0, 70, 40);
    }
    const double nameWidth = m_statusBtnFrame.x() - 56;
    m_nameFrame = QRectF(56, 10, nameWidth, 20);
    m_timeFrame = QRectF(56, 30, nameWidth, 20);

    const QString text = contentText(post);
    const QSizeF textSize = FeedTextMeasure::emoticonTextSize(text, kContentFontSize, t);
    // Empty text starts right at the head's bottom, 48; other text keeps 10 below it.
    m_textFrame = QRectF(8, text.isEmpty() ? 48 : 58, textSize.width(), textSize.height() + 3);

    const int pictures = int(post.files.size());
    // The aspect matters for a lone picture only; other counts pass 0.
    const double single = pictures == 1 ? singlePictureHeight(post.files.first(), t) : 0;
    m_picturesFrame = QRectF(8, m_textFrame.bottom() + (pictures > 0 ? 8 : 0), t,
                             PictureGridMetrics::heightForPictureCount(pictures, kPictureSpacing, t, single));

    // A card needs both filled type info and a type other than normal; extInfo alone is not
    // enough.
    const bool attached = post.extInfo && !std::holds_alternative<std::monostate>(post.extInfo->typeInfo)
                          && post.extInfo->type() != DynamicTypeNormal;
    if (attached)
        m_attachFrame = QRectF(8, m_picturesFrame.bottom() + 8, t, DynamicListFrame::kAttachmentHeight);
    else
        m_attachFrame = QRectF(8, m_picturesFrame.bottom(), t, 0);

    const double actions = m_attachFrame.bottom() + 8;
    m_shareBtnFrame = QRectF(c - 38, actions, 30, 30);
    m_commentBtnFrame = QRectF(c - 68, actions, 30, 30);
    m_praiseBtnFrame = QRectF(c - 98, actions, 30, 30);
    const double placeHeight = post.site && !post.site->siteName.isEmpty() ? 20 : 0;
    // Centred on the 30 high buttons: with a place name it spans actions + 5 to + 25, without one
    // it has no height.
    m_locationFrame = QRectF(8, actions + 15 - placeHeight / 2, c - 54, placeHeight);
    m_browseNumBtnFrame = QRectF();

    const bool likers = !post.zanUsers.isEmpty();
    m_praiseUsersViewFrame = QRectF(0, actions + 30, c, likers ? 22 : 0);
    // The total comes from extInfo, apart from the comments held in the post, and is 0 without
    // extInfo.
    const qint64 total = post.extInfo ? post.extInfo->commentNum : 0;
    const double comments = DynamicCommentsLogic::heightForViewWithCommentUserArray(post.comments, total, t);
    // With likers the gap is 8, without them 3, and without comments none.
    const double commentsTop = m_praiseUsersViewFrame.bottom() + (comments > 0 ? (likers ? 8 : 3) : 0);
    m_commentsViewFrame = QRectF(8, commentsTop, t, comments);
    m_commentInputFrame = QRectF(8, m_commentsViewFrame.bottom() + 5, t, 35);

    // The height adds 13 below the input; with the card's y of 8, an input ending at 292 gives a
    // row of 313.
    m_contentFrame = QRectF(8, 8, c, m_commentInputFrame.bottom() + 13);
    m_cellHeight = m_contentFrame.bottom();
}
