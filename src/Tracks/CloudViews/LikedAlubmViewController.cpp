/*
 * Lists the albums the user has liked, on top of AlbumListViewController, which does the loading
 * and the table. It adds a fresh load at each appearance and its own empty state.
 */
#include "Tracks/CloudViews/LikedAlubmViewController.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/List/TrackListImages.h"

namespace {
using platform::keytext::text;
} // namespace

LikedAlubmViewController::LikedAlubmViewController(QObject *parent)
    : AlbumListViewController(TrackAlbumData::LikedByUser, parent)
{
}

void LikedAlubmViewController::viewWillAppear(bool animated)
{
    AlbumListViewController::viewWillAppear(animated);
    LoadingViewHUD::showInView(view());
    // Starts through the refresh control when there is one, otherwise asks for page 1 directly.
    if (refreshControl() && tableView())
        refreshControl()->refreshControlDidStartLoading(tableView());
    else
        loadDataAtIndex(1);
}

void LikedAlubmViewController::updateEmptyState()
{
    if (!m_items.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    // Reached only when no albums are held.
    EmptyDataSetView::showInView(tableView(), TrackListImages::imageNamed(QStringLiteral("sad")), text("no_like_albums"));
}
