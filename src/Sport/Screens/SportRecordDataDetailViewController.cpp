/*
 * Fills a table from a JSON list and a track record. The list is read when the table first asks
 * for its sections, and each row's value is worked out then and kept, so the track data must be
 * set before that moment. Rows 0 and 1 of a section bypass the kept values and read the record
 * each time a cell is made; the later rows show the kept title and value.
 */
#include "Sport/Screens/SportRecordDataDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>

#include <cmath>

using platform::IndexPath;
using platform::TableViewCell;

namespace {

// NaN and infinity become 0, since converting them to an integer is undefined. The sign and the
// fraction are dropped: -90.7 gives 90.
qint64 wholeSeconds(double seconds)
{
    return std::isfinite(seconds) ? qint64(std::fabs(seconds)) : 0;
}

// "yyyy-MM-dd HH:mm", then the end as short as the start allows.
QString timeRange(const QDateTime &start, const QDateTime &end)
{
    const QString from = DateUtility::dateStringWithFormat(start, QStringLiteral("yyyy-MM-dd HH:mm"));
    const QDate a = DateUtility::datePart(start), b = DateUtility::datePart(end);
    // On one day the end is just its time, as in 08:00 to 09:30. Another day of the same year adds
    // month and day, and another year gives the full form with a longer dash.
    if (a == b)
        return formatText(QStringLiteral("%@ - %@"), {from, DateUtility::dateStringWithFormat(end, QStringLiteral("HH:mm"))});
    if (a.year() == b.year())
        return formatText(QStringLiteral("%@ - %@"), {from, DateUtility::dateStringWithFormat(end, QStringLiteral("MM-dd HH:mm"))});
    return formatText(QStringLiteral("%@ —— %@"), {from, DateUtility::dateStringWithFormat(end, QStringLiteral("yyyy-MM-dd HH:mm"))});
}

} // namespace

SportRecordDataDetailViewController::SportRecordDataDetailViewController(QObject *parent) : KorvaViewController(parent) {}

