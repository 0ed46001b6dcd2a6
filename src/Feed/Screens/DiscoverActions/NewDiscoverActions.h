#pragma once

#include "Feed/Screens/DiscoverRows/DiscoverArticleTableViewCell.h"
#include "Feed/Screens/DiscoverRows/WonderfulDynamicTableViewCell.h"
#include "Feed/Screens/Discover/DiscoverTableViewCell.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Kit/Backup/TrackDownloadHelper.h"
// The rows' inline accessors need their parts complete.
#include "Controls/Buttons/KRButton.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/RichText/EmoticonLabel.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Discover/DiscoverActionButton.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class FeedCommentBar;
class KorvaFileInfo;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;

namespace platform {
class ViewController;
}

// What the item actions need from the discover page that owns them.
class NewDiscoverActionsHost
{
public:
    virtual ~NewDiscoverActionsHost() = default;
    // The page: screens are pushed on its stack or presented over it; the comment bar sits at
    // the bottom of its view.
    virtual platform::ViewController *discoverScreen() = 0;
    // The discover items in list order (the page's data shares these objects).
    virtual QList<FoundInfoPtr> discoverFoundList() = 0;
    // Takes this very item out of the list (a deleted post); the actions reload afterwards.
    virtual void discoverRemoveFoundInfo(const FoundInfoPtr &item) = 0;
    // Whether the featured posts row is shown: the discover list is then section 1, else 0.
    virtual bool discoverHasFeaturedPosts() = 0;
    // The page's table (visible rows are looked up in it).
    virtual platform::TableView *discoverTableView() = 0;
    // Rows changed their items: the table is reloaded.
    virtual void discoverReloadData() = 0;
    // The width the page lays its rows out at (a changed item is laid out again at it).
    virtual double discoverRowWidth();
};

