/*
 * Gives the search result screens their common behaviour as free functions that work on the
 * screen, results and views passed in and keep no state of their own. A page that arrives goes
 * through showPage, which updates the results first and the table after; a failed one goes through
 * finishPullControls. The remaining functions place the map button, size rows, open a track and
 * list the filter types.
 */
#include "Tracks/Screens/Discover/CloudTrackResultsTable.h"

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

#include <QPushButton>

namespace CloudTrackResultsTable {

void showMapButton(QPointer<QPushButton> &button, QWidget *view, QObject *receiver, const std::function<void()> &onClick)
{
    // The click is connected only when the button is made, so a later call moves and raises the
    // button but its receiver and onClick are ignored.
    if (!button) {
        button = new QPushButton(KRLocalizedString(QStringLiteral("地图")), view);
        button->setObjectName(QStringLiteral("search-map"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %2; color: white; border-radius: 22px;"
                                             " font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::Brand)));
        QObject::connect(button, &QPushButton::clicked, receiver, onClick);
    }
    const QSize size(44, 44);
    // Keeps 10 from the right edge and 20 from the bottom: a 375 by 600 view gives x 321, y 536.
    // The position is computed on each call, so call again after the view is resized.
    button->setGeometry(view->width() - 10 - size.width(), view->height() - 20 - size.height(), size.width(), size.height());
    button->show();
    button->raise();
}

double rowHeight(const KorvaTrackInfoPtr &track)
{
    const auto layout = track ? track->trackLayout() : nullptr;
    return layout ? layout->cellHeight() : 100;
}

bool showPage(UIBaseTableViewController *screen, CloudTrackSearchResults &results, quint64 page,
              const QList<KorvaTrackInfoPtr> &items)
{
    const bool taken = results.applyPage(page, items);
    // The spinner ends even when the results refuse the page; otherwise load-more would keep
    // turning after such a reply.
    if (screen->loadMoreControl()) {
        screen->loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(screen->tableView());
        screen->loadMoreControl()->korvaneLoadMoreControlDidLoadAll(results.reachEnd(), screen->tableView());
    }
    if (!taken)
        return false;
    screen->tableView()->reloadData();
    // The resting offset is minus the top inset: with an inset of 64, offset -64 puts the first
    // row just below it, while 0 would hide 64 of it.
    if (page == 1)
        screen->tableView()->setContentOffset(QPointF(0, -screen->tableView()->contentInset().top()));
    return true;
}

void finishPullControls(UIBaseTableViewController *screen)
{
    if (screen->refreshControl())
        screen->refreshControl()->refreshControlDidFinishedLoading(screen->tableView());
    if (screen->loadMoreControl())
        screen->loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(screen->tableView());
}

void showTrackDetail(platform::NavigationController *navigation, const KorvaTrackInfoPtr &track)
{
    // Checked before the detail screen is made, so nothing is left unowned when it cannot be
    // pushed.
    if (!track || !navigation)
        return;
    auto *detail = new CloudTrackDetailTransitionViewController;
    detail->trackDetailVC()->setTrackId(track->trackId());
    navigation->pushViewController(detail, true);
}

QVariantList trackTypeOptions()
{
    QVariantList items;
    for (int type : {0, 8, 1, 2, 3, 4, 5, 6, 7})
        items.append(type);
    return items;
}

} // namespace CloudTrackResultsTable
