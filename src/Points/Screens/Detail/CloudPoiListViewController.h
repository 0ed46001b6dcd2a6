#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Points/Screens/Detail/CloudPointDetailViewController.h"
#include "Points/Screens/Detail/PointDetailToolBar.h"
#include "Points/Services/Download/InterestPointDownloader.h"
#include "Points/Services/Network/InterestPointAssistObject.h"
#include "Points/Screens/Types/PointTypeSelectorView.h"

#include <QLineEdit>
#include <QPointer>

class QPushButton;

#include <memory>
#include <optional>

inline const QString kReflashPointCloudNavigationBarNotification = QStringLiteral("reflashPointCloudNavigationBar");

// The points the logged-in user backed up ("我的云备份"), ten a page with pull-to-refresh and
// load-more, filtered by type and keyword; a row opens its cloud detail, and in selection
// mode (a long press) the chosen points are downloaded to the device or deleted on the server.
class CloudPoiListViewController : public UIBaseTableViewController,
                                   public InterestPointAssistObjectDelegate,
                                   public InterestPointDownloaderDelegate,
                                   public CloudPointDetailViewControllerDelegate,
                                   public PointTypeSelectorViewDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 10;
    static constexpr double kRowHeight = 40;
    static constexpr double kLongPressSeconds = 0.8;
    // The route name links use to open this screen.
    static inline const QString kRouteName = QStringLiteral("CloudPoiListViewController");
    static inline const QString kLoadFailedText = QStringLiteral("加载失败,请检查网络连接设置");
    static inline const QString kRetryButtonName = QStringLiteral("loadFailedRetry");

    explicit CloudPoiListViewController(QObject *parent = nullptr);
    ~CloudPoiListViewController() override;

    const InterestPointList &pointsArray() const { return m_pointsArray; }
    const InterestPointList &selection() const { return m_selection; }
    qint64 pageSize() const { return kPageSize; }
    qint64 pageIndex() const { return m_pointsArray.isEmpty() ? 0 : (m_pointsArray.size() - 1) / kPageSize + 1; }
    qint64 pointType() const { return m_pointType; }
    QString keyword() const { return m_keyword; }
    qint64 requestPage() const { return m_requestPage; }
    bool isSelecting() const { return m_editing; }
    bool allLoaded() const { return m_allLoaded; }
    PointDetailToolBar *toolBar() const { return m_toolBar; }
    QLineEdit *searchField() const { return m_searchField; }
    QWidget *dimView() const { return m_dimView; }
    // The reload button shown after a failed load left the list empty; null otherwise.
    QPushButton *retryButton();
    PointTypeSelectorView *typeSelector() const { return m_typeSelector; }

    void searchPointsAtPage(qint64 page);
    void loadNextPage();
    void typeButtonTapped();
    void searchButtonTapped();
    void searchFieldDidBeginEditing();
    void searchFieldShouldReturn();
    // Selection mode, as a long press on a row starts it.
    void beginSelectingAtRow(int row);
    void setSelecting(bool selecting);
    // The chosen points into the local store, with the share of points done.
    void downloadSelected();
    LongTaskPtr downloadTask() const { return m_downloadTask; }
    void deleteSelected();

    void didSelectPointType(PointTypeSelectorView *selector, qint64 pointType) override;
    void searchMyInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                const NetworkAssistResponse &response) override;
    void deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &, const NetworkAssistResponse &response) override;
    void interestPointDownloadingFinished(InterestPointDownloader &, const InterestPointDataPtr &point) override;
    void interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &point) override;
    void cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *, qint64 serverId) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_pointsArray.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupNormalBarItems();
    void endListControls();
    void localPointsDeleted(const QList<qint64> &localIds);
    void startLoading(const QString &text);
    void stopLoading(bool animated);
    void downloadReported();
    // A failed load with no rows: the failure and a reload of page 1 in the list's place.
    void showLoadFailure();

    InterestPointList m_pointsArray;
    InterestPointList m_selection;
    qint64 m_pointType = -1;
    QString m_keyword;
    qint64 m_requestPage = 0;
    bool m_editing = false;
    bool m_allLoaded = false;
    bool m_downloading = false;
    LongTaskPtr m_downloadTask;
    qsizetype m_downloadTotal = 0;
    qsizetype m_downloadReported = 0;
    std::optional<int> m_longPressedRow;
    std::unique_ptr<InterestPointAssistObject> m_assist;
    std::unique_ptr<InterestPointDownloader> m_downloader;
    QPointer<PointTypeSelectorView> m_typeSelector;
    QPointer<PointDetailToolBar> m_toolBar;
    QPointer<QWidget> m_searchView;
    QPointer<QLineEdit> m_searchField;
    QPointer<QWidget> m_dimView;
    platform::LongPressGestureRecognizer *m_longPress = nullptr;
};
