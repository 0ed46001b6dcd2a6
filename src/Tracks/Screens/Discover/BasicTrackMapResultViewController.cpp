/*
 * Shows one track of a shared list of cloud search results on a map, with a card below it for
 * paging, downloading, collecting and navigating. A change of index goes through
 * setCurrentItemIndex to itemIndexChanged, which clears the map, fills the card and takes the
 * track's points from the memory cache, else from the device's store, else from a download.
 * Answers arrive in trackLoaded, which updates the cache and the loading and failed sets; fillCard
 * derives the card's button states from these. With the neighbouring tracks switched on,
 * showOtherTracksToggled redraws the block of ten and has loadBlockTracks ask for what is lacking.
 */
#include "Tracks/Screens/Discover/BasicTrackMapResultViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/TouchForwarding.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/Annotation.h"
#include "Platform/Map/AnnotationClustering.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Tracks/Screens/Discover/BasicTracksViewController.h"
#include "Tracks/Screens/Discover/TrackMapSeachItemView.h"
#include "Tracks/Screens/List/UITrackAssistObject.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// What the queue marks a downloaded track with: backed up, and from the cloud.
constexpr qint8 kBackedUp = 2;
constexpr qint8 kSourceDownloaded = 3;

QPushButton *panelButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    // The first arg() fills %1, the lowest marker, with the font size; the second call then fills
    // %2 to %5 in order, and %5 serves both the text and the border of a checked button.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %2; border: 1px solid %3;"
                                         " border-radius: 4px; color: %4; font-size: %1; }"
                                         " QPushButton:checked { color: %5; border-color: %5; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::FrostPanel), Palette::css(PaletteRole::FillGrey), Palette::css(PaletteRole::Text), Palette::css(PaletteRole::Brand)));
    return button;
}

} // namespace

BasicTrackMapResultViewController::BasicTrackMapResultViewController(QObject *parent)
    : KorvaMapViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("搜索")));
}

// The album panel holds this object as its delegate, so it is dismissed before the object goes.
BasicTrackMapResultViewController::~BasicTrackMapResultViewController()
{
    if (m_albumView)
        m_albumView->dismiss();
}

KorvaTrackInfoPtr BasicTrackMapResultViewController::currentTrack() const
{
    // With no results the index rests at 0, which is not below a size of 0, so the answer is null;
    // callers take null as "nothing to show".
    if (m_currentIndex < 0 || m_currentIndex >= m_results->size())
        return nullptr;
    return m_results->at(m_currentIndex);
}

QWidget *BasicTrackMapResultViewController::messageView()
{
    // Messages and loading overlays go on the navigation controller's view where there is one, and
    // on the screen's own view otherwise.
    return navigationController() ? navigationController()->view() : view();
}

void BasicTrackMapResultViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    auto *map = new QXMapView(view());
    map->setGeometry(view()->rect());
    setMapView(map);
    // From here on didFinishDownloadForTask hears of the queue's downloads, whichever screen asked
    // for them.
    TrackDownloadManager::sharedInstance().addDownloadTaskDelegate(this);

    // Between its buttons and the card the panel lets the map take the touches.
    m_bottomView = new ForwardTouchView(view());
    // The panel stays hidden until showBottomPanel is called.
    m_bottomView->hide();
    m_previousButton = panelButton(KRLocalizedString(QStringLiteral("上一页")), m_bottomView);
    m_nextButton = panelButton(KRLocalizedString(QStringLiteral("下一页")), m_bottomView);
    m_leftArrow = panelButton(QStringLiteral("\u2039"), m_bottomView);
    m_rightArrow = panelButton(QStringLiteral("\u203A"), m_bottomView);
    m_itemView = TrackMapSeachItemView::createViewFromNib();
    m_itemView->setParent(m_bottomView);
    m_displayOtherTrackButton = panelButton(KRLocalizedString(QStringLiteral("显示前后10条")), view());
    m_displayOtherTrackButton->setCheckable(true);

    QPointer<BasicTrackMapResultViewController> self(this);
    // Ties a button to a member function without arguments. QPointer has no ->* operator, hence
    // the data() call on it.
    auto on = [this, self](QPushButton *button, void (BasicTrackMapResultViewController::*method)()) {
        connect(button, &QPushButton::clicked, this, [self, method] {
            if (self)
                (self.data()->*method)();
        });
    };
    on(m_previousButton, &BasicTrackMapResultViewController::previousPageTapped);
    on(m_nextButton, &BasicTrackMapResultViewController::nextPageTapped);
    connect(m_leftArrow, &QPushButton::clicked, this, [self] {
        // setCurrentItemIndex would clamp the index anyway, but it also redraws the track; the
        // test keeps a click at either end from doing that for nothing.
        if (self && self->m_currentIndex > 0)
            self->setCurrentItemIndex(self->m_currentIndex - 1);
    });
    connect(m_rightArrow, &QPushButton::clicked, this, [self] {
        if (self && self->m_currentIndex + 1 < self->m_results->size())
            self->setCurrentItemIndex(self->m_currentIndex + 1);
    });
    on(m_displayOtherTrackButton, &BasicTrackMapResultViewController::showOtherTracksToggled);
    on(m_itemView->downloadButton(), &BasicTrackMapResultViewController::downloadTapped);
    on(m_itemView->favButton(), &BasicTrackMapResultViewController::collectTapped);
    on(m_itemView->navButton(), &BasicTrackMapResultViewController::navigateTapped);
    on(m_itemView->retryButton(), &BasicTrackMapResultViewController::retryTapped);
    // The fixed ends are read here once. Setting the flag or the coordinates after the view has
    // loaded adds no markers, although drawTrack would already leave out the track's own ends.
    if (m_displayFixedEnds)
        addFixedEndMarkers();
    m_itemView->setAction([self](TrackMapSeachItemView *) {
        if (self)
            self->gotoTrackDetail(self->currentTrack());
    });
    // The cards page sideways: a drag takes the touch from the card (and its buttons), so it
    // is no tap, and moves to the neighbouring card.
    m_cardPan = new platform::PanGestureRecognizer(m_itemView);
    // The drag begins only when it goes further sideways than up or down: 12 across and 5 down
    // begins, 5 across and 5 down does not.
    m_cardPan->setShouldBegin([self](platform::GestureRecognizer &) {
        if (!self || !self->m_cardPan)
            return false;
        const QPointF t = self->m_cardPan->pendingTranslation();
        return std::abs(t.x()) > std::abs(t.y());
    });
    m_cardPan->setAction([self](platform::GestureRecognizer &recognizer) {
        if (self)
            self->cardDragged(static_cast<platform::PanGestureRecognizer &>(recognizer));
    });
}

