/*
 * Helpers for tests that wait on the event loop, check what widgets draw, work with audio samples
 * or load web pages. A picture from renderPicture goes to colourAt or shareOfColour, which both
 * use pixelsOf to turn widget coordinates into pixels and leave the comparison to closeColours.
 * toneSamples and rootMeanSquare share one sample format, so one can make input and the other
 * measure output. prepareWebEngine works through environment variables and has to run before the
 * application object exists.
 */
#include "support/TestUtilities.h"

#include "support/Waits.h"

#include "Platform/Device/WebView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <cmath>

namespace testing_support {

bool waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    const WaitScope scope;
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        // One last look after the deadline, so that a state reached during the final round still
        // counts. The predicate runs many times and should bear repetition.
        if (deadline.hasExpired())
            return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deleteLater() deletions pending, so a predicate waiting for an
        // object to go would not see it happen without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

QString testOutputFolder()
{
    const QString folder = QStringLiteral(PENDARI_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder;
}

QString renderToPng(QWidget &widget, const QString &name)
{
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        widget.ensurePolished();
    const QString path = QDir(testOutputFolder()).filePath(name + QStringLiteral(".png"));
    QDir().mkpath(QFileInfo(path).absolutePath()); // names may carry a folder: "Controls/Badge"
    // Written aside and moved in, so that a test reading the file never meets half a picture.
    QSaveFile file(path);
    // The order matters: commit is reached only after a complete save, and without it QSaveFile
    // leaves an earlier picture in place.
    if (!file.open(QIODevice::WriteOnly) || !widget.grab().save(&file, "PNG") || !file.commit())
        return QString();
    return path;
}

QImage renderPicture(QWidget &widget, const QString &name)
{
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        widget.ensurePolished();
    // Grabbed once, so the picture returned is the very one written to the file.
    const QImage picture = widget.grab().toImage();
    const QString path = QDir(testOutputFolder()).filePath(name + QStringLiteral(".png"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        return QImage();
    return picture;
}

namespace {
// Maps a rectangle of view to pixels of a picture of root, rounded outwards and clipped to the
// picture. At ratio 2, point (3, 4) in a view at (10, 20) lands on pixel (26, 48). The view must
// be root itself or lie inside it, as mapTo requires.
QRect pixelsOf(const QImage &picture, const QWidget &root, const QWidget &view, const QRectF &inView)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRectF points(QPointF(view.mapTo(&root, QPoint(0, 0))) + inView.topLeft(), inView.size());
    return QRectF(points.topLeft() * ratio, points.size() * ratio).toAlignedRect().intersected(picture.rect());
}
} // namespace

QColor colourAt(const QImage &picture, const QWidget &root, const QWidget &view, const QPointF &inView)
{
    // A tiny area instead of an empty one, so that rounding outwards yields a pixel. Outside the
    // picture the result is an invalid colour, which closeColours never matches.
    const QRect pixel = pixelsOf(picture, root, view, QRectF(inView, QSizeF(0.01, 0.01)));
    return pixel.isEmpty() ? QColor() : picture.pixelColor(pixel.topLeft());
}

bool closeColours(const QColor &a, const QColor &b, int tolerance)
{
    // The bound is inclusive and alpha is ignored: with tolerance 24, red 100 matches 124 but not
    // 125.
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerance
           && std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

double shareOfColour(const QImage &picture, const QWidget &root, const QWidget &view, const QColor &colour, int tolerance)
{
    // Clipped parts of the view count neither as matching nor in the total.
    const QRect area = pixelsOf(picture, root, view, QRectF(QPointF(), QSizeF(view.size())));
    if (area.isEmpty())
        return 0;
    qint64 matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            matching += closeColours(picture.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return double(matching) / (qint64(area.width()) * area.height());
}

QByteArray toneSamples(double hertz, int milliseconds, int sampleRate)
{
    // 20 ms at 8000 Hz gives 160 samples, 320 bytes. The product is taken in 64 bits so that long
    // tones don't overflow.
    const int count = int(qint64(milliseconds) * sampleRate / 1000);
    QByteArray samples(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const double value = 0.5 * 32767.0 * std::sin(2.0 * M_PI * hertz * i / sampleRate);
        qToLittleEndian(qint16(std::lround(value)), samples.data() + 2 * i);
    }
    return samples;
}

double rootMeanSquare(const QByteArray &samples)
{
    // An odd last byte is ignored. Over whole cycles a tone from toneSamples measures about 11585,
    // its peak of 16383.5 divided by the square root of 2.
    const int count = int(samples.size() / 2);
    if (count == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const double value = qFromLittleEndian<qint16>(samples.constData() + 2 * i);
        sum += value * value;
    }
    return std::sqrt(sum / count);
}

} // namespace testing_support

namespace testing_support {

void prepareWebEngine()
{
    platform::WebView::prepareProcessEnvironment();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Every other address goes through a proxy on a loopback port nobody serves; loopback
    // addresses bypass proxies. (The engine splits these flags at spaces.)
    const QByteArray rules = "--proxy-server=127.0.0.1:9";
    // A proxy already chosen in the environment is kept, and a second call adds nothing. Other
    // flags stay, with the rule appended after a space.
    if (!flags.contains("--proxy-server")) {
        if (!flags.isEmpty())
            flags.append(' ');
        flags.append(rules);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

} // namespace testing_support
