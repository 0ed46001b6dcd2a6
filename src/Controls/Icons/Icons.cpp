/*
 * Turns an icon id into a tinted image, drawing it at most once per size, colour and pixel ratio
 * while the cache holds it. The image() overloads narrow down to the one taking a QSize and a
 * QColor, which finds the table entry, tries the cache, and otherwise draws from a font glyph, an
 * SVG file or a registered function. Names from data are first resolved to ids through a table
 * built on first use. Drawings and cached images share one registry and one mutex, which is
 * released while a picture is being drawn.
 */
#include "Controls/Icons/Icons.h"

#include "Controls/Icons/KitDrawings.h"
#include "Platform/UI/NavigationBar.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

#include <cmath>
#include <iterator>

Q_LOGGING_CATEGORY(lcIcons, "pendari.controls.icons")

namespace {

// Where Debian's packages put them (fonts-materialdesignicons-webfont, bootstrap-icons).
const char kMdiFont[] = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
const char kMdiCss[] = "/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css";
const char kBootstrapDir[] = "/usr/share/bootstrap-icons/svg/";

// Both sets leave a margin of 2 of 24 units around a glyph; the bootstrap SVGs reach their
// edges, so they are drawn into the same inner square.
constexpr qreal kSvgInset = 2.0 / 24.0;

struct Entry {
    const char *id;
    Icons::Source source;
    const char *shape;
    PaletteRole role;
    const char *names;
};

// Built from the same list as IconId and in the same order, so an id's number is its index here.
constexpr Entry kEntries[] = {
#define PENDARI_ICON(id, source, shape, role, names) {#id, Icons::Source::source, shape, PaletteRole::role, names},
#include "Controls/Icons/IconTable.inc"
#undef PENDARI_ICON
};
constexpr int kCount = int(std::size(kEntries));
// Missing follows the last listed id, so its value equals the number of entries.
static_assert(kCount == int(IconId::Missing), "every id has its entry");

// Null for Missing as well as for a number cast from outside the enum; callers supply their own
// fallback.
const Entry *entry(IconId id)
{
    const int index = int(id);
    return index >= 0 && index < kCount ? &kEntries[index] : nullptr;
}

struct NameTable {
    QHash<QString, IconId> ids;
    QStringList twice;
};

const NameTable &names()
{
    static const NameTable table = [] {
        NameTable t;
        for (int i = 0; i < kCount; ++i) {
            const QStringList own = QString::fromUtf8(kEntries[i].names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &name : own) {
                // The first id to claim a name keeps it. Later claims leave the lookup unchanged
                // and are collected for namesMappedTwice().
                if (t.ids.contains(name))
                    t.twice.append(name);
                else
                    t.ids.insert(name, IconId(i));
            }
        }
        return t;
    }();
    return table;
}

// The glyph table of the font's CSS (".mdi-run:before { content: "\F46E"; }"), read once.
const QHash<QString, char32_t> &mdiCodepoints()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        QFile css(QString::fromLatin1(kMdiCss));
        // The empty table is kept in the static like a full one, so the file is not tried again
        // and the warning appears once per run.
        if (!css.open(QIODevice::ReadOnly)) {
            qCWarning(lcIcons) << "icon font table missing:" << css.fileName();
            return t;
        }
        static const QRegularExpression rule(
            QStringLiteral(R"(\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9A-Fa-f]+)\")"));
        const QString text = QString::fromUtf8(css.readAll());
        for (auto it = rule.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The digits are hexadecimal: "F46E" becomes 0xF46E, stored under "run" without the
            // "mdi-" prefix.
            t.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
        }
        return t;
    }();
    return table;
}

QString mdiFamily()
{
    static const QString family = [] {
        // Registering gives -1 on failure. The family name is then empty, which drawMdi takes as
        // having no font, and that result is kept for the whole run.
        const int font = QFontDatabase::addApplicationFont(QString::fromLatin1(kMdiFont));
        const QStringList families = font < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(font);
        if (families.isEmpty()) {
            qCWarning(lcIcons) << "icon font missing:" << kMdiFont;
            return QString();
        }
        return families.first();
    }();
    return family;
}

QImage canvas(QSize pixels, qreal dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    return image;
}

// A missing glyph or file is said once a shape, not at every size asked for.
void reportOnce(const QString &what)
{
    // Pictures may be asked for from several threads, so the set of messages already logged has
    // its own lock, apart from the registry's.
    static QMutex mutex;
    static QSet<QString> said;
    QMutexLocker lock(&mutex);
    if (!said.contains(what)) {
        said.insert(what);
        qCWarning(lcIcons).noquote() << what;
    }
}

