#pragma once

#include <QRectF>

#include <memory>

class FoundArticleInfo;
class ArticleFrameModel;
using ArticleFrameModelPtr = std::shared_ptr<ArticleFrameModel>;

// The frames of a discover article's card: like a feed post's (DynamicListFrame) without
// attachment, place, delete or state button, and with a view count where the share button
// would be. The model keeps no reference to the article.
class ArticleFrameModel
{
public:
    // Lays the article out at the main screen's width. Main thread.
    static ArticleFrameModelPtr initWithFoundArticleInfo(const FoundArticleInfo &article);
    // At a given width; safe on any thread while nobody changes the article.
    static ArticleFrameModelPtr initWithFoundArticleInfo(const FoundArticleInfo &article, double screenWidth);
    void updateFrameWithFoundArticleInfo(const FoundArticleInfo &article, double screenWidth);

    double cellHeight() const { return m_cellHeight; }
    QRectF contentFrame() const { return m_contentFrame; }
    QRectF headFrame() const { return m_headFrame; }
    QRectF typeTagBtnFrame() const { return m_typeTagBtnFrame; }
    QRectF wonderfulLbFrame() const { return m_wonderfulLbFrame; }
    QRectF nameFrame() const { return m_nameFrame; }
    QRectF timeFrame() const { return m_timeFrame; }
    QRectF textFrame() const { return m_textFrame; }
    QRectF picturesFrame() const { return m_picturesFrame; }
    QRectF browseNumBtnFrame() const { return m_browseNumBtnFrame; }
    QRectF praiseBtnFrame() const { return m_praiseBtnFrame; }
    QRectF commentBtnFrame() const { return m_commentBtnFrame; }
    QRectF shareBtnFrame() const { return m_shareBtnFrame; } // always empty: no share in the row
    QRectF praiseUsersViewFrame() const { return m_praiseUsersViewFrame; }
    QRectF commentsViewFrame() const { return m_commentsViewFrame; }
    QRectF commentInputFrame() const { return m_commentInputFrame; }

private:
    double m_cellHeight = 0;
    QRectF m_contentFrame;
    QRectF m_headFrame;
    QRectF m_typeTagBtnFrame;
    QRectF m_wonderfulLbFrame;
    QRectF m_nameFrame;
    QRectF m_timeFrame;
    QRectF m_textFrame;
    QRectF m_picturesFrame;
    QRectF m_browseNumBtnFrame;
    QRectF m_praiseBtnFrame;
    QRectF m_commentBtnFrame;
    QRectF m_shareBtnFrame;
    QRectF m_praiseUsersViewFrame;
    QRectF m_commentsViewFrame;
    QRectF m_commentInputFrame;
};
