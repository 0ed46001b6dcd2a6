/*
 * Declares a paged table screen that answers the table's questions from one list of day maps. The
 * opener sets the public fields before the view loads, and they decide which query fills the list.
 * Detail screens report a deletion through SportRecordDeleteListener, and the list is read again
 * at the next viewWillAppear.
 */
#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Sport/Screens/SimulateSportDetailViewController.h"
#include "Sport/Screens/SportListCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QLabel>
#include <QVariantMap>

// The stored sport records day by day, newest first, on a timeline, five days at a time; or
// only those of one chart unit (a day, week, month or year) when the opener names one.
class SportListViewController : public UIBaseTableViewController, public SportRecordDeleteListener
{
    Q_OBJECT
public:
    // Days per fetch; the load-more handler's test for four or fewer depends on it.
    static constexpr qint64 kPage = 5;
    explicit SportListViewController(QObject *parent = nullptr);
    ~SportListViewController() override;

    // Selects the chart query and, when the current sport type is 0, drops the day headers.
    bool isFromSportViewCTr = false;
    // The chart unit handed to the store; read when isFromSportViewCTr is set.
    QVariantMap currentDic;

    bool isDeleteData() const { return m_isDeleteData; }
    // Just notes the deletion; the reload waits until this screen appears again.
    void setIsDeleteData(bool deleted) override { m_isDeleteData = deleted; }
    const QList<QVariantMap> &trackDataArr() const { return m_trackDataArr; }
    qint64 creatOrLoadMoreCellModelData();
    qint64 creatClellModelFromChartViewData();
    int getSepatorStyleWith(const platform::IndexPath &indexPath) const;
    bool isOneDayAndFirstCellWith(const platform::IndexPath &indexPath) const;
    std::optional<platform::IndexPath> indexPathForTrackWithStoreID(const QString &storeId) const;
    void refreshCellWithIndexArr();
    void refreshHeaderView();
    QLabel *headLab() const { return m_headLab; }

    int numberOfSectionsInTableView(platform::TableView *) override;
    int numberOfRowsInSection(platform::TableView *, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return m_headHeight; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    qint64 fetchPage();
    KorvaTrackInfoPtr recordAt(const platform::IndexPath &indexPath) const;
    QWidget *makeHeaderView();
    static QString dayText(const QVariantMap &day);

    // One map per day with "year", "month", "date" and "records"; its index is the section number.
    QList<QVariantMap> m_trackDataArr;
    // Offset in days of the next fetch; it must be reset whenever the list is cleared.
    qint64 m_refreshLoc = 0;
    qint64 m_count = 0;
    int m_headHeight = 80;
    QLabel *m_headLab = nullptr;
    // Rows whose addresses have arrived, waiting for the next heartbeat.
    QList<platform::IndexPath> m_indexArray;
    bool m_isDeleteData = false;
    NotificationExt m_observers;
};
