/*
 * Reads a UTF-8 document in large blocks and hands out the token types of QXmlStreamReader, taking
 * a plain subset of XML; what it does not handle ends in fail(), after which readNext() gives
 * nothing but Invalid. The first readNext() reads the prolog and the root's start tag, later ones
 * go by the bytes at the cursor, and closing the root also checks what follows it. Open elements,
 * namespace bindings and the name table carry over from token to token, while the attributes are
 * replaced by the next start tag and the text by the next piece of text.
 */
#include "Tracks/Services/FileFormats/TrackXmlScanner.h"

#include "Tracks/Services/FileFormats/KmlText.h"
#include "Tracks/Services/FileFormats/TrackFileLimits.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;
// Well inside the caps TrackXmlSource puts on a tag, a comment or a run of text it cannot cut,
// so that nothing the checked reader refuses for its size is taken here.
constexpr qsizetype kLongestMarkup = trackfilelimits::kMaxPieceBytes / 2;
// kMaxPieceBytes is 4 * 1048576 + 4096 = 4198400, so this and kLongestMarkup both come to 2099200
// bytes.
constexpr qsizetype kLongestUncut = trackfilelimits::kMaxPieceBytes / 2;
// Room for the longest reference, character or line end a text piece may end on.
constexpr qsizetype kTextMargin = 16;
// Bounds both the name table and the search through it in nameId().
constexpr std::size_t kMaxNames = 1024;

// Bytes a plain text holds: printable ASCII but '&' and '>', tabs and line feeds.
constexpr auto kPlainText = [] {
    // '&' is left out because it opens a reference, '>' because it may end a "]]>", a carriage
    // return because it would have to become a line feed, and bytes from 0x80 on because they need
    // decoding.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[std::size_t(c)] = c != '&' && c != '>' && c != '<';
    plain['\t'] = plain['\n'] = true;
    return plain;
}();

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// XML also allows letters beyond ASCII in names; a name with one is not taken here, and the scan
// fails on it.
bool isNameStart(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(uchar c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A name of ASCII letters with at most one prefix; the colon's place or -1. Past the end on
// failure.
const char *scanName(const char *p, const char *end, qsizetype &colon)
{
    const char *start = p;
    colon = -1;
    if (p >= end || !isNameStart(uchar(*p)))
        return nullptr;
    ++p;
    for (; p < end; ++p) {
        if (isNameChar(uchar(*p)))
            continue;
        // A second colon, or one with no name start behind it, ends the name in front of it.
        // startTag() then meets the colon where it expects white space, '=' or the end of the tag,
        // and fails.
        if (*p != ':' || colon >= 0 || p + 1 >= end || !isNameStart(uchar(p[1])))
            break;
        colon = p - start;
    }
    return p;
}

// The length of the well-formed UTF-8 sequence of one XML character at p (first byte 0x80 or
// above), 0 when there is none.
int utf8Char(const uchar *p, const uchar *end, char32_t &c)
{
    const uchar b0 = p[0];
    int length;
    // The range of the second byte depends on the first: 0xE0 needs at least 0xA0 and 0xF0 at
    // least 0x90, or the form would be overlong, and 0xF4 at most 0x8F, or the character would lie
    // past U+10FFFF. 0xC0 and 0xC1 could only begin overlong forms and are refused below.
    uchar low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar b = p[k];
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
            return 0;
        // The bytes E2 82 AC give 0x02, then 0x82, then 0x20AC, the euro sign.
        c = (c << 6) | (b & 0x3F);
    }
    return KmlText::isXmlChar(c) ? length : 0;
}

// Writes up to two units and checks no bounds; the caller has to have made the room.
void appendChar(QChar *&out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        *out++ = QChar(QChar::highSurrogate(c));
        *out++ = QChar(QChar::lowSurrogate(c));
    } else {
        *out++ = QChar(char16_t(c));
    }
}

bool startsWith(const char *p, const char *end, std::string_view s)
{
    return end - p >= qsizetype(s.size()) && std::memcmp(p, s.data(), s.size()) == 0;
}

} // namespace

