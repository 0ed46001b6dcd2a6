#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The bytes of a track document on their way to QXmlStreamReader, which holds a whole token
// (a tag, a comment, all the text up to the next tag) before it hands it over. This device
// bounds that: a run of text longer than the piece size is cut by an empty comment at a safe
// place (never inside a character, an entity reference or markup, never between CR and LF),
// which leaves the document's meaning as it is, so long text reaches the readers in pieces; and
// a single token longer than the cap ends the reading with an error before it is held.
// It reads its source in blocks and is read sequentially.
class TrackXmlSource : public QIODevice
{
public:
    TrackXmlSource(QIODevice *source, qint64 maxPieceBytes, qint64 textPieceBytes);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

    // Why the reading stopped early; empty while it goes well.
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class Lex : quint8 { Text, Lt, Bang, BangDash, Comment, CdataOpen, Cdata, Pi, Tag, TagQuote, Decl, DeclQuote };

    bool fill();
    void detectEncoding();
    char32_t unitAt(qsizetype pos) const;
    bool splitsBefore(char32_t u) const;
    bool step(char32_t u);
    void fail(const QString &why);

    QIODevice *m_source;
    const qint64 m_maxPiece;
    const qint64 m_textPiece;
    QByteArray m_block;
    qsizetype m_pos = 0;
    bool m_sourceDone = false;
    bool m_detected = false;
    int m_unitSize = 1;
    bool m_bigEndian = false;
    bool m_anyPunctuationSplits = true; // false for encodings where ASCII bytes may be half a character
    QByteArray m_marker;                // the empty comment in the document's encoding
    qsizetype m_markerPos = -1;         // next byte of the marker to hand out; -1 when none is due

    Lex m_lex = Lex::Text;
    char32_t m_quote = 0;
    char32_t m_prev = 0;
    char32_t m_prevPrev = 0;
    int m_declDepth = 0;
    int m_openCount = 0;
    bool m_inEntity = false;
    qint64 m_piece = 0;
    QString m_failure;
};
