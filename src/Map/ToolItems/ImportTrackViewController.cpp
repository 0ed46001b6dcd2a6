/*
 * Lists the tracks currently loaded on the map and lets the user locate one or take it off.
 * reloadTracks copies the list from the track store into m_tracks, which the table shows row by
 * row, so a row number is also an index into it. A tap goes to the delegate through
 * locateTrackAtIndex; a swipe goes to unloadTrackAtIndex, which updates the store, the map
 * overlays, the observers and the delegate.
 */
#include "Map/ToolItems/ImportTrackViewController.h"

#include "Controls/Extensions/ValueFormatting.h"
#include "Map/Data/KRMapViewData.h"
#include "Map/Screens/KorvaMapViewController.h"
#include "Map/ToolItems/CommonTrackSettingItem.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QLabel>

namespace {
const QString kCellId = QStringLiteral("ImportTrackCell");
}

ImportTrackViewController::ImportTrackViewController(QObject *parent) : platform::ViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("地图上的轨迹")));
}

ImportTrackViewController::~ImportTrackViewController()
{
    // Cleared so that a table outliving the controller can't call back into it.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

KorvaMapViewController *ImportTrackViewController::korvaMapViewContorller() const
{
    // Null when no controller is set or when the stored object is of another class.
    return qobject_cast<KorvaMapViewController *>(m_mapController.data());
}

void ImportTrackViewController::setKorvaMapViewContorller(KorvaMapViewController *controller)
{
    m_mapController = controller;
}

void ImportTrackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->registerClass(kCellId, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellId);
    });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // Comes last: the table exists by now, so the loaded tracks are shown at once.
    reloadTracks();
}

void ImportTrackViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void ImportTrackViewController::reloadTracks()
{
    // When the store answers no value, the list is simply empty.
    m_tracks = TrackDataManager::manager()->tracksLoadOnMap().value_or(QList<KorvaTrackInfoPtr>{});
    if (m_tableView)
        m_tableView->reloadData();
}

void ImportTrackViewController::locateTrackAtIndex(int index)
{
    // An index out of range or a missing delegate makes this a no-op; moving the map is left to
    // the delegate.
    if (index < 0 || index >= m_tracks.size() || !m_delegate)
        return;
    m_delegate->didSelecteTrack(this, m_tracks.at(index));
}

void ImportTrackViewController::unloadTrackAtIndex(int index)
{
    if (index < 0 || index >= m_tracks.size())
        return;
    // Taken out of the list first, so that the isEmpty() check and the reload below see the
    // remaining tracks. The local pointer keeps the track usable for the steps in between.
    const KorvaTrackInfoPtr track = m_tracks.takeAt(index);
    // The status must change before saveTrackRecord, or the store would keep the track as loaded
    // and reloadTracks could bring it back.
    track->setTrackLoadOnMapStatus(0);
    TrackDataManager::manager()->saveTrackRecord(track);
    KRMapViewData::removeTracksFromCommonOverlaysByCreateId({track->storeID()});
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
    // True while tracks remain: removing one of two passes true, removing the last passes false.
    if (m_delegate)
        m_delegate->updateSettingItemWithOn(this, !m_tracks.isEmpty());
    if (m_tableView)
        m_tableView->reloadData();
}

int ImportTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_tracks.size());
}

platform::TableViewCell *ImportTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    // at() needs a valid row, so whatever changes m_tracks must also reload the table, as
    // reloadTracks and unloadTrackAtIndex do.
    const KorvaTrackInfoPtr &track = m_tracks.at(indexPath.row);
    cell->textLabel()->setText(track->trackName());
    cell->detailTextLabel()->setText(StringUtility::formatedStringFromDistance(float(track->totalMileage())));
    return cell;
}

bool ImportTrackViewController::canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return true;
}

void ImportTrackViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                   const platform::IndexPath &indexPath)
{
    // Other editing styles are ignored. Deleting here only takes the track off the map; its record
    // is saved, not removed.
    if (style == platform::TableViewCell::EditingStyle::Delete)
        unloadTrackAtIndex(indexPath.row);
}

QString ImportTrackViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *,
                                                                                      const platform::IndexPath &)
{
    return KRLocalizedString(QStringLiteral("移除"));
}

void ImportTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                        const platform::IndexPath &indexPath)
{
    // Deselected without animation before the delegate is told, so the row doesn't stay
    // highlighted.
    tableView->deselectRowAtIndexPath(indexPath, false);
    locateTrackAtIndex(indexPath.row);
}
