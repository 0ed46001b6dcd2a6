#pragma once

#include "Tracks/FileFormats/TrackFileLimits.h"
#include "Tracks/FileFormats/TrackXmlSource.h"

#include <QString>
#include <QXmlStreamReader>

// The pull reader under the KML and GPX readers: QXmlStreamReader over a TrackXmlSource, with
// the caps of TrackFileLimits checked token by token. Every token passes through next(), which
// refuses a document type declaration (so no entity is ever declared, never expanded) and
// nesting past the cap; texts are read with a cap, or handed over piece by piece.
class TrackXmlReader
{
public:
    explicit TrackXmlReader(QIODevice *device);

    QXmlStreamReader &xml() { return m_xml; }
    QStringView name() const { return m_xml.name(); }

    // The next child of the current element; false at the element's end or on an error.
    bool nextStart();
    // Passes over the rest of the current element.
    void skip();
    // The current element's text, child elements' text included; on the way out of the
    // element. Longer than the cap: an error.
    QString text(qint64 limit = trackfilelimits::kMaxElementChars);
    // The same into a buffer the caller keeps, so that per-point values cost no allocation.
    bool textInto(QString &out, qint64 limit = trackfilelimits::kMaxElementChars);
    // Hands the current element's text to piece as it arrives (long lists); piece returns
    // false to stop, after raising an error. False on an error.
    template <class Piece>
    bool streamText(Piece &&piece);

    // One more point of the document; past the cap an error.
    bool countPoints(qint64 n = 1);
    qint64 pointsRead() const { return m_points; }

    void raiseError(const QString &why) { m_xml.raiseError(why); }
    bool hasError() const { return m_xml.hasError() || !m_source.failure().isEmpty(); }
    QString errorString() const;

private:
    QXmlStreamReader::TokenType next();

    TrackXmlSource m_source;
    QXmlStreamReader m_xml;
    int m_depth = 0;
    qint64 m_points = 0;
};

template <class Piece>
bool TrackXmlReader::streamText(Piece &&piece)
{
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (!piece(m_xml.text()))
                return false;
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return !hasError();
}
