/*
 * Declares a table page that keeps a track, the row models built from it and the open state of its
 * description. Storing a track does not rebuild anything: reloadTrackData has to follow to rebuild
 * the rows, and the table must then be reloaded to show them. The table callbacks read only those
 * prepared lists, apart from the summary and description cells, which also read the track itself.
 */
#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QPointer>

class QPushButton;
class TrackDetailSubInfoView;

// The information page of a track: who first made it (when another user), its description,
// the summary panel and the statistics rows, in a grouped table over the whole page.
class BaseTrackInfoDetailViewController : public KorvaViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kSummaryHeight = TracksStyle::kSummaryHeight;
    // Row model of the summary panel and of the description text (kinds, not shown texts).
    static inline const QString kSummaryKey = QStringLiteral("summary");
    // Compared with the key of a row model to choose the cell and its height, so it is never shown
    // or translated.
    static inline const QString kDescriptionKey = QStringLiteral("description");

    explicit BaseTrackInfoDetailViewController(QObject *parent = nullptr);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    // Only stores the track; the row models stay those of the previous one until reloadTrackData
    // is called.
    virtual void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    platform::TableView *tableView() const { return m_tableView; }

    void reloadTrackData();
    bool isNeedDisplayOriginCreater() const;
    const QList<QList<AKTableViewCellDataPtr>> &cellDataArr() const { return m_cellDataArr; }
    const QList<AKTableViewCellDataPtr> &trackAltitudeArr() const { return m_trackAltitudeArr; }
    bool desIsOpen() const { return m_desIsOpen; }
    void descriptionOpenClick();
    // The measured height of the description text at the cell's width.
    double descriptionHeight() const;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Stores the pointer without adding the table to the view or connecting it; viewDidLoad does
    // both before calling this.
    void setTableView(platform::TableView *table) { m_tableView = table; }
    // The answer depends on whether the author list has a row, so it holds only for the sections
    // built by the last reloadTrackData.
    bool isDescriptionSection(int section) const;

private:
    platform::TableViewCell *addAltitudeCell(platform::TableView *tableView);
    platform::TableViewCell *descriptionCellWithIndexPath(platform::TableView *tableView);

    KorvaTrackDataPtr m_trackData;
    // The page's view is the table's parent and deletes it; the guarded pointer then becomes null,
    // and users check it first.
    QPointer<platform::TableView> m_tableView;
    QList<AKTableViewCellDataPtr> m_trackOriginCreaterArr;
    QList<AKTableViewCellDataPtr> m_trackDescribeArr;
    QList<AKTableViewCellDataPtr> m_trackAltitudeArr;
    // The sections in display order, assembled last from the three lists above. A later change to
    // one of those lists does not show up here.
    QList<QList<AKTableViewCellDataPtr>> m_cellDataArr;
    bool m_desIsOpen = false;
    // The single arrow button, moved to whichever description cell is in use.
    QPointer<QPushButton> m_openBtn;
};