TrackXmlScanner::TrackXmlScanner(QIODevice *device)
    : m_device(device), m_xmlUri(QStringLiteral("http://www.w3.org/XML/1998/namespace")), m_namespaceUri(&m_noUri)
{
    m_open.reserve(64);
    m_attributes.reserve(16);
}

// Reads until wanted bytes lie behind the cursor, the input ends or a read fails. False is no
// error by itself, as the last bytes of a document may be fewer than asked for. The bytes can move
// to the front of the buffer or into a larger one, so a pointer taken before the call must not be
// used after it.
bool TrackXmlScanner::refill(qsizetype wanted)
{
    while (available() < wanted && !m_eof && !m_stopped) {
        // A few bytes before the cursor stay, for the "]]>" check of a text that goes on.
        const qsizetype from = m_pos - qMin<qsizetype>(m_pos, kTextMargin);
        // With the cursor at 5000, from is 4984 and the cursor ends up at 16; with the cursor at
        // 16 or less nothing moves.
        if (from > 0) {
            std::memmove(m_buffer.data(), m_buffer.constData() + from, std::size_t(m_end - from));
            m_end -= from;
            m_pos -= from;
        }
        if (m_buffer.size() - m_end < kBlockBytes)
            m_buffer.resize(m_end + kBlockBytes);
        const qint64 n = m_device->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
        // A read of zero bytes counts as the end of the document, so the device must have its data
        // at hand.
        if (n < 0)
            m_stopped = true;
        else if (n == 0)
            m_eof = true;
        else
            m_end += n;
    }
    return available() >= wanted;
}

// Ends the scan for good: nothing here clears m_stopped, and refill() reads no more once it is
// set.
QXmlStreamReader::TokenType TrackXmlScanner::fail()
{
    m_stopped = true;
    return QXmlStreamReader::Invalid;
}

// Compares the name as it is written in the tag, prefix included. An absent attribute gives a null
// view.
QStringView TrackXmlScanner::attribute(QLatin1String qualifiedName) const
{
    for (const Attribute &a : m_attributes) {
        if (a.nameLength == qualifiedName.size()
            && std::memcmp(m_attributeNames.constData() + a.nameStart, qualifiedName.data(), std::size_t(a.nameLength)) == 0)
            return QStringView(m_attributeValues.data() + a.valueStart, a.valueLength);
    }
    return {};
}

QXmlStreamReader::TokenType TrackXmlScanner::readNext(bool wantText)
{
    if (m_stopped)
        return QXmlStreamReader::Invalid;
    if (!m_started) {
        m_started = true;
        if (!prolog())
            return fail();
        // prolog() has left the cursor on a '<' with a name start behind it, so the root's tag can
        // be parsed at once.
        return startTag();
    }
    // An element closed within its own start tag gives two tokens; this is the second, which has
    // no markup of its own.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return closeElement();
    }
    // closeElement() set m_done when it closed the root and checked the rest, so only the end of
    // the document is left to report.
    if (m_done) {
        m_finished = true;
        return QXmlStreamReader::EndDocument;
    }
    for (;;) {
        // Four bytes tell the opening of a comment from other markup. Near the end fewer may be
        // left, which is an error only when there are none.
        if (!fill(4) && available() == 0)
            return fail(); // the document ends inside an element
        const char *p = at();
        if (*p != '<') {
            // Without wantText, white space between elements is passed over unbuilt; any other
            // text still comes out as a token.
            if (wantText || !isSpace(*p))
                return characters();
            const char *end = p + available();
            while (p < end && isSpace(*p))
                ++p;
            m_pos = p - m_buffer.constData();
            // White space ends the run of text that m_uncut measures.
            m_uncut = 0;
            continue;
        }
        m_uncut = 0;
        if (available() < 2)
            return fail();
        const char next = p[1];
        if (next == '/')
            return endTag();
        if (isNameStart(uchar(next)))
            return startTag();
        if (startsWith(p, p + available(), "<!--")) {
            if (!comment())
                return fail();
            continue;
        }
        return fail(); // CDATA, a document type or a processing instruction: the checked reader's
    }
}

