#include "Toolbox/Logic/Area/AreaCalculateLogic.h"

#include "Platform/Foundation/Localization.h"

#include <algorithm>
#include <cmath>

namespace AreaCalculateLogic {

namespace {

// WGS-84.
constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// q of the authalic latitude (Snyder, Map Projections, 3-12) for sin(latitude).
double authalicQ(double sinLatitude)
{
    const double e = std::sqrt(kEccentricitySquared);
    const double es = e * sinLatitude;
    return (1 - kEccentricitySquared)
           * (sinLatitude / (1 - es * es) - std::log((1 - es) / (1 + es)) / (2 * e));
}

struct AuthalicSphere
{
    double qPole = authalicQ(1);
    double radiusSquared = kSemiMajorAxis * kSemiMajorAxis * qPole / 2;
};

const AuthalicSphere &authalicSphere()
{
    static const AuthalicSphere sphere;
    return sphere;
}

// The ellipsoid maps onto the authalic sphere keeping every area, so the polygon's area is
// that of its image there. Over the few kilometres a user lays out by hand, a geodesic's image
// and the great circle through the same ends are apart by far less than a millimetre.
double authalicLatitude(double latitudeDegrees)
{
    const double ratio = authalicQ(std::sin(radians(latitudeDegrees))) / authalicSphere().qPole;
    return std::asin(std::clamp(ratio, -1.0, 1.0));
}

// The signed area on the unit sphere between the north pole and the great-circle edge from
// (b1, l1) to (b2, l2): the spherical excess of that triangle, eastward positive. tan of half
// the colatitude keeps it exact for small edges and across the antimeridian.
double poleTriangleExcess(double b1, double l1, double b2, double l2)
{
    const double t = std::tan((M_PI / 2 - b1) / 2) * std::tan((M_PI / 2 - b2) / 2);
    const double dl = l2 - l1;
    return 2 * std::atan2(t * std::sin(dl), 1 + t * std::cos(dl));
}

} // namespace

const QList<AreaUnit> &units()
{
    static const QList<AreaUnit> table{
        {"平方千米(Km²)", 1000000},   {"亩(mu)", 666.6666667},       {"顷(qing)", 66666.6666667},
        {"公顷(ha)", 10000},          {"平方米(m²)", 1},             {"英亩(acre)", 4046.8564224},
        {"平方英里(mi²)", 2589988.110336}, {"平方英尺(ft²)", 0.092903}, {"平方码(yd²)", 0.8361274},
    };
    return table;
}

QList<AreaDataAndUnitModel> unitModels(double area)
{
    QList<AreaDataAndUnitModel> models;
    for (const AreaUnit &u : units())
        models.append(AreaDataAndUnitModel(area, u.squareMetres, KRLocalizedString(QString::fromUtf8(u.name))));
    return models;
}

double getAreaWithPoints(const QList<Coordinate> &corners)
{
    if (corners.size() < 3)
        return 0;
    double excess = 0;
    const Coordinate *previous = &corners.last();
    double b1 = authalicLatitude(previous->latitude);
    for (const Coordinate &corner : corners) {
        const double b2 = authalicLatitude(corner.latitude);
        excess += poleTriangleExcess(b1, radians(previous->longitude), b2, radians(corner.longitude));
        b1 = b2;
        previous = &corner;
    }
    return std::abs(excess) * authalicSphere().radiusSquared;
}

Coordinate changeCooedinateToIntCoordinate(const Coordinate &coordinate)
{
    return {coordinate.latitude * 1000000, coordinate.longitude * 1000000};
}

double multWithPoint(const Coordinate &p1, const Coordinate &p2, const Coordinate &p0)
{
    // x is the latitude, y the longitude.
    return (p1.longitude - p0.longitude) * (p2.latitude - p0.latitude)
           - (p2.longitude - p0.longitude) * (p1.latitude - p0.latitude);
}

bool isIntersectWithaaPoint(const Coordinate &a0, const Coordinate &b0, const Coordinate &c0, const Coordinate &d0)
{
    const Coordinate a = changeCooedinateToIntCoordinate(a0);
    const Coordinate b = changeCooedinateToIntCoordinate(b0);
    const Coordinate c = changeCooedinateToIntCoordinate(c0);
    const Coordinate d = changeCooedinateToIntCoordinate(d0);
    // Apart when the bounding boxes are.
    if (std::max(a.longitude, b.longitude) < std::min(c.longitude, d.longitude)
        || std::max(a.latitude, b.latitude) < std::min(c.latitude, d.latitude)
        || std::max(c.longitude, d.longitude) < std::min(a.longitude, b.longitude)
        || std::max(c.latitude, d.latitude) < std::min(a.latitude, b.latitude))
        return false;
    // C and D on one side of AB, or A and B on one side of CD; a zero product (touching) meets.
    if (multWithPoint(c, b, a) * multWithPoint(b, d, a) < 0)
        return false;
    return multWithPoint(a, d, c) * multWithPoint(d, b, c) >= 0;
}

CrossResult hasCrossLineWithNewPoint(const QList<Coordinate> &corners, const Coordinate &candidate)
{
    const qsizetype n = corners.size();
    if (n < 3)
        return NoCrossing;
    // The new edge against every edge but the one it continues.
    for (qsizetype i = 1; i <= n - 2; ++i) {
        if (isIntersectWithaaPoint(corners[n - 1], candidate, corners[i - 1], corners[i]))
            return NewEdgeCrosses;
    }
    // The closing edge against every edge but the two it meets.
    for (qsizetype i = 1; i <= n - 2; ++i) {
        if (isIntersectWithaaPoint(candidate, corners[0], corners[i], corners[i + 1]))
            return ClosingEdgeCrosses;
    }
    return NoCrossing;
}

QString meterString(double metres)
{
    if (metres >= 1000)
        return QString::asprintf("%.1fkm", metres / 1000);
    return QString::asprintf("%.0fm", metres);
}

int bearingOnScreen(const QPointF &from, const QPointF &to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    double degrees = 0;
    if (dx > 0)
        degrees = 90 + std::atan(dy / dx) * 180 / M_PI;
    else if (dx < 0)
        degrees = 270 + std::atan(dy / dx) * 180 / M_PI;
    else if (dy > 0)
        degrees = 180; // straight below; straight above and the same point read 0
    return int(degrees);
}

QString getPromptLabNomalText()
{
    return KRLocalizedString(QStringLiteral("拖动地图，点击图标或“添加”确定点(至少3个点)"));
}

QString continuePromptText()
{
    return KRLocalizedString(QStringLiteral("请继续绘制，保证所有实线不相交"));
}

QString crossingRefusedText()
{
    return KRLocalizedString(QStringLiteral("不可绘制相交的线段"));
}

QString resultText(double area, double unit, const QString &unitString)
{
    double value = area;
    QString name;
    if (unit != 0 && !unitString.isEmpty()) {
        value = area / unit;
        name = unitString;
    } else if (area > kSquareKilometreThreshold) {
        value = area / 1000000;
        name = KRLocalizedString(QStringLiteral("平方千米(Km²)"));
    } else {
        name = KRLocalizedString(QStringLiteral("平方米(m²)"));
    }
    return QString::asprintf("%.3f ", value) + name + QStringLiteral("    >");
}

} // namespace AreaCalculateLogic
