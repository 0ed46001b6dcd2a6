#include "Tracks/Services/FileFormats/TrackXmlWriter.h"

#include "Tracks/Services/FileFormats/KmlText.h"

#include <QStringEncoder>
#include <QXmlStreamWriter>

#include <cstring>

namespace {

constexpr qsizetype kBufferBytes = 1 << 20;
// The longest number or date a single append writes: "%f" of the largest double.
constexpr qsizetype kLongestValue = 400;

// Characters QXmlStreamWriter writes as they are: no markup, no quote, no character XML
// cannot carry, no surrogate; in an attribute no tab or line end either (those become
// character references).
bool isPlain(const QString &text, bool attribute)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'<' || c == u'>' || c == u'&' || c == u'"')
                return false;
        } else if (c < 0x20) {
            if (attribute || (c != u'\t' && c != u'\n' && c != u'\r'))
                return false;
        } else if (QChar::isSurrogate(c) || c >= 0xFFFE) {
            return false;
        }
    }
    return true;
}

} // namespace

TrackXmlWriter::TrackXmlWriter(QIODevice *device)
    : m_device(device), m_buffer(kBufferBytes, Qt::Uninitialized), m_data(m_buffer.data())
{
    m_open.reserve(16);
}

TrackXmlWriter::TrackXmlWriter(const TrackXmlWriter &state, qsizetype reserve)
    : m_device(nullptr), m_buffer(qMax<qsizetype>(reserve, 1024), Qt::Uninitialized), m_data(m_buffer.data()),
      m_open(state.m_open), m_inStart(state.m_inStart), m_wroteSomething(state.m_wroteSomething),
      m_lastWasStart(state.m_lastWasStart)
{
}

void TrackXmlWriter::restart(const TrackXmlWriter &state)
{
    m_used = 0;
    m_flushed = 0;
    m_open = state.m_open;
    m_inStart = state.m_inStart;
    m_wroteSomething = state.m_wroteSomething;
    m_lastWasStart = state.m_lastWasStart;
    m_error = false;
}

// A block that fills a good part of the buffer goes to the device from where it lies, after
// what the buffer holds; a smaller one joins the buffer.
bool TrackXmlWriter::writeBlock(const TrackXmlWriter &block)
{
    m_error = m_error || block.m_error;
    const qsizetype n = block.m_used;
    if (n < m_buffer.size() / 4 || !m_device) {
        put(std::string_view(block.m_data, std::size_t(n)));
        return !m_error;
    }
    flush();
    if (!m_error && m_device->write(block.m_data, n) != n)
        m_error = true;
    m_flushed += n;
    return !m_error;
}

void TrackXmlWriter::grow(qsizetype bytes)
{
    m_buffer.resize(qMax(2 * m_buffer.size(), m_used + bytes));
    m_data = m_buffer.data();
}

char *TrackXmlWriter::roomAfterFlush(qsizetype bytes)
{
    if (!m_device) {
        grow(bytes);
        return m_data + m_used;
    }
    flush();
    if (bytes > m_buffer.size()) {
        m_buffer.resize(bytes);
        m_data = m_buffer.data();
    }
    return m_data + m_used;
}

void TrackXmlWriter::putAfterFlush(std::string_view bytes)
{
    const qsizetype n = qsizetype(bytes.size());
    if (!m_device) {
        grow(n);
        std::memcpy(m_data + m_used, bytes.data(), bytes.size());
        m_used += n;
        return;
    }
    flush();
    if (n > m_buffer.size()) {
        if (!m_error && m_device->write(bytes.data(), n) != n)
            m_error = true;
        m_flushed += n;
        return;
    }
    std::memcpy(m_data, bytes.data(), bytes.size());
    m_used = n;
}

void TrackXmlWriter::flush()
{
    // After a refused write the rest is dropped: the document is lost already.
    if (m_used > 0 && !m_error && m_device->write(m_data, m_used) != m_used)
        m_error = true;
    m_flushed += m_used;
    m_used = 0;
}

