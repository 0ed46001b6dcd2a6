/*
 * Shows recommended tracks, hot albums and nearby tracks as three table sections that load, fail
 * and retry independently. Cached replies fill the lists first, then requests go out on load, on a
 * pull and after a set number of heartbeats. A successful reply is cached and parsed by the same
 * load function that reads the cache, and reaches the table through reloadTableSection, which
 * spaces reloads apart. A list without a value marks its section absent, drawn as one spinner or
 * message row; an empty list hides the section. New code must keep that difference and change
 * lists that are on screen inside a reload.
 */
#include "Tracks/Screens/Discover/DiscoverTrackViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/NavigationController.h"
#include "Navigation/NavigationRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Tracks/Screens/CloudViews/TrackCell.h"
#include "Tracks/Screens/Discover/BasicTracksViewController.h"
#include "Tracks/Screens/Discover/HotTrackAlbumViewController.h"
#include "Tracks/Screens/Discover/NearbyTracksMainViewController.h"
#include "Tracks/Screens/Discover/RecommandTrackCell.h"
#include "Tracks/Screens/Discover/RecommendTrackViewController.h"

#include <QFileInfo>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>

#include <limits>

namespace {

// Each id stands for one cell class. The casts after a dequeue rely on that, so two classes must
// not share an id.
const QString kLoadingCellId = QStringLiteral("LoadingCellIdentifier");
const QString kStateCellId = QStringLiteral("SectionStateCellIdentifier");
// How long one section reload keeps the next one waiting, and also how long a waiting reload
// pauses before it tries again.
constexpr double kReloadSpacing = 0.4;
constexpr double kRecommendReloadDelay = 1.2;

QMutex &cacheLock()
{
    // One lock for the whole process, made on first use, so writes started by different instances
    // of the screen also take turns.
    static QMutex lock;
    return lock;
}

// A cell with a turning indicator in its middle.
class LoadingCell : public platform::TableViewCell
{
public:
    LoadingCell()
        : platform::TableViewCell(Style::Default, kLoadingCellId)
    {
        m_indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, contentView());
        m_indicator->startAnimating();
    }
    void layoutSubviews() override
    {
        platform::TableViewCell::layoutSubviews();
        // Falls back to 20 by 20 when the indicator offers no valid size hint, as an invalid one
        // would give negative sizes.
        const QSize size = m_indicator->sizeHint().isValid() ? m_indicator->sizeHint() : QSize(20, 20);
        m_indicator->setGeometry((contentView()->width() - size.width()) / 2, (contentView()->height() - size.height()) / 2,
                                 size.width(), size.height());
    }

private:
    platform::ActivityIndicatorView *m_indicator = nullptr;
};

// The row of a section whose request failed or found nothing: a grey line and a retry button.
class SectionStateCell : public platform::TableViewCell
{
public:
    SectionStateCell()
        : platform::TableViewCell(Style::Default, kStateCellId)
    {
        setSelectionStyle(SelectionStyle::None);
        m_message = new QLabel(contentView());
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TextHint)));
        m_retry = new QPushButton(KRLocalizedString(QStringLiteral("重新加载")), contentView());
        m_retry->setObjectName(DiscoverTrackViewController::kSectionRetryButtonName);
        m_retry->setCursor(Qt::PointingHandCursor);
        m_retry->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; background: transparent;"
                                              " border: 1px solid %2; border-radius: 14px; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
    }
    QPushButton *retryButton() const { return m_retry; }
    int section() const { return m_section; }
    // The section is stored because the cell is reused: the retry handler reads it at the moment
    // of the click and so asks for the section the row shows then.
    void setState(int section, const QString &message)
    {
        m_section = section;
        m_message->setText(message);
    }
    void layoutSubviews() override
    {
        platform::TableViewCell::layoutSubviews();
        const int width = contentView()->width();
        // The message covers y 10 to 34 and the button 42 to 70, which fits the row height of 80
        // that heightForRowAtIndexPath gives absent sections.
        m_message->setGeometry(10, 10, width - 20, 24);
        m_retry->setGeometry((width - 96) / 2, 42, 96, 28);
    }

