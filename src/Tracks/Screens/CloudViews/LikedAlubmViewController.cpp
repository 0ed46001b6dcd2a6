/*
 * Builds on the shared album list, asking it for liked albums, restarting the load on appearance
 * and choosing the picture and text for an empty list.
 */
#include "Tracks/Screens/CloudViews/LikedAlubmViewController.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Platform/Foundation/Localization.h"
#include "Controls/Icons/Icons.h"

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
    // The refresh control starts the load where one exists; without it or a table, page 1 is
    // requested directly.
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
    EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), text("no_like_albums"));
}
