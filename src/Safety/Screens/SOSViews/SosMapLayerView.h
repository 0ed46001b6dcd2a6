#pragma once

#include "Messaging/Services/Messages/AprsData.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Screens/SOSViews/SosAnnotationView.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class KRPolyline;
struct AprsDataDeletedNote;

// One watched sender: the record, and the pin and line the map owns.
struct SosDataSet
{
    std::shared_ptr<AprsHelp> sosData;
    std::weak_ptr<SosAnnotation> annotation;
    std::weak_ptr<KRPolyline> overlay;
};

// The SOS module of the main map: an arrival alerts the user (or, in the background, posts a
// local notification); watching a sender puts a pin at the distress position and a line from
// the user, redrawn as the user moves. Made by the main map for its whole life.
class SosMapLayerView : public QObject, public SosMapLayer, public SosAnnotationViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kInitialCapacity = 5;

    SosMapLayerView(KRMapView *mapView, std::function<void()> stopFollowing, QObject *parent = nullptr);
    ~SosMapLayerView() override;

    // The layer of the main map, while there is one.
    static SosMapLayerView *current();

    void sosMessageHandler(const std::shared_ptr<KorvaIMMessage> &message) override;
    platform::AnnotationView *viewForSosAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                   KRMapView *mapView) override;

    void processHelpData(const std::shared_ptr<AprsHelp> &record);
    void watchUserWithSosData(const std::shared_ptr<AprsHelp> &record);
    SosDataSet *sosDataSetForUserId(qint64 senderId, bool createIfNeeded);
    void removeSosView(const std::shared_ptr<AprsHelp> &record);
    void remvoeAllSosView();
    void sosAnnotationViewClearButtonTapped(SosAnnotationView *view) override;
    int watchedCount() const { return int(m_userSosDataDict.size()); }

    // "%@在你附近%d米遇险, 并发出求救信息"; the distance in metres, none without a position.
    static QString notificationText(const AprsHelp &record, std::optional<double> distance);
    // "%@在你附近%@遇险, 并发出求救信息" with the distance for speech (empty at 0 or unknown).
    static QString alertText(const AprsHelp &record, std::optional<double> distance);
    static std::optional<double> distanceToRecord(const AprsHelp &record);

private:
    void aprsDeleteHandle(const AprsDataDeletedNote &note);
    void sosUpdatedLocationHandler();
    std::shared_ptr<KRPolyline> lineTo(const platform::LocationCoordinate2D &mapTarget) const;
    platform::LocationCoordinate2D toMap(const platform::LocationCoordinate2D &gps) const;

    QPointer<KRMapView> m_mapView;
    std::function<void()> m_stopFollowing;
    QHash<qint64, SosDataSet> m_userSosDataDict;
};