private:
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
    int m_section = 0;
};

// A reply without a "tracks" list gives an empty result, not an error, and entries that are not
// maps are skipped.
QList<RecommandTrackInfo> recommendedFrom(const QVariant &reply)
{
    QList<RecommandTrackInfo> list;
    for (const QVariant &item : reply.toMap().value(QStringLiteral("tracks")).toList())
        if (item.canConvert<QVariantMap>())
            list.append(RecommandTrackInfo::initWithDictionary(item.toMap()));
    return list;
}

} // namespace

DiscoverTrackViewController::DiscoverTrackViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_trackAssistObject(std::make_unique<TrackAssistObject>(this))
{
}

DiscoverTrackViewController::~DiscoverTrackViewController()
{
    // Ends the heartbeat subscription made in viewDidLoad; it is null if the view was never
    // loaded.
    if (m_heartBeatObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeatObserver);
    // The same care as for the observer: the table belongs to the view and may outlive this part
    // of the object, so it must not keep calling it.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

QString DiscoverTrackViewController::cacheFilePath()
{
    return LocalFileManager::cacheFolderPath() + QStringLiteral("/cache/discover.cache");
}

std::optional<QVariantMap> DiscoverTrackViewController::loadCachedData()
{
    const QString path = cacheFilePath();
    // A missing file, an archive that cannot be read and a root that is not a map all give no
    // value, and viewDidLoad then leaves every section absent.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    if (!root || !root->canConvert<QVariantMap>())
        return std::nullopt;
    return root->toMap();
}

void DiscoverTrackViewController::cacheData(const QVariant &json, const QString &key)
{
    // The job holds copies of the reply and key and no pointer to the screen, so it can finish
    // after the screen is gone, and the file work stays off the calling thread.
    platform::Dispatch::async(platform::QueuePriority::Low, [json, key] {
        // Each write reads, changes and writes the whole file, so the three replies never
        // lose each other's entries.
        QMutexLocker locker(&cacheLock());
        ArchiverHelper::replaceEntryInFile(cacheFilePath(), key, json);
    });
}

platform::TableView *DiscoverTrackViewController::tableView()
{
    view();
    return m_tableView;
}

void DiscoverTrackViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("轨迹")));
    m_searchBar = new QLineEdit;
    m_searchBar->setObjectName(QStringLiteral("DiscoverSearchBar"));
    m_searchBar->setFixedSize(200, 30);
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("搜索轨迹")));
    // Read-only and without focus, the field acts as a button; eventFilter turns the press into
    // opening the search.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2;"
                                              " border-radius: 5px; padding: 0 6px; }").arg(Palette::css(PaletteRole::BarBackground), Palette::css(PaletteRole::Brand)));
    m_searchBar->installEventFilter(this);
    navigationItem()->setTitleView(m_searchBar);
    // The lists are filled before the table exists, so refreshing is off and they are assigned
    // directly. The table then starts with the cached rows. A cache without a recommend entry
    // gives an empty list, which hides that section until a reply brings tracks.
    if (const std::optional<QVariantMap> cached = loadCachedData(); cached && !cached->isEmpty()) {
        loadWeaklyRecommendTrackData(cached->value(kRecommendTrackKey), false);
        loadHotAlbumsData(cached->value(kHotAlbumsKey), false);
        // Without an entry the nearby list stays absent, so its loading row shows.
        if (cached->contains(kNearbyTracksKey))
            loadNearbyTracksData(cached->value(kNearbyTracksKey), false);
    }
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setShowsHorizontalScrollIndicator(false);
    // Has to exist before requestNewData, because the album and nearby reply handlers use the pull
    // controls without a null check.
    m_drag = std::make_unique<DragTableControls>(m_tableView, QStringLiteral("NewDiscoverViewController"), this, false);
    requestNewData();
    QPointer<DiscoverTrackViewController> self(this);
    // The token is kept so that the destructor can remove the observer.
    m_heartBeatObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, kHeartBeatNote, nullptr, [self](const platform::Notification &) {
            if (self)
                self->timingTorefreshDiscoverData();
        });
}