QImage drawMdi(const Entry &e, QSize pixels, const QColor &tint, qreal dpr)
{
    const QString family = mdiFamily();
    const auto codepoint = mdiCodepoints().constFind(QString::fromLatin1(e.shape));
    if (family.isEmpty() || codepoint == mdiCodepoints().constEnd()) {
        // With no font, mdiFamily() has already logged the cause; a line for each glyph would add
        // nothing.
        if (!family.isEmpty())
            reportOnce(QStringLiteral("no glyph %1 for %2").arg(QLatin1String(e.shape), QLatin1String(e.id)));
        return {};
    }
    QFont font(family);
    font.setPixelSize(qMin(pixels.width(), pixels.height()));
    QPainterPath glyph;
    // The text starts with its baseline at the origin, so the outline lies mostly above it until
    // the shift below moves it into the image.
    glyph.addText(0, 0, font, QString::fromUcs4(&*codepoint, 1));
    // Centred by its outline: the font's line metrics do not frame its glyphs.
    const QPointF shift = QRectF(QPointF(0, 0), QSizeF(pixels)).center() - glyph.boundingRect().center();
    // The ratio stays 1 while painting so that one unit is one pixel. With dpr set beforehand the
    // painter would scale by it and the glyph would come out too large.
    QImage image = canvas(pixels, 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(shift);
    p.fillPath(glyph, tint);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage drawBootstrap(const Entry &e, QSize pixels, const QColor &tint, qreal dpr)
{
    const QString path = QString::fromLatin1(kBootstrapDir) + QString::fromLatin1(e.shape) + QStringLiteral(".svg");
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        reportOnce(QStringLiteral("icon file missing: ") + path);
        return {};
    }
    // The inset is taken from both sides: for 48 pixels the side is 48 × (1 - 4/24) = 40, leaving
    // 4 pixels around the drawing.
    const qreal side = qMin(pixels.width(), pixels.height()) * (1 - 2 * kSvgInset);
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(QPointF(0, 0), QSizeF(pixels)).center());
    QImage image = canvas(pixels, 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, box);
    p.end();
    // The SVG is rendered in its own colours, and tinted() then keeps just its coverage.
    QImage result = Icons::tinted(image, tint);
    result.setDevicePixelRatio(dpr);
    return result;
}

struct Registry {
    Registry()
    {
        // Inserted directly and not through registerDrawing(), which would call registry() while
        // its static object is still being constructed. For the same reason kitDrawings() must not
        // ask for an image.
        for (auto &[id, drawing] : icons_internal::kitDrawings())
            drawings.insert(int(id), std::move(drawing));
    }
    QMutex mutex;
    QHash<int, Icons::Drawing> drawings;
    QHash<QString, QImage> cache;
};

// Created on first call, so a static Registrar in another source file can register before this
// file's own statics are set up.
Registry &registry()
{
    static Registry r;
    return r;
}

QImage drawOwn(IconId id, const Entry &e, QSize pixels, const QColor &tint, qreal dpr)
{
    Icons::Drawing drawing;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        // The function is copied out and called after the lock is released. A drawing may ask for
        // another icon, and that takes the same non-recursive mutex. An id without a drawing gives
        // an empty function.
        drawing = r.drawings.value(int(id));
    }
    if (!drawing) {
        reportOnce(QStringLiteral("no drawing registered for ") + QLatin1String(e.id));
        return {};
    }
    return drawing(pixels, tint, dpr);
}

// Every navigation bar's back button takes its chevron from here.
[[maybe_unused]] const bool kBackIndicatorInstalled = [] {
    // Asks for 20 points at one pixel a point, a 20 × 20 image. The lambda goes through the cache,
    // so repeated requests with one tint share a picture.
    platform::NavigationBar::setBackIndicator([](const QColor &tint) { return Icons::image(IconId::Back, 20, tint, 1); });
    return true;
}();

} // namespace