void BasicTrackMapResultViewController::cardDragged(platform::PanGestureRecognizer &pan)
{
    using State = platform::GestureRecognizer::State;
    // The resting place is computed afresh, not read from the card, because the card has already
    // been moved by earlier steps of the same drag.
    const QRect rest = cardFrame();
    const double t = pan.translationInView(m_bottomView).x();
    switch (pan.state()) {
    case State::Began:
    case State::Changed:
        // The card follows the finger sideways only; its height on the panel stays fixed.
        m_itemView->move(rest.x() + int(std::lround(t)), rest.y());
        break;
    case State::Ended: {
        // The same card view serves every result, so it goes back to its place first and the new
        // index then just changes its contents.
        m_itemView->setGeometry(rest);
        const double v = pan.velocityInView(m_bottomView).x();
        // A slow drag of 50 points counts as far. A drag of 30 points at 400 points a second is
        // short of the 40 needed, but counts as quick if it also passed the touch slop, which
        // keeps a jittery tap from turning the page.
        const bool far = std::abs(t) >= kCardSwipeDistance;
        const bool quick = std::abs(v) >= kCardSwipeSpeed && std::abs(t) >= platform::TouchDispatcher::kSlop;
        if (!far && !quick)
            break;
        // Towards the left the next card, towards the right the one before; none past the ends.
        const qint64 target = m_currentIndex + (t < 0 ? 1 : -1);
        if (target >= 0 && target < m_results->size())
            setCurrentItemIndex(target);
        break;
    }
    default:
        // A drag that ends in any other state, such as a cancelled one, puts the card back and
        // keeps the index.
        m_itemView->setGeometry(rest);
        break;
    }
}

// Gives the card's resting place in the panel's coordinates, used by both the layout and the drag.
// On a panel 375 wide it is x 40, y 40, 295 by 109, which leaves 40 points on each side for the
// arrows and the top 40 for the page buttons.
QRect BasicTrackMapResultViewController::cardFrame() const
{
    const int width = m_bottomView ? m_bottomView->width() : 0;
    return QRect(40, kPanelHeight - 109, width - 80, 109);
}

bool BasicTrackMapResultViewController::isPresent(const platform::LocationCoordinate2D &point)
{
    return point.latitude != 0 && point.longitude != 0;
}

void BasicTrackMapResultViewController::addFixedEndMarkers()
{
    // The points of a start and end search, as the user chose them: start and end pins for a
    // pair, the flag for a single point (the search around it).
    QXMapView *map = mapView();
    if (!map)
        return;
    // Without a map source the system falls back to 0; drawTrack makes the same choice, so the
    // pins and the lines agree.
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    const bool start = isPresent(m_fixedStart), end = isPresent(m_fixedEnd);
    const auto add = [&](const platform::LocationCoordinate2D &gps, quint64 type) {
        const platform::LocationCoordinate2D shown = KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, system);
        auto point = std::make_shared<TrackPointData>();
        point->setCoordinate(shown.latitude, shown.longitude);
        point->setPointType(type);
        platform::AnnotationPtr marker = KRPointAnnotation::annotationWithPoint(point);
        map->addAnnotation(marker);
        // Kept apart from m_trackAnnotations, so that clearMap leaves these markers alone when the
        // track changes.
        m_fixedEndAnnotations.append(marker);
    };
    // The type of one marker depends on whether the other point is present, which is why both are
    // tested before either is added.
    if (start)
        add(m_fixedStart, end ? kStartMarker : kSinglePointMarker);
    if (end)
        add(m_fixedEnd, start ? kEndMarker : kSinglePointMarker);
}