bool TrackXmlScanner::prolog()
{
    // declaration() does not refill, so a whole block is asked for before it runs.
    fill(kBlockBytes);
    if (startsWith(at(), at() + available(), "\xEF\xBB\xBF"))
        m_pos += 3;
    // A processing instruction such as xml-stylesheet begins with the same five bytes. The white
    // space behind them tells the declaration apart; anything else goes on to misc(), which
    // refuses it.
    if (startsWith(at(), at() + available(), "<?xml") && available() > 5 && isSpace(at()[5])) {
        if (!declaration())
            return false;
    }
    return misc();
}

// version 1.0, and if named, the encoding UTF-8.
bool TrackXmlScanner::declaration()
{
    const char *p = at() + 5;
    const char *end = at() + available();
    const auto space = [&] {
        const char *s = p;
        while (p < end && isSpace(*p))
            ++p;
        return p > s;
    };
    const auto pseudoAttribute = [&](std::string_view name, QByteArray &value) {
        const char *s = p;
        // On another name p goes back in front of the white space, so the next optional part can
        // still be tried from there.
        if (!space() || !startsWith(p, end, name)) {
            p = s;
            return false;
        }
        p += name.size();
        space();
        if (p >= end || *p != '=')
            return false;
        ++p;
        space();
        if (p >= end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;
        const char *close = static_cast<const char *>(std::memchr(p, quote, std::size_t(end - p)));
        if (!close || close - p > 64)
            return false;
        value = QByteArray(p, close - p);
        p = close + 1;
        return true;
    };
    QByteArray version, encoding, standalone;
    if (!pseudoAttribute("version", version) || version != "1.0")
        return false;
    // The encoding's name is compared without regard to case, and a declaration that names none is
    // read as UTF-8 too.
    if (pseudoAttribute("encoding", encoding) && encoding.toLower() != "utf-8")
        return false;
    if (pseudoAttribute("standalone", standalone) && standalone != "yes" && standalone != "no")
        return false;
    space();
    if (!startsWith(p, end, "?>"))
        return false;
    m_pos = p + 2 - m_buffer.constData();
    return true;
}

// White space and comments up to the root element.
bool TrackXmlScanner::misc()
{
    for (;;) {
        if (!fill(4) && available() == 0)
            return false;
        const char *p = at();
        const char *end = p + available();
        while (p < end && isSpace(*p))
            ++p;
        m_pos = p - m_buffer.constData();
        // The buffer held white space alone; fill() at the top of the loop brings more or finds
        // the end.
        if (p == end)
            continue;
        if (startsWith(p, end, "<!--")) {
            if (!comment())
                return false;
            continue;
        }
        if (available() < 2)
            fill(2);
        // The cursor has to stand on the root's start tag now. Anything else, a document type
        // included, gives false and ends the scan.
        return available() >= 2 && *at() == '<' && isNameStart(uchar(at()[1]));
    }
}

// "<!--" at the cursor: passed over, with no "--" inside and only XML characters.
bool TrackXmlScanner::comment()
{
    // Counted from the cursor and not from the buffer's start, so it stays right when fill() moves
    // the bytes; the cursor itself stays at the opening until the whole comment has been read. The
    // count starts behind the four opening characters, whose dashes must not pass for the closing
    // ones.
    qsizetype i = 4;
    for (;;) {
        const uchar *p = reinterpret_cast<const uchar *>(at());
        const qsizetype n = available();
        const uchar *end = p + n;
        // A character or the closing "-->" near the end of the buffer waits for the next block.
        const qsizetype limit = qMin(m_eof ? n : n - 4, kLongestMarkup);
        while (i < limit) {
            const uchar c = p[i];
            if (c == '-' && i + 1 < n && p[i + 1] == '-') {
                if (i + 2 >= n || p[i + 2] != '>')
                    return false;
                m_pos += i + 3;
                return true;
            }
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            if (c >= 0x80) {
                char32_t ch;
                const int length = utf8Char(p + i, end, ch);
                if (length == 0)
                    return false;
                i += length;
            } else {
                ++i;
            }
        }
        if (i >= kLongestMarkup || m_eof || m_stopped)
            return false;
        fill(n + kBlockBytes);
    }
}

// After the root: white space and comments to the end of the document.
bool TrackXmlScanner::epilog()
{
    for (;;) {
        // An empty buffer is a good end only if the input ran out; after a failed read m_stopped
        // makes it a failure.
        if (!fill(4) && available() == 0)
            return !m_stopped;
        const char *p = at();
        const char *end = p + available();
        while (p < end && isSpace(*p))
            ++p;
        m_pos = p - m_buffer.constData();
        if (p == end)
            continue;
        if (!startsWith(p, end, "<!--") || !comment())
            return false;
    }
}

// The bytes of the tag at the cursor, its '>' included; -1 when it is malformed or too long.
qsizetype TrackXmlScanner::tagLength()
{
    // The place and the open quote outlive each refill, so no byte is looked at twice, while the
    // pointer is taken anew each time round because the buffer may have moved.
    qsizetype i = 1;
    char quote = 0;
    for (;;) {
        const char *p = at();
        const qsizetype n = available();
        for (; i < n; ++i) {
            const char c = p[i];
            // XML allows no '<' inside a tag, not even within quotes, so the search need not go on
            // to the size limit.
            if (c == '<')
                return -1;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i + 1;
            }
        }
        if (i >= kLongestMarkup || m_eof || m_stopped)
            return -1;
        fill(available() + kBlockBytes);
    }
}

