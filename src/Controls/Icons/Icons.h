#pragma once

#include "Controls/Icons/IconId.h"
#include "Controls/Style/Palette.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// The one icon registry. Every picture the application shows is an IconId declared once in
// IconTable.inc with its source (a Material Design glyph, a bootstrap SVG or a drawing of our
// own) and its default palette role. Images are drawn at `points` with `dpr` pixels a point, so
// their device-independent size is the point size asked for; they are cached.
namespace Icons {

enum class Source { Mdi, Bootstrap, Drawing };

// Draws an own picture into a transparent image of `pixels` (the points asked for × dpr), in
// the tint where it uses one (a drawing in fixed colours may ignore it), and gives it the
// device pixel ratio dpr.
using Drawing = std::function<QImage(QSize pixels, const QColor &tint, qreal dpr)>;

QImage image(IconId id, int points = 24);
QImage image(IconId id, int points, PaletteRole tint, qreal dpr = 2);
// For the few places that tint with a data colour (a track's colour, a point kind's colour).
QImage image(IconId id, int points, const QColor &tint, qreal dpr = 2);
// Pictures that are not square (a drawing's own proportions, a glyph centred in a wider box).
QImage image(IconId id, QSize points, const QColor &tint, qreal dpr = 2);
QImage image(IconId id, QSize points, PaletteRole tint, qreal dpr = 2);

// The id a name from data answers to (a Parts image name such as "sport_3" or "poi_2.png";
// a trailing ".png" is ignored). An unknown name gives *ok = false and IconId::Missing.
IconId idForName(const QString &partsName, bool *ok = nullptr);
// For names that arrive at run time: the icon in its default tint, or a null image for an
// unknown name (logged once a name).
QImage imageForName(const QString &partsName, int points = 24, qreal dpr = 2);
QImage imageForName(const QString &partsName, int points, const QColor &tint, qreal dpr = 2);

// An own drawing for a Drawing id; the subsystem that owns the drawing registers it at
// start-up or through a static Registrar in its .cpp. A later call replaces an earlier one.
void registerDrawing(IconId id, Drawing drawing);
struct Registrar {
    Registrar(IconId id, Drawing drawing) { registerDrawing(id, std::move(drawing)); }
};

// Any image's shape filled with one colour (a template image tinted).
QImage tinted(const QImage &image, const QColor &color);
// A drawing made at its own size, scaled into `pixels` keeping its proportions and centred,
// with the device pixel ratio dpr: for a Drawing that wraps an older fixed-size drawing.
QImage fitted(const QImage &image, QSize pixels, qreal dpr);

// What the table says, for the registry's tests and the picture sheet.
QList<IconId> allIds();
QString idName(IconId id);
QStringList partsNames(IconId id);
Source source(IconId id);
PaletteRole defaultRole(IconId id);
// Names the table gives to more than one id; empty when the table is sound.
QStringList namesMappedTwice();

} // namespace Icons
