#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <string_view>
#include <vector>

// A pull scanner over the bytes of a UTF-8 track document, read from the device in large
// blocks: the fast way through the common form of a document. It gives the tokens
// QXmlStreamReader gives for the same bytes (elements with their namespaces, text with line
// ends and references resolved; comments and white space outside elements are passed over)
// and only for a document it finds well formed from the first byte to the last. Anything
// outside that form (another encoding, a document type, CDATA, processing instructions,
// non-ASCII names, a reference that is not predefined, a tag or text run near the caps) and
// anything malformed makes it stop with unsupported(): the caller reads the document again
// with QXmlStreamReader, which then says what the old reader said about it.
class TrackXmlScanner
{
public:
    explicit TrackXmlScanner(QIODevice *device);

    // StartElement, EndElement, Characters, EndDocument, or Invalid when it stopped. Without
    // wantText, white space between tags is passed over rather than handed out.
    QXmlStreamReader::TokenType readNext(bool wantText = true);
    bool unsupported() const { return m_stopped; }
    bool atEnd() const { return m_stopped || m_finished; }
    void stop() { m_stopped = true; }

    // Of the current start element.
    QStringView name() const { return m_localName; }
    QStringView qualifiedName() const { return m_qualifiedName; }
    QStringView namespaceUri() const { return *m_namespaceUri; }
    QStringView attribute(QLatin1String qualifiedName) const;
    // Of the current characters: a piece of an element's text.
    QStringView text() const { return QStringView(m_text.data(), m_textLength); }

    // Right after a start element: its whole text when that is short and plain up to its end
    // tag (printable ASCII, tabs and line feeds; no reference, no '>', no markup), with the end
    // tag read as well, so that a value costs no token of its own. The bytes hold until the
    // next call. False, with nothing read, for any other content.
    bool plainElementText(std::string_view &out);

private:
    struct Attribute
    {
        qsizetype nameStart, nameLength;   // in m_attributeNames
        qsizetype valueStart, valueLength; // in m_attributeValues
        qsizetype colon;                   // within the name; -1 without a prefix, -2 for a declaration
    };
    struct Name
    {
        QByteArray bytes;
        QString qualified;
        qsizetype colon = -1;
        // The namespace the name resolved to, while the declarations are the same.
        const QString *uri = nullptr;
        quint64 uriVersion = 0;
        int next = -1; // the name of the start tag that followed this one's last time
    };
    struct Binding
    {
        QByteArray prefix; // empty for the default namespace
        QString uri;
    };
    struct Open
    {
        int name;             // in m_names
        std::size_t bindings; // bindings in force outside the element
    };

    bool fill(qsizetype wanted) { return available() >= wanted || refill(wanted); }
    bool refill(qsizetype wanted);
    qsizetype available() const { return m_end - m_pos; }
    const char *at() const { return m_buffer.constData() + m_pos; }

    QXmlStreamReader::TokenType fail();
    bool prolog();
    bool declaration();
    bool misc();
    bool comment();
    bool epilog();
    qsizetype tagLength();
    int nameId(const char *p, qsizetype length, qsizetype colon);
    bool resolve(const QByteArrayView &bytes, qsizetype colon, bool isElement, const QString *&uri) const;
    bool attributeValue(const char *p, const char *end);
    bool reference(const char *&p, const char *end, QChar *&out);
    QXmlStreamReader::TokenType startTag();
    QXmlStreamReader::TokenType startTag(const char *end, bool &retry);
    QXmlStreamReader::TokenType endTag();
    QXmlStreamReader::TokenType closeElement();
    QXmlStreamReader::TokenType characters();

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_eof = false;
    bool m_stopped = false;
    bool m_started = false;
    bool m_done = false;       // the root element has ended
    bool m_finished = false;   // and the end of the document was handed out
    bool m_pendingEnd = false; // an empty element's end is due
    qint64 m_uncut = 0;        // bytes of text since the last place the checked reader may cut

    std::vector<Name> m_names; // every element name met, so that elements cost no allocation
    int m_lastName = -1;
    std::vector<Open> m_open;
    std::vector<Binding> m_bindings;
    quint64 m_bindingsVersion = 1; // changes with every declaration in force
    const QString m_xmlUri;
    const QString m_noUri;
    QStringView m_localName;
    QStringView m_qualifiedName;
    const QString *m_namespaceUri;
    std::vector<QChar> m_text;
    qsizetype m_textLength = 0;
    char m_plain[256];
    QByteArray m_attributeNames;
    std::vector<QChar> m_attributeValues;
    qsizetype m_attributeValuesLength = 0;
    std::vector<Attribute> m_attributes;
};
