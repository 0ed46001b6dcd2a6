#pragma once

#include "Map/Screens/MapStyle.h"
#include "Platform/Map/AnnotationView.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <optional>

class QLabel;

// The user's marker on every map: an arrow that tells moving from standing and followed from
// free, a compass ring, and a translucent circle as large as the fix's accuracy at the map's
// scale. The map feeds it the moving state, the following state and the scale.
//
// The widget reaches kHitSlop past the drawn marker on every side, so that a touch that
// close still lands on it. The accuracy circle is far larger than the marker and must not
// take the map's touches, so it is a sibling widget under the marker that follows it.
class UserCompassAnnotationView : public platform::AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kAccuracyLayerSide = 300;
    static constexpr double kMinShownAccuracy = 10;
    static constexpr double kMaxShownAccuracy = 2000;
    static constexpr double kHitSlop = 10;
    static inline const QColor kAccuracyFillColor = MapStyle::accuracyFill();

    class AccuracyLayer;

    UserCompassAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                              QWidget *parent = nullptr);
    ~UserCompassAnnotationView() override;

    // 60 points square on screens wider than 400 points, 54 wider than 330, else 44.
    static double markerSideForScreenWidth(double screenWidth);
    double markerSide() const { return m_markerSide; }
    // The drawn marker inside the widget.
    QRectF markerRect() const;

    // The two image views filling the marker (aspect-fit pictures), the ring above the arrow.
    QLabel *arrowView() const { return m_arrowView; }
    QLabel *compassView() const { return m_compassView; }
    // The name of the arrow shown now; empty for none.
    QString arrowImageName() const { return m_arrowImageName; }

    // Made on first use.
    AccuracyLayer *accuracylayer();
    bool hasAccuracylayer() const { return !m_accuracyLayer.isNull(); }

    bool movingMode() const { return m_movingMode; }
    void setMovingMode(bool moving);
    bool following() const { return m_following; }
    void setFollowing(bool following);
    qint64 defaultIconType() const { return m_defaultIconType; }
    void setDefaultIconType(qint64 type);
    qint64 movingIconType() const { return m_movingIconType; }
    void setMovingIconType(qint64 type);

    void updateUserArrowIcon();
    // Image names for the icon types; empty when the type has no image.
    QString defaultUserIcon() const;
    QString movingUserIcon() const;
    // How often the arrow was chosen again.
    quint64 iconReloadCount() const { return m_iconReloads; }

    // metersPerPoint of the map; the accuracy comes from the location service's user location.
    void updateAccuracylayerWithMapScale(double metersPerPoint);
    // The circle's radius in points, none when an accuracy of that many metres shows none.
    static std::optional<double> accuracyRadius(double accuracyMeters, double metersPerPoint);

    // Within kHitSlop of the marker, in the widget's coordinates.
    bool hitTest(const QPointF &point) const;

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(QLabel *view, const QString &name);
    void placeAccuracyLayer();

    double m_markerSide = 44;
    QLabel *m_arrowView = nullptr;
    QLabel *m_compassView = nullptr;
    QPointer<AccuracyLayer> m_accuracyLayer;
    bool m_accuracyShown = false; // the last fix's accuracy asked for a circle
    QString m_arrowImageName;
    bool m_movingMode = false;
    bool m_following = false;
    qint64 m_defaultIconType = 0;
    qint64 m_movingIconType = 0;
    quint64 m_iconReloads = 0;
};

// The translucent accuracy circle on a canvas of at least kAccuracyLayerSide; it ignores touches.
class UserCompassAnnotationView::AccuracyLayer : public QWidget
{
    Q_OBJECT
public:
    explicit AccuracyLayer(QWidget *parent = nullptr);

    QColor fillColor() const { return kAccuracyFillColor; }
    // A circle of radius points centred in the layer.
    void setCircleRadius(double radius);
    double circleRadius() const { return m_radius; }
    QPainterPath path() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius = 0;
};