// Returning true consumes the press, so the line edit never sees it; other events and other
// objects go on to the base class.
bool DiscoverTrackViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Editing never begins here: the press opens the global search instead.
    if (event->type() == QEvent::MouseButtonPress && watched == m_searchBar) {
        openGlobalSearch();
        return true;
    }
    return KorvaViewController::eventFilter(watched, event);
}

void DiscoverTrackViewController::openGlobalSearch()
{
    if (navigationController())
        NavigationRoutes::shared().openGlobalSearch(this);
}

void DiscoverTrackViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // Layout can run before viewDidLoad has made the table, hence the check.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect().adjusted(0, BasicTracksViewController::topBarInset(this), 0, 0));
}

// The requests do not wait for each other, and each reply touches just its own section. Sections
// that already hold a list keep showing it meanwhile; only absent ones go to the spinner.
void DiscoverTrackViewController::requestNewData()
{
    requestSection(NearbySection);
    requestSection(AlbumSection);
    requestSection(RecommendSection);
}

void DiscoverTrackViewController::retrySection(int section)
{
    requestSection(section);
}

void DiscoverTrackViewController::requestSection(int section)
{
    // A section that failed before turns back to its spinner while it asks again.
    if (isSectionAbsent(section))
        setAbsentState(section, AbsentState::Loading);
    // The request starts after the state is set, so a failure reported at once would still end up
    // as the final state.
    switch (section) {
    case RecommendSection: getRecommandTrack(); break;
    case AlbumSection: getHotAlbum(); break;
    case NearbySection: getHotNearbyTracks(); break;
    default: break;
    }
}

void DiscoverTrackViewController::sectionRequestFailed(int section)
{
    // A section that has a list, cached or loaded, keeps its rows after a failure; the message row
    // is for sections with nothing to show.
    if (isSectionAbsent(section))
        setAbsentState(section, AbsentState::Failed);
}

void DiscoverTrackViewController::setAbsentState(int section, AbsentState state)
{
    // An unchanged state needs no reload, so repeated requests do not restart the spinner row.
    if (m_absentState.at(section) == state)
        return;
    m_absentState.at(section) = state;
    // An absent section has one row in every state, so the reload may wait its turn.
    if (m_tableView)
        reloadTableSection(section, [] {});
}

void DiscoverTrackViewController::getHotNearbyTracks()
{
    // Without a known position the search goes out with 0, 0. Just the first few tracks are asked
    // for, since the section is a preview and its header button opens the full screen.
    const platform::LocationCoordinate2D where = BasicTracksViewController::lastKnownUserCoordinate();
    TrackSearchInfo info;
    info.ambitus = 1;
    info.latitude = where.latitude;
    info.longtitude = where.longitude;
    m_trackAssistObject->searchAroundHotTrack(info, pageinfoWithPageIndex(1, kSectionPreviewSize));
}

void DiscoverTrackViewController::getHotAlbum()
{
    m_trackAssistObject->getHotTrackAlbumList(pageinfoWithPageIndex(1, kSectionPreviewSize));
}

void DiscoverTrackViewController::getRecommandTrack()
{
    m_trackAssistObject->getWeeklyRecommendTrack();
}

void DiscoverTrackViewController::loadWeaklyRecommendTrackData(const QVariant &reply, bool refreshTableView)
{
    const QList<RecommandTrackInfo> list = recommendedFrom(reply);
    // Without refreshing, the list is assigned at once, which is right only before the table
    // exists; later a change of row count must go together with a section reload.
    if (!refreshTableView) {
        m_recommendedTrackList = list;
        return;
    }
    QPointer<DiscoverTrackViewController> self(this);
    // The parsed list is captured now and shown after the delay. The inner block needs no check of
    // self, because reloadTableSection runs it from a living screen.
    platform::Dispatch::after(kRecommendReloadDelay, [self, list] {
        if (self)
            self->reloadTableSection(RecommendSection, [self, list] { self->m_recommendedTrackList = list; });
    }, this);
}