// The child views are tested for null because a layout pass may come before viewDidLoad has made
// them. One test of the panel covers its buttons and the card, which are made along with it.
void BasicTrackMapResultViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    const QRect bounds = view()->rect();
    if (mapView())
        mapView()->setGeometry(bounds);
    const int top = BasicTracksViewController::topBarInset(this);
    if (m_displayOtherTrackButton)
        m_displayOtherTrackButton->setGeometry(bounds.width() - 110, top + 10, 100, 30);
    if (!m_bottomView)
        return;
    // The panel keeps 5 points clear of the bottom edge: in a view 667 high its top is at 667 - 5
    // - 149 = 513.
    m_bottomView->setGeometry(0, bounds.height() - 5 - kPanelHeight, bounds.width(), kPanelHeight);
    // The two page buttons of 95 and the gap of 10 make up the 200 centred here; at a width of 375
    // they start at 87 and 192.
    const int pageBarX = (bounds.width() - 200) / 2;
    m_previousButton->setGeometry(pageBarX, 0, 95, 35);
    m_nextButton->setGeometry(pageBarX + 105, 0, 95, 35);
    const int stripY = kPanelHeight - 109;
    // The arrows are 30 high and begin 40 below the card's top, which puts them about halfway down
    // its 109.
    m_leftArrow->setGeometry(5, stripY + 40, 30, 30);
    m_rightArrow->setGeometry(bounds.width() - 35, stripY + 40, 30, 30);
    m_itemView->setGeometry(cardFrame());
}

void BasicTrackMapResultViewController::showBottomPanel()
{
    if (m_bottomView) {
        m_bottomView->show();
        m_bottomView->raise();
    }
}

// Brings the index into range and shows that result: with 25 results 30 becomes 24, and with none
// the index is 0. The redraw runs even when the index stays the same, which previousPageTapped
// relies on for its return to the first result.
void BasicTrackMapResultViewController::setCurrentItemIndex(qint64 index)
{
    m_currentIndex = std::clamp<qint64>(index, 0, std::max<qint64>(0, m_results->size() - 1));
    itemIndexChanged();
}

// For use after the shared results have changed. It corrects the index and refreshes the card, but
// leaves the lines on the map as they are; itemIndexChanged is the call that redraws them.
void BasicTrackMapResultViewController::reloadItems()
{
    m_loadedBlock = -1; // the results may have changed under the block shown
    if (m_currentIndex >= m_results->size())
        m_currentIndex = std::max<qint64>(0, m_results->size() - 1);
    fillCard();
}

void BasicTrackMapResultViewController::previousPageTapped()
{
    if (m_results->isEmpty())
        return;
    // Integer division gives the block: index 23 lies in block 2, so this goes to index 10, the
    // first of block 1, and not to 13.
    const qint64 block = m_currentIndex / kBlockSize;
    if (block == 0) {
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("已经是第一页了")));
        setCurrentItemIndex(0);
        return;
    }
    setCurrentItemIndex((block - 1) * kBlockSize);
}

void BasicTrackMapResultViewController::nextPageTapped()
{
    // The first index of the following block: from 7 it is 10, from 23 it is 30.
    const qint64 next = (m_currentIndex / kBlockSize + 1) * kBlockSize;
    if (next < m_results->size()) {
        setCurrentItemIndex(next);
        return;
    }
    // Asked before the test for an empty list, so a search that ended without results still gives
    // the message.
    if (m_results->reachEnd()) {
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("没有更多搜索结果了")));
        return;
    }
    // Nothing was found: there is no page after it to ask for.
    if (m_results->isEmpty())
        return;
    // Pages count from 1, so the block after the current one is its number plus 2: at index 7 with
    // ten results loaded this asks for page 2. The index does not move here; whoever adds the page
    // has to set it.
    searchPageAtIndex(quint64(m_currentIndex / kBlockSize + 2));
}

// Looks the track up in the device's store by its cloud id. Null means it is not stored there, as
// do an id of 0 and a missing manager; the download and navigation buttons are decided by this.
KorvaTrackDataPtr BasicTrackMapResultViewController::localCopy(qint64 trackId) const
{
    const auto manager = TrackDataManager::manager();
    if (!manager || trackId == 0)
        return nullptr;
    const KorvaTrackInfoPtr info = manager->trackInfoByTrackOrSportID(trackId, KorvaTrackInfo::StoreMarkTrack);
    return info ? manager->trackDataForTrack(info) : nullptr;
}