// Gives each distinct qualified name an index into m_names, by which open elements remember their
// name and under which the namespace last resolved is kept. -1 when the table is full.
int TrackXmlScanner::nameId(const char *p, qsizetype length, qsizetype colon)
{
    // The points of a list repeat one sequence of names: the name that followed the last one
    // the time before is tried first.
    const auto same = [&](int id) {
        const QByteArray &bytes = m_names[std::size_t(id)].bytes;
        return bytes.size() == length && std::memcmp(bytes.constData(), p, std::size_t(length)) == 0;
    };
    const auto found = [&](int id) {
        if (m_lastName >= 0)
            m_names[std::size_t(m_lastName)].next = id;
        return m_lastName = id;
    };
    // For the names a, b, a, b the first three calls link a to b and b to a; the fourth then finds
    // b by the link alone, without a search.
    if (m_lastName >= 0) {
        const int predicted = m_names[std::size_t(m_lastName)].next;
        if (predicted >= 0 && same(predicted))
            return m_lastName = predicted;
    }
    for (std::size_t k = 0; k < m_names.size(); ++k) {
        const Name &name = m_names[k];
        // Names with the same prefix begin alike, so the last byte rules most of them out before
        // the full comparison.
        if (name.bytes.size() == length && name.bytes.constData()[length - 1] == p[length - 1]
            && std::memcmp(name.bytes.constData(), p, std::size_t(length)) == 0)
            return found(int(k));
    }
    if (m_names.size() >= kMaxNames)
        return -1;
    Name name;
    name.bytes = QByteArray(p, length);
    name.qualified = QString::fromLatin1(name.bytes);
    name.colon = colon;
    m_names.push_back(std::move(name));
    return found(int(m_names.size() - 1));
}

bool TrackXmlScanner::resolve(const QByteArrayView &bytes, qsizetype colon, bool isElement, const QString *&uri) const
{
    const QByteArrayView prefix = colon < 0 ? QByteArrayView() : bytes.first(colon);
    // An attribute without a prefix is in no namespace, whatever default namespace is declared
    // around it.
    if (!isElement && prefix.isEmpty()) {
        uri = &m_noUri;
        return true;
    }
    if (prefix == QByteArrayView("xml")) {
        uri = &m_xmlUri;
        return !isElement;
    }
    if (prefix == QByteArrayView("xmlns"))
        return false;
    // From the innermost declaration outwards, so a prefix declared again hides the outer meaning.
    // The default namespace is stored under the empty prefix and found the same way.
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
        if (QByteArrayView(it->prefix) == prefix) {
            uri = &it->uri;
            return true;
        }
    }
    uri = &m_noUri;
    return prefix.isEmpty(); // an undeclared prefix is an error; no default namespace is none
}