void DiscoverTrackViewController::loadHotAlbumsData(const QVariant &reply, bool refreshTableView)
{
    const TrackAlbumList list = TrackAlbumData::albumsFromList(reply.toMap().value(QStringLiteral("albums")));
    if (!refreshTableView) {
        m_hotAlbumList = list;
        return;
    }
    QPointer<DiscoverTrackViewController> self(this);
    // The new list is handed over as a block, not assigned here: the reload may have to wait, and
    // until then the table must go on seeing the old row count.
    reloadTableSection(AlbumSection, [self, list] { self->m_hotAlbumList = list; });
}

void DiscoverTrackViewController::loadNearbyTracksData(const QVariant &reply, bool refreshTableView)
{
    const CloudTrackList list = CloudTrackInfo::tracksFromReply(reply, QStringLiteral("TrackSimpleInfo"));
    // This path accepts an empty list, which makes the section present with no rows, while the
    // refreshing path below treats an empty reply separately.
    if (!refreshTableView) {
        m_nearbyTrackList = list;
        return;
    }
    // An empty reply keeps whatever the section showed; with nothing shown yet it says so
    // instead of turning on.
    if (list.isEmpty()) {
        if (!m_nearbyTrackList)
            setAbsentState(NearbySection, AbsentState::NothingNearby);
        return;
    }
    QPointer<DiscoverTrackViewController> self(this);
    reloadTableSection(NearbySection, [self, list] { self->m_nearbyTrackList = list; });
}

// Lets one section reload run at a time. If album and nearby replies arrive together, the album
// section reloads at once and the nearby one tries again after 0.4; if the flag is still set then,
// it waits another 0.4. With several calls waiting, one goes ahead and the others go round again.
void DiscoverTrackViewController::reloadTableSection(int section, std::function<void()> resourcePrepareBlock)
{
    QPointer<DiscoverTrackViewController> self(this);
    if (m_isTableviewAnimating) {
        platform::Dispatch::after(kReloadSpacing, [self, section, resourcePrepareBlock] {
            if (self)
                self->reloadTableSection(section, resourcePrepareBlock);
        }, this);
        return;
    }
    m_isTableviewAnimating = true;
    // Runs right before the update, so the list and the table's row count change in the same step.
    // Run any earlier, a reload of another section could meet a row count the table has not been
    // told about.
    resourcePrepareBlock();
    tableView()->beginUpdates();
    tableView()->reloadSections({section});
    tableView()->endUpdates();
    // The flag is cleared by time, not by a signal from the table, so the spacing must cover the
    // length of the reload animation.
    platform::Dispatch::after(kReloadSpacing, [self] {
        if (self)
            self->m_isTableviewAnimating = false;
    }, this);
}

void DiscoverTrackViewController::timingTorefreshDiscoverData()
{
    // The count goes up after the reset too, so a refreshing beat leaves it at 1. If kRefreshTicks
    // were 3, the next beats would leave 2 and 3 and the third would refresh again: one refresh
    // every 3 beats.
    if (m_count >= kRefreshTicks) {
        requestNewData();
        m_count = 0;
    }
    ++m_count;
}

void DiscoverTrackViewController::dragTableDidTriggerRefresh(platform::TableView *)
{
    requestNewData();
    // A pull restarts the wait for the next timed refresh, so the two do not follow closely on
    // each other.
    m_count = 0;
}

// The three reply handlers ignore the parsed argument and use the raw reply, so cached and fresh
// data pass through the same parsing. This one leaves the pull spinner alone; the album and nearby
// handlers end it, whichever comes first.
void DiscoverTrackViewController::getWeeklyRecommendTracks(TrackAssistObject &, const std::optional<QList<RecommandTrackInfo>> &,
                                                           const NetworkAssistResponse &response)
{
    if (!response.isSuccess()) {
        sectionRequestFailed(RecommendSection);
        return;
    }
    cacheData(response.jsonObject(), kRecommendTrackKey);
    loadWeaklyRecommendTrackData(response.jsonObject(), true);
}