void BasicTrackMapResultViewController::itemIndexChanged()
{
    // The old lines go at once, so that no earlier track stands under the new card while its
    // points are still loading.
    clearMap();
    fillCard();
    const KorvaTrackInfoPtr track = currentTrack();
    if (!track)
        return;
    if (KorvaTrackDataPtr cached = m_trackDicionary.value(track->trackId())) {
        drawTrack(cached, Qt::red, true);
    } else if (KorvaTrackDataPtr local = localCopy(track->trackId())) {
        m_trackDicionary.insert(track->trackId(), local);
        drawTrack(local, Qt::red, true);
        // The first fillCard ran before the cache held this track and left its buttons disabled;
        // this one enables those that need loaded points.
        fillCard();
    } else if (!m_failedTrackIds.contains(track->trackId())) {
        // A track that failed is not asked for again just because the user comes back to it; the
        // retry button does that.
        loadCurrentTrack();
    }
    // This clears the map and draws the block again with the current track included. It comes
    // after loadCurrentTrack, so a track asked for there is already marked as loading and
    // loadBlockTracks passes over it.
    if (m_showOthers)
        showOtherTracksToggled();
}

// Asks the cloud for the current track unless a request for it is already out, so quick paging
// back and forth starts no second one.
void BasicTrackMapResultViewController::loadCurrentTrack()
{
    const KorvaTrackInfoPtr track = currentTrack();
    if (!track || m_loadingTrackIds.contains(track->trackId()))
        return;
    const qint64 trackId = track->trackId();
    // Marked before the request goes out: fillCard then shows the spinner, and the answer finds
    // the id to remove however soon it comes.
    m_loadingTrackIds.insert(trackId);
    fillCard();
    // The token expires when this class's members are destroyed. The QPointer is cleared only
    // later, in the QObject destructor, so by itself it would let an answer through in between.
    std::weak_ptr<int> alive = m_alive;
    QPointer<BasicTrackMapResultViewController> self(this);
    TrackDownloadManager::loadTrackDataWithTrackID(trackId, {}, [self, alive, trackId](const KorvaTrackDataPtr &data, const QString &) {
        if (!alive.expired() && self)
            self->trackLoaded(trackId, data);
    });
}

// Takes the answer for one track, from loadCurrentTrack or loadBlockTracks; null data means that
// the request failed. The user may have moved on meanwhile, so the id is compared with the current
// track before anything is drawn.
void BasicTrackMapResultViewController::trackLoaded(qint64 trackId, const KorvaTrackDataPtr &data)
{
    // Removed for success and failure alike; an id left in the set would keep the spinner going
    // and block a retry.
    m_loadingTrackIds.remove(trackId);
    if (!data) {
        m_failedTrackIds.insert(trackId);
    } else {
        m_failedTrackIds.remove(trackId);
        m_trackDicionary.insert(trackId, data);
    }
    const KorvaTrackInfoPtr current = currentTrack();
    if (current && current->trackId() == trackId) {
        if (data)
            drawTrack(data, Qt::red, true);
        // Needed after a failure too: it stops the spinner and shows the retry button.
        fillCard();
        return;
    }
    // Another track of the block shown is drawn in its colour, and the current track again
    // on top of it; an answer for a block the user has left only fills the cache.
    if (!data || !m_showOthers)
        return;
    // At index 23 the block shown is 20 to 29; an answer for the result at 7 is kept in the cache
    // and not drawn.
    const qint64 first = (m_currentIndex / kBlockSize) * kBlockSize;
    for (qint64 i = first; i < std::min<qint64>(first + kBlockSize, m_results->size()); ++i) {
        const KorvaTrackInfoPtr track = m_results->at(i);
        if (!track || track->trackId() != trackId)
            continue;
        // The whole block is drawn again because a line simply added now would lie over the
        // current track. With m_loadedBlock already at this block, the redraw sends no new
        // requests.
        showOtherTracksToggled();
        return;
    }
}

