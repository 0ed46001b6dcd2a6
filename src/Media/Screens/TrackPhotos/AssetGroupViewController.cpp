/*
 * Lists photo albums with their photo count and newest picture, and passes a tapped album to the
 * delegate. setGroups fetches the counts and poster photos up front, and the rows read m_groups
 * and m_facts by the same index, so the two lists must stay equally long. A poster image is asked
 * for when its row is first built, kept in m_posters under the album's identifier, and shown by
 * reloading the table. setGroups may run before or after the view loads.
 */
#include "Media/Screens/TrackPhotos/AssetGroupViewController.h"

#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"

#include <QLabel>

namespace {

const QString kGroupCellId = QStringLiteral("Cell");

// Limiting the fetch to images keeps videos out of the count, and the descending order makes
// first() the newest photo.
platform::PhotoFetchOptions albumPhotosNewestFirst()
{
    platform::PhotoFetchOptions options;
    options.mediaType = platform::AssetMediaType::Image;
    options.creationDateDescending = true;
    return options;
}

} // namespace

AssetGroupViewController::AssetGroupViewController(QObject *parent) : KorvaViewController(parent) {}

AssetGroupViewController::~AssetGroupViewController()
{
    for (const platform::PhotoLibrary::RequestId id : std::as_const(m_requests))
        platform::PhotoLibrary::cancelImageRequest(id);
    // The table is a child of the view, not of this object, and may still exist here. Clearing
    // both pointers keeps it from calling a destroyed screen.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void AssetGroupViewController::setGroups(const QList<platform::PhotoCollection> &groups)
{
    m_groups = groups;
    m_facts.clear();
    for (const platform::PhotoCollection &group : groups) {
        const QList<platform::PhotoAsset> photos = platform::PhotoLibrary::fetchAssets(group, albumPhotosNewestFirst());
        // An empty album gets a count of 0 and a default asset, since first() must not be called
        // on an empty list; requestPoster skips assets that are not valid.
        m_facts.append({int(photos.size()), photos.isEmpty() ? platform::PhotoAsset() : photos.first()});
    }
    // Before viewDidLoad there is no table yet; it will read the stored groups once it gets its
    // data source.
    if (m_tableView)
        m_tableView->reloadData();
}

void AssetGroupViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::NavigationController *navigation = navigationController();
    // The back button is added only at the root of a presented stack. value(0) gives null for an
    // empty stack, which never equals this screen.
    if (navigation && navigation->viewControllers().value(0) == this && navigation->presentingViewController()) {
        QPointer<AssetGroupViewController> self(this);
        navigationItem()->setLeftBarButtonItem(AKBarButtonItem::backButtonItemWithTarget(this, [self] {
            if (self)
                self->backItemTapped();
        }));
    }
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setBackgroundColor(Qt::transparent);
    // No separator lines below the last album.
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // Gives the table its frame right away instead of waiting for the next layout pass.
    viewDidLayoutSubviews();
}

void AssetGroupViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
}

void AssetGroupViewController::backItemTapped()
{
    // Inside a navigation stack the whole stack is dismissed, not just this screen.
    platform::ViewController *shown = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    shown->dismissViewController(true);
}

int AssetGroupViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_groups.size());
}

platform::TableViewCell *AssetGroupViewController::cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kGroupCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kGroupCellId);
    const int row = indexPath.row;
    const platform::PhotoCollection &group = m_groups.at(row);
    cell->textLabel()->setText(group.title);
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(QString::number(m_facts.value(row).photos));
    // An album without a loaded poster yields a null image, which also clears the picture a reused
    // cell still had from another album.
    cell->imageView()->setImage(m_posters.value(group.identifier));
    requestPoster(row);
    return cell;
}

void AssetGroupViewController::requestPoster(int row)
{
    const platform::PhotoCollection &group = m_groups.at(row);
    const platform::PhotoAsset poster = m_facts.value(row).poster;
    if (!poster.isValid() || m_posters.contains(group.identifier))
        return;
    // Asked once per album; the empty image marks the question as asked.
    m_posters.insert(group.identifier, QImage());
    QPointer<AssetGroupViewController> self(this);
    // The identifier is captured rather than the row, because setGroups may reorder or replace the
    // albums before the answer comes.
    const QString key = group.identifier;
    m_requests.append(platform::PhotoLibrary::requestImage(
        poster, platform::PhotoImageSize::Thumbnail, QSize(2 * kPosterHeight, 2 * kPosterHeight),
        [self, key](const platform::PhotoImageResult &result) {
            // A degraded preview is passed over and the final image awaited. After a failure the
            // empty entry stays, so that album is not asked for again.
            if (!self || result.image.isNull() || result.degraded)
                return;
            // Shown 78 points high, one pixel a point, as the cell's image view lays it out.
            QImage poster = result.image.scaledToHeight(kPosterHeight, Qt::SmoothTransformation);
            poster.setDevicePixelRatio(1);
            self->m_posters.insert(key, poster);
            if (self->m_tableView)
                self->m_tableView->reloadData();
        }));
}

void AssetGroupViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The row is checked against the current groups before at(), which requires a valid index.
    if (indexPath.row < 0 || indexPath.row >= m_groups.size() || !m_delegate)
        return;
    m_delegate->didSelectGroup(this, m_groups.at(indexPath.row));
}