// The discover page's answers to its rows: opening an item, praising outings, cloud tracks,
// posts and articles, downloading a track, the comment bar, user homes, pictures, videos,
// attachments, links and the compose button; and the broadcasts of other screens folded into
// the items. Owned by the page; every reply that comes back after its row or item is gone
// changes nothing of them.
class NewDiscoverActions : public QObject,
                           public DiscoverTableViewCellDelegate,
                           public DynamicListTableViewCellDelegate,
                           public DiscoverArticleTableViewCellDelegate,
                           public TrackDownloadHelperDelegate
{
    Q_OBJECT
public:
    // Socket commands of the page itself.
    static constexpr quint32 kPraiseTrackCommand = 2900;
    static constexpr quint32 kPraiseOutingCommand = 9039;
    // The success message of a track download comes this long after the end.
    static constexpr int kDownloadSuccessDelayMs = 2000;

    explicit NewDiscoverActions(NewDiscoverActionsHost *host, QObject *parent = nullptr);
    ~NewDiscoverActions() override;

    // The table's selection (section and row of the page's table).
    void didSelectRowAtIndexPath(const platform::IndexPath &indexPath);

    // The featured posts row's callbacks: hand these to the row.
    WonderfulDynamicTableViewCell::SelectBlock featuredPostTapBlock();
    WonderfulDynamicTableViewCell::FileBlock featuredFileTapBlock();
    void didSelectFeaturedPost(const DynamicBaseInfoPtr &post);
    void didTapFeaturedFiles(WonderfulDynamicCollectionViewCell *tile, const QList<KorvaFileInfoPtr> &files);

    // Card rows.
    void operateBtnClickWithType(DiscoverTableViewCell *cell, qint64 type) override;
    void headViewClickWithUserId(DiscoverTableViewCell *cell, qint64 userId) override;
    void quilboHeadViewClickWithUserIdString(DiscoverTableViewCell *cell, const QString &userId) override;
    void praiseTrack(qint64 trackId, DiscoverTableViewCell *cell);
    void praiseActivity(qint64 activityId, DiscoverTableViewCell *cell);
    void downloadTrack(qint64 trackId, DiscoverTableViewCell *cell);
    const QList<qint64> &downloadingTrackIds() const { return m_downloadingTrackIds; }

    // Post rows.
    void didTapUser(DynamicListTableViewCell *cell, const KorvaIMBaseUserInfoPtr &user) override;
    void didTapPictureIndex(DynamicListTableViewCell *cell, qint64 index, const QList<KorvaFileInfoPtr> &pictures) override;
    void didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *cell, const DynamicInfoPtr &post) override;
    void didTapComment(DynamicListTableViewCell *cell, const FeedCommentInfoPtr &comment) override;
    void operateDynamic(DynamicListTableViewCell *cell, const DynamicInfoPtr &post, qint64 operateType) override;
    void didTapLink(DynamicListTableViewCell *cell, CommentLinkLabel *label, const QString &linkText,
                    quint64 linkKind) override;

    // Article rows.
    void didTapUser(DiscoverArticleTableViewCell *cell, const KorvaIMBaseUserInfoPtr &user) override;
    void didTapPictureIndex(DiscoverArticleTableViewCell *cell, qint64 index,
                            const QList<KorvaFileDtoPtr> &pictures) override;
    void operateArticleInfo(DiscoverArticleTableViewCell *cell, const std::shared_ptr<FoundArticleInfo> &article,
                            qint64 operateType) override;
    void didTapComment(DiscoverArticleTableViewCell *cell, const FeedCommentInfoPtr &comment) override;

    // Commenting through the page's bar. The bar is made on the first comment.
    void commentWithFoundInfo(const FoundInfoPtr &item, const FeedCommentInfoPtr &respondComment);
    void setInputControlActive(bool active);
    FeedCommentBar *commentBar() const { return m_commentBar.get(); }
    FoundInfoPtr commentingFoundInfo() const { return m_commentingFoundInfo.lock(); }
    // The page is about to disappear, or the user starts dragging the table: the bar hides.
    void screenWillDisappear();
    void tableWillBeginDragging();

    // Track downloads: the queue's end of a track this page started.
    void didFinishDownloadTrackData(TrackDownloadHelper &helper, const KorvaTrackDataPtr &data,
                                    const QString &message) override;

    // Videos and pictures.
    void showVideoWithFileInfo(const KorvaFileInfoPtr &file, const DynamicBaseInfoPtr &post);

    // The compose button: the shared compose entry over the top-most presented screen, going
    // on to the feed tabs after publishing.
    void composeBtnClick();

    // True while logged in; otherwise the log-in prompt and false.
    bool checkLogin();

private:
    platform::ViewController *screen() const;
    QWidget *messageView() const;
    void showMessage(const QString &text) const;
    void push(platform::ViewController *next, bool hideTabBar, bool animated = true);
    void openOuting(qint64 activityId, qint8 source);
    void openWebPage(const QString &address, bool hideTabBar);
    void openPictures(const QList<KorvaFileInfoPtr> &files, qint64 index, const QList<QWidget *> &thumbs,
                      bool storedPathAsAddress);
    void praiseCard(quint16 command, const QByteArray &body, bool outing, DiscoverTableViewCell *cell);
    void praiseArticle(DiscoverArticleTableViewCell *cell, const FoundInfoPtr &item,
                       const std::shared_ptr<FoundArticleInfo> &article);
    void ensureCommentBar();
    void commentBarActive(const FoundInfoPtr &item, bool active);
    void sendComment(const FoundInfoPtr &item, const QString &text, qint64 respondId,
                     std::function<void(bool accepted)> finished);
    void observeNotifications();
    void relayoutPost(const FoundInfoPtr &item);
    double rowWidth() const;

    NewDiscoverActionsHost *m_host = nullptr;
    QPointer<platform::ViewController> m_screen;
    std::unique_ptr<FeedCommentBar> m_commentBar;
    std::weak_ptr<FoundInfo> m_commentingFoundInfo;
    QPointer<platform::ViewController> m_activityDetailVC;
    QList<qint64> m_downloadingTrackIds;
    // The data handed to the download queue, which holds it weakly, by track id until its end,
    // with the helper that queued it (children of this object).
    QHash<qint64, KorvaTrackDataPtr> m_downloadingTrackData;
    QHash<qint64, QPointer<TrackDownloadHelper>> m_downloadHelpers;
};