void BasicTrackMapResultViewController::loadBlockTracks(qint64 block)
{
    // The tracks of the block not held yet are asked for, also those that failed before; the
    // loading overlay stays until each of them has answered.
    QList<qint64> missing;
    const qint64 first = block * kBlockSize;
    for (qint64 i = first; i < std::min<qint64>(first + kBlockSize, m_results->size()); ++i) {
        const KorvaTrackInfoPtr track = m_results->at(i);
        // Tracks in the cache or already on their way are passed over. Those on their way are not
        // counted for the overlay either.
        if (!track || m_trackDicionary.contains(track->trackId()) || m_loadingTrackIds.contains(track->trackId()))
            continue;
        if (KorvaTrackDataPtr local = localCopy(track->trackId())) {
            m_trackDicionary.insert(track->trackId(), local);
            continue;
        }
        missing.append(track->trackId());
    }
    if (missing.isEmpty())
        return;
    QWidget *overlayOn = messageView();
    ViewProgress::startLoading(overlayOn);
    // Shared by the callbacks and set to the full count before the first request, so answers that
    // come back at once cannot bring it to zero early.
    auto pending = std::make_shared<int>(int(missing.size()));
    std::weak_ptr<int> alive = m_alive;
    QPointer<BasicTrackMapResultViewController> self(this);
    QPointer<QWidget> overlay(overlayOn);
    for (const qint64 trackId : missing) {
        m_failedTrackIds.remove(trackId);
        m_loadingTrackIds.insert(trackId);
        TrackDownloadManager::loadTrackDataWithTrackID(
            trackId, {}, [self, alive, overlay, pending, trackId](const KorvaTrackDataPtr &data, const QString &) {
                // Counted down for failures as well, and ahead of the test for the screen. The
                // overlay may sit on the navigation controller's view, which can outlive this
                // screen, and would otherwise stay there.
                if (--*pending == 0 && overlay)
                    ViewProgress::stopLoading(overlay);
                if (!alive.expired() && self)
                    self->trackLoaded(trackId, data);
            });
    }
    // The current track may be among those just asked for; its card then changes from retry to
    // loading.
    fillCard();
}

void BasicTrackMapResultViewController::retryTapped()
{
    if (const KorvaTrackInfoPtr track = currentTrack()) {
        // Out of the failed set first: itemIndexChanged passes over the ids in it, and fillCard
        // would keep the buttons disabled.
        m_failedTrackIds.remove(track->trackId());
        loadCurrentTrack();
    }
}

// Rebuilds the card from the current track and the loading state. It changes neither the index nor
// the sets, so it can be called after any change to them.
void BasicTrackMapResultViewController::fillCard()
{
    if (!m_itemView)
        return;
    const KorvaTrackInfoPtr track = currentTrack();
    // Without a current track the card is hidden and its old texts stay in it unseen.
    m_itemView->setVisible(track != nullptr);
    m_leftArrow->setEnabled(m_currentIndex > 0);
    m_rightArrow->setEnabled(m_currentIndex + 1 < m_results->size());
    if (!track)
        return;
    // The number shown counts from 1. The name goes in last, so a percent sign and digit within it
    // are not taken for a marker.
    m_itemView->titleLabel()->setText(QStringLiteral("%1. %2").arg(m_currentIndex + 1).arg(track->trackName()));
    m_itemView->trackTypeLabel()->setText(KorvaTrackInfo::nameOfTrackType(track->trackType()));
    m_itemView->distanceLabel()->setText(track->distanceString().value_or(QString()));
    m_itemView->timeLabel()->setText(track->durationString());
    const bool loaded = m_trackDicionary.contains(track->trackId());
    const bool loading = m_loadingTrackIds.contains(track->trackId());
    const bool failed = m_failedTrackIds.contains(track->trackId());
    if (loading)
        m_itemView->loadingView()->startAnimating();
    else
        m_itemView->loadingView()->stopAnimating();
    m_itemView->loadingView()->setVisible(loading);
    m_itemView->retryButton()->setVisible(failed && !loading);
    const bool local = localCopy(track->trackId()) != nullptr;
    // A download needs loaded points because startDownload hands them to the queue, and it is
    // pointless once the device has the track.
    m_itemView->downloadButton()->setEnabled(loaded && !local && !failed);
    m_itemView->favButton()->setEnabled(loaded && !failed);
    // Enabled without a stored copy as well; navigateTapped then tells the user to download the
    // track first.
    m_itemView->navButton()->setEnabled(loaded && !failed);
    m_itemView->update();
}

// Takes off what drawTrack put on the map. The lists are emptied even without a map, so that they
// never name items of an earlier drawing.
void BasicTrackMapResultViewController::clearMap()
{
    if (mapView() && !m_lines.isEmpty())
        mapView()->removeOverlays(m_lines);
    m_lines.clear();
    if (mapView() && !m_trackAnnotations.isEmpty())
        mapView()->removeAnnotations(m_trackAnnotations, true);
    m_trackAnnotations.clear();
    // The keys are bare addresses of the points drawn. Once those points are gone a new one may
    // get the same address, and an entry left behind would open the wrong mark.
    m_markOrigins.clear();
}

