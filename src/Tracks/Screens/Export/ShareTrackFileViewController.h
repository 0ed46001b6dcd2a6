/*
 * Declares a screen that is its own table's data source and delegate. The opener sets the track
 * first, the table is built when the view loads, and a tap passes the track on for sharing.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QStringList>

// The export screen: a grouped table of the four file formats a track can be written in; the
// sharing subsystem writes the file and offers it to other applications.
class ShareTrackFileViewController : public platform::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit ShareTrackFileViewController(QObject *parent = nullptr);
    ~ShareTrackFileViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    // Not const, because the first call fills m_items.
    QStringList items();
    platform::TableView *tableView() const { return m_tableView; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForFooterInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // Handed over as it is when a row is tapped, with no null check here, so set it before the
    // screen is used.
    KorvaTrackDataPtr m_trackData;
    QStringList m_items;
    // Null until viewDidLoad; the table is created inside view(), which is its Qt parent.
    platform::TableView *m_tableView = nullptr;
};
