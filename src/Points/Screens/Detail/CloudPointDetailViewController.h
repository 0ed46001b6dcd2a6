#pragma once

#include "Base/Tasks/LongTask.h"
#include "Points/Screens/Detail/BasicPoiDetailViewController.h"
#include "Points/Screens/Detail/PointDetailToolBar.h"
#include "Points/Services/Download/InterestPointDownloader.h"
#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

class CloudPointDetailViewController;

class CloudPointDetailViewControllerDelegate
{
public:
    virtual ~CloudPointDetailViewControllerDelegate() = default;
    // The user's own point is now in the local store.
    virtual void cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *, qint64 serverId) {}
    // A point someone sent was added to the local store.
    virtual void cloudPointDetailViewControllerDidDownloadOtherPersonSendToMeInterstPointInData(
        CloudPointDetailViewController *, const InterestPointDataPtr &) {}
};

// A point on the server, by its server id: its details are always fetched, shown like the
// local detail, with a map, a download into the local store, navigation, a location alarm
// and its share link. A deleted or unreachable point shows an empty state that retries.
class CloudPointDetailViewController : public BasicPoiDetailViewController,
                                       public InterestPointAssistObjectDelegate,
                                       public InterestPointDownloaderDelegate
{
    Q_OBJECT
public:
    enum ToolItem { MapItem = 0, DownloadItem, DestinationItem, AlarmItem };
    // Whose point is shown: the user's own backup (by id) or one someone else shared.
    enum OwnerType : qint8 { OwnPoint = 0, OtherUsersPoint = 1 };
    static constexpr int kDeletedCode = 601;
    static constexpr int kFailedCode = -10000;

    explicit CloudPointDetailViewController(QObject *parent = nullptr);
    // A point someone sent (OtherUsersPoint) or one of the user's own (OwnPoint).
    CloudPointDetailViewController(const InterestPointDataPtr &point, qint8 ownerType,
                                   CloudPointDetailViewControllerDelegate *delegate, QObject *parent = nullptr);
    ~CloudPointDetailViewController() override;
    // What a row of a cloud point list opens: the detail of point by its server id, pushed on
    // navigation and telling delegate; nothing without a point or a navigation controller.
    static void pushForPoint(platform::NavigationController *navigation, const InterestPointDataPtr &point,
                             CloudPointDetailViewControllerDelegate *delegate);

    qint64 pointId() const { return m_pointId; }
    void setPointId(qint64 id) { m_pointId = id; }
    // Held weakly when it is a QObject.
    CloudPointDetailViewControllerDelegate *delegate() const;
    void setDelegate(CloudPointDetailViewControllerDelegate *delegate);
    qint8 cloudPointDetailOwnerType() const { return m_ownerType; }
    QString errMessage() const { return m_errMessage; }
    int errCode() const { return m_errCode; }
    PointDetailToolBar *toolBar() const { return m_toolBar; }
    // The retry button of the empty state; null when it has none.
    QPushButton *reloadButton() const { return m_reloadButton; }

    void requestDetail();
    void tapEmptyState();
    void downLoadItemTapped();
    void setCloudAlarmClockTapped();
    void popBack();
    // What "同步" keeps of a point someone else shared.
    static InterestPointDataPtr keptCopyOfOtherUsersPoint(const InterestPointData &shared);

    void cusNavigationBarLeftBtnClick() override { popBack(); }
    void cusNavigationBarRightBtnClick() override { shareInterestPoint(); }
    void getInterestPointDetailWithIdsFinished(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                               const NetworkAssistResponse &response) override;
    void interestPointDownloadingFinished(InterestPointDownloader &, const InterestPointDataPtr &point) override;
    void interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &point) override;

protected:
    void viewDidLoad() override;
    void layoutBottomBars() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The shown point is in the local store: by its server id, or as the copy kept of it
    // when someone else shared it.
    bool isAlreadyLocal() const;
    void showEmptyState();
    void hideEmptyState();

    qint64 m_pointId = 0;
    qint8 m_ownerType = 0;
    int m_errCode = 0;
    QString m_errMessage;
    CloudPointDetailViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject; // set when the delegate is a QObject
    QPointer<PointDetailToolBar> m_toolBar;
    std::unique_ptr<InterestPointAssistObject> m_interestPointAssistObject;
    std::unique_ptr<InterestPointDownloader> m_poiDownloader;
    QPointer<QPushButton> m_reloadButton;
    bool m_downloading = false;
    bool m_keptOtherUsersPoint = false; // for a shared point without a server id
    LongTaskPtr m_downloadTask;
};
