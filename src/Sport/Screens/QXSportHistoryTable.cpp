/*
 * Draws a year's months as table sections that open and close, and reads a month's records from
 * the store when it is first tapped. Expansion and records sit in two hashes keyed by
 * "monthSince", and the table callbacks turn a section number into that key before each lookup. A
 * new month list prunes both hashes and reads the kept records again. Address answers and
 * deletions come back through callbacks, which reload the table on the main thread if this widget
 * still exists.
 */
#include "Sport/Screens/QXSportHistoryTable.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Screens/QXSportMonthCell.h"
#include "Sport/Screens/QXSportTableCell.h"
#include "Sport/Screens/SportRecordOpener.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QSet>

using platform::IndexPath;

QXSportHistoryTable::QXSportHistoryTable(QWidget *parent) : QWidget(parent)
{
    loadTableView();
}

QXSportHistoryTable::~QXSportHistoryTable()
{
    // The table view is a child widget, so it is destroyed after this object's own members.
    // Detaching it first keeps it from calling back into an object that is half gone.
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
}

void QXSportHistoryTable::loadTableView()
{
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
    m_tableView->setGeometry(rect());
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->registerClass(QXSportTableCell::kSportTableCell, [] { return new QXSportTableCell(QXSportTableCell::kSportTableCell); });
    m_tableView->registerClass(QXSportTableCell::kSimulateTableCell, [] { return new QXSportTableCell(QXSportTableCell::kSimulateTableCell); });
    m_tableView->registerClass(QXSportMonthCell::kReuseIdentifier, [] { return new QXSportMonthCell; });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    // Shown over the list while the year has no month.
    m_emptyView = new QWidget(this);
    // Lets taps and drags pass through to what lies beneath.
    m_emptyView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyImage = new platform::ImageView(m_emptyView);
    m_emptyImage->setImage(Icons::image(IconId::Sad, 48, PaletteRole::Separator, 1));
    m_emptyLabel = new QLabel(KRLocalizedString(QStringLiteral("暂无数据")), m_emptyView);
    m_emptyLabel->setFont(KitStyle::font(FontRole::Text));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    refreshEmptyView();
}

void QXSportHistoryTable::resizeEvent(QResizeEvent *)
{
    m_tableView->setGeometry(rect());
    m_emptyView->setGeometry(rect());
    // Centres the image with its text below: in a 320 by 480 view the image takes y 160 to 220 and
    // the label starts at 230.
    m_emptyImage->setGeometry(width() / 2 - 30, height() / 2 - 80, 60, 60);
    m_emptyLabel->setGeometry(0, height() / 2 - 10, width(), 24);
}

void QXSportHistoryTable::refreshEmptyView()
{
    m_emptyView->setVisible(m_monthDataSoure.isEmpty());
    m_emptyView->raise();
}

// A section outside the list, or a month without the key, gives 0.
qint64 QXSportHistoryTable::monthKey(int section) const
{
    return m_monthDataSoure.value(section).toMap().value(QStringLiteral("monthSince")).toLongLong();
}

void QXSportHistoryTable::setMonthDataSoure(const QVariantList &months)
{
    // An unchanged list returns before any store read or reload.
    if (months == m_monthDataSoure)
        return;
    m_monthDataSoure = months;
    // Months that left the list forget their state; the others keep it, and their fetched
    // records are read again, because their totals may have changed with them.
    QSet<qint64> present;
    for (int section = 0; section < m_monthDataSoure.size(); ++section)
        present.insert(monthKey(section));
    // erase() already returns the following entry, so the iterator moves on by one of the two
    // ways, never both.
    for (auto it = m_expanded.begin(); it != m_expanded.end();)
        it = present.contains(it.key()) ? std::next(it) : m_expanded.erase(it);
    for (auto it = m_dataSource.begin(); it != m_dataSource.end();) {
        if (!present.contains(it.key())) {
            it = m_dataSource.erase(it);
            continue;
        }
        // The search is sure to succeed, because keys missing from the new list were dropped just
        // above; at(section) depends on that.
        const qsizetype section = std::find_if(m_monthDataSoure.cbegin(), m_monthDataSoure.cend(), [&](const QVariant &m) {
            return m.toMap().value(QStringLiteral("monthSince")).toLongLong() == it.key();
        }) - m_monthDataSoure.cbegin();
        const auto fresh = fetchMonthSportsInfo(m_monthDataSoure.at(section).toMap());
        if (fresh && !fresh->isEmpty()) {
            it.value() = *fresh;
            ++it;
        } else {
            // An empty result is dropped rather than stored, so the next tap on the month asks the
            // store again.
            it = m_dataSource.erase(it);
        }
    }
    m_tableView->reloadData();
    refreshEmptyView();
}

