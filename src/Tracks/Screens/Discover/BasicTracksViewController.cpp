/*
 * Runs the table side of a paged track list: held tracks become rows, the next page number is
 * worked out from their count, and the footer switches between blank, tip and retry button. A
 * pull, a load-more or a retry ends in startSearchAtPageIndex, which a subclass overrides to send
 * the request. Its reply belongs in applyPage, a failure in stopPullControls and
 * showLoadFailureIfEmpty. The request page decides whether a reply replaces or extends the list,
 * so it must be set before applyPage runs. Pull controls exist only after installDragControls,
 * hence the null checks around them.
 */
#include "Tracks/Screens/Discover/BasicTracksViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Tracks/Screens/CloudViews/TrackCell.h"

#include <QLabel>
#include <QPushButton>

BasicTracksViewController::BasicTracksViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

BasicTracksViewController::~BasicTracksViewController()
{
    // The table is a child of the view, so it can outlive this part of the object. Clearing both
    // links keeps it from calling back into a half-destroyed screen; the QPointer reads null if
    // the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

platform::TableView *BasicTracksViewController::tableView()
{
    // Called for its effect: viewDidLoad makes the table, so the view has to be loaded before the
    // member is read.
    view();
    return m_tableView;
}

void BasicTracksViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // A blank footer is the normal state. The tip and the retry button appear by replacing it, and
    // applyPage puts a blank one back.
    m_tableView->setTableFooterView(new QWidget);
}

void BasicTracksViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // Only the top edge moves, so the table loses the inset from its height: a view 700 high with
    // an inset of 64 gives a table at y 64, 636 high.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect().adjusted(0, topBarInset(this), 0, 0));
}

void BasicTracksViewController::installDragControls(const QString &refreshDateKey)
{
    // Going through tableView() loads the view if needed, so the controls get a real table.
    m_drag = std::make_unique<DragTableControls>(tableView(), refreshDateKey, this);
}

TrackAssistObject *BasicTracksViewController::trackAssistObject()
{
    // Made on first request with this screen as its delegate. The screen keeps ownership, so
    // callers must not delete the pointer.
    if (!m_assistObject)
        m_assistObject = std::make_unique<TrackAssistObject>(this);
    return m_assistObject.get();
}

platform::LocationCoordinate2D BasicTracksViewController::lastKnownUserCoordinate()
{
    const auto location = KRLocationService::sharedService().userLocation()->location();
    return location ? location->coordinate() : platform::LocationCoordinate2D{0, 0};
}

int BasicTracksViewController::topBarInset(platform::ViewController *screen)
{
    platform::NavigationController *navigation = screen->navigationController();
    // A page inside a container lies below the container's own bars.
    if (navigation && screen->parentViewController() != navigation)
        return 0;
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return 0;
    return platform::kStatusBarHeight + platform::kNavigationBarHeight;
}

qint64 BasicTracksViewController::pageIndex() const
{
    // Subtracting one before dividing keeps full pages right: 20 tracks give 19 / 10 + 1 = 2, so
    // load-more asks for page 3, while 21 tracks give 3. Without it, 20 tracks would count as 3
    // pages and page 3 would be skipped.
    return m_trackArray.isEmpty() ? 0 : (m_trackArray.size() - 1) / kPageSize + 1;
}

void BasicTracksViewController::haveNoSearchDataWithTips(const QString &tips)
{
    auto *footer = new QWidget;
    footer->resize(tableView()->size());
    auto *label = new QLabel(tips, footer);
    // tipsLabel() finds the label by this name, so both must change together.
    label->setObjectName(QStringLiteral("noSearchDataTips"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextSubtle)));
    label->setGeometry(0, (footer->height() - 30) / 2, view()->width(), 30);
    tableView()->setTableFooterView(footer);
}

QLabel *BasicTracksViewController::tipsLabel() const
{
    QWidget *footer = m_tableView ? m_tableView->tableFooterView() : nullptr;
    return footer ? footer->findChild<QLabel *>(QStringLiteral("noSearchDataTips")) : nullptr;
}

QPushButton *BasicTracksViewController::retryButton() const
{
    QWidget *footer = m_tableView ? m_tableView->tableFooterView() : nullptr;
    return footer ? footer->findChild<QPushButton *>(QStringLiteral("loadFailedRetry")) : nullptr;
}

void BasicTracksViewController::showLoadFailureIfEmpty()
{
    // With rows on screen a failure changes nothing here; the user keeps them and can pull again.
    if (!m_trackArray.isEmpty())
        return;
    // This replaces the footer, so it has to run before the footer is fetched to hold the button.
    haveNoSearchDataWithTips(KRLocalizedString(kLoadFailedText));
    QWidget *footer = tableView()->tableFooterView();
    auto *retry = new QPushButton(KRLocalizedString(QStringLiteral("重新加载")), footer);
    retry->setObjectName(QStringLiteral("loadFailedRetry"));
    // QString::arg fills the lowest-numbered marker first, so the font size goes to %1 and the
    // colour to both %2 markers, although %2 comes first in the text.
    retry->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; background: transparent;"
                                        " border: 1px solid %2; border-radius: 14px; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
    // Sits below the tip: in a footer 600 high the tip covers y 285 to 315 and the button starts
    // at 325.
    retry->setGeometry((view()->width() - 96) / 2, (footer->height() - 30) / 2 + 40, 96, 28);
    retry->show(); // the footer may already be on screen
    QPointer<BasicTracksViewController> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
        if (self)
            self->restartSearch();
    });
    // The list has no page to continue from, so load-more is hidden and the retry button asks for
    // page 1.
    if (m_drag)
        m_drag->setLoadMoreShown(false);
}

