/*
 * Turns incoming distress records into an alert or a notification, and keeps a pin and a line on
 * the map for each sender the user chooses to watch. A message goes through sosMessageHandler to
 * processHelpData, and from the alert's button to watchUserWithSosData, which fills the table
 * keyed by sender id. Location updates redraw the lines; the clear button and deletion notes take
 * entries out again. The table holds pins and lines weakly, so the map decides how long they live.
 */
#include "Safety/Screens/SOSViews/SosMapLayerView.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Map/Kit/View/KRMapView.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/Device/LocalNotification.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

using platform::keytext::text;

// Views are created and dequeued under this one identifier; if the two differed, no view would be
// found for reuse.
const QString kSosAnnotationIdentifier = QStringLiteral("SosAnnotationView");

// The QPointer clears itself when the layer is destroyed, so current() then returns null rather
// than a stale pointer.
QPointer<SosMapLayerView> &currentSosLayer()
{
    static QPointer<SosMapLayerView> layer;
    return layer;
}

std::optional<platform::Location> sosHere()
{
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    return user ? user->location() : std::nullopt;
}

} // namespace

// ---- the layer

SosMapLayerView::SosMapLayerView(KRMapView *mapView, std::function<void()> stopFollowing, QObject *parent)
    : QObject(parent), m_mapView(mapView), m_stopFollowing(std::move(stopFollowing))
{
    m_userSosDataDict.reserve(kInitialCapacity);
    currentSosLayer() = this;
    platform::NotificationCenter &centre = platform::NotificationCenter::defaultCenter();
    centre.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &) { sosUpdatedLocationHandler(); });
    centre.observe<AprsDataDeletedNote>(this, [this](const AprsDataDeletedNote &note) { aprsDeleteHandle(note); });
}

SosMapLayerView::~SosMapLayerView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

SosMapLayerView *SosMapLayerView::current()
{
    return currentSosLayer();
}

std::optional<double> SosMapLayerView::distanceToRecord(const AprsHelp &record)
{
    const std::optional<platform::Location> here = sosHere();
    // Both ends are needed: the user's own location and at least one position in the record, of
    // which the first counts.
    if (!here || record.positions.isEmpty())
        return std::nullopt;
    return here->distanceFromLocation(record.positions.first());
}

QString SosMapLayerView::notificationText(const AprsHelp &record, std::optional<double> distance)
{
    // The distance loses its fraction, so 152.9 reads as 152; an unknown one reads as "?".
    return text("%@在你附近%d米遇险, 并发出求救信息")
        .replace(QStringLiteral("%@"), record.nickName)
        .replace(QStringLiteral("%d"), distance ? QString::number(qint64(*distance)) : QStringLiteral("?"));
}

QString SosMapLayerView::alertText(const AprsHelp &record, std::optional<double> distance)
{
    const QString distanceText = distance && *distance != 0 ? StringUtility::formatedStringFromDistance(float(*distance), true) : QString();
    QString message = text("%@在你附近%@遇险, 并发出求救信息");
    // Both placeholders look the same, so they are filled one at a time. The second search starts
    // behind the inserted name: with the name "A%@" put in at 0 it starts at 3, and the "%@" in
    // the name is not taken for the distance.
    const qsizetype first = message.indexOf(QStringLiteral("%@"));
    message.replace(first, 2, record.nickName);
    const qsizetype second = message.indexOf(QStringLiteral("%@"), first + record.nickName.size());
    if (second >= 0)
        message.replace(second, 2, distanceText);
    return message;
}

void SosMapLayerView::sosMessageHandler(const std::shared_ptr<KorvaIMMessage> &message)
{
    // A null message, or a body that is not a help record, ends here.
    const auto record = std::dynamic_pointer_cast<AprsHelp>(message ? message->body() : nullptr);
    if (!record)
        return;
    QPointer<SosMapLayerView> self(this);
    // The application state is read and the alert built on the main thread. The lambda shares
    // ownership of the record, but the layer may be gone by the time it runs.
    platform::Dispatch::asyncOnMain([self, record] {
        if (!self)
            return;
        if (platform::Application::sharedApplication().applicationState() != platform::Application::State::Active) {
            platform::LocalNotification::fire(notificationText(*record, distanceToRecord(*record)), QStringLiteral("default"));
            return;
        }
        self->processHelpData(record);
    });
}