// An attribute value between its quotes: references resolved, only XML characters.
bool TrackXmlScanner::attributeValue(const char *p, const char *end)
{
    const qsizetype start = m_attributeValuesLength;
    // One unit for each byte is enough: a three-byte character makes one unit, a four-byte one
    // two, and a reference has more bytes than its character has units. The array may move here,
    // which is why attributes hold offsets into it and not pointers.
    if (qsizetype(m_attributeValues.size()) < start + (end - p) + 2)
        m_attributeValues.resize(std::size_t(start + (end - p)) * 2 + 64);
    QChar *out = m_attributeValues.data() + start;
    while (p < end) {
        const uchar c = uchar(*p);
        if (c >= 0x20 && c < 0x80) {
            if (c == '&') {
                if (!reference(p, end, out))
                    return false;
                continue;
            }
            if (c == '<')
                return false;
            *out++ = QChar(c);
            ++p;
        } else if (c >= 0x80) {
            char32_t ch;
            const int n = utf8Char(reinterpret_cast<const uchar *>(p), reinterpret_cast<const uchar *>(end), ch);
            if (n == 0)
                return false;
            appendChar(out, ch);
            p += n;
        } else {
            return false; // white space inside a value is normalised by the checked reader
        }
    }
    m_attributeValuesLength = out - m_attributeValues.data();
    return true;
}

QXmlStreamReader::TokenType TrackXmlScanner::startTag()
{
    // Most tags hold no '>' inside a value: the first '>' ends them. Where a value turns out
    // to hold one, the tag is measured quote by quote.
    fill(4096);
    const char *gt = static_cast<const char *>(std::memchr(at(), '>', std::size_t(available())));
    bool retry = false;
    if (gt) {
        const QXmlStreamReader::TokenType token = startTag(gt, retry);
        if (!retry)
            return token;
    }
    const qsizetype length = tagLength();
    if (length < 0)
        return fail();
    const QXmlStreamReader::TokenType token = startTag(at() + length - 1, retry);
    return retry ? fail() : token;
}

