/*
 * Shows sport records in a table with a section per day and a row per record, strung along a drawn
 * timeline. Days come page by page from TrackDataManager into one growing list, and the table
 * callbacks take their counts, cells, heights and headers from it. Missing place names are asked
 * for while cells are made; the rows they concern are collected and redrawn together on the
 * heartbeat notification. A deletion made in a detail screen raises a flag, and the next
 * appearance rebuilds the list from its first page.
 */
#include "Sport/Screens/Figures/SportListViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Helpers/TextFormat.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Screens/SportDetailViewController.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Sport/Screens/SportStyle.h"

#include <QPainter>


using platform::IndexPath;

namespace {

const QColor kLine = SportStyle::timeline();

QLabel *dateBadge(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // The numbers decide which argument goes where, not the order in the text: the font size fills
    // %1, then the border and text colours fill %2 and %3.
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %2; border-radius: 3px; color: %3; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Headline)).arg(Palette::css(SportStyle::listLine()), Palette::css(SportStyle::listChosenRow())));
    return label;
}

// Fits the badge to its text, because the width varies with the digits of the date; the extra 8 by
// 6 leaves room around it. Fractions are cut off, so a text of 70.6 by 17.2 gives a badge of 78 by
// 23.
void sizeBadge(QLabel *label, const QString &text)
{
    label->setText(text);
    const QSizeF size = TextSizing::adaptiveLabelSingleLineSizeWithFont(text, KitStyle::font(FontRole::Headline));
    label->setGeometry(60, 30, int(size.width()) + 8, int(size.height()) + 6);
}

// The day header: a green disc on the timeline and the date.
class SportListHeadView : public QWidget
{
public:
    explicit SportListHeadView(QWidget *parent = nullptr) : QWidget(parent)
    {
        platform::setBackgroundColor(this, Qt::white);
        auto *icon = new platform::ImageView(this);
        icon->setGeometry(15, 30, 30, 30);
        icon->setImage(Icons::image(IconId::SportTitle, 100, PaletteRole::Brand, 1));
        dateLabel = dateBadge(this);
    }
    QLabel *dateLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(kLine, 1));
        // The icon spans x 15 to 45, so x 30 is its middle. The line leaves out y 30 to 60, where
        // the icon sits, and ends at 80, the header's height, to meet the row below.
        p.drawLine(QPointF(30, 0), QPointF(30, 30));
        p.drawLine(QPointF(30, 60), QPointF(30, 80));
    }
};

} // namespace

SportListViewController::SportListViewController(QObject *parent) : UIBaseTableViewController(parent) {}

SportListViewController::~SportListViewController()
{
    m_observers.unobserveForAllNotifications();
}

// The flag chooses the query for every page, so it and currentDic must be set before the view
// loads and stay the same while paging; otherwise one list would mix the days of two queries.
qint64 SportListViewController::fetchPage()
{
    return isFromSportViewCTr ? creatClellModelFromChartViewData() : creatOrLoadMoreCellModelData();
}

// Appends the next window of days, first {0, 5}, then {5, 5}. A missing store or a read without a
// result counts as 0 days, which the load-more handler takes as the end of the list.
qint64 SportListViewController::creatOrLoadMoreCellModelData()
{
    auto store = TrackDataManager::manager();
    const auto days = store ? store->dailySportsRecordInRange({m_refreshLoc, kPage}) : std::nullopt;
    m_refreshLoc += kPage;
    m_count = days ? days->size() : 0;
    if (days)
        m_trackDataArr.append(*days);
    return m_count;
}

// Pages with the same offset as creatOrLoadMoreCellModelData, but limits the days to the unit
// described by currentDic.
qint64 SportListViewController::creatClellModelFromChartViewData()
{
    auto store = TrackDataManager::manager();
    const auto days = store ? store->dailySportsRecordForStatisticUnit(currentDic, {m_refreshLoc, kPage}) : std::nullopt;
    m_refreshLoc += kPage;
    m_count = days ? days->size() : 0;
    if (days)
        m_trackDataArr.append(*days);
    return m_count;
}

// The parts are not padded: year 2024, month 3 and date 5 give "2024.3.5". A key the day lacks
// reads as 0.
QString SportListViewController::dayText(const QVariantMap &day)
{
    return formatText(QStringLiteral("%d.%d.%d"), {day.value(QStringLiteral("year")).toLongLong(),
                                                   day.value(QStringLiteral("month")).toLongLong(),
                                                   day.value(QStringLiteral("date")).toLongLong()});
}

void SportListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setupLoadMoreControl();
    // The first page has to be there before the header is made, because the header shows the first
    // day's date and is left out when there is no day.
    fetchPage();
    const bool chartDays = SportControlState::shareSportControlState().currentType() == 0 && isFromSportViewCTr;
    // Height 0 switches off the table's header view as well as the section headers.
    m_headHeight = chartDays ? 0 : 80;
    platform::TableView *table = tableView();
    table->registerClass(QStringLiteral("SportListCell"), [] { return new SportListCell(QStringLiteral("SportListCell"), false); });
    table->registerClass(QStringLiteral("SimulateSportListCell"), [] { return new SportListCell(QStringLiteral("SimulateSportListCell"), true); });
    if (m_headHeight > 0 && !m_trackDataArr.isEmpty())
        table->setTableHeaderView(makeHeaderView());
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(Qt::white);
    QPointer<SportListViewController> self(this);
    // The guarded pointer makes a heartbeat that arrives after the controller is gone do nothing.
    m_observers.observeForNotification(kHeartBeatNote, nullptr, [self](const void *) {
        if (self)
            self->refreshCellWithIndexArr();
    });
    table->reloadData();
}

QWidget *SportListViewController::makeHeaderView()
{
    auto *header = new QWidget;
    header->resize(platform::kDefaultWindowSize.width(), m_headHeight);
    platform::setBackgroundColor(header, Qt::white);
    auto *icon = new platform::ImageView(header);
    icon->setGeometry(15, 30, 30, 30);
    icon->setImage(Icons::image(IconId::SportTitle, 100, PaletteRole::Brand, 1));
    m_headLab = dateBadge(header);
    refreshHeaderView();
    return header;
}

// Runs when the header is made and again after a deletion, when another day may have become the
// first.
void SportListViewController::refreshHeaderView()
{
    if (!m_headLab || m_trackDataArr.isEmpty())
        return;
    sizeBadge(m_headLab, dayText(m_trackDataArr.first()));
}

// Each value() falls back to a default for a missing index or key, so a path outside the list
// gives a null record, which callers have to expect.
KorvaTrackInfoPtr SportListViewController::recordAt(const IndexPath &indexPath) const
{
    return m_trackDataArr.value(indexPath.section).value(QStringLiteral("records")).value<KorvaTrackInfoList>().value(indexPath.row);
}

int SportListViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_trackDataArr.size());
}

int SportListViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return int(m_trackDataArr.value(section).value(QStringLiteral("records")).value<KorvaTrackInfoList>().size());
}

// The style depends on what follows the row. With two days of 2 and 1 records, the rows give 1
// (more of the day follows), 0 (the day ends) and 2 (the list ends).
int SportListViewController::getSepatorStyleWith(const IndexPath &indexPath) const
{
    const int rows = int(m_trackDataArr.value(indexPath.section).value(QStringLiteral("records")).value<KorvaTrackInfoList>().size());
    const bool lastRow = indexPath.row == rows - 1;
    if (lastRow && indexPath.section == m_trackDataArr.size() - 1)
        return 2;
    return lastRow ? 0 : 1;
}

// Uses the same two conditions that remove the headers in viewDidLoad; change them together.
bool SportListViewController::isOneDayAndFirstCellWith(const IndexPath &indexPath) const
{
    return indexPath.row == 0 && SportControlState::shareSportControlState().currentType() == 0 && isFromSportViewCTr;
}

// Address answers look up the path when they arrive instead of keeping the one from the request,
// because the list may have been rebuilt in between. A record no longer listed gives none.
std::optional<IndexPath> SportListViewController::indexPathForTrackWithStoreID(const QString &storeId) const
{
    for (int section = 0; section < m_trackDataArr.size(); ++section) {
        const KorvaTrackInfoList records = m_trackDataArr.at(section).value(QStringLiteral("records")).value<KorvaTrackInfoList>();
        for (int row = 0; row < records.size(); ++row)
            if (records.at(row)->storeID() == storeId)
                return IndexPath{section, row};
    }
    return std::nullopt;
}

