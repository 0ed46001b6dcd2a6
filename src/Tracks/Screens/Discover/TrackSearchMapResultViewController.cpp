/*
 * Shows the results of a track search on the map and fetches further pages of the same search.
 * viewDidLoad settles the page size and the first item, and for a search around a point it marks
 * that point. searchPageAtIndex then sends one request at a time, chosen by the search type, and
 * its completion hands over to the response or the failure handler. A good page goes into the
 * shared results, after which the items are reloaded and the page's first item becomes current. A
 * one-time swipe guide lies over the navigation view and is removed when the screen goes.
 */
#include "Tracks/Screens/Discover/TrackSearchMapResultViewController.h"

#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Map/Annotation.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcSearchMap, "pendari.tracks.searchmap")

namespace {

constexpr qint64 kDefaultPageSize = 10;

} // namespace

TrackSearchMapResultViewController::TrackSearchMapResultViewController(QObject *parent)
    : BasicTrackMapResultViewController(parent)
{
}

TrackSearchMapResultViewController::~TrackSearchMapResultViewController()
{
    // The guide sits on the navigation controller's view, not on this screen's, so it has to be
    // removed here. Calling deleteLater again after viewDidDisappear does no harm, and the
    // QPointer is null once the guide is gone.
    if (m_guideView)
        m_guideView->deleteLater();
}

void TrackSearchMapResultViewController::viewDidLoad()
{
    BasicTrackMapResultViewController::viewDidLoad();
    // A missing key reads as 0 and so falls under the refusal below too.
    m_pageSize = m_paramsDictionary.value(QStringLiteral("pageSize")).toLongLong();
    // A page size that is not positive would divide by zero and never end a list; such a
    // request is refused and the screen pages in tens.
    if (m_pageSize <= 0) {
        qCWarning(lcSearchMap) << "refused page size" << m_pageSize << "- paging in tens";
        m_pageSize = kDefaultPageSize;
    }
    // A last page that isn't full means the search has no more. With a page size of 10, 23 results
    // leave 3 over and the end is known; 20 results leave it open, and an empty reply to the next
    // request settles it. The page size must be made positive before this division.
    if (!results()->isEmpty() && results()->size() % m_pageSize != 0)
        results()->setReachEnd(true);
    showBottomPanel();
    setCurrentItemIndex(qint64(m_defaultItemIndex));
    showGuide();
    // Latitude 0 is the field's initial value and is taken as no point given.
    if (m_searchType == AroundPoint && m_searchCoordinate.latitude != 0 && mapView()) {
        const quint32 system = mapView()->mapSource() ? mapView()->mapSource()->coordinateSystem() : 0;
        // The search point is a GPS coordinate and has to be converted to the system of the
        // current map source, or the marker could sit beside the place.
        const auto marker = std::make_shared<platform::PointAnnotation>(
            KRLocationConverter::mapCoordinateFromGpsCoordinate(m_searchCoordinate, system));
        mapView()->addAnnotation(marker);
        m_hasSearchPoint = true;
    }
}

void TrackSearchMapResultViewController::viewDidAppear(bool animated)
{
    BasicTrackMapResultViewController::viewDidAppear(animated);
    // The guide is built while the view loads, before the push raises this screen and the
    // bar over everything on the navigation view; bring it back on top.
    if (auto *guide = qobject_cast<GuideMainView *>(m_guideView.data()))
        guide->showGuideView();
}

void TrackSearchMapResultViewController::viewDidDisappear(bool animated)
{
    BasicTrackMapResultViewController::viewDidDisappear(animated);
    if (m_guideView)
        m_guideView->deleteLater();
}

void TrackSearchMapResultViewController::showGuide()
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Without a navigation controller there is no view to lie on; returning before the key is
    // stored leaves the guide to be shown another time.
    if (defaults.objectForKey(kGuideKey).toBool() || !navigationController())
        return;
    QWidget *host = navigationController()->view();
    const int w = host->width(), h = host->height();
    auto *guide = new GuideMainView;
    guide->setFatherView(host);
    guide->setObjectName(QStringLiteral("slideGuide"));
    // Two hints side by side with 10 at the outer edges. At a width of 375 each is 167 wide and 83
    // high, the first starting at x 10 and the second at 375 - 10 - 167 = 198.
    const int hintWidth = (w - 40) / 2;
    const int hintHeight = hintWidth / 2;
    auto *right = new QLabel(KRLocalizedString(QStringLiteral("向右滑动")));
    right->setObjectName(QStringLiteral("Guide_slide_to_right"));
    right->setAlignment(Qt::AlignCenter);
    right->setStyleSheet(QStringLiteral("color: white; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)));
    guide->addShowView(right, QRect(10, h - 30 - hintHeight, hintWidth, hintHeight));
    auto *left = new QLabel(KRLocalizedString(QStringLiteral("向左滑动")));
    left->setObjectName(QStringLiteral("Guide_slide_to_left"));
    left->setAlignment(Qt::AlignCenter);
    left->setStyleSheet(right->styleSheet());
    guide->addShowView(left, QRect(w - 10 - hintWidth, h - 30 - hintHeight, hintWidth, hintHeight));
    auto *ok = new QPushButton(KRLocalizedString(QStringLiteral("我知道了")));
    // The button only looks like one: clicks pass through it to the widget below.
    ok->setAttribute(Qt::WA_TransparentForMouseEvents);
    ok->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 5px; border: none; }").arg(Palette::css(TracksStyle::searchTip())));
    guide->addShowView(ok, QRect(w / 3, h - 60, w / 3, 40));
    guide->showGuideView();
    // Kept so that viewDidAppear can raise the guide again and the screen can delete it on
    // leaving.
    m_guideView = guide;
    defaults.setBool(true, kGuideKey);
}

