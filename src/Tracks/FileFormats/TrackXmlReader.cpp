/*
 * Puts two XML back ends behind one pull interface: QXmlStreamReader over a capped source, or a
 * TrackXmlScanner when the caller asks for Form::Fast. Tokens come through next(), which keeps the
 * nesting depth and turns a breach into an error plus Invalid; the child walk and the text
 * functions build on it. A caller enters a child with nextStart() and must consume it with skip()
 * or a text call before asking for the next sibling.
 */
#include "Tracks/FileFormats/TrackXmlReader.h"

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
    // Kept in a member because value() returns a view into these strings, which a local would take
    // with it on return. Don't use an earlier view after the next call.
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
        switch (next(false)) {
        case QXmlStreamReader::StartElement:
            return true;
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
    streamText([](QStringView) { return true; });
}

bool TrackXmlReader::textInto(QString &out, qint64 limit)
{
    // resize(0) keeps the capacity for the next value; clear() would give it up.
    out.resize(0);
    return streamText([&](QStringView piece) {
        // Checked before appending: with a limit of 10 and 8 characters held, a piece of 3 fails
        // and out keeps the 8.
        if (out.size() + piece.size() > limit) {
            raiseError(QStringLiteral("a text of more than %1 characters").arg(limit));
            return false;
        }
        out.append(piece);
        return true;
    });
}

QString TrackXmlReader::text(qint64 limit)
{
    QString out;
    // The result is dropped, so on failure the caller gets the text read so far and learns of the
    // error from hasError().
    textInto(out, limit);
    return out;
}

bool TrackXmlReader::countPoints(qint64 n)
{
    m_points += n;
    // Exactly kMaxPoints points still pass; one more is the error.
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
    const QString why = m_source.failure().isEmpty() ? m_xml.errorString() : m_source.failure();
    return QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(why);
}
