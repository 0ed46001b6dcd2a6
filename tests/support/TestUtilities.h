#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>

class QWidget;

namespace testing_support {

// Spins the event loop until predicate holds or timeoutMs passes; true if it held.
// The default bound is only reached when a test fails: on two cores shared with a build, a
// download or a screen's first load can take several seconds of wall time, so the bound is wide.
bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = 30000);

// Renders widget to <build>/test-output/<name>.png and returns the path (empty on failure).
QString renderToPng(QWidget &widget, const QString &name);
// The same, returning the picture written, for checks of what it shows (null on failure).
QImage renderPicture(QWidget &widget, const QString &name);
// What a picture of root shows at a point of view, a widget inside root (points).
QColor colourAt(const QImage &picture, const QWidget &root, const QWidget &view, const QPointF &inView);
// The share, 0 to 1, of the pixels over view in a picture of root that are within tolerance of
// colour in every channel.
double shareOfColour(const QImage &picture, const QWidget &root, const QWidget &view, const QColor &colour,
                     int tolerance = 24);
// Whether two colours are within tolerance of each other in every channel.
bool closeColours(const QColor &a, const QColor &b, int tolerance = 24);

// Before the application object of a test program (the test main calls it): the engine's process set-up, and every address
// but the loopback ones sent to a dead end, so that no page reaches the network.
void prepareWebEngine();

// Folder under the build tree for files a test leaves to be looked at.
QString testOutputFolder();

// A sine tone as signed 16-bit little-endian mono samples, at half of full scale.
QByteArray toneSamples(double hertz, int milliseconds, int sampleRate = 8000);
// Root mean square of signed 16-bit little-endian samples; 0 for none.
double rootMeanSquare(const QByteArray &samples);

} // namespace testing_support