platform::TableViewCell *SportListViewController::cellForRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    const KorvaTrackInfoPtr record = recordAt(indexPath);
    const bool simulated = record && record->isSimulationData();
    // The cast relies on viewDidLoad having registered both identifiers with SportListCell.
    auto *cell = static_cast<SportListCell *>(
        tableView->dequeueReusableCellWithIdentifier(simulated ? QStringLiteral("SimulateSportListCell") : QStringLiteral("SportListCell")));
    cell->setTrackInfo(record);
    cell->refreshCellWith(record, simulated, getSepatorStyleWith(indexPath), isOneDayAndFirstCellWith(indexPath));
    // One known place name is enough to skip the request. The mark is set before the request goes
    // out, so drawing the row again while the answer is pending does not send a second one.
    if (record && !simulated && record->startPosName().isEmpty() && record->endPosName().isEmpty() && !record->everParsedAddress()) {
        record->setEverParsedAddress(true);
        QPointer<SportListViewController> self(this);
        BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(record, [self](const KorvaTrackInfoPtr &parsed) {
            // The pointer is tested inside the main-thread step, since the controller may go away
            // between the answer and that step.
            Helper::mainThreadExcute([self, parsed] {
                if (!self || !parsed)
                    return;
                // Redrawn at the next heartbeat, so answers close together cost one reload.
                if (const auto path = self->indexPathForTrackWithStoreID(parsed->storeID()))
                    self->m_indexArray.append(*path);
            });
        });
    }
    return cell;
}

double SportListViewController::heightForRowAtIndexPath(platform::TableView *, const IndexPath &indexPath)
{
    const KorvaTrackInfoPtr record = recordAt(indexPath);
    return record && record->isSimulationData() ? 80 : 120;
}

QWidget *SportListViewController::viewForHeaderInSection(platform::TableView *, int section)
{
    if (m_headHeight == 0)
        return nullptr;
    auto *header = new SportListHeadView;
    header->resize(platform::kDefaultWindowSize.width(), m_headHeight);
    sizeBadge(header->dateLabel, dayText(m_trackDataArr.value(section)));
    return header;
}

// Leaves at once when no address has come in since the last beat. Clearing the paths keeps the
// next beat from redrawing the same rows.
void SportListViewController::refreshCellWithIndexArr()
{
    if (m_indexArray.isEmpty())
        return;
    tableView()->reloadRowsAtIndexPaths(m_indexArray);
    m_indexArray.clear();
}

void SportListViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control)
{
    const qint64 fetched = fetchPage();
    // A full page is five days, so four or fewer mean the end. With exactly 10 days the second
    // page still counts as full, and a third fetch that returns 0 ends the loading.
    if (control)
        control->korvaneLoadMoreControlDidLoadAll(fetched <= 4, tableView());
    // New rows alone would not do: the former last row changes its separator style from 2 to 0
    // once another day follows it.
    tableView()->reloadData();
}

void SportListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaTrackInfoPtr record = recordAt(indexPath);
    if (!record)
        return;
    if (record->isSimulationData()) {
        auto *card = new SimulateSportDetailViewController;
        card->setTrackInfo(record);
        card->delegate = this;
        navigationController()->pushViewController(card, true);
        return;
    }
    // The type is replaced on the record itself, before its track data is read for the detail
    // screen.
    if (record->sportType() < 0)
        record->setSportType(18);
    auto *detail = new SportDetailTransitionController;
    auto store = TrackDataManager::manager();
    detail->sportDetailVC()->setTrackData(store ? store->trackDataForTrack(record) : nullptr);
    detail->sportDetailVC()->delegate = this;
    navigationController()->pushViewController(detail, true);
}

void SportListViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    if (!m_isDeleteData)
        return;
    // The offset must go back to 0 together with the emptied list, or the fetch would skip the
    // first days. A list paged to 15 days therefore starts again with at most five.
    m_trackDataArr.clear();
    m_refreshLoc = 0;
    fetchPage();
    tableView()->reloadData();
    m_isDeleteData = false;
    platform::NotificationCenter::defaultCenter().post(isNeedRefreshSportViewsNotification);
    // With no record left the screen closes itself, after the notification has gone out to the
    // other sport views.
    if (m_trackDataArr.isEmpty()) {
        if (platform::NavigationController *navigation = navigationController())
            navigation->popViewController(false);
        return;
    }
    refreshHeaderView();
}