// Draws one track with its mark points. With current set it also adds the end markers and may move
// the map. Each call adds to what is there, so callers clear the map first where the old drawing
// has to go, and the order of calls decides what lies on top.
void BasicTrackMapResultViewController::drawTrack(const KorvaTrackDataPtr &data, const QColor &color, bool current)
{
    if (!data || !mapView())
        return;
    // Points are stored in WGS-84; the map draws in its source's system.
    const quint32 system = mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
    // The bounds start inside out, so the first point replaces all four.
    double south = 90, north = -90, west = 180, east = -180;
    bool any = false;
    for (const TrackSegment &segment : data->trackSegments()) {
        std::vector<platform::LocationCoordinate2D> line;
        for (quint64 i = 0; i < segment.pointCount(); ++i) {
            const auto position = segment.positionAtIndex(i);
            // A point without a position is left out, and the line runs straight between its
            // neighbours.
            if (!position)
                continue;
            const QGeoCoordinate gps = position->coordinate();
            const platform::LocationCoordinate2D c =
                KRLocationConverter::mapCoordinateFromGpsCoordinate({gps.latitude(), gps.longitude()}, system);
            line.push_back(c);
            // The bounds are taken from the converted coordinates, in the system the region is set
            // in.
            south = std::min(south, c.latitude);
            north = std::max(north, c.latitude);
            west = std::min(west, c.longitude);
            east = std::max(east, c.longitude);
            any = true;
        }
        // A single point makes no line, but it has already counted towards the bounds.
        if (line.size() < 2)
            continue;
        TrackPolyline *polyline = TrackPolyline::polylineWithCoordinates(line);
        polyline->setLineColor(color);
        // One owner for the line, given to the map and to m_lines, since clearMap needs the same
        // object to remove it.
        KROverlayPtr overlay(polyline);
        mapView()->addOverlay(overlay);
        m_lines.append(overlay);
    }
    // Its mark points, and for the current track its start and end markers.
    KRAnnotationList marks;
    for (const TrackPointDataPtr &mark : data->placeMarks()) {
        // Converted one at a time, so that each copy stays paired with its stored mark even if a
        // conversion yields nothing.
        const QList<BasicPointDataPtr> copies = TrackHelper::convertGpsAnnotations({mark}, system);
        if (copies.isEmpty() || !copies.first())
            continue;
        m_markOrigins.insert(copies.first().get(), {mark, data});
        marks.append(KRPointAnnotation::annotationWithPoint(copies.first()));
    }
    if (!marks.isEmpty()) {
        mapView()->addAnnotationsToGroup(marks, KRMapViewData::kTrackMarkPointsGroup);
        m_trackAnnotations.append(marks);
    }
    // With fixed ends the chosen points stand for the ends; the track's own are left out.
    if (current && !m_displayFixedEnds && data->trackInfo()) {
        TrackPointDataPtr start, end;
        TrackHelper::endAnnotationForTrack(data->trackInfo(), system, &start, &end);
        for (const TrackPointDataPtr &point : {start, end}) {
            if (!point)
                continue;
            platform::AnnotationPtr marker = KRPointAnnotation::annotationWithPoint(point);
            mapView()->addAnnotation(marker);
            m_trackAnnotations.append(marker);
        }
    }
    // The map moves for the first current track that has points. After that it stays where the
    // user left it, unless m_changeRegionToFixTrack asks for a fit with each drawing of the
    // current track.
    if (!current || !any || (m_displayed && !m_changeRegionToFixTrack))
        return;
    // The lines' region with the line builder's margin, fitted to the map; then moved down and
    // widened, so that the track sits above the cards at the foot of the screen.
    platform::CoordinateRegion lines;
    lines.center = {(south + north) / 2, (west + east) / 2};
    // Half as much again as the track covers: 30.00 to 30.10 north by 120.00 to 120.20 east gives
    // spans of 0.15 and 0.30. The lower limit keeps a single point from giving a span of zero.
    lines.span = {std::max(kSmallestSpan, (north - south) * 1.5), std::max(kSmallestSpan, (east - west) * 1.5)};
    const platform::CoordinateRegion r = mapView()->regionThatFits(lines);
    platform::CoordinateRegion shown;
    // If the fit leaves those numbers as they are, the centre goes from 30.05 down to 30.05 - 0.25
    // * 0.15 = 30.0125 and the longitude span grows from 0.30 to 0.45.
    shown.center = {r.center.latitude - 0.25 * r.span.latitudeDelta, r.center.longitude};
    shown.span = {r.span.latitudeDelta, 1.5 * r.span.longitudeDelta};
    mapView()->setRegion(shown, true);
    m_displayed = true;
}