// The state QXmlStreamWriter keeps to place its line breaks: a start tag is closed by what
// follows it, and an element that held text closes on the same line.
bool TrackXmlWriter::finishStart(bool contents)
{
    const bool hadSomethingWritten = m_wroteSomething;
    m_wroteSomething = contents;
    if (m_inStart) {
        put(">");
        m_inStart = false;
    }
    return hadSomethingWritten;
}

void TrackXmlWriter::indent(std::size_t level)
{
    char *out = room(qsizetype(level) + 1);
    *out = '\n';
    std::memset(out + 1, ' ', level);
    m_used += qsizetype(level) + 1;
}

void TrackXmlWriter::startDocument()
{
    finishStart(false);
    put(R"(<?xml version="1.0" encoding="UTF-8"?>)");
}

void TrackXmlWriter::startElement(std::string_view name)
{
    if (!finishStart(false))
        indent(m_open.size());
    m_open.push_back(name);
    put("<");
    put(name);
    m_inStart = m_lastWasStart = true;
}

void TrackXmlWriter::endElement()
{
    if (m_open.empty())
        return;
    if (m_inStart) {
        put("/>");
        m_inStart = m_lastWasStart = false;
        m_open.pop_back();
        return;
    }
    if (!finishStart(false) && !m_lastWasStart)
        indent(m_open.size() - 1);
    m_lastWasStart = false;
    put("</");
    put(m_open.back());
    put(">");
    m_open.pop_back();
}

bool TrackXmlWriter::endDocument()
{
    while (!m_open.empty())
        endElement();
    put("\n");
    flush();
    return !m_error;
}

void TrackXmlWriter::putEscaped(const QString &text, bool attribute)
{
    if (isPlain(text, attribute)) {
        const QByteArray bytes = text.toUtf8();
        put(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        return;
    }
    // Rare texts: QXmlStreamWriter's own escaping and its own judgement of what it cannot write.
    QString escaped;
    QXmlStreamWriter xml(&escaped);
    if (attribute) {
        xml.writeStartElement(QStringLiteral("a"));
        xml.writeAttribute(QStringLiteral("v"), text);
        escaped = escaped.mid(6, escaped.size() - 7); // <a v="...": the value alone
    } else {
        xml.writeCharacters(text);
    }
    if (xml.hasError())
        m_error = true;
    QStringEncoder encode(QStringConverter::Utf8);
    const QByteArray bytes = encode(escaped);
    if (encode.hasError())
        m_error = true;
    put(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void TrackXmlWriter::attribute(std::string_view name, const QString &value)
{
    put(" ");
    put(name);
    put("=\"");
    putEscaped(value, true);
    put("\"");
}

void TrackXmlWriter::plainAttribute(std::string_view name, std::string_view value)
{
    put(" ");
    put(name);
    put("=\"");
    put(value);
    put("\"");
}

void TrackXmlWriter::text(const QString &text)
{
    finishStart(true);
    putEscaped(text, false);
}

void TrackXmlWriter::textElement(std::string_view name, const QString &text)
{
    startElement(name);
    this->text(text);
    endElement();
}

void TrackXmlWriter::plainTextElement(std::string_view name, std::string_view text)
{
    startElement(name);
    finishStart(true);
    put(text);
    endElement();
}

void TrackXmlWriter::appendPlain(std::string_view bytes)
{
    put(bytes);
}

void TrackXmlWriter::appendFixed(double value)
{
    char *out = room(kLongestValue);
    m_used = KmlText::writeFixed(out, value) - m_data;
}

void TrackXmlWriter::appendDateTime(qint64 secondsSince1970)
{
    char *out = room(kLongestValue);
    m_used = KmlText::writeDateTime(out, secondsSince1970) - m_data;
}

void TrackXmlWriter::fixedTextElement(std::string_view name, double value)
{
    startElement(name);
    finishStart(true);
    appendFixed(value);
    endElement();
}