QXmlStreamReader::TokenType TrackXmlScanner::startTag(const char *end, bool &retry)
{
    const char *p = at() + 1;
    qsizetype colon;
    const char *nameEnd = scanName(p, end, colon);
    if (!nameEnd)
        return fail();
    const int id = nameId(p, nameEnd - p, colon);
    if (id < 0)
        return fail();
    p = nameEnd;

    m_attributes.clear();
    m_attributeNames.resize(0);
    m_attributeValuesLength = 0;
    // The number of bindings before this tag's own goes into m_open, so that closeElement() knows
    // how far to cut them back.
    const std::size_t outerBindings = m_bindings.size();
    bool empty = false;
    for (;;) {
        const char *s = p;
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
            break;
        if (*p == '/') {
            if (p + 1 != end)
                return fail();
            empty = true;
            break;
        }
        if (p == s)
            return fail(); // attributes are separated by white space
        qsizetype attributeColon;
        const char *attributeEnd = scanName(p, end, attributeColon);
        if (!attributeEnd)
            return fail();
        const QByteArrayView attributeName(p, attributeEnd - p);
        p = attributeEnd;
        while (p < end && isSpace(*p))
            ++p;
        if (p == end || *p != '=')
            return fail();
        ++p;
        while (p < end && isSpace(*p))
            ++p;
        if (p == end || (*p != '"' && *p != '\''))
            return fail();
        const char quote = *p++;
        const char *close = static_cast<const char *>(std::memchr(p, quote, std::size_t(end - p)));
        if (!close) {
            // The value goes on past a '>': the tag is to be measured quote by quote.
            if (m_bindings.size() != outerBindings) {
                m_bindings.resize(outerBindings);
                ++m_bindingsVersion;
            }
            retry = true;
            return QXmlStreamReader::Invalid;
        }
        for (const Attribute &a : m_attributes) {
            if (QByteArrayView(m_attributeNames).sliced(a.nameStart, a.nameLength) == attributeName)
                return fail(); // the same attribute twice
        }
        Attribute a;
        a.nameStart = m_attributeNames.size();
        a.nameLength = attributeName.size();
        a.colon = attributeColon;
        a.valueStart = m_attributeValuesLength;
        m_attributeNames.append(attributeName.data(), attributeName.size());
        if (!attributeValue(p, close))
            return fail();
        a.valueLength = m_attributeValuesLength - a.valueStart;
        p = close + 1;

        const QByteArrayView prefix = attributeColon < 0 ? QByteArrayView() : attributeName.first(attributeColon);
        if (attributeName == QByteArrayView("xmlns") || prefix == QByteArrayView("xmlns")) {
            const QByteArrayView bound = prefix.isEmpty() ? QByteArrayView() : attributeName.sliced(attributeColon + 1);
            // The prefixes xml and xmlns cannot be declared, and a prefix cannot be bound to an
            // empty value. An empty default namespace is allowed, as it takes back the outer one
            // for this element and its children.
            if (bound == QByteArrayView("xml") || bound == QByteArrayView("xmlns") || (!bound.isEmpty() && a.valueLength == 0))
                return fail();
            m_bindings.push_back({bound.toByteArray(), QString(m_attributeValues.data() + a.valueStart, a.valueLength)});
            ++m_bindingsVersion;
            a.colon = -2; // a declaration, not an attribute
        }
        // Declarations go into the list as well, so the check for a repeated name sees them; they
        // are taken out once the prefixes are resolved.
        m_attributes.push_back(a);
    }

    // Prefixes resolve against the declarations of this element too.
    Name &name = m_names[std::size_t(id)];
    // The cached uri may point into m_bindings, whose entries move or vanish as declarations come
    // and go. Every such change raises m_bindingsVersion, so an equal version means the pointer
    // still holds and the search can be spared, which is the usual case for the repeated names of
    // a point list.
    if (name.uriVersion != m_bindingsVersion) {
        if (!resolve(QByteArrayView(name.bytes), name.colon, true, name.uri))
            return fail();
        name.uriVersion = m_bindingsVersion;
    }
    m_namespaceUri = name.uri;
    bool declarations = false;
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        const Attribute &a = m_attributes[i];
        declarations = declarations || a.colon == -2;
        if (a.colon < 0)
            continue;
        const QString *attributeUri = nullptr;
        if (!resolve(QByteArrayView(m_attributeNames).sliced(a.nameStart, a.nameLength), a.colon, false, attributeUri))
            return fail();
        // Two prefixes bound to one namespace make the same name twice: the checked reader judges.
        for (std::size_t j = 0; j < i; ++j) {
            const Attribute &b = m_attributes[j];
            // Compares from the colon on and leaves the namespaces aside, so a:id next to b:id
            // fails even when the two prefixes mean different things.
            if (b.colon >= 0 && b.nameLength - b.colon == a.nameLength - a.colon
                && std::memcmp(m_attributeNames.constData() + b.nameStart + b.colon,
                               m_attributeNames.constData() + a.nameStart + a.colon,
                               std::size_t(a.nameLength - a.colon)) == 0)
                return fail();
        }
    }
    // Declarations are no attributes of the element.
    if (declarations)
        m_attributes.erase(std::remove_if(m_attributes.begin(), m_attributes.end(),
                                          [](const Attribute &a) { return a.colon == -2; }),
                           m_attributes.end());

    m_qualifiedName = QStringView(name.qualified);
    // Without a prefix colon is -1 and the whole name is kept; in gx:coord it is 2, and the local
    // name starts at 3.
    m_localName = QStringView(name.qualified).sliced(name.colon + 1);
    m_open.push_back({id, outerBindings});
    m_pos = end + 1 - m_buffer.constData();
    m_pendingEnd = empty;
    return QXmlStreamReader::StartElement;
}