void TrackSearchMapResultViewController::searchPageAtIndex(quint64 page)
{
    // The results are shared with the list, so the next page is always the one after the last
    // page held, whichever screen fetched it; nothing is skipped or fetched twice.
    Q_UNUSED(page);
    // A call during a running request is dropped, not queued, so two requests can't fetch the same
    // next page.
    if (m_searching)
        return;
    const quint64 next = results()->nextPage();
    const QString key = m_paramsDictionary.value(QStringLiteral("key")).toString();
    const qint64 userId = m_paramsDictionary.value(QStringLiteral("userId")).toLongLong();
    const qint64 areaId = m_paramsDictionary.value(QStringLiteral("areaId")).toLongLong();
    const qint8 trackType = qint8(m_paramsDictionary.value(QStringLiteral("trackType")).toInt());
    const qint32 sortType = m_paramsDictionary.value(QStringLiteral("sortType")).toInt();
    // The reply may arrive after the screen is deleted; the QPointer is then null and the reply is
    // ignored.
    QPointer<TrackSearchMapResultViewController> self(this);
    auto completion = [self](qint32 code, const QString &error, quint64 pageIndex,
                             const std::optional<QList<KorvaTrackInfoPtr>> &items) {
        if (!self)
            return;
        // Lowered on success and failure alike and before the handlers run, otherwise later page
        // requests would be turned away.
        self->m_searching = false;
        // A successful reply without a list is passed on as an empty one, which counts as the end
        // of the results.
        if (code == 0)
            self->searchTrackResponseItems(items.value_or(QList<KorvaTrackInfoPtr>{}), pageIndex);
        else
            self->searchTrackFailureWithErrCode(code, error);
    };
    m_searching = true;
    switch (m_searchType) {
    case ByKeyword:
        results()->searchAssistObject().searchTrackByKey(key, userId, areaId, quint32(trackType), quint32(sortType), 1, next,
                                               quint64(m_pageSize), completion);
        break;
    case AroundPoint: {
        // This search sends the name, the track type and the point, but not the sort type, user or
        // area from the parameters.
        TrackSearchInfo info;
        info.ambitus = 1;
        info.latitude = m_searchCoordinate.latitude;
        info.longtitude = m_searchCoordinate.longitude;
        info.name = key;
        info.trackTypeId = trackType;
        results()->searchAssistObject().searchTrackWithPageInfo(pageinfoWithPageIndex(qint16(next), qint16(m_pageSize)), info, completion);
        break;
    }
    // setSearchType doesn't check its value, so every type other than 0 and 1 ends up as a search
    // between the two fixed points.
    default:
        results()->searchAssistObject().searchTrackByStartAndEndPosition(
            fixedStartCoordinate().latitude, fixedStartCoordinate().longitude, fixedEndCoordinate().latitude,
            fixedEndCoordinate().longitude, quint32(trackType), quint32(sortType), 1, next, quint64(m_pageSize), completion);
        break;
    }
    ViewControllerProgress::startLoading(this);
}

void TrackSearchMapResultViewController::searchTrackResponseItems(const QList<KorvaTrackInfoPtr> &items, quint64 page)
{
    ViewControllerProgress::stopLoading(this);
    if (items.isEmpty()) {
        results()->setReachEnd(true);
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("没有更多搜索结果了")));
        return;
    }
    // Read before applyPage, which may fill the list.
    const bool wasEmpty = results()->isEmpty();
    // When the page isn't taken, the shown items and the current index stay as they were.
    if (!results()->applyPage(page, items))
        return;
    reloadItems();
    // Pages count from 1 and items from 0, so page 3 with a size of 10 starts at index 20.
    const qint64 firstOfPage = qint64(results()->currentPage() - 1) * m_pageSize;
    // For the very first page the target is 0, which the current index may already be; wasEmpty
    // makes sure the item is still set now that there is one.
    if (wasEmpty || firstOfPage != currentItemIndex())
        setCurrentItemIndex(firstOfPage);
}

// The results stay untouched, so the next call asks for the same page again. The code is not used,
// and a failure without a message ends silently.
void TrackSearchMapResultViewController::searchTrackFailureWithErrCode(qint32, const QString &errMsg)
{
    ViewControllerProgress::stopLoading(this);
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(messageView(), errMsg);
}

bool TrackSearchMapResultViewController::navigationControllerShouldPopBack()
{
    // The delegate is told before the pop, while this screen still exists; true lets the pop go
    // ahead.
    if (m_delegate)
        m_delegate->trackSearchMapResultViewControllerWillDisappear(this);
    return true;
}
