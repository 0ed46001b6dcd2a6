#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QPointer>

class TrackDetailSubInfoView;
#include <QMap>
#include <QVariantMap>

// The figures page of a sport record: the rows of the "SportRecordData" list, each valued from
// the record by its menu id; the first two rows of every section are the time span and the
// summary.
class SportRecordDataDetailViewController : public KorvaViewController,
                                            public platform::TableViewDataSource,
                                            public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit SportRecordDataDetailViewController(QObject *parent = nullptr);
    ~SportRecordDataDetailViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }

    // Row models by section key ("part1" ...), valued on first read.
    const QMap<QString, QList<QVariantMap>> &itemsDictionary();
    QList<QVariantMap> itemsForSection(int section);
    QString subTitleForMenuId(const QString &menuId) const;
    // Tests give their own list.
    static QString &resourcePath();

    platform::TableView *tableView() const { return m_tableView; }
    // The summary panel a row-1 cell holds.
    static TrackDetailSubInfoView *summaryPanelOf(platform::TableViewCell *cell);

    int numberOfSectionsInTableView(platform::TableView *) override;
    int numberOfRowsInSection(platform::TableView *, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.01; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    KorvaTrackDataPtr m_trackData;
    std::optional<QMap<QString, QList<QVariantMap>>> m_items;
    QPointer<platform::TableView> m_tableView;
};
