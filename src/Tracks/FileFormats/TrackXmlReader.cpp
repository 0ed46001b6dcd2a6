#include "Tracks/FileFormats/TrackXmlReader.h"

TrackXmlReader::TrackXmlReader(QIODevice *device)
    : m_source(device, trackfilelimits::kMaxPieceBytes, trackfilelimits::kTextPieceBytes), m_xml(&m_source)
{
}

QXmlStreamReader::TokenType TrackXmlReader::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    switch (token) {
    case QXmlStreamReader::DTD:
        m_xml.raiseError(QStringLiteral("a document type declaration is not allowed"));
        return QXmlStreamReader::Invalid;
    case QXmlStreamReader::StartElement:
        if (++m_depth > trackfilelimits::kMaxNesting) {
            m_xml.raiseError(QStringLiteral("elements nest too deeply"));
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
    while (!m_xml.atEnd()) {
        switch (next()) {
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
    out.resize(0);
    return streamText([&](QStringView piece) {
        if (out.size() + piece.size() > limit) {
            m_xml.raiseError(QStringLiteral("a text of more than %1 characters").arg(limit));
            return false;
        }
        out.append(piece);
        return true;
    });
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
        m_xml.raiseError(QStringLiteral("more than %1 points").arg(trackfilelimits::kMaxPoints));
        return false;
    }
    return true;
}

QString TrackXmlReader::errorString() const
{
    const QString why = m_source.failure().isEmpty() ? m_xml.errorString() : m_source.failure();
    return QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(why);
}
