/*
 * Passes an XML document through from another device and slips an empty comment into long runs of
 * text, so that the XML reader behind it meets them in pieces while the content stays the same.
 * readData() drives everything: fill() keeps at least one whole code unit in m_block,
 * splitsBefore() asks whether the text may be cut ahead of that unit, and step() moves the lexer
 * over it. The encoding is detected once, before the first unit is lexed, because unit size, byte
 * order and marker bytes depend on it. A piece that outgrows m_maxPiece, or an error of the
 * source, ends the stream for good.
 */
#include "Tracks/Services/FileFormats/TrackXmlSource.h"

#include <cstring>

namespace {

constexpr qsizetype kBlockBytes = 64 * 1024;

// Encodings in which every byte below 0x80 is a character of its own. In the others (the
// ISO-2022 family, GB18030, UTF-7, ...) a digit or a comma may be half of a character, so
// only white space is a safe place to cut.
bool isPlainEncoding(const QByteArray &name)
{
    const QByteArray n = name.toLower();
    for (const char *prefix : {"utf-8", "utf8", "us-ascii", "ascii", "iso-8859-", "iso8859-", "latin", "windows-125",
                               "cp125", "utf-16", "utf-32"}) {
        if (n.startsWith(prefix))
            return true;
    }
    return false;
}

// The encoding named by the XML declaration at the start of the bytes; empty without one.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    // A UTF-8 byte order mark takes three bytes ahead of the declaration.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return {};
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return {};
    const QByteArray declaration = bytes.mid(start, end - start);
    qsizetype i = declaration.indexOf("encoding");
    if (i < 0)
        return {};
    // Steps over the eight letters of "encoding". With encoding='latin1', i then stands on '=',
    // the loop moves it to the quote, and the text up to the same kind of quote, latin1, is
    // returned.
    i += 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t'))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const char quote = declaration[i];
    const qsizetype close = declaration.indexOf(quote, i + 1);
    return close < 0 ? QByteArray() : declaration.mid(i + 1, close - i - 1);
}

} // namespace

TrackXmlSource::TrackXmlSource(QIODevice *source, qint64 maxPieceBytes, qint64 textPieceBytes)
    : m_source(source), m_maxPiece(maxPieceBytes), m_textPiece(textPieceBytes)
{
    // Only this device is opened here; the source has to be readable by the time of the first
    // read.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool TrackXmlSource::atEnd() const
{
    if (!m_failure.isEmpty())
        return true;
    return m_markerPos < 0 && m_pos >= m_block.size() && (m_sourceDone || !m_source || m_source->atEnd());
}

// Markers not yet inserted are not counted, so more bytes than this may come.
qint64 TrackXmlSource::bytesAvailable() const
{
    qint64 n = m_block.size() - m_pos + (m_markerPos >= 0 ? m_marker.size() - m_markerPos : 0);
    if (m_source && !m_sourceDone)
        n += m_source->bytesAvailable();
    return n + QIODevice::bytesAvailable();
}

// The first reason is kept. A non-empty m_failure is also the flag that the stream has failed, so
// the reason must not be empty.
void TrackXmlSource::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
}

void TrackXmlSource::detectEncoding()
{
    m_detected = true;
    // Past the end this gives -1, which no zero test matches: a block of just '<' 0 is taken as
    // two-byte units, not four.
    const auto at = [this](qsizetype i) { return i < m_block.size() ? int(uchar(m_block[i])) : -1; };
    const int b0 = at(0), b1 = at(1), b2 = at(2), b3 = at(3);
    // The four-byte forms are tried first, since FF FE 00 00 also begins with the two-byte mark FF
    // FE.
    if ((b0 == 0 && b1 == 0 && b2 == 0xFE && b3 == 0xFF) || (b0 == 0 && b1 == 0 && b2 == 0 && b3 == '<')) {
        m_unitSize = 4;
        m_bigEndian = true;
    } else if ((b0 == 0xFF && b1 == 0xFE && b2 == 0 && b3 == 0) || (b0 == '<' && b1 == 0 && b2 == 0 && b3 == 0)) {
        m_unitSize = 4;
    } else if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<')) {
        m_unitSize = 2;
        m_bigEndian = true;
    } else if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0)) {
        m_unitSize = 2;
    } else {
        const QByteArray declared = declaredEncoding(m_block);
        m_anyPunctuationSplits = declared.isEmpty() || isPlainEncoding(declared);
    }
    // The marker is inserted as raw bytes, so it must be in the document's own units: '<' becomes
    // 3C 00 in little-endian UTF-16, and the whole marker 14 bytes.
    for (const char c : QByteArrayLiteral("<!---->")) {
        for (int k = 0; k < m_unitSize; ++k) {
            const bool low = m_bigEndian ? k == m_unitSize - 1 : k == 0;
            m_marker.append(low ? c : '\0');
        }
    }
}