void DiscoverTrackViewController::getHotTrackAlbumList(TrackAssistObject &, const std::optional<TrackAlbumList> &,
                                                       const NetworkAssistResponse &response)
{
    // Comes before the success check, so a failed request ends the pull spinner as well.
    m_drag->stopRefreshing();
    if (!response.isSuccess()) {
        sectionRequestFailed(AlbumSection);
        return;
    }
    cacheData(response.jsonObject(), kHotAlbumsKey);
    loadHotAlbumsData(response.jsonObject(), true);
}

void DiscoverTrackViewController::searchAroundHotTracks(TrackAssistObject &, const std::optional<CloudTrackList> &,
                                                        const NetworkAssistResponse &response)
{
    m_drag->stopRefreshing();
    if (!response.isSuccess()) {
        sectionRequestFailed(NearbySection);
        return;
    }
    // The reply is cached before it is shown, even if it holds no tracks.
    cacheData(response.jsonObject(), kNearbyTracksKey);
    loadNearbyTracksData(response.jsonObject(), true);
}

// Absent means that no list was ever set, which differs from a list without entries. An unknown
// section is not absent, so it gets no placeholder row.
bool DiscoverTrackViewController::isSectionAbsent(int section) const
{
    switch (section) {
    case RecommendSection: return !m_recommendedTrackList.has_value();
    case AlbumSection: return !m_hotAlbumList.has_value();
    case NearbySection: return !m_nearbyTrackList.has_value();
    default: return false;
    }
}

// False for an absent section, which therefore keeps its header above the spinner or message. An
// unknown section counts as empty and gets no header.
bool DiscoverTrackViewController::isSectionEmpty(int section) const
{
    switch (section) {
    case RecommendSection: return m_recommendedTrackList && m_recommendedTrackList->isEmpty();
    case AlbumSection: return m_hotAlbumList && m_hotAlbumList->isEmpty();
    case NearbySection: return m_nearbyTrackList && m_nearbyTrackList->isEmpty();
    default: return true;
    }
}

int DiscoverTrackViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // Has to come first: the sizes below dereference the optionals, which hold a value only once
    // the section is no longer absent.
    if (isSectionAbsent(section))
        return 1;
    switch (section) {
    case RecommendSection: return int(m_recommendedTrackList->size());
    case AlbumSection: return int(m_hotAlbumList->size());
    case NearbySection: return int(m_nearbyTrackList->size());
    default: return 0;
    }
}

platform::TableViewCell *DiscoverTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath)
{
    if (isSectionAbsent(indexPath.section)) {
        const AbsentState state = m_absentState.at(indexPath.section);
        if (state == AbsentState::Loading) {
            // The spinner row carries no data, so a reused cell is returned as it is.
            platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kLoadingCellId);
            return cell ? cell : new LoadingCell;
        }
        auto *cell = static_cast<SectionStateCell *>(tableView->dequeueReusableCellWithIdentifier(kStateCellId));
        if (!cell) {
            cell = new SectionStateCell;
            QPointer<DiscoverTrackViewController> self(this);
            // Connected only when the cell is made. Connecting on each reuse would send several
            // requests for one click.
            connect(cell->retryButton(), &QPushButton::clicked, this, [self, cell] {
                if (self)
                    self->retrySection(cell->section());
            });
        }
        // Set on each use, because a reused cell may still carry another section's number and
        // message.
        cell->setState(indexPath.section, state == AbsentState::Failed
                                              ? KRLocalizedString(QStringLiteral("加载失败,请检查网络连接设置"))
                                              : KRLocalizedString(QStringLiteral("附近暂无热门轨迹")));
        return cell;
    }
    switch (indexPath.section) {
    case RecommendSection: {
        auto *cell = static_cast<RecommandTrackCell *>(tableView->dequeueReusableCellWithIdentifier(RecommandTrackCell::kReuseIdentifier));
        if (!cell)
            cell = RecommandTrackCell::createCellFromNib();
        cell->setRecommandTrack(m_recommendedTrackList->at(indexPath.row));
        return cell;
    }
    case AlbumSection: {
        auto *cell = static_cast<TrackAlbumCell *>(tableView->dequeueReusableCellWithIdentifier(TrackAlbumCell::kReuseIdentifier));
        if (!cell) {
            cell = TrackAlbumCell::createCellFromNib();
            QPointer<DiscoverTrackViewController> self(this);
            // Avatar and name lead to the same handler. It is given the tapped control, not a row,
            // because the cell may show a different album by the time of the tap.
            for (QPushButton *control : {cell->userAvatarView(), cell->userLabel()})
                connect(control, &QPushButton::clicked, this, [self, control] {
                    if (self)
                        self->albumUserButtonTapped(control);
                });
        }
        cell->setTrackAlbumData(m_hotAlbumList->at(indexPath.row));
        return cell;
    }
    // Stands for the nearby section, as the other two have their own cases and unknown sections
    // report no rows.
    default: {
        auto *cell = static_cast<TrackCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("TrackCell")));
        if (!cell)
            cell = TrackCell::createCellFromNib();
        const KorvaTrackInfoPtr track = m_nearbyTrackList->at(indexPath.row);
        cell->setTrackData(track);
        cell->spliter()->hide();
        cell->descriptionLabel()->hide();
        // The like button serves as a distance label here, so its icon is removed and its text
        // replaced each time the row is filled.
        cell->likeButton()->show();
        cell->likeButton()->setIcon(QIcon());
        cell->likeButton()->setText(CloudTrackInfo::distanceFromUserString(*track));
        return cell;
    }
    }
}

double DiscoverTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // Checked first because the recommend case reads its list, which an absent section lacks.
    if (isSectionAbsent(indexPath.section))
        return 80;
    switch (indexPath.section) {
    case RecommendSection: return RecommandTrackCell::heightForRecommandTrack(m_recommendedTrackList->at(indexPath.row));
    case AlbumSection: return BasicTrackAlbumsViewController::kRowHeight;
    default: return TrackCell::kShortHeight;
    }
}

double DiscoverTrackViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    // Uses the same test as viewForHeaderInSection, so the 44 high space and the header view
    // appear and vanish together.
    return isSectionEmpty(section) ? 0.01 : 44;
}

QWidget *DiscoverTrackViewController::viewForHeaderInSection(platform::TableView *, int section)
{
    if (isSectionEmpty(section))
        return nullptr;
    // Indexed by section number, so the titles must stay in the numeric order of the section
    // constants.
    static const char *const kTitles[] = {"推荐轨迹", "热门专辑", "周边轨迹"};
    auto *header = new QWidget;
    header->resize(view()->width(), 44);
    auto *title = new QLabel(KRLocalizedString(QString::fromUtf8(kTitles[section])), header);
    title->setGeometry(10, 0, 80, 44);
    title->setStyleSheet(QStringLiteral("color: %2; font-size: %1; font-weight: bold; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::TextSubtle)));
    auto *more = new AKGradientButton(header);
    more->setObjectName(QStringLiteral("sectionMoreButton"));
    // Leaves 10 to the right edge: a view 375 wide puts the button at x 315 to 365. The radius of
    // 15 is half its height, which rounds the ends fully.
    more->setGeometry(view()->width() - 60, 7, 50, 30);
    more->setRadius(15);
    more->setBorderWidth(1);
    more->setBorderColor(Palette::color(PaletteRole::TextSubtle), KRButton::Normal);
    more->setTitle(KRLocalizedString(QStringLiteral("更多")), KRButton::Normal);
    more->setTitleColor(Palette::color(PaletteRole::TextSubtle), KRButton::Normal);
    QFont font = more->titleLabel()->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Detail));
    more->titleLabel()->setFont(font);
    more->setProperty("tag", section);
    QPointer<DiscoverTrackViewController> self(this);
    connect(more, &QAbstractButton::clicked, this, [self, section] {
        if (self)
            self->sectionMoreButtonTapped(section);
    });
    return header;
}

void DiscoverTrackViewController::sectionMoreButtonTapped(int tag)
{
    platform::ViewController *screen = nullptr;
    switch (tag) {
    case RecommendSection: screen = new RecommendTrackViewController; break;
    case AlbumSection: screen = new HotTrackAlbumViewController; break;
    case NearbySection: screen = new NearbyTracksMainViewController; break;
    // An unknown tag leaves before the push, so a null screen is never pushed.
    default: return;
    }
    pushViewController(screen);
}