void BasicTrackMapResultViewController::showOtherTracksToggled()
{
    // The state is read from the button and not flipped, so itemIndexChanged and trackLoaded can
    // call this just to redraw.
    m_showOthers = m_displayOtherTrackButton && m_displayOtherTrackButton->isChecked();
    clearMap();
    const KorvaTrackInfoPtr current = currentTrack();
    if (m_showOthers) {
        // The other tracks of this block of ten, each in its own colour, under the current one;
        // those not held yet are drawn as they arrive.
        const qint64 first = (m_currentIndex / kBlockSize) * kBlockSize;
        for (qint64 i = first; i < std::min<qint64>(first + kBlockSize, m_results->size()); ++i) {
            const KorvaTrackInfoPtr track = m_results->at(i);
            if (i == m_currentIndex || !track)
                continue;
            // The colour follows the place within the block: index 23 takes colour 3 and keeps it
            // while the user moves among 20 to 29. The palette therefore has to hold at least
            // kBlockSize colours.
            if (KorvaTrackDataPtr data = m_trackDicionary.value(track->trackId()))
                drawTrack(data, Palette::resultTrackColours().at(i % kBlockSize), false);
        }
    }
    // Drawn last, so that the red line lies over the others.
    if (current)
        if (KorvaTrackDataPtr data = m_trackDicionary.value(current->trackId()))
            drawTrack(data, Qt::red, true);
    if (!m_showOthers) {
        // Forgetting the block means that switching the others on again asks once more for its
        // failed tracks.
        m_loadedBlock = -1;
        return;
    }
    // Each block is asked for once while it stays shown; a failed track is asked again only
    // when its block is shown anew.
    const qint64 block = m_currentIndex / kBlockSize;
    if (block != m_loadedBlock) {
        // Set before the requests go out, because their answers come back into this method through
        // trackLoaded and would otherwise ask for the block again.
        m_loadedBlock = block;
        loadBlockTracks(block);
    }
}

bool BasicTrackMapResultViewController::checkLogin()
{
    // The callers drop the tap when this is false; after a login the user has to tap again.
    return LoginManager::checkLoggedInOrAsk();
}

void BasicTrackMapResultViewController::downloadTapped()
{
    const KorvaTrackInfoPtr track = currentTrack();
    if (!track || !checkLogin())
        return;
    const KorvaTrackDataPtr data = m_trackDicionary.value(track->trackId());
    // Either source will do: the loaded points, or the count that came with the search result.
    const bool hasMarks = (data && !data->placeMarks().isEmpty()) || track->markPointCount() > 0;
    if (!hasMarks) {
        startDownload(track, false);
        return;
    }
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("是否同时下载附件？")),
                                  KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
    QPointer<BasicTrackMapResultViewController> self(this);
    // The answers hold the track itself and not the index, since the current result may change
    // while the question is open.
    alert->setCancelButtonAction([self, track](AlertView *) {
        if (self)
            self->startDownload(track, false);
    });
    alert->setOtherButtonAction([self, track](AlertView *) {
        if (self)
            self->startDownload(track, true);
    });
    alert->show();
}

void BasicTrackMapResultViewController::startDownload(const KorvaTrackInfoPtr &track, bool withAttachments)
{
    // The loaded points go to the queue as they are, so the track is not fetched a second time.
    const KorvaTrackDataPtr data = m_trackDicionary.value(track->trackId());
    // Stored while the attachments question was open: there is nothing left to download.
    if (localCopy(track->trackId())) {
        fillCard();
        return;
    }
    if (data && data->trackInfo()) {
        data->trackInfo()->setTrackBackUpMarkStatus(kBackedUp);
        track->setSourceType(kSourceDownloaded);
    }
    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    // What is said is what the queue answers: a track it holds already is being downloaded
    // (queued by another screen, or by a tap while the question was open); only a refusal
    // for anything else is a failure.
    if (!queue.addDownloadTrackData(data, withAttachments) && !queue.isTrackInDownloadQueue(track->trackId())) {
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("下载失败")));
        return;
    }
    // Set also for a track the queue held already. A further download replaces it, which is why
    // didFinishDownloadForTask compares ids before it clears the field.
    m_downloadingTrackId = track->trackId();
    ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("正在下载...")));
}

void BasicTrackMapResultViewController::didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task,
                                                                 const QString &)
{
    // Every download the queue finishes is told here, also one another screen queued: the
    // card shown may be that track's.
    if (!task)
        return;
    // Only the two final states are handled; a task reported in any other state changes nothing
    // here.
    if (task->taskStatus() == DownloadTrackTaskInfo::Finished) {
        if (task->trackId() == m_downloadingTrackId)
            m_downloadingTrackId = 0;
        ViewProgress::stopLoading(messageView());
        ViewProgress::showMessageWithStatus(messageView(), KRLocalizedString(QStringLiteral("下载成功")), MessageStatus::Success);
        fillCard(); // a track now on the device offers no download
    } else if (task->taskStatus() == DownloadTrackTaskInfo::Failed) {
        if (task->trackId() == m_downloadingTrackId)
            m_downloadingTrackId = 0;
        ViewProgress::stopLoadingAnimated(messageView(), false);
        ViewProgress::showMessageWithStatus(messageView(), KRLocalizedString(QStringLiteral("下载失败")), MessageStatus::Failed);
    }
}

void BasicTrackMapResultViewController::collectTapped()
{
    const KorvaTrackInfoPtr track = currentTrack();
    if (!track || !checkLogin())
        return;
    // An earlier panel is closed before m_albumView is pointed at the new one, as the destructor
    // can dismiss only the one it knows.
    if (m_albumView)
        m_albumView->dismiss();
    auto *albumView = new AddTrackToAlbumView;
    albumView->setTrackIDs({track->trackId()});
    albumView->setAddTrackDelegate(this);
    m_albumView = albumView;
    albumView->show();
}