void BasicTracksViewController::stopPullControls()
{
    if (m_drag) {
        m_drag->stopRefreshing();
        m_drag->stopLoadingMore();
    }
}

void BasicTracksViewController::applyPage(const CloudTrackList &tracks, bool showsTipWhenEmpty)
{
    // Page 1 replaces the list, which serves a refresh as well as a first load; old rows stay
    // until the new ones are here.
    if (m_requestPage == 1)
        m_trackArray.clear();
    m_trackArray.append(tracks);
    // A full page means more may follow, a short one ends the list. With 20 tracks held, an empty
    // page 3 sets the end and shows no tip, because the list itself is not empty. A page longer
    // than kPageSize leaves the flag as it was.
    if (tracks.size() == kPageSize)
        m_reachEnd = false;
    else if (tracks.size() < kPageSize)
        m_reachEnd = true;
    tableView()->reloadData();
    if (m_trackArray.isEmpty() && showsTipWhenEmpty)
        haveNoSearchDataWithTips(KRLocalizedString(kNoTracksText));
    else
        tableView()->setTableFooterView(new QWidget);
    if (m_drag)
        m_drag->setLoadMoreShown(!m_reachEnd);
}

void BasicTracksViewController::restartSearch()
{
    // The rows go before the reload so that the table redraws empty, and pageIndex() falls to 0
    // until page 1 arrives.
    m_trackArray.clear();
    tableView()->reloadData();
    stopPullControls();
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    startSearchAtPageIndex(1);
}

int BasicTracksViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_trackArray.size());
}

platform::TableViewCell *BasicTracksViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<TrackCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("TrackCell")));
    if (!cell)
        cell = TrackCell::createCellFromNib();
    // value() yields a null track for a row outside the list, where at() would assert;
    // configureCell is then skipped, so overrides may dereference their track.
    const KorvaTrackInfoPtr track = m_trackArray.value(indexPath.row);
    cell->setTrackData(track);
    // Both are hidden before configureCell runs, so an override has the last word on how the row
    // looks.
    cell->spliter()->hide();
    cell->descriptionLabel()->hide();
    if (track)
        configureCell(cell, track);
    return cell;
}

void BasicTracksViewController::configureCell(TrackCell *, const KorvaTrackInfoPtr &) {}

void BasicTracksViewController::showDistanceInLikeButton(TrackCell *cell, const KorvaTrackInfoPtr &track)
{
    cell->likeButton()->show();
    cell->likeButton()->setIcon(QIcon());
    cell->likeButton()->setText(CloudTrackInfo::distanceFromUserString(*track));
}

double BasicTracksViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return TrackCell::heightFromTrack(m_trackArray.value(indexPath.row), false);
}

void BasicTracksViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Comes before the early return, so the row never stays highlighted when nothing opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaTrackInfoPtr track = m_trackArray.value(indexPath.row);
    if (!track || !navigationController())
        return;
    auto *detail = new CloudTrackDetailTransitionViewController;
    // As delegate, this screen hears of changes made in the detail through
    // cloudTrackDetailViewControllerUpdateTrackData.
    detail->trackDetailVC()->setDelegate(this);
    detail->trackDetailVC()->setTrackId(track->trackId());
    detail->trackDetailVC()->setThumbnail(CloudTrackInfo::thumbnail(*track));
    navigationController()->pushViewController(detail, true);
}

void BasicTracksViewController::cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *,
                                                                              const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    // Matches by track id and copies just the praise count into the held track, then reloads that
    // one row. The search stops at the first match, and an id no longer in the list changes
    // nothing.
    for (int row = 0; row < m_trackArray.size(); ++row) {
        if (m_trackArray.at(row)->trackId() != track->trackId())
            continue;
        CloudTrackInfo::setPraisedCount(*m_trackArray[row], CloudTrackInfo::praisedCount(*track));
        tableView()->reloadRowsAtIndexPaths({platform::IndexPath{0, row}});
        return;
    }
}

// The table reports scrolling to its delegate, this screen, so the three scroll methods pass the
// events on to the pull controls, which could not follow a drag without them.
void BasicTracksViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    if (m_drag)
        m_drag->scrollViewWillBeginDragging(scrollView);
}

void BasicTracksViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_drag)
        m_drag->scrollViewDidScroll(scrollView);
}

void BasicTracksViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    if (m_drag)
        m_drag->scrollViewDidEndDragging(scrollView);
}
