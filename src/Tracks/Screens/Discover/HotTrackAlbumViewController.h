#pragma once

#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Screens/CloudViews/AlbumListViews.h"
#include "Tracks/Screens/Discover/DragTableControls.h"

#include <memory>

class QPushButton;

// The hot albums of the whole community, ten a page, with pull-to-refresh and load-more.
class HotTrackAlbumViewController : public BasicTrackAlbumsViewController,
                                    public AlbumAssistObjectDelegate,
                                    public DragTableControlsDelegate
{
    Q_OBJECT
public:
    explicit HotTrackAlbumViewController(QObject *parent = nullptr);
    ~HotTrackAlbumViewController() override;

    DragTableControls *dragControls() const { return m_drag.get(); }
    void startSearchAtPageIndex(qint64 page);
    // The footer's retry button after a failed first load; null otherwise.
    QPushButton *retryButton() const;

    void getHotTrackAlbumListFinished(AlbumAssistObject &object, const TrackAlbumList &albums) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;
    void dragTableDidTriggerRefresh(platform::TableView *) override { startSearchAtPageIndex(1); }
    void dragTableDidTriggerLoadMore(platform::TableView *) override { startSearchAtPageIndex(pageIndex() + 1); }

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // A failed request with no album shown: the reason and a retry of page 1 as the footer.
    void showLoadFailureIfEmpty();

    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
    std::unique_ptr<DragTableControls> m_drag;
};
