#pragma once

#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QHash>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <optional>

class QLabel;
class KorvaViewController;

namespace platform {
class ImageView;
}

// The sport records of one year: a section per month holding records, its first row the
// month's totals; a tap on it opens or closes the month's records beneath it, and a tap on a
// record opens it. Expansion and fetched records follow their month (its "monthSince"), not
// the section number, so a new month list never shows one month's records under another.
class QXSportHistoryTable : public QWidget,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit QXSportHistoryTable(QWidget *parent = nullptr);
    ~QXSportHistoryTable() override;

    QVariantList monthDataSoure() const { return m_monthDataSoure; }
    void setMonthDataSoure(const QVariantList &months);
    bool isExpanded(int section) const;
    // The fetched records of a section's month; empty until fetched.
    QList<KorvaTrackInfoPtr> recordsOfSection(int section) const;

    static std::optional<QList<KorvaTrackInfoPtr>> fetchMonthSportsInfo(const QVariantMap &month);
    std::optional<platform::IndexPath> indexPathForTrackInfo(const KorvaTrackInfoPtr &record) const;
    void showSportDetailViewController(const KorvaTrackInfoPtr &record);

    QPointer<KorvaViewController> parentViewController;
    platform::TableView *tableView() const { return m_tableView; }
    QWidget *emptyView() const { return m_emptyView; }
    QLabel *emptyLabel() const { return m_emptyLabel; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 0; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

signals:
    // A record opened from here was deleted; the list is already up to date.
    void recordDeleted();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadTableView();
    qint64 monthKey(int section) const;
    void parseAddresses(const QList<KorvaTrackInfoPtr> &records);
    void refreshEmptyView();

    QVariantList m_monthDataSoure;
    QHash<qint64, bool> m_expanded;                      // by "monthSince"
    QHash<qint64, QList<KorvaTrackInfoPtr>> m_dataSource; // by "monthSince"
    platform::TableView *m_tableView = nullptr;
    QWidget *m_emptyView = nullptr;
    QLabel *m_emptyLabel = nullptr;
    platform::ImageView *m_emptyImage = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