QXmlStreamReader::TokenType TrackXmlScanner::endTag()
{
    // The closing '>' has to be among the bytes buffered now; there is no second refill for an end
    // tag that runs on.
    fill(4096);
    const char *end = static_cast<const char *>(std::memchr(at(), '>', std::size_t(available())));
    if (!end || m_open.empty())
        return fail();
    const qsizetype length = end + 1 - at();
    const char *p = at() + 2;
    const QByteArray &open = m_names[std::size_t(m_open.back().name)].bytes;
    // The tag has to repeat the innermost open name byte for byte, which also keeps elements
    // properly nested. A longer name passes this test but fails below: for an open coord, the s of
    // coords is neither white space nor the end.
    if (end - p < open.size() || std::memcmp(p, open.constData(), std::size_t(open.size())) != 0)
        return fail();
    p += open.size();
    while (p < end && isSpace(*p))
        ++p;
    if (p != end)
        return fail();
    m_pos += length;
    return closeElement();
}

// The way out of an element for end tags, for elements closed in their start tag and for
// plainElementText() alike. It needs an open element.
QXmlStreamReader::TokenType TrackXmlScanner::closeElement()
{
    // Takes back the declarations made by the element's own start tag. The new version makes names
    // resolved under them look their namespace up again.
    if (m_bindings.size() != m_open.back().bindings) {
        m_bindings.resize(m_open.back().bindings);
        ++m_bindingsVersion;
    }
    m_open.pop_back();
    if (m_open.empty()) {
        // What follows the root is checked before its end is handed out, so a fault there turns
        // the root's end into Invalid.
        m_done = true;
        if (!epilog())
            return fail();
    }
    return QXmlStreamReader::EndElement;
}

// A predefined entity or a character reference at p ('&'), its character appended.
bool TrackXmlScanner::reference(const char *&p, const char *end, QChar *&out)
{
    // The longest form taken has 11 bytes: '&', '#', 'x', seven digits and the semicolon. Looking
    // no further keeps a stray '&' from searching the rest of the text.
    const char *limit = qMin(end, p + 12);
    const char *semicolon = static_cast<const char *>(std::memchr(p, ';', std::size_t(limit - p)));
    if (!semicolon)
        return false;
    const std::string_view name(p + 1, std::size_t(semicolon - p - 1));
    char32_t c = 0;
    if (name == "lt")
        c = '<';
    else if (name == "gt")
        c = '>';
    else if (name == "amp")
        c = '&';
    else if (name == "quot")
        c = '"';
    else if (name == "apos")
        c = '\'';
    else if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // Seven hexadecimal digits stay below 2 to the power of 28, so the sum cannot overflow
        // before isXmlChar() judges it.
        if (digits.empty() || digits.size() > 7)
            return false;
        for (const char d : digits) {
            int v;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            else
                return false;
            // The digits 41 in hexadecimal give 4, then 4 * 16 + 1 = 65, the letter A.
            c = c * (hex ? 16 : 10) + char32_t(v);
        }
        if (!KmlText::isXmlChar(c))
            return false;
    } else {
        return false;
    }
    appendChar(out, c);
    p = semicolon + 1;
    return true;
}

// Takes a short value and its end tag in one step, without building UTF-16. To be called right
// after the start tag, since later it would give only the rest of the text. It declines before
// moving the cursor, so readNext() can still read the element; only a failure in closeElement()
// comes after the move, and that stops the scanner.
bool TrackXmlScanner::plainElementText(std::string_view &out)
{
    // After an element closed in its start tag, the bytes at the cursor already belong to the
    // parent.
    if (m_stopped || m_pendingEnd || m_open.empty())
        return false;
    const QByteArray &open = m_names[std::size_t(m_open.back().name)].bytes;
    const qsizetype closing = 3 + open.size(); // "</" name ">"
    fill(qsizetype(sizeof m_plain) + closing + 16);
    const char *begin = at();
    const char *bufferEnd = begin + available();
    const char *end = begin + qMin<qsizetype>(available(), qsizetype(sizeof m_plain));
    const char *p = static_cast<const char *>(std::memchr(begin, '<', std::size_t(end - begin)));
    if (!p)
        return false;
    // One byte that would need decoding, replacing or checking sends the whole value to the
    // general path.
    for (const char *q = begin; q < p; ++q) {
        if (!kPlainText[uchar(*q)])
            return false;
    }
    if (bufferEnd - p < closing || p[1] != '/'
        || std::memcmp(p + 2, open.constData(), std::size_t(open.size())) != 0)
        return false;
    const char *q = p + 2 + open.size();
    while (q < bufferEnd && isSpace(*q))
        ++q;
    if (q >= bufferEnd || *q != '>')
        return false;
    const std::size_t length = std::size_t(p - begin);
    // Copied out of the buffer, because closing the root runs epilog(), which may refill and move
    // it. The view holds until the next call overwrites m_plain.
    std::memcpy(m_plain, begin, length);
    out = std::string_view(m_plain, length);
    m_pos = q + 1 - m_buffer.constData();
    m_uncut = 0;
    return closeElement() == QXmlStreamReader::EndElement;
}