// True means there is something to hand out, though at the end of the source that may be less than
// a whole unit.
bool TrackXmlSource::fill()
{
    while (m_block.size() - m_pos < m_unitSize || !m_detected) {
        if (m_sourceDone || !m_source) {
            if (!m_detected)
                detectEncoding();
            return m_pos < m_block.size();
        }
        // Drops what was consumed but keeps a unit cut by the block's end, so that the next read
        // completes it. Positions in m_block taken before this call no longer hold.
        m_block.remove(0, m_pos);
        m_pos = 0;
        const qsizetype kept = m_block.size();
        m_block.resize(kept + kBlockBytes);
        const qint64 n = m_source->read(m_block.data() + kept, kBlockBytes);
        m_block.resize(kept + qMax<qint64>(n, 0));
        if (n < 0)
            fail(m_source->errorString());
        if (n <= 0)
            m_sourceDone = true;
        if (!m_detected && (m_block.size() >= 4 || m_sourceDone))
            detectEncoding();
        if (!m_failure.isEmpty())
            return false;
    }
    return true;
}

// Needs a whole unit at pos. It gives code units, not characters: a byte of a UTF-8 sequence or
// half a surrogate pair comes back as it is, and matches no markup.
char32_t TrackXmlSource::unitAt(qsizetype pos) const
{
    const auto *b = reinterpret_cast<const uchar *>(m_block.constData()) + pos;
    switch (m_unitSize) {
    case 1:
        return b[0];
    case 2:
        return m_bigEndian ? char32_t(b[0] << 8 | b[1]) : char32_t(b[1] << 8 | b[0]);
    default:
        return m_bigEndian ? char32_t(b[0]) << 24 | char32_t(b[1]) << 16 | char32_t(b[2]) << 8 | b[3]
                           : char32_t(b[3]) << 24 | char32_t(b[2]) << 16 | char32_t(b[1]) << 8 | b[0];
    }
}

bool TrackXmlSource::splitsBefore(char32_t u) const
{
    // A cut inside a reference such as &#49; would break it, so none is made between '&' and ';'.
    if (m_lex != Lex::Text || m_inEntity || m_piece < m_textPiece)
        return false;
    // A comment between CR and LF would turn one line end into two.
    if (u == ' ' || u == '\t' || u == '\r' || (u == '\n' && m_prev != '\r'))
        return true;
    // The range stops just short of '<'. With m_textPiece 4, "1.5 2.5" is cut before the second 2,
    // once four units have passed.
    return m_anyPunctuationSplits && u >= 0x21 && u <= 0x3B && u != '&';
}