bool QXSportHistoryTable::isExpanded(int section) const
{
    return m_expanded.value(monthKey(section), false);
}

QList<KorvaTrackInfoPtr> QXSportHistoryTable::recordsOfSection(int section) const
{
    return m_dataSource.value(monthKey(section));
}

// Reads all records of the month in one go, from offset 0 without a limit, and uses the first
// group of the answer. None means there was no store, no group or no "records" entry, so callers
// test for both none and empty.
std::optional<QList<KorvaTrackInfoPtr>> QXSportHistoryTable::fetchMonthSportsInfo(const QVariantMap &month)
{
    auto store = TrackDataManager::manager();
    if (!store)
        return std::nullopt;
    const auto groups = store->sportsRecordForStatisticUnit(month, {0, std::numeric_limits<qint64>::max()}, 3);
    if (!groups || groups->isEmpty() || !groups->first().contains(QStringLiteral("records")))
        return std::nullopt;
    return groups->first().value(QStringLiteral("records")).value<KorvaTrackInfoList>();
}

// Searches the fetched records of closed months too. The row counts within the records, so it is
// one less than the table row, where row 0 holds the totals.
std::optional<IndexPath> QXSportHistoryTable::indexPathForTrackInfo(const KorvaTrackInfoPtr &record) const
{
    if (!record)
        return std::nullopt;
    for (int section = 0; section < m_monthDataSoure.size(); ++section) {
        const QList<KorvaTrackInfoPtr> records = recordsOfSection(section);
        for (int row = 0; row < records.size(); ++row)
            if (records.at(row)->isEqual(record.get()))
                return IndexPath{section, row};
    }
    return std::nullopt;
}

int QXSportHistoryTable::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_monthDataSoure.size());
}

// A month with 4 fetched records has 5 rows when open and 1 when closed. The inserts and deletes
// in didSelectRowAtIndexPath must match this count.
int QXSportHistoryTable::numberOfRowsInSection(platform::TableView *, int section)
{
    if (section >= m_monthDataSoure.size() || !isExpanded(section))
        return 1;
    return 1 + int(recordsOfSection(section).size());
}

platform::TableViewCell *QXSportHistoryTable::cellForRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.row == 0) {
        auto *cell = static_cast<QXSportMonthCell *>(tableView->dequeueReusableCellWithIdentifier(QXSportMonthCell::kReuseIdentifier));
        cell->setContent(m_monthDataSoure.value(indexPath.section).toMap());
        return cell;
    }
    // Row 0 is the month's totals, so row 1 shows record 0.
    const KorvaTrackInfoPtr record = recordsOfSection(indexPath.section).value(indexPath.row - 1);
    const QString identifier = record && record->isSimulationData() ? QXSportTableCell::kSimulateTableCell
                                                                     : QXSportTableCell::kSportTableCell;
    auto *cell = static_cast<QXSportTableCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    cell->setSportInfo(record);
    return cell;
}

double QXSportHistoryTable::heightForRowAtIndexPath(platform::TableView *, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return 50;
    const KorvaTrackInfoPtr record = recordsOfSection(indexPath.section).value(indexPath.row - 1);
    // Measured against the default window width, not this widget's current width.
    return record ? QXSportTableCell::rowHeightFor(*record, platform::kDefaultWindowSize.width()) : 0;
}

