/*
 * Holds the data of one map source and converts it to and from the keyed map that is stored in the
 * catalogue. The colour getters answer a palette default for an unset colour unless the source is
 * a built-in, while encode() and decode() work on the raw fields, so an unset colour stays unset
 * in the archive. copy() makes a fresh object and fills it through
 * copyPropertiesFromSourceObject(). encode() and decode() must use the same keys, because a key
 * that is not found reads as an empty value without any error.
 */
#include "Map/Services/Sources/KRMapSource.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"

#include <QBuffer>
#include <QUuid>

namespace {

// Colours go into the catalogue as [red, green, blue, alpha] in 0 to 1; none as null.
QVariant encodeColor(const std::optional<QColor> &color)
{
    if (!color)
        return QVariant();
    return QVariantList{color->redF(), color->greenF(), color->blueF(), color->alphaF()};
}

std::optional<QColor> decodeColor(const QVariant &value)
{
    // A null or any other value that is not a list gives an empty list here, so the null written
    // by encodeColor() comes back as no colour.
    const QVariantList parts = value.toList();
    if (parts.size() != 4)
        return std::nullopt;
    return QColor::fromRgbF(parts[0].toFloat(), parts[1].toFloat(), parts[2].toFloat(), parts[3].toFloat());
}

QVariant encodeImage(const QImage &image)
{
    // A null image has no pixels to write as PNG. It is stored as null, which decode() reads as
    // empty bytes and leaves the icon null.
    if (image.isNull())
        return QVariant();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QVariant textOrNone(const QString &text)
{
    // Only a null string becomes null; an empty but non-null string is stored as text.
    return text.isNull() ? QVariant() : QVariant(text);
}

} // namespace

KRMapSource::KRMapSource() : KRMapSource(generateUUID()) {}

KRMapSource::KRMapSource(const QString &uuid) : m_uuid(uuid) {}

QString KRMapSource::generateUUID()
{
    // Upper case matters because ids are compared as plain strings, case included.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QColor> KRMapSource::contourNorColor() const
{
    // A built-in answers its field even when it is unset, so that a caller can tell a missing
    // colour from a chosen one. The two getters below follow the same rule.
    if (m_contourNorColor || m_isSystemMapSource)
        return m_contourNorColor;
    return Palette::color(PaletteRole::ContourLine);
}

std::optional<QColor> KRMapSource::contourHighLightColor() const
{
    if (m_contourHighLightColor || m_isSystemMapSource)
        return m_contourHighLightColor;
    return Palette::color(PaletteRole::ContourHighlight);
}

std::optional<QColor> KRMapSource::trackNetColor() const
{
    if (m_trackNetColor || m_isSystemMapSource)
        return m_trackNetColor;
    return Palette::color(PaletteRole::RoadNetLine);
}

bool KRMapSource::isEqual(const KRMapSource *other) const
{
    // Two objects with the same id are equal even when their names, templates or colours differ.
    return other && (other == this || other->m_uuid == m_uuid);
}

QString KRMapSource::nameOfCoordinateSystem(quint32 system)
{
    return KRLocationConverter::coordinateSystemName(system);
}

KRMapSourcePtr KRMapSource::copy() const
{
    // The id generated here lasts only until the next line overwrites it, so the copy is equal to
    // its origin under isEqual().
    auto copied = std::make_shared<KRMapSource>();
    copied->copyPropertiesFromSourceObject(*this);
    return copied;
}

void KRMapSource::copyPropertiesFromSourceObject(const KRMapSource &source)
{
    // Copying onto itself would not be harmless: the getters below would turn a user source's
    // unset colours into stored ones.
    if (&source == this)
        return;
    m_uuid = source.m_uuid;
    m_icon = source.m_icon;
    m_name = source.m_name;
    m_sourceDescription = source.m_sourceDescription;
    m_tileUrlTemplate = source.m_tileUrlTemplate;
    m_minZoomScale = source.m_minZoomScale;
    m_maxZoomScale = source.m_maxZoomScale;
    m_coordinateSystem = source.m_coordinateSystem;
    m_tileSize = source.m_tileSize;
    // Through the accessors: a user source's default colours become stored colours here.
    m_contourNorColor = source.contourNorColor();
    m_contourHighLightColor = source.contourHighLightColor();
    m_trackNetColor = source.trackNetColor();
    m_isSystemMapSource = source.m_isSystemMapSource;
}

QVariantMap KRMapSource::encode() const
{
    // Colours are taken from the fields and not from the getters, so that an unset colour is
    // stored as null and keeps following the palette. A zoom of 18.7 is stored as 18.
    return {
        {QStringLiteral("uuid"), textOrNone(m_uuid)},
        {QStringLiteral("icon"), encodeImage(m_icon)},
        {QStringLiteral("name"), textOrNone(m_name)},
        {QStringLiteral("sourceDescription"), textOrNone(m_sourceDescription)},
        {QStringLiteral("tileUrlTemplate"), textOrNone(m_tileUrlTemplate)},
        // Zoom levels are stored as integers, truncated toward zero.
        {QStringLiteral("minZoomScale"), qint64(m_minZoomScale)},
        {QStringLiteral("maxZoomScale"), qint64(m_maxZoomScale)},
        {QStringLiteral("coordinateSystem"), qint64(m_coordinateSystem)},
        {QStringLiteral("tileSize"), m_tileSize},
        {QStringLiteral("contourNorColor"), encodeColor(m_contourNorColor)},
        {QStringLiteral("contourHighLightColor"), encodeColor(m_contourHighLightColor)},
        {QStringLiteral("trackNetColor"), encodeColor(m_trackNetColor)},
        {QStringLiteral("isSystemMapSource"), m_isSystemMapSource},
    };
}

KRMapSourcePtr KRMapSource::decode(const QVariantMap &archive)
{
    // The archived id is passed in so that no new one is generated. An archive without an id gives
    // a source with a null id.
    auto source = std::make_shared<KRMapSource>(archive.value(QStringLiteral("uuid")).toString());
    const QByteArray icon = archive.value(QStringLiteral("icon")).toByteArray();
    // Without icon bytes the image keeps its initial null state and no decoding is tried.
    if (!icon.isEmpty())
        source->m_icon = QImage::fromData(icon);
    source->m_name = archive.value(QStringLiteral("name")).toString();
    source->m_sourceDescription = archive.value(QStringLiteral("sourceDescription")).toString();
    source->m_tileUrlTemplate = archive.value(QStringLiteral("tileUrlTemplate")).toString();
    // Missing numbers read as 0, as an archive without the key does.
    source->m_minZoomScale = double(archive.value(QStringLiteral("minZoomScale")).toLongLong());
    source->m_maxZoomScale = double(archive.value(QStringLiteral("maxZoomScale")).toLongLong());
    // Stored as a signed 64-bit number, which holds each 32-bit unsigned value unchanged, and
    // narrowed back here.
    source->m_coordinateSystem = quint32(archive.value(QStringLiteral("coordinateSystem")).toLongLong());
    source->m_tileSize = archive.value(QStringLiteral("tileSize")).toLongLong();
    source->m_contourNorColor = decodeColor(archive.value(QStringLiteral("contourNorColor")));
    source->m_contourHighLightColor = decodeColor(archive.value(QStringLiteral("contourHighLightColor")));
    source->m_trackNetColor = decodeColor(archive.value(QStringLiteral("trackNetColor")));
    source->m_isSystemMapSource = archive.value(QStringLiteral("isSystemMapSource")).toBool();
    return source;
}