void BasicTrackMapResultViewController::collectTrackSuccess(bool success, const TrackAlbumDataPtr &album,
                                                            const std::optional<QString> &message)
{
    // On success the panel closes. On failure it stays open for another try, and the message is
    // shown only if there is one.
    if (success) {
        // The translated text carries a %@ marker, which arg() does not know, so it is replaced by
        // hand; without an album the name is left empty.
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("已成功收藏至专辑%@"))
                                                     .replace(QStringLiteral("%@"), album ? album->name : QString()));
        if (m_albumView)
            m_albumView->dismiss();
    } else if (message && !message->isEmpty()) {
        ViewProgress::showMessage(messageView(), *message);
    }
}

void BasicTrackMapResultViewController::navigateTapped()
{
    const KorvaTrackInfoPtr track = currentTrack();
    if (!track)
        return;
    // Navigation runs on the stored track, so points that are merely in the cache are not enough.
    // The info passed on is the stored one, whose store id startNavWithTrack compares.
    const KorvaTrackDataPtr local = localCopy(track->trackId());
    if (!local) {
        auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("请先将轨迹下载到本地")),
                                      KRLocalizedString(QStringLiteral("知道了")), QString());
        alert->show();
        return;
    }
    startNavWithTrack(local->trackInfo());
}

void BasicTrackMapResultViewController::startNavWithTrack(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    QPointer<BasicTrackMapResultViewController> self(this);
    // Used at once or after the question; it holds the track and tests that the screen is still
    // there.
    auto openSettings = [self, track] {
        if (self)
            NavigationRoutes::shared().openTrackNavigationSetup(self.data(), track);
    };
    NavigationManager &navigation = NavigationManager::sharedManager();
    if (navigation.status() != NavigationManager::Running) {
        openSettings();
        return;
    }
    const KorvaTrackInfoPtr navigated = navigation.localNavigationTrack();
    // If the track under way is this one, confirming only stops it; if it is another, or none is
    // known, confirming stops the navigation and then opens the settings for this track.
    const bool same = navigated && navigated->storeID() == track->storeID();
    UITrackAssistObject::presentAlert(
        KRLocalizedString(QStringLiteral("提示")),
        KRLocalizedString(same ? QStringLiteral("是否要取消本条轨迹的轨迹导航?") : QStringLiteral("是否结束当前的轨迹导航，并重新设置?")),
        {{KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}},
         {KRLocalizedString(QStringLiteral("确认")), platform::AlertAction::Style::Default,
          [same, openSettings](const platform::AlertAction &) {
              NavigationManager::sharedManager().stopNavigation();
              if (!same)
                  openSettings();
          }}});
}

void BasicTrackMapResultViewController::gotoTrackDetail(const KorvaTrackInfoPtr &track)
{
    // The detail is pushed onto the navigation controller, so without one a tap on the card does
    // nothing.
    if (!track || !navigationController())
        return;
    auto *detail = new CloudTrackDetailTransitionViewController;
    detail->trackDetailVC()->setTrackId(track->trackId());
    detail->trackDetailVC()->setThumbnail(CloudTrackInfo::thumbnail(*track));
    navigationController()->pushViewController(detail, true);
}

void BasicTrackMapResultViewController::attachClicked(platform::AnnotationView *view)
{
    if (view)
        openMarkPointOnMap(view->annotation());
}

void BasicTrackMapResultViewController::markPointClusterClicked(platform::AnnotationView *view)
{
    const auto cluster = view ? std::dynamic_pointer_cast<platform::ClusterAnnotation>(view->annotation()) : nullptr;
    // A cluster stands for several marks; its first member is opened, and the browser gets the
    // whole track with it.
    if (cluster && !cluster->members().empty())
        openMarkPointOnMap(cluster->members().front());
}

void BasicTrackMapResultViewController::openMarkPointOnMap(const platform::AnnotationPtr &annotation)
{
    const auto *shown = qobject_cast<const KRPointAnnotation *>(annotation.get());
    // Start, end and fixed markers are point annotations too, but have no entry in m_markOrigins,
    // so a tap on them ends here.
    if (!shown || !m_markOrigins.contains(shown->point().get()))
        return;
    const auto [mark, data] = m_markOrigins.value(shown->point().get());
    MarkBrowserRequest request;
    request.track = data;
    // The drawn copy is not in the track's list, so the stored mark is looked up; the list holds
    // pointers, and the match is by identity, not by coordinates.
    request.index = data->placeMarks().indexOf(mark);
    request.defaultPoint = mark;
    request.cloud = data->trackInfo() && data->trackInfo()->trackId() > 0;
    PointsRoutes::shared().openMarkBrowser(this, request);
}