// Text up to the next markup, or a piece of it as far as the buffer holds: line ends made
// "\n", references resolved.
QXmlStreamReader::TokenType TrackXmlScanner::characters()
{
    fill(kTextMargin * 2);
    const char *begin = at();
    const char *end = begin + available();
    const char *lt = static_cast<const char *>(std::memchr(begin, '<', std::size_t(end - begin)));
    // With 100 bytes buffered and no '<' among them, limit is at 84 and bound at 100: a reference
    // or character that starts at 83 can still be read to its end, and the remaining bytes wait
    // for the next piece.
    const char *limit = lt ? lt : m_eof ? end : end - kTextMargin;
    const char *bound = lt ? lt : end; // what a reference or a character may reach
    if (limit <= begin)
        return fail();
    if (qsizetype(m_text.size()) < limit - begin + 2) // a last character may take two units
        m_text.resize(std::size_t(limit - begin) + 2);
    QChar *const first = m_text.data();
    QChar *out = first;
    const char *p = begin;
    const char *const history = m_buffer.constData();
    // A run may go on over several pieces, so its count is carried between calls in m_uncut.
    qint64 uncut = m_uncut;
    while (p < limit) {
        const uchar c = uchar(*p);
        // Of the ASCII bytes above ';' only '>' needs a check, as a '<' cannot come before limit;
        // letters therefore take this short way. Digits, blanks and the other ASCII bytes up to
        // ';' set the count back to zero below.
        if (c > 0x3B && c < 0x80) {
            // Text must not contain "]]>". The look back may reach in front of this piece, into
            // the bytes refill() keeps before the cursor, so brackets at the end of the piece
            // before are seen too.
            if (c == '>' && p - history >= 2 && p[-1] == ']' && p[-2] == ']')
                return fail();
            *out++ = QChar(c);
            ++p;
            if (++uncut > kLongestUncut)
                return fail();
            continue;
        }
        uncut = 0;
        if (c >= 0x20 && c < 0x80) {
            if (c == '&') {
                if (!reference(p, bound, out))
                    return fail();
                continue;
            }
            *out++ = QChar(c);
            ++p;
        } else if (c == '\n' || c == '\t') {
            *out++ = QChar(c);
            ++p;
        } else if (c == '\r') {
            // A carriage return in front of a line feed writes nothing, as the line feed writes
            // the line end on the next turn; one that stands alone becomes a line feed itself.
            ++p;
            if (p >= bound || *p != '\n')
                *out++ = QChar(u'\n');
        } else if (c >= 0x80) {
            char32_t ch;
            const int n = utf8Char(reinterpret_cast<const uchar *>(p), reinterpret_cast<const uchar *>(bound), ch);
            if (n == 0)
                return fail();
            appendChar(out, ch);
            p += n;
            uncut += n;
            if (uncut > kLongestUncut)
                return fail();
        } else {
            return fail();
        }
    }
    m_uncut = uncut;
    m_textLength = out - first;
    // Taken from p and not from limit, because the last character or reference may have reached
    // past limit.
    m_pos = p - m_buffer.constData();
    return QXmlStreamReader::Characters;
}
