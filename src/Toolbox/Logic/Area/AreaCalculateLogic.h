#pragma once

#include "Toolbox/Logic/Area/AreaDataAndUnitModel.h"

#include "Platform/Device/Location.h"

#include <QList>
#include <QPointF>
#include <QString>

// The decisions of the area screen, without widgets: which corner may be added, the area of
// the corners on the WGS-84 ellipsoid, the units and the texts of the result line.
namespace AreaCalculateLogic {

using Coordinate = platform::LocationCoordinate2D;

// What the crossing test says of a candidate corner.
enum CrossResult : int {
    NoCrossing = 0,
    // The new edge from the last corner meets an earlier edge: the corner is refused.
    NewEdgeCrosses = 1,
    // Only the closing edge back to the first corner meets an edge: the corner stays, no area.
    ClosingEdgeCrosses = 2,
};

// Above this many square metres the automatic unit is square kilometres.
constexpr double kSquareKilometreThreshold = 100000;

struct AreaUnit
{
    const char *name; // the localisation key
    double squareMetres;
};
// The nine units in the order of the unit screen's rows.
const QList<AreaUnit> &units();
// One row per unit for an area in square metres.
QList<AreaDataAndUnitModel> unitModels(double area);

// The area in square metres of the polygon through the WGS-84 corners (closed back to the
// first), with geodesic edges on the WGS-84 ellipsoid; 0 below three corners. Self-crossing
// rings are the caller's to refuse.
double getAreaWithPoints(const QList<Coordinate> &corners);

// corners and candidate in one system (the map's); see CrossResult.
CrossResult hasCrossLineWithNewPoint(const QList<Coordinate> &corners, const Coordinate &candidate);
// Whether segments a-b and c-d meet; touching and overlapping count.
bool isIntersectWithaaPoint(const Coordinate &a, const Coordinate &b, const Coordinate &c, const Coordinate &d);
// The cross product (p1 - p0) x (p2 - p0) with x the latitude and y the longitude.
double multWithPoint(const Coordinate &p1, const Coordinate &p2, const Coordinate &p0);
// Both components times 1000000, unrounded.
Coordinate changeCooedinateToIntCoordinate(const Coordinate &coordinate);

// "%.0fm" below 1000 m, "%.1fkm" from there on.
QString meterString(double metres);
// Whole degrees clockwise from the top of the screen from one view point to another (y down).
int bearingOnScreen(const QPointF &from, const QPointF &to);

QString getPromptLabNomalText();
QString continuePromptText();
QString crossingRefusedText();
// The result line: the area in the chosen unit (unit non-zero with a name), else in square
// kilometres above 100000 m² and square metres otherwise.
QString resultText(double area, double unit, const QString &unitString);

} // namespace AreaCalculateLogic