void SosMapLayerView::processHelpData(const std::shared_ptr<AprsHelp> &record)
{
    auto *alert = new QXAlertView(text("求救"), alertText(*record, distanceToRecord(*record)), text("关注位置"), text("忽略"));
    QPointer<SosMapLayerView> self(this);
    // Watching sits on the alert's cancel action and ignoring on the other one, so swapping the
    // two handlers would reverse what the buttons do.
    alert->setCancelButtonAction([self, record](AlertView *) {
        if (self)
            self->watchUserWithSosData(record);
    });
    // Needs only the record, so ignoring works even after the layer has gone.
    alert->setOtherButtonAction([record](AlertView *) {
        VelmoraTeamDataManager::setAprsHelpOfIdAsIgnored(record->senderId, record->helpID);
    });
    alert->show();
}

platform::LocationCoordinate2D SosMapLayerView::toMap(const platform::LocationCoordinate2D &gps) const
{
    const KRMapSourcePtr source = m_mapView ? m_mapView->mapSource() : nullptr;
    // Without a map or a source the conversion is given coordinate system 0.
    return KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, source ? source->coordinateSystem() : 0);
}

std::shared_ptr<KRPolyline> SosMapLayerView::lineTo(const platform::LocationCoordinate2D &mapTarget) const
{
    const std::optional<platform::Location> here = sosHere();
    if (!here)
        return nullptr;
    // Only the user's own position is converted here; callers pass a target already in map
    // coordinates, and converting it again would shift it.
    return std::make_shared<KRPolyline>(KRPolyline::mapPointsForCoordinates({toMap(here->coordinate()), mapTarget}));
}

// The pointer returned leads into the hash, so it holds only until the next insert or removal;
// don't keep it across calls that change the table.
SosDataSet *SosMapLayerView::sosDataSetForUserId(qint64 senderId, bool createIfNeeded)
{
    auto it = m_userSosDataDict.find(senderId);
    if (it != m_userSosDataDict.end())
        return &it.value();
    if (!createIfNeeded)
        return nullptr;
    return &m_userSosDataDict.insert(senderId, SosDataSet{}).value();
}

void SosMapLayerView::watchUserWithSosData(const std::shared_ptr<AprsHelp> &record)
{
    if (!record || !m_mapView)
        return;
    if (AppNavigation *navigation = AppNavigation::current())
        navigation->backToMainMapView();
    // Marked before the checks below, so a record counts as read even when it has no position to
    // show.
    VelmoraTeamDataManager::markAprsHasRead(record);
    SosDataSet *set = sosDataSetForUserId(record->senderId, true);
    // A sender has one pin at a time: while it is still alive, watching again only centres the map
    // on it.
    if (const auto annotation = set->annotation.lock()) {
        m_mapView->setCenterCoordinate(annotation->coordinate(), true);
        return;
    }
    if (record->positions.isEmpty()) {
        m_userSosDataDict.remove(record->senderId); // nothing to show without a position
        return;
    }
    // Following the user has to stop first, or the map could be pulled away from the distress
    // position again.
    if (m_stopFollowing)
        m_stopFollowing();
    const platform::LocationCoordinate2D target = toMap(record->positions.first().coordinate());
    auto annotation = std::make_shared<SosAnnotation>(target, text("%@的遇险位置").replace(QStringLiteral("%@"), record->nickName));
    annotation->sosData = record;
    // The table entry holds the pin only weakly, so the map must take it before the local pointer
    // goes out of scope.
    m_mapView->addAnnotation(annotation);
    const std::shared_ptr<KRPolyline> line = lineTo(target);
    // Without a location of the user there is no line yet; sosUpdatedLocationHandler adds it once
    // one arrives.
    if (line)
        m_mapView->addOverlay(line);
    set->sosData = record;
    set->annotation = annotation;
    set->overlay = line;
    m_mapView->setCenterCoordinate(target, true);
}