void DiscoverTrackViewController::openTrack(qint64 trackId, qint64 thumbnail)
{
    auto *detail = new CloudTrackDetailTransitionViewController;
    detail->trackDetailVC()->setTrackId(trackId);
    detail->trackDetailVC()->setThumbnail(thumbnail);
    pushViewController(detail);
}

void DiscoverTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Handled before the lists are read, since an absent section shows a row that has no entry
    // behind it.
    if (isSectionAbsent(indexPath.section)) {
        // A spinner does nothing; a failure or nothing-found row asks again.
        if (m_absentState.at(indexPath.section) != AbsentState::Loading)
            retrySection(indexPath.section);
        return;
    }
    if (isSectionEmpty(indexPath.section))
        return;
    switch (indexPath.section) {
    case RecommendSection: {
        const RecommandTrackInfo &track = m_recommendedTrackList->at(indexPath.row);
        openTrack(track.trackId, track.thumbnail);
        break;
    }
    case AlbumSection: {
        auto *detail = new TrackAlbumDetailViewController;
        detail->setTrackAlbum(m_hotAlbumList->at(indexPath.row));
        // The album detail reports likes back to this screen, which corrects the count in
        // detailViewControllerIsLikeWithType.
        detail->setDelegate(this);
        pushViewController(detail);
        break;
    }
    default: {
        const KorvaTrackInfoPtr track = m_nearbyTrackList->at(indexPath.row);
        openTrack(track->trackId(), CloudTrackInfo::thumbnail(*track));
        break;
    }
    }
}

void DiscoverTrackViewController::albumUserButtonTapped(QWidget *control)
{
    // mapTo gives the place inside the visible table, and the offset turns it into a place in the
    // content: a control at y 120 in a table scrolled by 300 lies at 420. Without the offset, a
    // scrolled table would yield the wrong row.
    const QPointF point = QPointF(control->mapTo(m_tableView, QPoint(0, 0))) + m_tableView->contentOffset();
    const auto indexPath = m_tableView->indexPathForRowAtPoint(point);
    if (!indexPath || indexPath->section != AlbumSection || !m_hotAlbumList)
        return;
    // The list may have become shorter since the row was drawn; value() then gives null and
    // nothing opens. A user id of 0 opens nothing either.
    const auto album = m_hotAlbumList->value(indexPath->row);
    if (album && album->userId != 0)
        ProfileRoutes::shared().openUserHome(this, album->userId);
}

qint64 DiscoverTrackViewController::indexOfAlbumId(qint64 albumId) const
{
    if (m_hotAlbumList)
        for (int i = 0; i < m_hotAlbumList->size(); ++i)
            if (m_hotAlbumList->at(i)->albumId == albumId)
                return i;
    // The largest qint64 marks "not found", as 0 is a valid row. Callers must compare with it
    // before using the index.
    return std::numeric_limits<qint64>::max();
}

void DiscoverTrackViewController::detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *, qint32 type, qint64 albumId)
{
    const qint64 index = indexOfAlbumId(albumId);
    if (index == std::numeric_limits<qint64>::max())
        return;
    // The pointer shares the album with the list, so changing the count here changes what the row
    // shows after the reload.
    const TrackAlbumDataPtr album = m_hotAlbumList->at(int(index));
    // Type 1 adds a like and type 2 takes one away; with other types the count stays and the table
    // is merely redrawn. A count of 7 becomes 8 or 6.
    if (type == 1)
        album->likeCount += 1;
    else if (type == 2)
        album->likeCount -= 1;
    tableView()->reloadData();
}

// The pull controls see a drag only through these three methods, because the table's delegate is
// this screen.
void DiscoverTrackViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    if (m_drag)
        m_drag->scrollViewWillBeginDragging(scrollView);
}

void DiscoverTrackViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_drag)
        m_drag->scrollViewDidScroll(scrollView);
}

void DiscoverTrackViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    if (m_drag)
        m_drag->scrollViewDidEndDragging(scrollView);
}