void QXSportHistoryTable::parseAddresses(const QList<KorvaTrackInfoPtr> &records)
{
    std::weak_ptr<bool> alive = m_alive;
    QPointer<platform::TableView> table(m_tableView);
    for (const KorvaTrackInfoPtr &record : records) {
        // Asks when at least one of the two place names is missing and no request was made for the
        // record before.
        if (record->everParsedAddress() || (!record->startPosName().isEmpty() && !record->endPosName().isEmpty()))
            continue;
        // Marked before the request goes out, so a second call cannot ask again while the answer
        // is pending.
        record->setEverParsedAddress(true);
        BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(record, [alive, table](auto &&...) {
            // The answer may come after this widget is gone. The weak pointer expires with
            // m_alive, and the test is made on the main thread just before the table is used.
            Helper::mainThreadExcute([alive, table] {
                if (alive.lock() && table)
                    table->reloadData();
            });
        });
    }
}

void QXSportHistoryTable::didSelectRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int section = indexPath.section;
    if (section >= m_monthDataSoure.size())
        return;
    const qint64 key = monthKey(section);
    // Fetches on the first tap and keeps the result for later ones. This has to come before the
    // rows are counted below, since the number of records decides how many are inserted.
    if (!m_dataSource.contains(key)) {
        const auto records = fetchMonthSportsInfo(m_monthDataSoure.at(section).toMap());
        if (records && !records->isEmpty()) {
            m_dataSource.insert(key, *records);
            parseAddresses(*records);
        }
    }
    const QList<KorvaTrackInfoPtr> records = m_dataSource.value(key);
    if (indexPath.row >= 1) {
        if (indexPath.row - 1 < records.size())
            showSportDetailViewController(records.at(indexPath.row - 1));
        return;
    }
    const bool wasExpanded = m_expanded.value(key, false);
    // The state flips before the update begins, so that numberOfRowsInSection already gives the
    // new count. Opening a month with 3 records inserts rows 1 to 3 and the count goes from 1 to
    // 4; closing it deletes the same rows.
    m_expanded.insert(key, !wasExpanded);
    QList<IndexPath> rows;
    for (int row = 1; row <= records.size(); ++row)
        rows.append({section, row});
    if (rows.isEmpty())
        return;
    tableView->beginUpdates();
    if (wasExpanded)
        tableView->deleteRowsAtIndexPaths(rows);
    else
        tableView->insertRowsAtIndexPaths(rows);
    tableView->endUpdates();
    // Brings the month's totals to the top, so that the records just opened have the most room
    // below.
    if (!wasExpanded)
        tableView->scrollToRowAtIndexPath({section, 0}, platform::TableView::ScrollPosition::Top, true);
}

void QXSportHistoryTable::showSportDetailViewController(const KorvaTrackInfoPtr &record)
{
    if (!record || !parentViewController)
        return;
    std::weak_ptr<bool> alive = m_alive;
    QPointer<QXSportHistoryTable> self(this);
    SportRecordOpener::open(parentViewController, record, [self, alive, record] {
        Helper::mainThreadExcute([self, alive, record] {
            if (!alive.lock() || !self)
                return;
            // The record is looked up anew because the month list may have changed while the
            // detail was open. Its month's records are then read again; the totals come from the
            // list given to setMonthDataSoure and are not touched here.
            if (const auto path = self->indexPathForTrackInfo(record); path && path->section < self->m_monthDataSoure.size()) {
                const qint64 key = self->monthKey(path->section);
                const auto fresh = fetchMonthSportsInfo(self->m_monthDataSoure.at(path->section).toMap());
                if (fresh && !fresh->isEmpty())
                    self->m_dataSource.insert(key, *fresh);
                else
                    self->m_dataSource.remove(key); // the month's last record went
            }
            self->m_tableView->reloadData();
            // Sent after the reload, so a listener finds the records already replaced and can hand
            // over a new month list.
            emit self->recordDeleted();
        });
    });
}