void SosMapLayerView::sosUpdatedLocationHandler()
{
    if (!m_mapView || m_userSosDataDict.isEmpty())
        return;
    // Old lines are collected and taken off in one call before new ones are drawn, so no sender
    // ends up with two.
    KROverlayList old;
    for (const SosDataSet &set : std::as_const(m_userSosDataDict)) {
        if (const auto line = set.overlay.lock())
            old.append(line);
    }
    if (!old.isEmpty())
        m_mapView->removeOverlays(old);
    for (SosDataSet &set : m_userSosDataDict) {
        const auto annotation = set.annotation.lock();
        // The pin is gone from the map, so there is no target to draw a line to.
        if (!annotation)
            continue;
        const std::shared_ptr<KRPolyline> line = lineTo(annotation->coordinate());
        if (line)
            m_mapView->addOverlay(line);
        // Stored even when null, so an entry doesn't go on referring to the line just removed.
        set.overlay = line;
    }
}

void SosMapLayerView::removeSosView(const std::shared_ptr<AprsHelp> &record)
{
    if (!record)
        return;
    // Looks up without creating, so removing a sender who isn't watched leaves the table
    // unchanged.
    SosDataSet *set = sosDataSetForUserId(record->senderId, false);
    if (!set)
        return;
    if (m_mapView) {
        if (const auto annotation = set->annotation.lock())
            m_mapView->removeAnnotation(annotation);
        if (const auto line = set->overlay.lock())
            m_mapView->removeOverlay(line);
    }
    // Entries go by sender, so any record from that sender removes the pin, not just the one it
    // was made from.
    m_userSosDataDict.remove(record->senderId);
}

void SosMapLayerView::remvoeAllSosView()
{
    if (m_mapView) {
        for (const SosDataSet &set : std::as_const(m_userSosDataDict)) {
            if (const auto annotation = set.annotation.lock())
                m_mapView->removeAnnotation(annotation);
            if (const auto line = set.overlay.lock())
                m_mapView->removeOverlay(line);
        }
    }
    m_userSosDataDict.clear();
}

void SosMapLayerView::aprsDeleteHandle(const AprsDataDeletedNote &note)
{
    if (note.type != AprsData::kHelp)
        return;
    // A note with a packet concerns one sender; a note of the help type without one clears them
    // all.
    if (note.packet) {
        removeSosView(std::dynamic_pointer_cast<AprsHelp>(note.packet));
        return;
    }
    remvoeAllSosView();
}

void SosMapLayerView::sosAnnotationViewClearButtonTapped(SosAnnotationView *view)
{
    // This local pointer also keeps the pin alive during the removal, as removeSosView receives a
    // reference to the record stored inside it.
    const auto annotation = std::dynamic_pointer_cast<SosAnnotation>(view ? view->annotation() : nullptr);
    if (annotation)
        removeSosView(annotation->sosData);
}

platform::AnnotationView *SosMapLayerView::viewForSosAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                                KRMapView *mapView)
{
    const auto sos = std::dynamic_pointer_cast<SosAnnotation>(annotation);
    if (!sos || !mapView)
        return nullptr;
    auto *view = dynamic_cast<SosAnnotationView *>(mapView->dequeueReusableAnnotationViewWithIdentifier(kSosAnnotationIdentifier));
    if (view) {
        // A reused view still has the delegate set when it was created, so only the annotation
        // changes here; the title is refreshed below for both cases.
        view->setAnnotation(annotation);
    } else {
        view = new SosAnnotationView(annotation, kSosAnnotationIdentifier);
        view->setDelegate(this);
    }
    view->setupViewWithSosData(sos->sosData);
    return view;
}
