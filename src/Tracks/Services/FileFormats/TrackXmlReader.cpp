/*
 * Walks an XML document through one of two engines behind the same calls, Qt's stream reader or
 * the fast scanner. All tokens come through next(), which counts the depth; nextStart(), skip()
 * and the text readers are built on it, except that short plain values may come from the scanner
 * directly. Reading a text also consumes the element's end tag, so a skip() after it would pass
 * over the rest of the parent.
 */
#include "Tracks/Services/FileFormats/TrackXmlReader.h"

#include "Tracks/Services/FileFormats/KMLWhen.h"
#include "Tracks/Services/FileFormats/KmlText.h"
#include "Tracks/Services/FileFormats/TrackCoordinateText.h"

TrackXmlReader::TrackXmlReader(QIODevice *device, Form form)
    : m_source(device, trackfilelimits::kMaxPieceBytes, trackfilelimits::kTextPieceBytes), m_xml(&m_source)
{
    if (form == Form::Fast)
        m_fast = std::make_unique<TrackXmlScanner>(device);
}

void TrackXmlReader::raiseError(const QString &why)
{
    if (m_fast)
        m_fast->stop();
    else
        m_xml.raiseError(why);
}

QStringView TrackXmlReader::attribute(QLatin1String qualifiedName)
{
    if (m_fast)
        return m_fast->attribute(qualifiedName);
    // The view returned points into the attributes, so they are kept in a member and not in a
    // temporary.
    m_attributes = m_xml.attributes();
    return m_attributes.value(qualifiedName);
}

QXmlStreamReader::TokenType TrackXmlReader::next(bool wantText)
{
    const QXmlStreamReader::TokenType token = m_fast ? m_fast->readNext(wantText) : m_xml.readNext();
    switch (token) {
    case QXmlStreamReader::DTD:
        raiseError(QStringLiteral("a document type declaration is not allowed"));
        return QXmlStreamReader::Invalid;
    case QXmlStreamReader::StartElement:
        if (++m_depth > trackfilelimits::kMaxNesting) {
            raiseError(QStringLiteral("elements nest too deeply"));
            return QXmlStreamReader::Invalid;
        }
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    default:
        break;
    }
    return token;
}

bool TrackXmlReader::nextStart()
{
    while (!atEnd()) {
        // Text between children is not needed, so the fast scanner may drop white space without
        // building it.
        switch (next(false)) {
        case QXmlStreamReader::StartElement:
            return true;
        // This is the end of the current element itself, provided the caller has read or skipped
        // each child to its end before asking for the next.
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return false;
}

void TrackXmlReader::skip()
{
    // Nested elements are read as well, so the nesting cap also holds inside skipped parts.
    streamText([](QStringView) { return true; });
}

bool TrackXmlReader::textInto(QString &out, qint64 limit)
{
    out.resize(0);
    return streamText([&](QStringView piece) {
        // Checked before appending, so out does not grow past the limit.
        if (out.size() + piece.size() > limit) {
            raiseError(QStringLiteral("a text of more than %1 characters").arg(limit));
            return false;
        }
        out.append(piece);
        return true;
    });
}

// The fast form hands a plain value over as its bytes, its end tag read with it.
bool TrackXmlReader::numberText(std::optional<double> &out)
{
    std::string_view bytes;
    if (m_fast && m_fast->plainElementText(bytes)) {
        // The end tag was taken without next(), so the level counted for the start tag is given
        // back here.
        --m_depth;
        out = KmlText::toFiniteDouble(bytes);
        return true;
    }
    // When plainElementText() declines, the element is either still unread or the scanner has
    // stopped; textInto() then reads it or reports the error.
    if (!textInto(m_value))
        return false;
    out = KmlText::toFiniteDouble(m_value);
    return true;
}

bool TrackXmlReader::dateText(std::optional<qint64> &msecs)
{
    std::string_view bytes;
    if (m_fast && m_fast->plainElementText(bytes)) {
        --m_depth;
        char16_t text[256];
        // The scanner hands over ASCII alone, so widening each byte gives its character.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            text[i] = char16_t(uchar(bytes[i]));
        msecs = KMLWhen::msecsFromText(QStringView(text, qsizetype(bytes.size())));
        return true;
    }
    if (!textInto(m_value))
        return false;
    msecs = KMLWhen::msecsFromText(m_value);
    return true;
}

bool TrackXmlReader::gxCoordText(TrackPointRecord &out, bool &valid)
{
    std::string_view bytes;
    if (m_fast && m_fast->plainElementText(bytes)) {
        --m_depth;
        valid = trackcoordinates::readGxCoord(bytes, out);
        return true;
    }
    if (!textInto(m_value))
        return false;
    valid = trackcoordinates::readGxCoord(m_value, out);
    return true;
}

QString TrackXmlReader::text(qint64 limit)
{
    QString out;
    textInto(out, limit);
    return out;
}

bool TrackXmlReader::countPoints(qint64 n)
{
    m_points += n;
    if (m_points > trackfilelimits::kMaxPoints) {
        raiseError(QStringLiteral("more than %1 points").arg(trackfilelimits::kMaxPoints));
        return false;
    }
    return true;
}

QString TrackXmlReader::errorString() const
{
    if (m_fast)
        return QStringLiteral("not read by the fast scanner");
    // A failure of the source goes before whatever the XML reader has to say.
    const QString why = m_source.failure().isEmpty() ? m_xml.errorString() : m_source.failure();
    return QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(why);
}
