#pragma once

#include "Controls/Style/KitStyle.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Map/Annotation.h"
#include "Platform/Map/AnnotationView.h"

#include <QPointer>

#include <memory>

class KRMapView;
class PointInfoAnnotationView;
class QAbstractButton;
class QLabel;

// A tapped place on the main map. Type 3 is a place the user picked, whose callout also tells
// its distance from the user.
class PointInfoAnnotation : public platform::PointAnnotation
{
    Q_OBJECT
public:
    using platform::PointAnnotation::PointAnnotation;
    static constexpr int kPickedPlaceType = 3;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

private:
    int m_type = 0;
};

class PointInfoAnnotationViewDelegate
{
public:
    virtual ~PointInfoAnnotationViewDelegate() = default;
    // Index 0 is the callout itself; buttons report their tags.
    virtual void didClickedButtonAtIndex(PointInfoAnnotationView *view, unsigned index) = 0;
};

// The callout of a tapped place: its coordinates, its distance from the user and its address
// by reverse geocoding, above a pin standing on the place. The callout shifts sideways to stay
// inside the map. Only the answer to the latest address request is shown, so a late answer for
// an earlier place never lands in this callout.
class PointInfoAnnotationView : public platform::AnnotationView, public KRGeoCodeSearchDelegate
{
    Q_OBJECT
public:
    static constexpr double kWidth = 260;
    static constexpr double kHeight = 88;
    static constexpr double kCalloutHeight = KitStyle::kRowHeight;

    PointInfoAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                            QWidget *parent = nullptr);
    ~PointInfoAnnotationView() override;

    PointInfoAnnotationViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PointInfoAnnotationViewDelegate *delegate) { m_delegate = delegate; }

    void setupViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView);
    void updateDetailTextView();
    void calloutViewTapped();
    void buttonTapped(QAbstractButton *sender);
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *searcher, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;

    QLabel *longitudeLabel() const { return m_longitudeLabel; }
    QLabel *distanceLabel() const { return m_distanceLabel; }
    QLabel *latitudeLabel() const { return m_latitudeLabel; }
    QAbstractButton *calloutView() const { return m_callout; }
    // The queried place, WGS-84.
    platform::LocationCoordinate2D queriedCoordinate() const { return m_coordinate; }
    QString addressText() const { return m_address; }
    // Points the callout is moved right (negative: left) to stay inside the map.
    double calloutShift() const { return m_shift; }
    // The shift for a place at x in a map of that width.
    static double calloutShiftFor(double x, double mapWidth);
    KRGeoCodeSearch &geoCodeSearch() { return *m_search; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeCallout();

    QAbstractButton *m_callout = nullptr;
    QLabel *m_longitudeLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_latitudeLabel = nullptr;
    QWidget *m_pointer = nullptr;
    QWidget *m_pin = nullptr;
    std::unique_ptr<KRGeoCodeSearch> m_search;
    PointInfoAnnotationViewDelegate *m_delegate = nullptr;
    platform::LocationCoordinate2D m_coordinate;
    QString m_address;
    quint64 m_pendingRequest = 0;
    double m_shift = 0;
    bool m_showDistance = false;
};
