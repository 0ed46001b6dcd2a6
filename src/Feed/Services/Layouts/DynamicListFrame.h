#pragma once

#include "Controls/Style/KitFonts.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QRectF>

#include <memory>

class DynamicListFrame;
using DynamicListFramePtr = std::shared_ptr<DynamicListFrame>;

// The frames of one post's white card in the feed lists (latest, friends', nearby, a topic's
// posts, the discover page's posts): head, name, text, picture grid, attachment card, place,
// actions, likers, up to three comments and the comment entry. contentFrame is the card in the
// row; every other frame is in the card. Computed once per data change from the screen width,
// so scrolling measures no text.
class DynamicListFrame
{
public:
    static constexpr double kContentFontSize = KitStyle::fontSize(FontRole::Title);
    static constexpr double kPictureSpacing = 5;
    // The attachment card's height (a track, an outing, an article) under the pictures.
    static constexpr int kAttachmentHeight = 80;

    DynamicListFrame() = default;

    const DynamicInfoPtr &dynamicInfo() const { return m_dynamicInfo; }
    // Stores the post and lays it out at the main screen's width. Main thread.
    void setDynamicInfo(const DynamicInfoPtr &post);
    // The same at a given width; safe on any thread while nobody changes the post.
    void setDynamicInfo(const DynamicInfoPtr &post, double screenWidth);
    void updateFrame();
    void updateFrame(double screenWidth);

    // The tag's text (tags with a server id only) followed by the post's text.
    static QString contentText(const DynamicInfo &post);
    // The height of a single picture: at most 0.6 of the width, else its aspect; 0 when its
    // stored height is 0 or it has no stored size (the grid is then square).
    static double singlePictureHeight(const KorvaFileInfoPtr &file, double width);

    double cellHeight() const { return m_cellHeight; }
    QRectF contentFrame() const { return m_contentFrame; }
    QRectF headFrame() const { return m_headFrame; }
    QRectF deleteBtnFrame() const { return m_deleteBtnFrame; }
    QRectF statusBtnFrame() const { return m_statusBtnFrame; }
    QRectF typeTagBtnFrame() const { return m_typeTagBtnFrame; }
    QRectF wonderfulLbFrame() const { return m_wonderfulLbFrame; }
    QRectF nameFrame() const { return m_nameFrame; }
    QRectF timeFrame() const { return m_timeFrame; }
    QRectF textFrame() const { return m_textFrame; }
    QRectF picturesFrame() const { return m_picturesFrame; }
    QRectF attachFrame() const { return m_attachFrame; }
    QRectF locationFrame() const { return m_locationFrame; }
    QRectF browseNumBtnFrame() const { return m_browseNumBtnFrame; }
    QRectF praiseBtnFrame() const { return m_praiseBtnFrame; }
    QRectF commentBtnFrame() const { return m_commentBtnFrame; }
    QRectF shareBtnFrame() const { return m_shareBtnFrame; }
    QRectF praiseUsersViewFrame() const { return m_praiseUsersViewFrame; }
    QRectF commentsViewFrame() const { return m_commentsViewFrame; }
    QRectF commentInputFrame() const { return m_commentInputFrame; }

private:
    DynamicInfoPtr m_dynamicInfo;
    double m_cellHeight = 0;
    QRectF m_contentFrame;
    QRectF m_headFrame;
    QRectF m_deleteBtnFrame;
    QRectF m_statusBtnFrame;
    QRectF m_typeTagBtnFrame;
    QRectF m_wonderfulLbFrame;
    QRectF m_nameFrame;
    QRectF m_timeFrame;
    QRectF m_textFrame;
    QRectF m_picturesFrame;
    QRectF m_attachFrame;
    QRectF m_locationFrame;
    QRectF m_browseNumBtnFrame;
    QRectF m_praiseBtnFrame;
    QRectF m_commentBtnFrame;
    QRectF m_shareBtnFrame;
    QRectF m_praiseUsersViewFrame;
    QRectF m_commentsViewFrame;
    QRectF m_commentInputFrame;
};
