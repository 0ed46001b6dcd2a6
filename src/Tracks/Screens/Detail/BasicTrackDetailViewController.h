/*
 * Serves the figures of one track as ready-made title and value cells, acting as both data source
 * and delegate of a table. The track comes in through setTrackData, the cells sit in three lists,
 * and outside code can read those lists directly as well as through the table callbacks. Storing a
 * track leaves the lists as they were, so cells built for an earlier track stay until they are
 * rebuilt.
 */
#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>

#include "Map/Kit/ToolItems/MarqueeLabel.h"

// The basic information of one track as title and value rows in three groups: the main
// figures, the details, and the tags and description. The rows are built on request; the
// screen shows no table of its own.
class BasicTrackDetailViewController : public KorvaMapViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit BasicTrackDetailViewController(QObject *parent = nullptr);
    ~BasicTrackDetailViewController() override;

    KorvaTrackInfoPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackInfoPtr &info) { m_trackData = info; }
    void setTitle(const QString &title);
    MarqueeLabel *titleLabel() const { return m_titleLabel; }
    platform::TableView *tableView() const { return m_tableView; }

    void reloadTrackData();
    // Static, so a cell can be made from two strings without a page at hand.
    static AKTableViewCellDataPtr cellDataWithTitle(const QString &title, const QString &detail);

    const QList<AKTableViewCellDataPtr> &trackMainInfo() const { return m_trackMainInfo; }
    const QList<AKTableViewCellDataPtr> &trackDetailArray() const { return m_trackDetailArray; }
    const QList<AKTableViewCellDataPtr> &trackAdditionalInfoArray() const { return m_trackAdditionalInfoArray; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // A QPointer turns null when the table is destroyed elsewhere, so tableView() can return null
    // and callers have to check it.
    QPointer<platform::TableView> m_tableView;
    QList<AKTableViewCellDataPtr> m_trackMainInfo;
    QList<AKTableViewCellDataPtr> m_trackDetailArray;
    QList<AKTableViewCellDataPtr> m_trackAdditionalInfoArray;
    QPointer<MarqueeLabel> m_titleLabel;
    KorvaTrackInfoPtr m_trackData;
};
