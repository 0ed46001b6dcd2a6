/*
 * Computes an article card's rectangles in one pass from top to bottom, using the article's data
 * and a screen width. The static constructors build a model and run that pass once; the one
 * without a width reads the screen first. Text, pictures, buttons, likers, comments and input
 * depend on each other in that order, since each takes its y from the bottom of the one before,
 * and the row height comes last.
 */
#include "Feed/Services/Layouts/ArticleFrameModel.h"

#include "Controls/Style/PictureGridMetrics.h"
#include "Platform/Device/Screen.h"
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Layouts/FeedTextMeasure.h"
#include "Feed/Services/Model/FoundInfo.h"

ArticleFrameModelPtr ArticleFrameModel::initWithFoundArticleInfo(const FoundArticleInfo &article)
{
    return initWithFoundArticleInfo(article, platform::screen::width());
}

ArticleFrameModelPtr ArticleFrameModel::initWithFoundArticleInfo(const FoundArticleInfo &article, double screenWidth)
{
    auto model = std::make_shared<ArticleFrameModel>();
    model->updateFrameWithFoundArticleInfo(article, screenWidth);
    return model;
}

void ArticleFrameModel::updateFrameWithFoundArticleInfo(const FoundArticleInfo &article, double screenWidth)
{
    const double c = screenWidth - 16;
    const double t = c - 16;
    m_headFrame = QRectF(8, 8, 40, 40);
    // The label needs the corner, so the button narrows and ends where the label starts. At width
    // 375, c is 359: the button spans 276 to 321 and the name gets 220 instead of 233.
    if (article.isWonderful != 0) {
        m_wonderfulLbFrame = QRectF(c - 38, 12, 28, 16);
        m_typeTagBtnFrame = QRectF(c - 83, 0, 45, 40);
    } else {
        m_typeTagBtnFrame = QRectF(c - 70, 0, 70, 40);
    }
    const double nameWidth = m_typeTagBtnFrame.x() - 56;
    m_nameFrame = QRectF(56, 10, nameWidth, 20);
    m_timeFrame = QRectF(56, 30, nameWidth, 20);

    const QSizeF textSize = FeedTextMeasure::emoticonTextSize(article.content, DynamicListFrame::kContentFontSize, t);
    m_textFrame = QRectF(8, article.content.isEmpty() ? 48 : 58, textSize.width(), textSize.height() + 3);
    const int pictures = int(article.files.size());
    m_picturesFrame = QRectF(8, m_textFrame.bottom() + (pictures > 0 ? 8 : 0), t,
                             PictureGridMetrics::heightForPictureCount(pictures, DynamicListFrame::kPictureSpacing, t, 0.6 * t));

    const double actions = m_picturesFrame.bottom() + 5;
    m_browseNumBtnFrame = QRectF(11, actions, 150, 30);
    m_commentBtnFrame = QRectF(c - 38, actions, 30, 30);
    m_praiseBtnFrame = QRectF(c - 68, actions, 30, 30);
    m_shareBtnFrame = QRectF();

    const bool likers = !article.zanUsers.isEmpty();
    m_praiseUsersViewFrame = QRectF(0, actions + 30, c, likers ? 22 : 0);
    const double comments = DynamicCommentsLogic::heightForViewWithCommentUserArray(article.comments, article.commentNum, t);
    // An empty block adds no gap. With actions at 200, no likers and comments 60 high, the
    // comments start at 233 and the input at 298.
    const double commentsTop = m_praiseUsersViewFrame.bottom() + (comments > 0 ? (likers ? 8 : 3) : 0);
    m_commentsViewFrame = QRectF(8, commentsTop, t, comments);
    m_commentInputFrame = QRectF(8, m_commentsViewFrame.bottom() + 5, t, 35);

    m_contentFrame = QRectF(8, 8, c, m_commentInputFrame.bottom() + 13);
    // The bottom includes the card's own y of 8, so the row keeps that margin above the card.
    m_cellHeight = m_contentFrame.bottom();
}
