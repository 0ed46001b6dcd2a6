#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Feed/MyPosts/DynamicTimelineList.h"
#include "Feed/Timeline/DynamicCell.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class KorvaFileInfo;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;

namespace platform {
class BarButtonItem;
class VideoExportSession;
}

// The logged-in user's own posts ("我的动态"): the posts still in the publishing queue among
// the published ones paged from the server, newest first, one DynamicCell each with the date
// where the day changes. Its bar button starts a new post with photos or a video; it follows
// posts queued, published and deleted anywhere in the application.
class MyDynamicViewController : public UIBaseTableViewController, public DynamicCellDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kMaxVideoBytes = 31457280; // 30 MiB after compression
    static constexpr int kMaxImagesCount = 6;

    explicit MyDynamicViewController(QObject *parent = nullptr);
    ~MyDynamicViewController() override;

    const DynamicTimelineList &list() const { return m_list; }
    platform::BarButtonItem *composeItem() const { return m_composeItem; }

    // Page 1 under the "正在加载..." overlay.
    void updateData();
    void loadDataAtIndex(qint64 pageIndex);

    // The compose entry: the photo-or-video sheet when logged in, else the login prompt.
    void rightBarButtonItemClick();
    void showImageAndVideoPicker();
    // An album video: compressed first, then as addVideoWithURL.
    void compressAlbumVideo(const QUrl &video);
    // A compressed video: refused above kMaxVideoBytes, else composed.
    void addVideoWithURL(const QUrl &video);
    // The compose screen with pictures or one video file; it goes on to the feed tabs after
    // publishing.
    void showEditDynamicVCWith(const QList<QImage> &images, const KorvaFileInfoPtr &file);

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // Post rows.
    void cellDidSelectExtWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidSelectWithDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidReUploadDynamicInfo(DynamicCell *cell, const DynamicInfoPtr &post) override;
    void cellDidSelectLink(DynamicCell *cell, QWidget *label, const QString &link, unsigned kind) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addNotifications();
    void reqCustomerDynamiclistResponse(qint32 code, const QString &errMsg, qint64 pageIndex,
                                        const QList<DynamicInfoPtr> &posts);
    void reloadRows();
    void updateEmptyView();
    void receivePublishNewDynamic(const void *post);
    void receiveDynamicIssueSuccess(const void *post);
    void receiveDynamicDidDelete(const void *post, qint64 dynamicId);
    void videoCompressed(const QUrl &output, bool success);

    DynamicTimelineList m_list;
    QPointer<platform::BarButtonItem> m_composeItem;
    // The empty-list view shows from the first answer on.
    bool m_emptyViewAttached = false;
    // The running page request; a newer one makes the older's reply count for nothing.
    std::weak_ptr<HQHTTPRequestOperation> m_feedRequest;
    std::optional<qint64> m_pendingPage;
    quint64 m_feedGeneration = 0;
    std::shared_ptr<platform::VideoExportSession> m_export;
};