SportRecordDataDetailViewController::~SportRecordDataDetailViewController()
{
    // The table lives in the view, which the base class may delete after this object's own part is
    // gone. Unhooking it here keeps a late table call from reaching a half-destroyed controller;
    // the QPointer is null if the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

QString &SportRecordDataDetailViewController::resourcePath()
{
    // One path for all pages, writable through the reference. A change reaches only pages that
    // have not read their list yet.
    static QString path = QStringLiteral(":/plist/SportRecordData.json");
    return path;
}

void SportRecordDataDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setGeometry(view()->rect());
    // Serves row 0 and all rows from 2 on, so each use must set or clear the image and both texts.
    m_tableView->registerClass(QStringLiteral("cellIdentifier"), [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("cellIdentifier"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    m_tableView->registerClass(QStringLiteral("AltitudeCellIdentifier"), [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("AltitudeCellIdentifier"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // The same panel as the map page's, so both pages name and write the figures alike.
        auto *summary = new TrackDetailSubInfoView(QRect(0, 0, platform::kDefaultWindowSize.width(), 120), cell->contentView());
        // summaryPanelOf finds the panel by this name, so the two must stay equal.
        summary->setObjectName(QStringLiteral("summary"));
        return cell;
    });
    // Set after both cell kinds are registered, because the table may ask for cells as soon as it
    // has a source.
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

void SportRecordDataDetailViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

const QMap<QString, QList<QVariantMap>> &SportRecordDataDetailViewController::itemsDictionary()
{
    if (m_items)
        return *m_items;
    // Created before the file is read, so a file that cannot be opened leaves an empty list: the
    // table shows no sections and the file is not tried again. Text that is not valid JSON ends
    // the same way.
    m_items.emplace();
    QFile file(resourcePath());
    if (!file.open(QIODevice::ReadOnly))
        return *m_items;
    const QVariantMap sections = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        QList<QVariantMap> rows;
        for (const QVariant &value : it.value().toList()) {
            QVariantMap row = value.toMap();
            // The value is stored as text in the row, so a later setTrackData does not alter rows
            // already read.
            row.insert(QStringLiteral("subTitle"), subTitleForMenuId(row.value(QStringLiteral("menuId")).toString()));
            rows.append(row);
        }
        m_items->insert(it.key(), rows);
    }
    return *m_items;
}

QList<QVariantMap> SportRecordDataDetailViewController::itemsForSection(int section)
{
    // Sections count from 0 and keys from 1: section 0 reads "part1". The section count is the
    // number of keys, so the keys must run from "part1" without a gap; a missing one gives an
    // empty section.
    return itemsDictionary().value(QStringLiteral("part%1").arg(section + 1));
}

QString SportRecordDataDetailViewController::subTitleForMenuId(const QString &menuId) const
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info)
        return {};
    const KorvaTrackInfo &r = *info;
    // The whole span from start to end, pauses included.
    if (menuId == QLatin1String("menuId_1_3"))
        return DateUtility::getTimeStringWithTime(wholeSeconds(r.startTime().msecsTo(r.endTime()) / 1000.0));
    // The time not spent moving: 3600 s in total with 3000 s moving gives 600 s.
    if (menuId == QLatin1String("menuId_1_4"))
        return DateUtility::getTimeStringWithTime(wholeSeconds(r.totalTime() - r.movingTime()));
    if (menuId == QLatin1String("menuId_1_5")) {
        // A record whose end is not after its start shows zero speed.
        if (!(r.startTime().msecsTo(r.endTime()) > 0))
            return KRLocalizedString(QStringLiteral("0公里/小时"));
        // Metres per second times 3.6 are kilometres per hour: 10000 m in 3600 s is about 2.78
        // m/s, shown as 10.0.
        return formatText(KRLocalizedString(QStringLiteral("%.1f公里/小时")),
                          {double(float(r.totalMileage()) / float(r.totalTime())) * 3.6});
    }
    if (menuId == QLatin1String("menuId_1_6"))
        return formatText(KRLocalizedString(QStringLiteral("%.1f公里/小时")), {r.maxSpeed() * 3.6});
    const auto metres = [](double value) { return formatText(KRLocalizedString(QStringLiteral("%.1f米")), {value}); };
    if (menuId == QLatin1String("menuId_1_7"))
        return metres(r.totalClimbUp());
    if (menuId == QLatin1String("menuId_1_8"))
        return metres(r.totalClimbDown());
    if (menuId == QLatin1String("menuId_1_9"))
        return metres(r.maxElevation());
    if (menuId == QLatin1String("menuId_1_10"))
        return metres(r.minElevation());
    // An unknown menu id leaves the value blank; the row still appears with its title.
    return {};
}

int SportRecordDataDetailViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(itemsDictionary().size());
}

int SportRecordDataDetailViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // The list's first two entries count too, though cells 0 and 1 do not show their titles. A
    // section therefore needs two leading entries before its first figure.
    return int(itemsForSection(section).size());
}

TableViewCell *SportRecordDataDetailViewController::cellForRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (indexPath.row == 1) {
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("AltitudeCellIdentifier"));
        // A cell without the named panel, or a page without a record, skips the refresh.
        if (auto *summary = summaryPanelOf(cell); summary && info)
            summary->refreshTrackData(info, false);
        return cell;
    }
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cellIdentifier"));
    if (indexPath.row == 0) {
        cell->textLabel()->setText(info ? timeRange(info->startTime(), info->endTime()) : QString());
        cell->textLabel()->setFont(KitStyle::font(FontRole::Body));
        cell->detailTextLabel()->setText(QString());
        cell->imageView()->setImage(Icons::imageForName(QStringLiteral("new_trackMarkTime"), 18));
        return cell;
    }
    cell->imageView()->setImage(QImage()); // a reused time-range cell keeps no clock
    // An index past the end gives an empty map, and so blank texts.
    const QVariantMap row = itemsForSection(indexPath.section).value(indexPath.row);
    cell->textLabel()->setText(row.value(QStringLiteral("title")).toString());
    cell->detailTextLabel()->setText(row.value(QStringLiteral("subTitle")).toString());
    return cell;
}

TrackDetailSubInfoView *SportRecordDataDetailViewController::summaryPanelOf(TableViewCell *cell)
{
    return cell ? cell->findChild<TrackDetailSubInfoView *>(QStringLiteral("summary")) : nullptr;
}

double SportRecordDataDetailViewController::heightForRowAtIndexPath(platform::TableView *, const IndexPath &indexPath)
{
    // Must match the height of 120 the summary panel is built with.
    return indexPath.row == 1 ? 120 : 44;
}
