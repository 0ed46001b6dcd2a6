#pragma once

#include <QIODevice>
#include <QString>

#include <cstring>
#include <string_view>
#include <vector>

// The writer under the KML and GPX writers: the bytes QXmlStreamWriter writes with
// auto-formatting at an indent of one space, gathered in one buffer that goes to the device in
// large blocks. Per-point values (numbers, dates) are formatted straight into the buffer.
// Names are the caller's string literals, qualified as they are to be written ("gx:Track");
// a namespace declaration is an attribute of its element. Texts that need escaping, or that
// hold a character XML cannot carry, are escaped by QXmlStreamWriter itself, so its rules and
// its refusals stay exactly as they are.
class TrackXmlWriter
{
public:
    explicit TrackXmlWriter(QIODevice *device);
    TrackXmlWriter(const TrackXmlWriter &) = delete;
    TrackXmlWriter &operator=(const TrackXmlWriter &) = delete;

    void startDocument(); // version 1.0, UTF-8
    void startElement(std::string_view name);
    void endElement();
    // Closes what is open, ends the last line and hands the rest to the device; false when
    // any text could not be written or the device refused bytes.
    bool endDocument();
    bool hasError() const { return m_error; }

    void attribute(std::string_view name, const QString &value);
    // A value of characters that need no escaping (ASCII letters, digits, punctuation
    // but " < > &), such as a namespace name or a number.
    void plainAttribute(std::string_view name, std::string_view value);

    void text(const QString &text);
    void textElement(std::string_view name, const QString &text);
    void plainTextElement(std::string_view name, std::string_view text);

    // Element text made piece by piece: openText() once, then the pieces.
    void openText() { finishStart(true); }
    void appendPlain(std::string_view bytes);
    // "%f" of the value (KmlText::appendFixed).
    void appendFixed(double value);
    // yyyy-MM-ddTHH:mm:ssZ (KmlText::dateTimeText).
    void appendDateTime(qint64 secondsSince1970);
    void fixedTextElement(std::string_view name, double value);

private:
    bool finishStart(bool contents);
    void indent(std::size_t level);
    char *room(qsizetype bytes)
    {
        return m_used + bytes <= m_buffer.size() ? m_data + m_used : roomAfterFlush(bytes);
    }
    char *roomAfterFlush(qsizetype bytes);
    void put(std::string_view bytes)
    {
        if (m_used + qsizetype(bytes.size()) <= m_buffer.size()) {
            std::memcpy(m_data + m_used, bytes.data(), bytes.size());
            m_used += qsizetype(bytes.size());
        } else {
            putAfterFlush(bytes);
        }
    }
    void putAfterFlush(std::string_view bytes);
    void putEscaped(const QString &text, bool attribute);
    void flush();

    QIODevice *m_device;
    QByteArray m_buffer;
    char *m_data;
    qsizetype m_used = 0;
    std::vector<std::string_view> m_open;
    bool m_inStart = false;
    bool m_wroteSomething = false;
    bool m_lastWasStart = false;
    bool m_error = false;
};
