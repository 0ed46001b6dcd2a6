/*
 * Declares a table screen in three sections that acts as its own data source and delegate. The
 * sources held in m_sources are handed out as a copied list of shared pointers, so callers reach
 * the same source objects but cannot reorder the screen's own list. The summaries and the road ID
 * list are static, so they can be asked for without an open screen.
 */
#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include "Platform/UI/ViewController.h"

// The entry to everything kept offline: contour data, road-network data and one row per
// downloadable tile source, each summing up what is stored and what still downloads.
class OfflineMapTypeViewController : public platform::ViewController,
                                     private platform::TableViewDataSource,
                                     private platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit OfflineMapTypeViewController(QObject *parent = nullptr);
    ~OfflineMapTypeViewController() override;

    platform::TableView *tableView() const { return m_tableView; }
    QList<KRMapSourcePtr> tileSources() const { return m_sources; }
    void refreashView();
    static QString numAndSizeOfOfflineMapWithMapSource(const KRMapSource &source);
    static QString contourSummary();
    static QString roadSummary();
    static QList<qint64> getRoadIDs();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupDataSource();
    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override
    {
        // Sections 0 and 1 get the taller 60 rows; section 2, the last, gets 50.
        return indexPath.section < 2 ? 60 : 50;
    }
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.000001; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // Null until the table is assigned and again once it is destroyed, so users of tableView()
    // have to check it.
    QPointer<platform::TableView> m_tableView;
    QList<KRMapSourcePtr> m_sources;
};