// One code unit through the lexer, which only tells text from markup: the XML reader behind
// judges whether the document is well formed.
bool TrackXmlSource::step(char32_t u)
{
    // Counts the units of the current tag, comment or stretch of text, which bounds what the
    // reader must hold at once.
    if (++m_piece > m_maxPiece) {
        fail(QStringLiteral("a tag, a comment or a text of more than %1 bytes").arg(m_maxPiece));
        return false;
    }
    const auto markupEnds = [this] {
        m_lex = Lex::Text;
        m_piece = 0;
    };
    switch (m_lex) {
    case Lex::Text:
        if (u == '<') {
            m_lex = Lex::Lt;
            m_piece = 1;
            m_inEntity = false;
        } else if (u == '&') {
            m_inEntity = true;
        } else if (u == ';') {
            m_inEntity = false;
        }
        break;
    case Lex::Lt:
        if (u == '!') {
            m_lex = Lex::Bang;
        } else if (u == '?') {
            m_lex = Lex::Pi;
        } else if (u == '>') {
            markupEnds();
        } else {
            m_lex = (u == '"' || u == '\'') ? Lex::TagQuote : Lex::Tag;
            m_quote = u;
        }
        break;
    case Lex::Bang:
        if (u == '-') {
            m_lex = Lex::BangDash;
        } else if (u == '[') {
            m_lex = Lex::CdataOpen;
            m_openCount = 0;
        } else {
            m_lex = Lex::Decl;
            m_declDepth = 0;
            if (u == '>')
                markupEnds();
        }
        break;
    case Lex::BangDash:
        m_lex = u == '-' ? Lex::Comment : Lex::Decl;
        m_declDepth = 0;
        // The dashes that open a comment never close it.
        m_prevPrev = m_prev = 0;
        return true;
    case Lex::Comment:
        if (u == '>' && m_prev == '-' && m_prevPrev == '-')
            markupEnds();
        break;
    case Lex::CdataOpen: // "CDATA["
        if (++m_openCount == 6)
            m_lex = Lex::Cdata;
        // Clearing these keeps brackets of the opening from counting towards the closing "]]>".
        m_prevPrev = m_prev = 0;
        return true;
    case Lex::Cdata:
        if (u == '>' && m_prev == ']' && m_prevPrev == ']')
            markupEnds();
        break;
    case Lex::Pi:
        if (u == '>' && m_prev == '?')
            markupEnds();
        break;
    case Lex::Tag:
        if (u == '"' || u == '\'') {
            m_lex = Lex::TagQuote;
            m_quote = u;
        } else if (u == '>') {
            markupEnds();
        }
        break;
    case Lex::TagQuote:
        if (u == m_quote)
            m_lex = Lex::Tag;
        break;
    case Lex::Decl:
        // In <!DOCTYPE a [<!ELEMENT a ANY>]> the depth is 1 at the inner '>', so only the last one
        // ends the markup.
        if (u == '[') {
            ++m_declDepth;
        } else if (u == ']') {
            --m_declDepth;
        } else if (u == '"' || u == '\'') {
            m_lex = Lex::DeclQuote;
            m_quote = u;
        } else if (u == '>' && m_declDepth <= 0) {
            markupEnds();
        }
        break;
    case Lex::DeclQuote:
        if (u == m_quote)
            m_lex = Lex::Decl;
        break;
    }
    m_prevPrev = m_prev;
    m_prev = u;
    return true;
}

qint64 TrackXmlSource::readData(char *data, qint64 maxSize)
{
    if (!m_failure.isEmpty())
        return -1;
    qint64 written = 0;
    while (written < maxSize) {
        if (m_markerPos >= 0) {
            const qint64 n = qMin<qint64>(maxSize - written, m_marker.size() - m_markerPos);
            std::memcpy(data + written, m_marker.constData() + m_markerPos, size_t(n));
            written += n;
            m_markerPos += n;
            if (m_markerPos >= m_marker.size())
                m_markerPos = -1;
            continue;
        }
        if (!fill())
            break;
        const qint64 room = maxSize - written;
        const qsizetype available = m_block.size() - m_pos;
        if (available < m_unitSize) { // a last partial unit: the XML reader judges it
            const qint64 n = qMin<qint64>(available, room);
            std::memcpy(data + written, m_block.constData() + m_pos, size_t(n));
            m_pos += n;
            written += n;
            continue;
        }
        qint64 span = qMin<qint64>(available, room);
        // Whole units only, so that a marker cannot land inside one: room for 5 bytes takes 4 of
        // UTF-16.
        span -= span % m_unitSize;
        if (span == 0)
            break;
        const qsizetype start = m_pos;
        const qsizetype end = m_pos + span;
        bool split = false;
        while (m_pos < end) {
            const char32_t u = unitAt(m_pos);
            if (splitsBefore(u)) {
                split = true;
                break;
            }
            if (!step(u))
                break;
            m_pos += m_unitSize;
        }
        std::memcpy(data + written, m_block.constData() + start, size_t(m_pos - start));
        written += m_pos - start;
        // What was lexed before the failure is still delivered; the next call returns -1.
        if (!m_failure.isEmpty())
            return written > 0 ? written : -1;
        if (split) {
            // The marker goes out on the next turn, then reading resumes at the same unit. With
            // m_piece back at 0 that unit passes, provided m_textPiece is above 0.
            m_markerPos = 0;
            m_piece = 0;
        }
    }
    return written;
}