namespace Icons {

// At two pixels a point, the default 24 points make a 48 × 48 pixel image.
QImage image(IconId id, int points) { return image(id, QSize(points, points), defaultRole(id), 2); }

QImage image(IconId id, int points, PaletteRole tint, qreal dpr)
{
    return image(id, QSize(points, points), Palette::color(tint), dpr);
}

QImage image(IconId id, int points, const QColor &tint, qreal dpr)
{
    return image(id, QSize(points, points), tint, dpr);
}

QImage image(IconId id, QSize points, PaletteRole tint, qreal dpr)
{
    // The role becomes a colour before the cache is consulted, so if the palette later gives the
    // role another colour, the key differs and the icon is drawn anew.
    return image(id, points, Palette::color(tint), dpr);
}

QImage image(IconId id, QSize points, const QColor &tint, qreal dpr)
{
    const Entry *e = entry(id);
    if (!e || points.isEmpty() || dpr <= 0)
        return {};
    // Fractional ratios round to whole pixels: 15 points at 1.5 is 22.5 and becomes 23.
    const QSize pixels(qRound(points.width() * dpr), qRound(points.height() * dpr));
    // Id 3 at 24 points, ratio 2, in opaque red gives "3/48x48/ffff0000/2". The ratio is needed
    // besides the pixels: 24 points at 2 and 48 points at 1 have equal pixels but different point
    // sizes.
    const QString key = QStringLiteral("%1/%2x%3/%4/%5")
                            .arg(int(id))
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(tint.rgba(), 0, 16)
                            .arg(dpr);
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        const auto cached = r.cache.constFind(key);
        if (cached != r.cache.constEnd())
            return *cached;
    }
    // No lock is held here, since drawOwn() takes the mutex itself. Two threads may therefore draw
    // the same picture; the later insert replaces the earlier.
    QImage drawn;
    switch (e->source) {
    case Source::Mdi: drawn = drawMdi(*e, pixels, tint, dpr); break;
    case Source::Bootstrap: drawn = drawBootstrap(*e, pixels, tint, dpr); break;
    case Source::Drawing: drawn = drawOwn(id, *e, pixels, tint, dpr); break;
    }
    // A failed drawing is not cached, so an id whose drawing is registered later works at the next
    // request.
    if (!drawn.isNull()) {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        r.cache.insert(key, drawn);
    }
    return drawn;
}

IconId idForName(const QString &partsName, bool *ok)
{
    QString name = partsName;
    if (name.endsWith(QLatin1String(".png")))
        name.chop(4);
    // The lookup is case-sensitive and compares the whole remaining name.
    const auto found = names().ids.constFind(name);
    if (ok)
        *ok = found != names().ids.constEnd();
    return found != names().ids.constEnd() ? *found : IconId::Missing;
}

QImage imageForName(const QString &partsName, int points, qreal dpr)
{
    bool ok = false;
    const IconId id = idForName(partsName, &ok);
    // For an unknown name the invalid colour is never used: the overload looks the name up again,
    // logs it and returns before drawing.
    return imageForName(partsName, points, ok ? Palette::color(defaultRole(id)) : QColor(), dpr);
}

QImage imageForName(const QString &partsName, int points, const QColor &tint, qreal dpr)
{
    // An empty name means no picture and is not logged as unknown.
    if (partsName.isEmpty())
        return {};
    bool ok = false;
    const IconId id = idForName(partsName, &ok);
    if (!ok) {
        static QMutex mutex;
        static QSet<QString> reported;
        QMutexLocker lock(&mutex);
        if (!reported.contains(partsName)) {
            reported.insert(partsName);
            qCWarning(lcIcons) << "no icon named" << partsName;
        }
        return {};
    }
    return image(id, points, tint, dpr);
}

void registerDrawing(IconId id, Drawing drawing)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.drawings.insert(int(id), std::move(drawing));
    // Images made by a replaced drawing must not be served again. The whole cache goes, because
    // its string keys are not grouped by id; other icons are redrawn when next asked for.
    r.cache.clear();
}

QImage tinted(const QImage &image, const QColor &color)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&result);
    // SourceIn multiplies the fill by the alpha already there: a half-transparent pixel becomes
    // the colour at half strength, and an empty one stays empty.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(result.rect(), color);
    return result;
}

QImage fitted(const QImage &image, QSize pixels, qreal dpr)
{
    QImage out = canvas(pixels, 1);
    // A null image still yields a transparent picture of the requested size, so the caller's
    // layout does not change.
    if (!image.isNull()) {
        QSizeF drawn = QSizeF(image.size());
        // A 40 × 20 image put into 60 × 60 grows to 60 × 30 and is placed 15 pixels from the top.
        drawn.scale(QSizeF(pixels), Qt::KeepAspectRatio);
        QRectF box(QPointF(0, 0), drawn);
        box.moveCenter(QRectF(QPointF(0, 0), QSizeF(pixels)).center());
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(box, image);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

QList<IconId> allIds()
{
    QList<IconId> ids;
    ids.reserve(kCount);
    // Missing is left out, as it has no entry.
    for (int i = 0; i < kCount; ++i)
        ids.append(IconId(i));
    return ids;
}

QString idName(IconId id)
{
    const Entry *e = entry(id);
    return e ? QString::fromLatin1(e->id) : QStringLiteral("Missing");
}

QStringList partsNames(IconId id)
{
    const Entry *e = entry(id);
    return e ? QString::fromUtf8(e->names).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

Source source(IconId id)
{
    const Entry *e = entry(id);
    // Missing has no source of its own; Drawing is just the fallback value.
    return e ? e->source : Source::Drawing;
}

PaletteRole defaultRole(IconId id)
{
    const Entry *e = entry(id);
    return e ? e->role : PaletteRole::Text;
}

QStringList namesMappedTwice() { return names().twice; }

} // namespace Icons
