#pragma once

#include "Tracks/Services/FileFormats/TrackFileLimits.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/FileFormats/TrackXmlScanner.h"
#include "Tracks/Services/FileFormats/TrackXmlSource.h"

#include <QString>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <string_view>

// The pull reader under the KML and GPX readers: QXmlStreamReader over a TrackXmlSource, with
// the caps of TrackFileLimits checked token by token. Every token passes through next(), which
// refuses a document type declaration (so no entity is ever declared, never expanded) and
// nesting past the cap; texts are read with a cap, or handed over piece by piece.
// In the fast form the same walk goes over TrackXmlScanner instead, which takes only documents
// it finds well formed: any error there, of the scanner or raised by the caller, means the
// document is to be read again in the checked form, which gives the answer.
class TrackXmlReader
{
public:
    enum class Form { Checked, Fast };

    explicit TrackXmlReader(QIODevice *device, Form form = Form::Checked);

    // The checked form's reader.
    QXmlStreamReader &xml() { return m_xml; }
    QStringView name() const { return m_fast ? m_fast->name() : m_xml.name(); }
    QStringView qualifiedName() const { return m_fast ? m_fast->qualifiedName() : m_xml.qualifiedName(); }
    QStringView namespaceUri() const { return m_fast ? m_fast->namespaceUri() : m_xml.namespaceUri(); }
    // An attribute of the current start element; valid until the reader moves on.
    QStringView attribute(QLatin1String qualifiedName);

    // The next child of the current element; false at the element's end or on an error.
    bool nextStart();
    // Passes over the rest of the current element.
    void skip();
    // The current element's text, child elements' text included; on the way out of the
    // element. Longer than the cap: an error.
    QString text(qint64 limit = trackfilelimits::kMaxElementChars);
    // The same into a buffer the caller keeps, so that per-point values cost no allocation.
    bool textInto(QString &out, qint64 limit = trackfilelimits::kMaxElementChars);
    // The current element's text as a number (KmlText::toFiniteDouble) or a date
    // (KMLWhen::msecsFromText), on the way out of the element. False on an error.
    bool numberText(std::optional<double> &out);
    bool dateText(std::optional<qint64> &msecs);
    // The same for a gx:coord (trackcoordinates::readGxCoord): whether the text is a position.
    bool gxCoordText(TrackPointRecord &out, bool &valid);

    // Hands the current element's text to piece as it arrives (long lists); piece returns
    // false to stop, after raising an error. False on an error.
    template <class Piece>
    bool streamText(Piece &&piece);

    // One more point of the document; past the cap an error.
    bool countPoints(qint64 n = 1);
    qint64 pointsRead() const { return m_points; }

    void raiseError(const QString &why);
    bool hasError() const
    {
        return m_fast ? m_fast->unsupported() : m_xml.hasError() || !m_source.failure().isEmpty();
    }
    QString errorString() const;

private:
    QXmlStreamReader::TokenType next(bool wantText = true);
    bool atEnd() const { return m_fast ? m_fast->atEnd() : m_xml.atEnd(); }
    QStringView currentText() const { return m_fast ? m_fast->text() : m_xml.text(); }

    TrackXmlSource m_source;
    QXmlStreamReader m_xml;
    std::unique_ptr<TrackXmlScanner> m_fast;
    QXmlStreamAttributes m_attributes;
    QString m_value; // the text of a value the fast form could not take as it stands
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
            if (!piece(currentText()))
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
